#pragma once
// The game's configuration file, <assets>/config/game.json: values that are
// settings rather than code (the save-file key and vector, the seed of the
// protected preference entries, the store page address). It is read once
// per engine, on first use.
//
//   {
//     "saveFile":         {"encryptKey1": "<8 characters>", "encryptKey2": "<8 characters>"},
//     "protectedEntries": {"seedFirstLetter": "<a..z>", "seedStride": <1..25>},
//     "store":            {"reviewURL": "https://..."}
//   }
//
// Other sections may sit beside these; they are not read here. Messages
// name the file and the key that is wrong, never a value.
#include <string>

#include "platform/core/result/result.hpp"

struct TqGameConfig {
  std::string encryptKey1;
  std::string encryptKey2;
  // The ten lower-case letters the protected-entry key is derived from,
  // built from the first letter by stepping through the alphabet with the
  // stride, wrapping after "z".
  std::string protectedEntrySeed;
  std::string reviewURL;
};

namespace TqGameConfigFile {

// The configuration of the current engine, read from its asset folder the
// first time it is asked for. An error is written once to the log; the game
// then writes no protected entry and cannot open save files rather than
// using a key of its own.
const plat::Result<TqGameConfig>& current();
// The current engine's configuration file, <assets>/config/game.json.
std::string path();
// Reads a configuration file; never logs.
plat::Result<TqGameConfig> read(const std::string& file);
// The seed built from a first letter (0 = "a") and a stride.
std::string seedFromStride(int firstLetter, int stride);

}  // namespace TqGameConfigFile
