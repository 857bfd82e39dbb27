#include "app/runner.hpp"

#include <chrono>
#include <thread>

#include "data/tq_const_config.hpp"
#include "platform/i18n/localization.hpp"

namespace app {

plat::Result<void> checkStartupData() {
  // Read here without logging: the caller reports the fault.
  if (auto config = TqGameConfigFile::read(TqGameConfigFile::path()); !config) return std::move(config).error();
  return plat::Localization::checkFallbackTable();
}

int runHeadless(plat::Engine& engine, const HeadlessRun& run) {
  const float dt = 1.f / (run.fps > 0 ? run.fps : 60.f);
  auto start = std::chrono::steady_clock::now();
  int n = 0;
  while (!engine.quitRequested() && (run.frames < 0 || n < run.frames)) {
    if (run.beforeFrame && !run.beforeFrame()) break;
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
