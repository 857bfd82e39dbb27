// The save protocol under SIGKILL at random moments: whatever the moment,
// the next load gives the last completed save or the one in flight, never
// anything older. A few hundred kills here; the benchmark runs 10,000.
#include <gtest/gtest.h>

#include "tests/data/save_test_support.hpp"
#include "tests/support/save_kill/save_kill.hpp"

namespace tenring::testing {
namespace {

class SaveKillTest : public EngineFixture {};

TEST_F(SaveKillTest, NoKillLosesACompletedSave) {
  KillRunOptions options;
  options.child = TENRING_SAVE_KILL_CHILD;
  options.folder = dataDir() / "killed";
  options.kills = 300;
  options.seed = 20261225;
  options.maxDelayMicros = 50000;
  const KillRunResult run = runKillLoop(options);
  ASSERT_TRUE(run.failure.empty()) << run.failure;
  EXPECT_EQ(run.kills, 300);
  // Kills that land before the first save or between saves prove nothing;
  // most rounds must have saved, or the kills never met a save.
  EXPECT_GT(run.saves, run.kills / 2);
  EXPECT_EQ(run.losses, 0) << run.firstLoss;
}

}  // namespace
}  // namespace tenring::testing
