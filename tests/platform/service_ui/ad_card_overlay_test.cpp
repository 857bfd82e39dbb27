/*
 * Drives the full-screen ad card and the banner strip through the local ad SDK and checks what the
 * player sees and what the game is told. The fixture installs an SDK with short, known times; its
 * helpers load an ad, wait until it can show, show it and step a frame, so a test starts with the
 * card up. Ad callbacks append to one event list, which lets the tests check their order as well
 * as their number. The last test swaps in a different SDK and expects the overlay to stay empty.
 */
#include "platform/service_ui/ad_card_overlay.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_sdk.hpp"
#include "platform/ads/local_ad_sdk.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/canvas.hpp"
#include "tests/platform/service_ui/service_ui_fixture.hpp"

namespace {

using namespace plat;
using ads::Interstitial;
using ads::LocalAdSdk;
using ads::Rewarded;
using service_ui::AdCardOverlay;

constexpr float kDt = 0.05f;

class AdCardTest : public service_ui_test::ServiceUiFixture {
 protected:
  void SetUp() override {
    ServiceUiFixture::SetUp();
    // The countdown texts and waits in the tests below are worked out from these numbers, so a
    // change here means changing them too.
    ads::LocalAdSettings settings;
    settings.loadSeconds = 0.1;
    settings.skipAfterSeconds = 2;
    settings.interstitialSeconds = 5;
    settings.rewardedSeconds = 4;
    settings.rewardAmount = 3;
    ads::setSdk(std::make_unique<LocalAdSdk>(engine(), settings));
    AdCardOverlay::install();
  }
  void TearDown() override {
    // Released by hand because members would otherwise live on until after the base fixture has
    // torn down.
    interstitial_.reset();
    rewarded_.reset();
    banner_.reset();
    ServiceUiFixture::TearDown();
  }
  AdCardOverlay& overlay() { return AdCardOverlay::current(); }
  void advance(float seconds) { stepSeconds(seconds, kDt); }

  void showInterstitial() {
    ads::sdk().loadInterstitial("inter", [this](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      std::unique_ptr<Interstitial> ad = loaded ? std::move(loaded).value() : nullptr;
      interstitial_ = std::move(ad);
      interstitial_->onClosed.connect([this] { events_.push_back("closed"); });
    });
    // Longer than the 0.1 seconds a load takes, so the ad is ready to show.
    advance(0.2f);
    ASSERT_TRUE(interstitial_ && interstitial_->canShow());
    interstitial_->show();
    step();
  }
  void showRewarded() {
    ads::sdk().loadRewarded("reward", [this](plat::Result<std::unique_ptr<Rewarded>> loaded) {
      std::unique_ptr<Rewarded> ad = loaded ? std::move(loaded).value() : nullptr;
      rewarded_ = std::move(ad);
      rewarded_->onClosed.connect([this] { events_.push_back("closed"); });
    });
    advance(0.2f);
    ASSERT_TRUE(rewarded_ && rewarded_->canShow());
    // The reward goes into the same list as the closing, so that a test can see which came first.
    rewarded_->show([this](double amount) { events_.push_back("earned " + std::to_string(static_cast<int>(amount))); });
    step();
  }
  // A failed assert returns from this helper alone; the calling test runs on.
  void tapClose() {
    Button* b = overlay().closeButton();
    ASSERT_NE(b, nullptr) << "no close button on show";
    tapOn(b->gameObject());
  }

  std::unique_ptr<Interstitial> interstitial_;
  std::unique_ptr<Rewarded> rewarded_;
  std::unique_ptr<ads::Banner> banner_;
  std::vector<std::string> events_;
};

TEST_F(AdCardTest, InterstitialCardMaySkipOnlyAfterTheDelay) {
  int gameClicks = 0;
  // A button that fills the screen under the card: a press that got past the card would count as a
  // game click wherever it landed.
  GameObject& game = engine().createObject("GameUI", true);
  game.addComponent<Canvas>()->sortingOrder = 100;
  service_ui::makeButton(game, "Play", service_ui::Place::fill(), "Play", [&] { ++gameClicks; });
  EXPECT_EQ(overlay().card(), nullptr);

  showInterstitial();
  GameObject* card = overlay().card();
  ASSERT_NE(card, nullptr) << "the card shows from the frame the ad is shown";
  EXPECT_EQ(textAt(*card, "Card/Title"), "Tenring");
  EXPECT_EQ(textAt(*card, "AdLabel/Text"), "Ad");
  EXPECT_EQ(textAt(*card, "Countdown"), "Skip in 2");
  EXPECT_EQ(overlay().closeButton(), nullptr) << "not skippable yet";
  tap({40, 40});
  EXPECT_EQ(gameClicks, 0) << "the card is modal";

  // The countdown rounds up: with about 0.8 of the 2 seconds left it still reads 1.
  advance(1.2f);
  EXPECT_EQ(overlay().closeButton(), nullptr);
  EXPECT_EQ(textAt(*card, "Countdown"), "Skip in 1");
  // At two seconds the close button appears and the text turns to the time left until the ad ends
  // by itself, 5 - 2 = 3.
  advance(0.8f);
  ASSERT_NE(overlay().closeButton(), nullptr) << "skippable after two seconds";
  EXPECT_EQ(textAt(*card, "Skip/Label"), "Skip");
  EXPECT_EQ(textAt(*card, "Countdown"), "Closes in 3");
  EXPECT_TRUE(events_.empty());

  tapClose();
  EXPECT_EQ(overlay().card(), nullptr);
  // The card is gone at once, but the closed event is looked for after one more frame.
  step();
  EXPECT_EQ(events_, (std::vector<std::string>{"closed"}));
  tap({40, 40});
  EXPECT_EQ(gameClicks, 1) << "the game gets presses again";
}

TEST_F(AdCardTest, InterstitialEndsByItself) {
  showInterstitial();
  // Just past the 5 seconds of the ad, with no tap on the way.
  advance(5.1f);
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"closed"}));
}

TEST_F(AdCardTest, RewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
  showRewarded();
  GameObject* card = overlay().card();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(overlay().closeButton(), nullptr) << "a rewarded video may be closed at once";
  EXPECT_EQ(textAt(*card, "Skip/Label"), "Close");
  EXPECT_EQ(textAt(*card, "Countdown"), "Reward in 4");
  advance(1.f);
  tapClose();
  step();
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"closed"})) << "closed early: no reward";

  events_.clear();
  // Lets go of the first ad before the next is loaded, so the assert in the helper can't pass on
  // the old one.
  rewarded_.reset();
  showRewarded();
  ASSERT_NE(overlay().card(), nullptr) << "a new card for the next ad";
  EXPECT_EQ(textAt(*overlay().card(), "Countdown"), "Reward in 4");
  // Past the 4 seconds of the video: the reward of 3 comes first and the closing after it, in that
  // order.
  advance(4.1f);
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"earned 3", "closed"}));
}

TEST_F(AdCardTest, BannerStripFollowsTheBannerOnShow) {
  banner_ = ads::sdk().createTopBanner("top");
  step();
  EXPECT_EQ(overlay().banner(), nullptr) << "not loaded yet";
  advance(0.2f);
  GameObject* strip = overlay().banner();
  ASSERT_NE(strip, nullptr);
  // Corner 1 is the top left and corner 2 the top right, so their distance in x is the width of
  // the strip.
  auto corners = at(*strip, "Strip").rectTransform()->worldCorners();
  EXPECT_NEAR(corners[1].y, 768.f, 0.5f) << "at the top of the screen";
  EXPECT_NEAR(corners[2].x - corners[1].x, 1360.f, 0.5f) << "across its width";
  banner_->destroy();
  step();
  EXPECT_EQ(overlay().banner(), nullptr);
}

TEST_F(AdCardTest, NothingShowsForAnotherSdk) {
  ads::setSdk(std::make_unique<ads::ScriptedAdSdk>(engine()));
  ads::ScriptedShow slow;
  // Keeps the scripted ad open for 30 frames, so it is still on show when the overlay is checked a
  // few frames later.
  slow.closeAfterFrames = 30;
  dynamic_cast<ads::ScriptedAdSdk&>(ads::sdk()).scriptShow(slow);
  banner_ = ads::sdk().createTopBanner("top");
  ads::sdk().loadInterstitial("inter", [this](plat::Result<std::unique_ptr<Interstitial>> loaded) {
    std::unique_ptr<Interstitial> ad = loaded ? std::move(loaded).value() : nullptr;
    interstitial_ = std::move(ad);
  });
  step(3);
  ASSERT_TRUE(interstitial_);
  interstitial_->show();
  step(3);
  EXPECT_EQ(overlay().card(), nullptr);
  EXPECT_EQ(overlay().banner(), nullptr);
}

}  // namespace
