// The rewarded-video offer on the shipped toaster and "loading" overlay,
// with the advertising on the scripted ad layer.
#include "shell/ads/reward_video_offer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_object_provider.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/core/game_object.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"

namespace {

class RewardVideoOfferTest : public dialog_testing::DialogFixture {
 protected:
  void engineMade(plat::Engine& engine) override {
    DialogFixture::engineMade(engine);
    auto sdk = std::make_unique<plat::ads::ScriptedAdSdk>(engine);
    sdk_ = sdk.get();
    plat::ads::setSdk(std::move(sdk));
  }
  void SetUp() override {
    DialogFixture::SetUp();
    // Read when the ad handler first asks.
    writeAsset("config/ads.json", R"({"androidAppId": "a", "iosAppId": "b", "androidBannerId": "c",
      "iosBannerId": "d", "androidInterstitialId": "e", "iosInterstitialId": "f",
      "androidRewardVideoId": "g", "iosRewardVideoId": "h"})");
  }

  // An ad handler past its start-up, with a video loaded unless the loads
  // are scripted to fail.
  void startAds(bool videosFill = true) {
    sdk_->setDefaultLoad(plat::ads::AdKind::Rewarded, {videosFill, 1, "no fill", true});
    engine().createObject("adHandler").addComponent<AdHandler>();
    stepSeconds(1);
  }
  bool loadingShown() const {
    plat::GameObject* loading = GameObjectProvider::GetObject(RewardVideoOffer::kLoadingName);
    return loading && loading->activeInHierarchy();
  }
  // Offers a video and counts the grants.
  bool offer() {
    return RewardVideoOffer::Show([this] { ++grants_; });
  }

  plat::ads::ScriptedAdSdk* sdk_ = nullptr;
  int grants_ = 0;
};

TEST_F(RewardVideoOfferTest, AVideoWatchedToTheEndGrantsOnceWithTheOverlayShownWhileItPlays) {
  startAds();
  sdk_->scriptShow({true, 1, 30});
  ASSERT_TRUE(offer());
  step();
  EXPECT_TRUE(loadingShown()) << "the overlay covers the screen while the video plays";
  EXPECT_EQ(grants_, 0);
  stepSeconds(1.5f);
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(grants_, 1);
  stepSeconds(3);
  EXPECT_EQ(grants_, 1);
  EXPECT_EQ(shownToast(), "") << "a reward is not announced by a toast";
}

TEST_F(RewardVideoOfferTest, AnUnfinishedVideoGrantsNothingAndSaysSo) {
  startAds();
  struct Case {
    const char* name;
    plat::ads::ScriptedShow show;
  } cases[] = {
      {"closed early", {false, 0, 10}},
      {"watched without a reward", {true, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk_->scriptShow(c.show);
    EXPECT_TRUE(offer());
    stepSeconds(1.5f);
    EXPECT_EQ(grants_, 0);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(shownToast(), RewardVideoOffer::kFailedText);
    // The toast goes, and the next video loads.
    stepSeconds(3);
  }
}

TEST_F(RewardVideoOfferTest, NoVideoLoadedSaysSoAndShowsNothing) {
  startAds(false);
  EXPECT_FALSE(offer());
  step();
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(shownToast(), RewardVideoOffer::kNotReadyText);
  EXPECT_EQ(grants_, 0);
}

TEST_F(RewardVideoOfferTest, WithoutAnAdHandlerNothingIsReady) {
  EXPECT_FALSE(offer());
  stepSeconds(0.1f);
  EXPECT_EQ(shownToast(), RewardVideoOffer::kNotReadyText);
  EXPECT_EQ(grants_, 0);
}

}  // namespace
