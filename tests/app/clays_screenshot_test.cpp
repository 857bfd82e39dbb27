// The clay targets seen in the game's own executable, headless: the
// showcase scene "clays" throws a pair from the left pad over the clay
// field and breaks a clay thrown from the right one. The picture a moment
// after the break (the pair in flight, the pieces tumbling apart) is
// compared with tests/data/screenshots/clays-pair-break.png; after a
// deliberate change of the look, write it anew with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='ClayShowcase.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

TEST(ClayShowcase, APairInFlightAndABrokenClayLookAsTheReference) {
  apptest::GameFolder folder;
  const std::filesystem::path shot = folder.file("clays.png");
  // 0.2 s for the venue, the break 1 s later, then a few frames of pieces.
  const apptest::GameRun run = folder.run(80, {"--seed", "7", "--scene", "clays", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Every template, mesh and reference of the clays loads: nothing is said.
  std::istringstream said(run.err);
  for (std::string line; std::getline(said, line);) ADD_FAILURE() << line;
  apptest::expectLooksLikeReference(shot, "clays-pair-break");
}

}  // namespace
