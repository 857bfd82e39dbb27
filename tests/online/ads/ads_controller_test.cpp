#include "online/ads/ads_controller.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tq_const.hpp"
#include "online/ads/banner_top_ui.hpp"
#include "platform/core/app.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "tests/online/ads/ads_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using ads_testing::AdsFixture;
using plat::ads::AdKind;
using plat::ads::AdOp;

class ADSControllerTest : public AdsFixture {
 protected:
  int interstitialsShown() {
    int n = 0;
    for (AdOp op : sdk().ops()) n += op == AdOp::ShowInterstitial;
    return n;
  }
  // One game ends: the policy runs, and the closed interstitial (if one
  // was shown) is replaced.
  void endGame() {
    ADSController::EndGameShowAds();
    step(3);
  }
};

TEST_F(ADSControllerTest, OneInterstitialEveryThreeEndedGamesWhenOneIsReady) {
  ASSERT_EQ(TqConst::interstitialInterval, 3);
  readyHandler();
  struct Game {
    int playCount;
    int showCount;  // after the game
    int shown;      // interstitials shown so far
  };
  const Game games[] = {{1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {5, 2, 1}, {6, 0, 2}, {7, 1, 2}};
  for (const Game& g : games) {
    endGame();
    SCOPED_TRACE("game " + std::to_string(g.playCount));
    EXPECT_EQ(ADSController::playCount(), g.playCount);
    EXPECT_EQ(ADSController::showCount(), g.showCount);
    EXPECT_EQ(interstitialsShown(), g.shown);
  }
}

TEST_F(ADSControllerTest, WithoutAnInterstitialEveryLaterGameTriesAgain) {
  sdk().setDefaultLoad(AdKind::Interstitial, {false});
  AdHandler& h = readyHandler();
  for (int game = 1; game <= 5; ++game) endGame();
  EXPECT_EQ(interstitialsShown(), 0);
  EXPECT_EQ(ADSController::showCount(), 5) << "counting on while nothing was shown";

  // The next load fills; the next game's end shows it and counts anew.
  sdk().setDefaultLoad(AdKind::Interstitial, {true});
  h.RequestInterstitial();
  step();
  endGame();
  EXPECT_EQ(interstitialsShown(), 1);
  EXPECT_EQ(ADSController::showCount(), 0);
  EXPECT_EQ(ADSController::playCount(), 6);
  endGame();
  EXPECT_EQ(interstitialsShown(), 1);
}

TEST_F(ADSControllerTest, WithoutAHandlerGamesAreCountedAndNothingIsShown) {
  for (int game = 1; game <= 4; ++game) ADSController::EndGameShowAds();
  ADSController::RequestEndGameAds();
  step(3);
  EXPECT_EQ(ADSController::playCount(), 4);
  EXPECT_EQ(ADSController::showCount(), 4);
  EXPECT_TRUE(sdk().calls().empty());
}

TEST_F(ADSControllerTest, RequestEndGameAdsPreloadsWhatIsMissing) {
  AdHandler& h = readyHandler();
  h.DestroyInterstitial();
  h.DestroyRewardVideo();
  sdk().clearCalls();
  ADSController::RequestEndGameAds();
  stepSeconds(1);
  EXPECT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::LoadInterstitial, AdOp::LoadRewarded}));
  EXPECT_TRUE(h.IsInterReady());
  EXPECT_TRUE(ADSController::IsVideoReady());
}

TEST_F(ADSControllerTest, TheMatchRulesReadAndResetThePlayCount) {
  readyHandler();
  MatchAdCounter* counter = GetMatchServices().ads;
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->GetPlayCount(), 0);
  for (int game = 1; game <= 4; ++game) endGame();
  EXPECT_EQ(counter->GetPlayCount(), 4);
  counter->ResetPlayCount();
  EXPECT_EQ(ADSController::playCount(), 0);
  EXPECT_EQ(ADSController::showCount(), 1) << "the interstitial count is its own";
  endGame();
  EXPECT_EQ(counter->GetPlayCount(), 1);

  // The counters belong to the engine: a new one starts at 0.
  restartEngine();
  EXPECT_EQ(ADSController::playCount(), 0);
  EXPECT_EQ(ADSController::showCount(), 0);
}

TEST_F(ADSControllerTest, SceneDataMakesTheComponentsAndCallsTheOperationsByName) {
  plat::Screen::setDpi(300);
  writeAsset("scenes/boot.json", R"({"objects": [
    {"name": "Services", "components": [{"type": "AdHandler"}]},
    {"name": "UI", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "topBar", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200],
       "components": [{"type": "BannerTopUI"}]}]}]})");
  writeSceneList({"boot"});
  ASSERT_OK(engine().scenes().loadImmediately("boot"));
  AdHandler* h = AdHandler::Instance();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(BannerTopUI::Instance(), nullptr);
  EXPECT_FLOAT_EQ(engine().find("topBar")->rectTransform()->offsetMax().y, -110.f);
  stepSeconds(1);
  ASSERT_TRUE(h->IsInterReady());
  sdk().clearCalls();

  const plat::TypeInfo& info = *h->typeInfo();
  const auto call = [&](const char* name) -> plat::Result<plat::Value> {
    const plat::MethodInfo* m = info.findMethod(name);
    if (!m) return plat::Error::because(std::string("no operation ") + name);
    return plat::invokeChecked(*m, h, {});
  };
  for (const char* name : {"ShowBanner", "HideBanner", "RequestBanner", "DestroyBannerAd"}) ASSERT_OK(call(name));
  EXPECT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::CreateTopBanner, AdOp::DestroyBanner, AdOp::CreateTopBanner,
                                            AdOp::DestroyBanner}));
  for (int game = 0; game < 3; ++game) ASSERT_OK(call("EndGameShowAds"));
  EXPECT_EQ(ADSController::playCount(), 3);
  EXPECT_EQ(sdk().ops().back(), AdOp::ShowInterstitial);
  const plat::Result<plat::Value> ready = call("IsVideoReady");
  ASSERT_OK(ready);
  EXPECT_EQ(std::get<bool>(*ready), true);
  for (const char* name : {"IsReady", "IsInterReady"}) {
    const plat::Result<plat::Value> r = call(name);
    ASSERT_OK(r);
    EXPECT_TRUE(std::holds_alternative<bool>(*r)) << name;
  }
  for (const char* name : {"PreloadingBanner", "RequestInterstitial", "RequestRewardVideo", "RewardSuccess",
                           "DestroyInterstitial", "DestroyRewardVideo", "RequestEndGameAds"})
    EXPECT_OK(call(name));
}

}  // namespace
