// A service screen drawn by the headless backend over a game canvas: the
// picture is made without error and shows the dimmer, the panel and the
// title where the screen puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/backend/headless/screenshot.hpp"
#include "platform/raster/png.hpp"
#include "platform/service_ui/scene_games_screens.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "tests/platform/service_ui/service_ui_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

bool near(raster::Rgba8 got, raster::Rgba8 want, int tolerance = 3) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

raster::Rgba8 rgb(Color c) {
  auto u = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
  return {u(c.r), u(c.g), u(c.b), 255};
}

class ServiceScreenshot : public service_ui_test::ServiceUiFixture {};

TEST_F(ServiceScreenshot, LeaderboardDrawsOverTheGame) {
  GameObject& game = engine().createObject("GameUI", true);
  game.addComponent<Canvas>()->sortingOrder = 100;
  service_ui::makePanel(game, "White", service_ui::Place::fill(), {1, 1, 1, 1});
  service_ui::SceneGamesScreens screens;
  screens.showLeaderboards("", {{"weekly", {{"Ann", 990, 1}, {"Bo", 870, 2}}}});
  step(2);

  const std::filesystem::path file = rootDir() / "leaderboard.png";
  std::vector<std::string> problems;
  ASSERT_OK(headless::saveScreenshot(engine(), file, &problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  const plat::Result<raster::Image> shot = raster::readPng(file);
  ASSERT_OK(shot);
  ASSERT_EQ(shot->width, 1360);
  ASSERT_EQ(shot->height, 768);

  // White under a 60% black dimmer; the panel (960 x 680 at the centre) is
  // opaque. Rows of the picture count from the top.
  const float keep = 1 - service_ui::colors::kDimmer.a;
  EXPECT_TRUE(near(shot->pixel(20, 20), rgb({keep, keep, keep, 1}))) << "dimmer: " << int(shot->pixel(20, 20).r);
  EXPECT_TRUE(near(shot->pixel(1340, 750), shot->pixel(20, 20))) << "the dimmer covers the screen";
  EXPECT_TRUE(near(shot->pixel(210, 54), rgb(service_ui::colors::kPanel))) << "panel corner";
  EXPECT_TRUE(near(shot->pixel(1150, 714), rgb(service_ui::colors::kPanel))) << "opposite panel corner";

  // The title is white text in its strip near the panel's top.
  int bright = 0;
  for (int y = 64; y < 124; ++y)
    for (int x = 230; x < 1130; ++x)
      if (shot->pixel(x, y).r > 200 && shot->pixel(x, y).b > 200) ++bright;
  EXPECT_GT(bright, 50) << "the title is drawn";
}

}  // namespace
