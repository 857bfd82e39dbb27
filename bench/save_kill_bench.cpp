// The save protocol under 10,000 kills: a child saves in a loop and is
// killed with SIGKILL at random moments; every load must give the last
// completed save or a newer one. Reports the kills, the completed saves and
// the losses (the aim is 0). TENRING_KILLS sets another number of kills.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/save_kill/save_kill.hpp"

namespace {

void BM_SaveKill(benchmark::State& state) {
  const char* env = std::getenv("TENRING_KILLS");
  tenring::testing::KillRunOptions options;
  options.child = TENRING_SAVE_KILL_CHILD;
  options.kills = env && *env ? std::atoi(env) : 10000;
  options.maxDelayMicros = 50000;
  std::string pattern = (std::filesystem::temp_directory_path() / "tenring-kill-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  options.folder = pattern;
  tenring::testing::KillRunResult run;
  for (auto _ : state) run = tenring::testing::runKillLoop(options);
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  if (!run.failure.empty()) state.SkipWithError(run.failure.c_str());
  state.counters["kills"] = run.kills;
  state.counters["saves"] = run.saves;
  state.counters["losses"] = run.losses;
  if (run.losses > 0) state.SetLabel(run.firstLoss);
}
BENCHMARK(BM_SaveKill)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
