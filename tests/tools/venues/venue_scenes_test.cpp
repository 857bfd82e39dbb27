// Each venue scene, loaded by the engine: its camera stands where the game
// looks from and looks down range, its lighting is scene data, and the game
// itself draws it as a place (not one flat colour) in the portrait window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "platform/all/register_platform.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/space/camera.hpp"
#include "tests/app/game_run.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

struct Venue {
  const char* name;
  bool indoor;
  float eyeHeight;
};

// The second value decides what a venue is held to below: indoor ones need no sky and a shorter
// view, outdoor ones a sky, a far view and a slight upward tilt.
const Venue kVenues[] = {{"bg-range01", true, 1.45f}, {"bg-range02", true, 1.45f}, {"bg-range03", true, 1.45f},
                         {"bg-field01", false, 1.6f}, {"bg-field02", false, 1.6f}, {"bg-field03", false, 1.6f},
                         {"bg-1", false, 1.6f},       {"bg-bonus", true, 1.55f}};

class VenueScenes : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    // Registered ahead of the base set-up, so the platform's types are known before a test loads a
    // scene.
    plat::registerPlatformTypes();
    EngineFixture::SetUp();
  }
};

TEST_F(VenueScenes, CameraAndLightingAreWhereTheGameLooksFrom) {
  for (const Venue& v : kVenues) {
    SCOPED_TRACE(v.name);
    ASSERT_TRUE(engine().scenes().loadImmediately(v.name)) << "the scene loads";
    step(1);
    const std::vector<plat::Camera*> cameras = plat::Camera::allCameras();
    // All the venues load in turn into one engine, so a count of one also shows that the previous
    // venue's camera has gone.
    ASSERT_EQ(cameras.size(), 1u);
    const plat::Camera& cam = *cameras[0];
    EXPECT_FALSE(cam.orthographic);
    const plat::Vec3 eye = cam.transform().position(), forward = cam.transform().forward();
    EXPECT_NEAR(eye.y, v.eyeHeight, 0.01f) << "at the shooter's eye";
    EXPECT_NEAR(eye.x, 0.f, 0.01f);
    // The forward vector has length one, so this allows about eight degrees of turn or tilt away
    // from straight down range.
    EXPECT_GT(forward.z, 0.99f) << "looking down range";
    if (!v.indoor) {
      EXPECT_GT(forward.y, 0.f) << "a little up, over the trap house";
    }
    EXPECT_GT(cam.farClipPlane, v.indoor ? 12.f : 700.f) << "the far end is in view";
    // The lighting came with the scene.
    const plat::Lighting& l = plat::RenderSettings::current();
    EXPECT_TRUE(l.fog);
    // Comparing the two truths checks both directions: an indoor scene with a sky fails just as an
    // outdoor one without it does.
    EXPECT_EQ(l.skybox != nullptr, !v.indoor) << "a sky outdoors, a ceiling indoors";
    if (l.skybox) {
      EXPECT_NE(l.skybox->mainTexture(), nullptr) << "the sky has its picture";
    }
  }
}

// The share of the picture's pixels held by its commonest colour, and the
// number of colours.
std::pair<double, size_t> colourSpread(const plat::raster::Image& image) {
  // The key packs red, green and blue and leaves alpha out: 255, 128, 0 becomes 0xFF8000. Pixels
  // that differ only in alpha count as one colour.
  std::map<uint32_t, size_t> counts;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    ++counts[uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]];
  size_t most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  // If 30 of 100 pixels share the commonest colour, the first value is 0.3. The image must not be
  // empty, since its area is the divisor.
  return {double(most) / double(image.width * image.height), counts.size()};
}

TEST(VenueScreenshots, EachVenueIsDrawnAsAPlace) {
  apptest::GameFolder folder;
  for (const Venue& v : kVenues) {
    SCOPED_TRACE(v.name);
    const std::filesystem::path shot = folder.assets().parent_path() / (std::string(v.name) + ".png");
    // Each venue gets a run and a picture of its own, so a failure in one can't leave its state to
    // the next.
    const apptest::GameRun run = folder.run(10, {"--scene", v.name, "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the venue loads without a complaint";
    auto image = plat::raster::readPng(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 768);
    ASSERT_EQ(image->height, 1360);
    const auto [commonest, colours] = colourSpread(*image);
    // At 768 by 1360 a quarter is 261,120 pixels. A scene that drew only its background would go
    // over that.
    EXPECT_LT(commonest, 0.25) << "no colour covers a quarter of the screen";
    EXPECT_GT(colours, 200u) << "shaded, fogged and lit, not a handful of flat colours";
  }
}

}  // namespace
