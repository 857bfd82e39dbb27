#pragma once
#include <functional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/result/result.hpp"

namespace app {

struct HeadlessRun {
  int frames = -1;          // stop after this many frames; -1 for no limit
  float fps = 60;           // fixed frame length is 1 / fps
  double paceSeconds = -1;  // with >= 0, run in real time for that long
  // Called before each frame; the run stops when it returns false.
  std::function<bool()> beforeFrame;
};

// The data files the game cannot start without: the configuration
// (config/game.json) and the table of the fallback language (English). The
// first fault, naming the file and what is wrong, when one cannot be used.
// Other languages' tables are not needed: they fall back to English.
plat::Result<void> checkStartupData();

// Steps the engine with fixed frames until the frame limit, the time limit,
// a quit request or beforeFrame saying stop. Returns the number of frames run.
int runHeadless(plat::Engine& engine, const HeadlessRun& run);

}  // namespace app
