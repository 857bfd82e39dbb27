#pragma once
// The three disciplines. Values outside them can reach the data through old
// save files or state-machine arguments; every accessor that takes a
// discipline answers 0 or nothing for them.
#include <cstdint>

enum class TqGameMode : int32_t { AirGun = 0, ShotGun = 1, AirPistol = 2 };

inline bool IsKnownGameMode(TqGameMode mode) {
  return mode == TqGameMode::AirGun || mode == TqGameMode::ShotGun || mode == TqGameMode::AirPistol;
}
