#pragma once
#include "platform/core/engine.hpp"

namespace app {

struct HeadlessRun {
  int frames = -1;          // stop after this many frames; -1 for no limit
  float fps = 60;           // fixed frame length is 1 / fps
  double paceSeconds = -1;  // with >= 0, run in real time for that long
};

// Steps the engine with fixed frames until the frame limit, the time limit
// or a quit request. Returns the number of frames run.
int runHeadless(plat::Engine& engine, const HeadlessRun& run);

}  // namespace app
