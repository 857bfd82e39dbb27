// The headless backend's screenshot of a small scene (a camera, lit and
// unlit shapes, a canvas with a picture, a gauge and texts), compared with
// the reference picture checked in beside the scene.
//
// After a deliberate change to how things are drawn, look at the new
// picture and write it as the reference with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_plat_backend
// (the test then passes by skipping the comparison).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/all/register_platform.hpp"
#include "platform/backend/headless/screenshot.hpp"
#include "platform/core/scene.hpp"
#include "platform/raster/image_compare.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/render_system.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

const std::filesystem::path kFixtureDir =
    std::filesystem::path(TENRING_ASSET_DIR) / ".." / "tests" / "platform" / "backend" / "headless" / "screenshots";

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Screenshot : public tenring::testing::EngineFixture {
 protected:
  void configure(EngineOptions& o) override {
    o.screenWidth = 340;
    o.screenHeight = 192;
  }

  void SetUp() override {
    EngineFixture::SetUp();
    registerPlatformTypes();
    const std::string scene = readText(kFixtureDir / "scene.json");
    ASSERT_FALSE(scene.empty()) << "no scene at " << kFixtureDir / "scene.json";
    writeAsset("scenes/shot.json", scene);
    writeSceneList({"shot"});
    // The badge: a 4 x 4 checker of two colours, made here.
    raster::Image badge(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        badge.setPixel(x, y, (x + y) % 2 ? raster::Rgba8{255, 193, 7, 255} : raster::Rgba8{33, 33, 33, 255});
    std::filesystem::create_directories(scratchAssetDir() / "resources" / "pictures");
    ASSERT_OK(raster::writePng(badge, scratchAssetDir() / "resources" / "pictures" / "badge.png"));
    useScratchAssets();
    RenderSystem::install();
    ASSERT_OK(engine().scenes().loadImmediately("shot"));
  }
};

TEST_F(Screenshot, SceneLooksLikeTheReference) {
  step(3);
  std::vector<std::string> problems;
  const raster::Image shot = headless::screenshot(engine(), &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(shot.width, 340);
  ASSERT_EQ(shot.height, 192);

  const std::filesystem::path reference = kFixtureDir / "scene.png";
  if (const char* update = std::getenv("TENRING_UPDATE_SCREENSHOTS"); update && std::string(update) == "1") {
    ASSERT_OK(raster::writePng(shot, reference));
    GTEST_SKIP() << "wrote the reference " << reference;
  }
  const plat::Result<raster::Image> want = raster::readPng(reference);
  ASSERT_TRUE(want) << tenring::testing::messageOf(want) << " (make it with TENRING_UPDATE_SCREENSHOTS=1)";
  const double difference = raster::imageDifference(shot, *want);
  const size_t differing = raster::countDifferingPixels(shot, *want, 0.1);
  if (difference > 0.005 || differing > 340 * 192 / 200) {
    const auto actual = std::filesystem::temp_directory_path() / "tenring-screenshot-actual.png";
    (void)raster::writePng(shot, actual);
    ADD_FAILURE() << "the screenshot differs from " << reference << " by " << difference << " on average, " << differing
                  << " pixels clearly; it was written to " << actual;
  }
}

TEST_F(Screenshot, ShowsWhatTheSceneHasNow) {
  // Before any frame the list is built on the spot; hiding the banner and
  // stepping changes the picture.
  const raster::Image before = headless::screenshot(engine());
  GameObject* banner = engine().find("Banner");
  ASSERT_NE(banner, nullptr);
  banner->setActive(false);
  step();
  const raster::Image after = headless::screenshot(engine());
  EXPECT_GT(raster::countDifferingPixels(before, after, 0.05), 1000u);
  // Only the top strip, where the banner was, changed.
  for (int y = 40; y < 192; ++y)
    for (int x = 0; x < 340; ++x) ASSERT_EQ(before.pixel(x, y), after.pixel(x, y)) << x << "," << y;
}

TEST_F(Screenshot, SavingToAnUnwritablePlaceIsAnError) {
  step();
  const auto good = rootDir() / "shot.png";
  ASSERT_OK(headless::saveScreenshot(engine(), good));
  const plat::Result<raster::Image> back = raster::readPng(good);
  ASSERT_OK(back);
  EXPECT_EQ(back->width, 340);
  const std::string error =
      tenring::testing::messageOf(headless::saveScreenshot(engine(), rootDir() / "missing" / "shot.png"));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
