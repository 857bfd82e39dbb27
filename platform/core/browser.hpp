#pragma once
// Opening a web address in the player's browser: a service of the engine.
// Every engine starts with the desktop's opener; tests put a
// RecordingBrowser in its place, so that no test starts a program.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result/result.hpp"

namespace plat {

// True for an http or https address (the scheme in any case).
bool isWebAddress(std::string_view url);

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens an http or https `url` without waiting for the browser. An error
  // when the address is not http or https or the browser cannot be started;
  // the browser's own failures are not seen.
  virtual Result<void> open(std::string_view url) = 0;
};

// Hands the address to the desktop's opener program (xdg-open unless told
// otherwise; found on PATH when it has no slash) as one argument of its own:
// no shell sees it.
class DesktopBrowser final : public Browser {
 public:
  explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  Result<void> open(std::string_view url) override;

 private:
  std::string opener_;
};

// Starts nothing: keeps every address it was asked to open, in order.
// Addresses that are not http or https are refused as the desktop's are,
// and not kept.
class RecordingBrowser final : public Browser {
 public:
  Result<void> open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

// The current engine's browser (a DesktopBrowser until one is set).
Browser& browser();
// Replaces the current engine's browser; the engine owns it from then on.
void setBrowser(std::unique_ptr<Browser> browser);

}  // namespace plat
