// The advertising on the desktop's own ad layer: the banner strip and the
// house card that the engine's overlay draws for it appear in the picture
// while AdHandler has them on show, and a video pays only when watched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "online/ads/ad_handler.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/ads/local_ad_sdk.hpp"
#include "platform/backend/headless/screenshot.hpp"
#include "platform/core/app.hpp"
#include "platform/render/render_system.hpp"
#include "platform/service_ui/ad_card_overlay.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/online/ads/ads_fixture.hpp"

namespace {

using plat::service_ui::AdCardOverlay;

constexpr float kDt = 0.05f;

float channel(uint8_t v) {
  return v / 255.f;
}

// `got` is `top` (with its alpha) over `under`, within two steps of 255.
::testing::AssertionResult isOver(plat::raster::Rgba8 got, plat::Color top, plat::raster::Rgba8 under) {
  const float want[3] = {top.r * top.a + channel(under.r) * (1 - top.a), top.g * top.a + channel(under.g) * (1 - top.a),
                         top.b * top.a + channel(under.b) * (1 - top.a)};
  const uint8_t have[3] = {got.r, got.g, got.b};
  for (int i = 0; i < 3; ++i)
    if (std::abs(channel(have[i]) - want[i]) > 2.f / 255)
      return ::testing::AssertionFailure()
             << "pixel " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " is not the colour drawn over "
             << int(under.r) << "," << int(under.g) << "," << int(under.b);
  return ::testing::AssertionSuccess();
}

class LocalAdsTest : public online_testing::OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    writeAsset("config/ads.json", ads_testing::adConfigText());
    plat::ads::LocalAdSettings settings;
    settings.loadSeconds = 0.1;
    settings.skipAfterSeconds = 2;
    settings.interstitialSeconds = 5;
    settings.rewardedSeconds = 4;
    settings.rewardAmount = 1;
    plat::ads::setSdk(std::make_unique<plat::ads::LocalAdSdk>(engine(), settings));
    plat::RenderSystem::install();
    plat::UiSystem::install();
    plat::Screen::setSize(1360, 768);
    AdCardOverlay::install();
  }
  AdCardOverlay& overlay() { return AdCardOverlay::current(); }
  void advance(float seconds) { stepSeconds(seconds, kDt); }
  plat::raster::Image picture() {
    std::vector<std::string> problems;
    plat::raster::Image shot = plat::headless::screenshot(engine(), &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return shot;
  }
  static plat::Color colourOf(plat::GameObject& root, std::string_view path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    plat::Image* image = t ? t->gameObject().getComponent<plat::Image>() : nullptr;
    EXPECT_NE(image, nullptr) << path;
    return image ? image->color : plat::Color{};
  }
};

TEST_F(LocalAdsTest, BannerStripAndHouseCardAreDrawnWhileOnShow) {
  AdHandler& h = make<AdHandler>("adHandler");
  advance(1);
  ASSERT_TRUE(h.IsInterReady());
  // Right end of the banner strip, clear of its text; lower left of the
  // card, clear of its labels (rows count from the top).
  const int stripX = 1350, stripY = 80, cardX = 250, cardY = 620;
  const plat::raster::Image before = picture();

  h.ShowBanner();
  advance(0.2f);
  ASSERT_NE(overlay().banner(), nullptr) << "the loaded banner is on show";
  const plat::Color strip = colourOf(*overlay().banner(), "Strip");
  plat::raster::Image shot = picture();
  EXPECT_TRUE(isOver(shot.pixel(stripX, stripY), strip, before.pixel(stripX, stripY)));
  EXPECT_EQ(shot.pixel(stripX, 120).r, before.pixel(stripX, 120).r) << "below the strip nothing changed";

  // As the main scene's machine does at a game's end.
  for (int game = 0; game < 3; ++game) {
    ADSController::EndGameShowAds();
    ADSController::RequestEndGameAds();
  }
  step();
  ASSERT_NE(overlay().card(), nullptr) << "the third game's end shows the interstitial";
  advance(1);
  ASSERT_NE(overlay().card(), nullptr) << "the preloading after it leaves the card on show";
  const plat::Color card = colourOf(*overlay().card(), "Card");
  const plat::Color backdrop = colourOf(*overlay().card(), "Backdrop");
  shot = picture();
  EXPECT_TRUE(isOver(shot.pixel(cardX, cardY), card, shot.pixel(0, 767)));
  EXPECT_TRUE(isOver(shot.pixel(20, 700), backdrop, before.pixel(20, 700))) << "the card covers the screen";

  // It ends by itself; the card goes and the next interstitial loads.
  advance(4.1f);
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_TRUE(h.IsInterReady());
  h.HideBanner();
  step(2);
  EXPECT_EQ(overlay().banner(), nullptr);
  shot = picture();
  EXPECT_EQ(shot.pixel(stripX, stripY).g, before.pixel(stripX, stripY).g) << "the strip is gone";
}

TEST_F(LocalAdsTest, AVideoClosedOnTheCardPaysNothingAndOneWatchedPaysOnce) {
  make<AdHandler>("adHandler");
  advance(1);
  ASSERT_TRUE(ADSController::IsVideoReady());
  std::vector<bool> answers;
  ADSController::ShowVideo([&](bool ok) { answers.push_back(ok); });
  step();
  ASSERT_NE(overlay().closeButton(), nullptr);
  advance(1);
  overlay().closeButton()->click();
  advance(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(overlay().card(), nullptr);

  ASSERT_TRUE(ADSController::IsVideoReady()) << "the next video was loaded";
  ADSController::ShowVideo([&](bool ok) { answers.push_back(ok); });
  advance(4.2f);
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "half a second after the reward";
  advance(0.5f);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  advance(5);
  EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
