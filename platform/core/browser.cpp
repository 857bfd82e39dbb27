#include "platform/core/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace plat {

bool isWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

bool openInBrowser(std::string_view url, std::string* error) {
  return openInBrowserWith("xdg-open", url, error);
}

bool openInBrowserWith(const std::string& opener, std::string_view url, std::string* error) {
  if (!isWebAddress(url)) {
    if (error) *error = "not an http or https address: " + std::string(url);
    return false;
  }
  std::string program = opener, argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (error) *error = "cannot start " + opener + ": " + std::strerror(rc);
    return false;
  }
  // The opener usually returns at once; reaping it off the main thread keeps
  // a slow one from stalling a frame and leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace plat
