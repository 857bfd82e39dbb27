/*
 * Checks a web address and hands it to the current engine's browser, which either starts the
 * desktop's opener as a child process or records the address. Both kinds run the same check first,
 * so a refused address neither starts a program nor enters the record. The browser is kept in the
 * engine's local storage and made on first use.
 */
#include "platform/core/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "platform/core/engine.hpp"

extern char** environ;

namespace plat {

namespace {

struct BrowserSlot {
  std::unique_ptr<Browser> browser;
};

Result<void> checkAddress(std::string_view url) {
  if (isWebAddress(url)) return {};
  return Error::at(std::string(url), "not an http or https address");
}

}  // namespace

bool isWebAddress(std::string_view url) {
  // Just the address is lower-cased, so the prefixes passed in must be lower case already.
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

Result<void> DesktopBrowser::open(std::string_view url) {
  if (Result<void> checked = checkAddress(url); !checked) return checked;
  // Copies, because argv needs writable, null-terminated strings and a string_view promises
  // neither.
  std::string program = opener_, argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number instead of setting errno.
  if (rc != 0) return Error("cannot start " + opener_, "", std::strerror(rc));
  // The opener usually returns at once; reaping it off the main thread keeps
  // a slow one from stalling a frame and leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return {};
}

Result<void> RecordingBrowser::open(std::string_view url) {
  if (Result<void> checked = checkAddress(url); !checked) return checked;
  opened_.emplace_back(url);
  return {};
}

Browser& browser() {
  auto& slot = Engine::current().local<BrowserSlot>();
  if (!slot.browser) slot.browser = std::make_unique<DesktopBrowser>();
  return *slot.browser;
}

void setBrowser(std::unique_ptr<Browser> browser) {
  Engine::current().local<BrowserSlot>().browser = std::move(browser);
}

}  // namespace plat
