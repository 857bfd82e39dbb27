#pragma once
// Opening a web address in the player's browser.
#include <string>
#include <string_view>

namespace plat {

// True for an http or https address (the scheme in any case).
bool isWebAddress(std::string_view url);

// Hands an http or https `url` to the desktop's opener (xdg-open) as one
// argument of its own (no shell sees it), without waiting for the browser.
// False, with the reason in `error`, when the address is not http or https
// or the opener cannot be started; the browser's own failures are not seen.
bool openInBrowser(std::string_view url, std::string* error = nullptr);

// The same with another opener program, found on PATH when it has no slash.
bool openInBrowserWith(const std::string& opener, std::string_view url, std::string* error = nullptr);

}  // namespace plat
