// The kit's gallery scene, run by the game itself, compared with the
// reference picture under tests/data/screenshots/.
//
// After a deliberate change to the kit's look, look at the new picture and
// write it as the reference with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='KitGallery.*'
// (the test then passes by skipping the comparison).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/game_run.hpp"

namespace {

TEST(KitGallery, LooksLikeTheReference) {
  apptest::GameFolder folder;
  const std::filesystem::path shot = folder.assets().parent_path() / "kit.png";
  // 100 frames: the banner is up, the counters have rolled, the dialogs
  // have opened and the toast is on show.
  const apptest::GameRun run = folder.run(100, {"--scene", "kit", "--seed", "7", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the gallery loads without a complaint";
  apptest::expectLooksLikeReference(shot, "kit");
}

}  // namespace
