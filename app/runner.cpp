#include "app/runner.hpp"

#include <chrono>
#include <thread>

namespace app {

int runHeadless(plat::Engine& engine, const HeadlessRun& run) {
  const float dt = 1.f / (run.fps > 0 ? run.fps : 60.f);
  auto start = std::chrono::steady_clock::now();
  int n = 0;
  while (!engine.quitRequested() && (run.frames < 0 || n < run.frames)) {
    engine.step(dt);
    ++n;
    if (run.paceSeconds >= 0) {
      auto due = start + std::chrono::duration<double>(n * static_cast<double>(dt));
      std::this_thread::sleep_until(due);
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= run.paceSeconds) break;
    }
  }
  return n;
}

}  // namespace app
