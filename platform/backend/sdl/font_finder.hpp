#pragma once
// Finding font files on this machine: asks fontconfig (the fc-match tool,
// started with an argument vector, never through a shell) for a family, and
// falls back on the places Debian installs the fonts the game needs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat::sdl {

// The file fontconfig picks for `family`, or nullopt when fc-match cannot
// be run or names no file that exists. fontconfig always answers with its
// closest match, which may be another family: callers check the glyphs.
std::optional<std::filesystem::path> matchFontFile(std::string_view family);

// The first of the known places for the default font (DejaVu Sans) and the
// Korean and Japanese font (Noto Sans CJK) that exists, or nullopt.
std::optional<std::filesystem::path> knownDefaultFont();
std::optional<std::filesystem::path> knownCjkFont();

}  // namespace plat::sdl
