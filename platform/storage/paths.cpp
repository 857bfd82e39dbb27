#include "platform/storage/paths.hpp"

#include <cstdlib>
#include <system_error>

namespace plat::storage {

namespace {

std::filesystem::path xdgDir(const char* variable, const char* homeRelative) {
  if (const char* value = std::getenv(variable); value && *value) {
    std::filesystem::path dir(value);
    if (dir.is_absolute()) return dir / "tenring";
  }
  std::filesystem::path home;
  if (const char* value = std::getenv("HOME"); value && *value) {
    home = value;
  } else {
    std::error_code ec;
    home = std::filesystem::current_path(ec);
    if (ec) home = ".";
  }
  return home / homeRelative / "tenring";
}

}  // namespace

std::filesystem::path defaultDataDir() {
  return xdgDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path defaultConfigDir() {
  return xdgDir("XDG_CONFIG_HOME", ".config");
}

}  // namespace plat::storage
