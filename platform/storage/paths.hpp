#pragma once
// Where the game keeps its files when no --data-dir is given, after the XDG
// base-directory rules.
#include <filesystem>

namespace plat::storage {

// $XDG_DATA_HOME/tenring, else $HOME/.local/share/tenring. Save files and the
// local games-service store live here.
std::filesystem::path defaultDataDir();

// $XDG_CONFIG_HOME/tenring, else $HOME/.config/tenring. Stored preferences
// live here.
std::filesystem::path defaultConfigDir();

// An XDG variable that is unset, empty or not an absolute path is ignored, as
// the XDG rules ask. When HOME is unset or empty as well, the current
// directory stands in for it (./.local/share/tenring, ./.config/tenring), so
// the game still runs, in a place the player can find. The folders are not
// created here.

}  // namespace plat::storage
