// The kit's gallery scene, run by the game itself, compared with the
// reference picture under tests/data/screenshots/.
//
// After a deliberate change to the kit's look, look at the new picture and
// write it as the reference with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='KitGallery.*'
// (the test then passes by skipping the comparison).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/raster/image_compare.hpp"
#include "platform/raster/png.hpp"
#include "tests/app/game_run.hpp"

namespace {

const std::filesystem::path kReference =
    std::filesystem::path(TENRING_ASSET_DIR) / ".." / "tests" / "data" / "screenshots" / "kit.png";

TEST(KitGallery, LooksLikeTheReference) {
  apptest::GameFolder folder;
  const std::filesystem::path shot = folder.assets().parent_path() / "kit.png";
  // 100 frames: the banner is up, the counters have rolled, the dialogs
  // have opened and the toast is on show.
  const apptest::GameRun run = folder.run(100, {"--scene", "kit", "--seed", "7", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the gallery loads without a complaint";
  const plat::Result<plat::raster::Image> got = plat::raster::readPng(shot);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->width, 768);
  ASSERT_EQ(got->height, 1360);

  if (const char* update = std::getenv("TENRING_UPDATE_SCREENSHOTS"); update && std::string(update) == "1") {
    std::filesystem::create_directories(kReference.parent_path());
    std::filesystem::copy_file(shot, kReference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote the reference " << kReference;
  }
  const plat::Result<plat::raster::Image> want = plat::raster::readPng(kReference);
  ASSERT_TRUE(want) << "no reference at " << kReference << " (make it with TENRING_UPDATE_SCREENSHOTS=1)";
  const double difference = plat::raster::imageDifference(*got, *want);
  const size_t differing = plat::raster::countDifferingPixels(*got, *want, 0.1);
  if (difference > 0.005 || differing > size_t{768} * 1360 / 200) {
    const auto actual = std::filesystem::temp_directory_path() / "tenring-kit-actual.png";
    std::filesystem::copy_file(shot, actual, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << "the gallery differs from " << kReference << " by " << difference << " on average, " << differing
                  << " pixels clearly; it was written to " << actual;
  }
}

}  // namespace
