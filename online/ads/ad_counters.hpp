#pragma once
// The end-of-game counters of the advertising (ADSController's playCount and
// showCount): games ended since the app started, and since the last
// interstitial. They start at 0 with the engine and are never stored; the
// ad handler reads them for the match rules' review prompt.
#include <cstdint>

struct AdCounters {
  int32_t playCount = 0;
  int32_t showCount = 0;

  // The current engine's counters.
  static AdCounters& current();
};
