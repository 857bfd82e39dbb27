#include "platform/ads/local_ad_sdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace {

using plat::ads::AdKind;
using plat::ads::Interstitial;
using plat::ads::LocalAdSdk;
using plat::ads::Rewarded;

constexpr float kDt = 0.1f;

class LocalAdsTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ads_ = std::make_unique<LocalAdSdk>(engine());
  }
  void TearDown() override {
    interstitial_.reset();
    rewarded_.reset();
    ads_.reset();
    EngineFixture::TearDown();
  }
  LocalAdSdk& ads() { return *ads_; }
  void log(std::string e) { events_.push_back(std::move(e)); }
  const std::vector<std::string>& events() const { return events_; }
  void advance(float seconds) { stepSeconds(seconds, kDt); }

  void loadInterstitial() {
    ads().loadInterstitial("inter-unit", [this](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      log(loaded ? "loaded" : "failed: " + loaded.error().message());
      interstitial_ = loaded ? std::move(loaded).value() : nullptr;
      if (interstitial_) interstitial_->onClosed.connect([this] { log("closed"); });
    });
  }
  void loadRewarded() {
    ads().loadRewarded("reward-unit", [this](plat::Result<std::unique_ptr<Rewarded>> loaded) {
      log(loaded ? "loaded" : "failed: " + loaded.error().message());
      rewarded_ = loaded ? std::move(loaded).value() : nullptr;
      if (rewarded_) rewarded_->onClosed.connect([this] { log("closed"); });
    });
  }
  void showRewarded() {
    rewarded_->show([this](double amount) { log("earned " + std::to_string(static_cast<int>(amount))); });
    log("shown");
  }

  std::unique_ptr<Interstitial> interstitial_;
  std::unique_ptr<Rewarded> rewarded_;

 private:
  std::unique_ptr<LocalAdSdk> ads_;
  std::vector<std::string> events_;
};

TEST_F(LocalAdsTest, InitializeAndLoadsAnswerLaterNeverInTheCall) {
  ads().settings().loadSeconds = 0;
  bool initialized = false;
  ads().initialize([&] { initialized = true; });
  loadInterstitial();
  loadRewarded();
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(ads().isInitialized());
  EXPECT_TRUE(events().empty());
  step(1, kDt);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(ads().isInitialized());
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "loaded"}));
}

TEST_F(LocalAdsTest, InterstitialIsSkippableAfterTheDelayAndEndsByItself) {
  loadInterstitial();
  advance(0.4f);
  EXPECT_TRUE(events().empty()) << "loading takes a moment";
  advance(0.2f);
  ASSERT_EQ(events(), std::vector<std::string>{"loaded"});
  ASSERT_TRUE(interstitial_->canShow());
  interstitial_->show();
  EXPECT_FALSE(interstitial_->canShow()) << "an ad is shown once";

  auto card = ads().currentCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->kind, AdKind::Interstitial);
  EXPECT_EQ(card->unitId, "inter-unit");
  EXPECT_FALSE(card->skippable);
  advance(1.5f);
  EXPECT_FALSE(ads().skipCurrent()) << "not before the skip delay";
  advance(0.6f);
  card = ads().currentCard();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->skippable);
  EXPECT_NEAR(card->secondsShown, 2.1, 1e-3);
  advance(2.8f);
  EXPECT_EQ(events(), std::vector<std::string>{"loaded"});
  advance(0.2f);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "closed"}));
  EXPECT_FALSE(ads().currentCard());
  advance(6);
  EXPECT_EQ(events().size(), 2u) << "closed once";
}

TEST_F(LocalAdsTest, SkippedInterstitialClosesOnTheNextFrame) {
  loadInterstitial();
  advance(0.5f);
  interstitial_->show();
  advance(2);
  ASSERT_TRUE(ads().skipCurrent());
  EXPECT_FALSE(ads().currentCard());
  EXPECT_EQ(events(), std::vector<std::string>{"loaded"}) << "not inside skipCurrent";
  step(1, kDt);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "closed"}));
  EXPECT_FALSE(ads().skipCurrent());
}

TEST_F(LocalAdsTest, RewardedVideoWatchedToTheEndEarnsThenCloses) {
  loadRewarded();
  advance(0.5f);
  ASSERT_TRUE(rewarded_ && rewarded_->canShow());
  showRewarded();
  auto card = ads().currentCard();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->kind, AdKind::Rewarded);
  EXPECT_TRUE(card->skippable) << "a video may be closed at any time";
  // Real time: a paused game does not stop the video.
  engine().setTimeScale(0);
  advance(4.9f);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "shown"}));
  advance(0.2f);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "shown", "earned 1", "closed"}));
  advance(6);
  EXPECT_EQ(events().size(), 4u);
}

TEST_F(LocalAdsTest, RewardedVideoClosedEarlyEarnsNothing) {
  loadRewarded();
  advance(0.5f);
  showRewarded();
  advance(1);
  ASSERT_TRUE(ads().skipCurrent());
  advance(8);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "shown", "closed"}));
}

TEST_F(LocalAdsTest, LoadFailuresReachTheCallbackAndTheBanner) {
  struct Case {
    const char* name;
    bool offline;
    double fillRate;
    const char* message;
  };
  for (Case c : {Case{"offline", true, 1, "offline"}, Case{"no fill", false, 0, "no fill"}}) {
    SCOPED_TRACE(c.name);
    ads().setOffline(c.offline);
    ads().settings().fillRate = c.fillRate;
    std::vector<std::string> seen;
    ads().loadInterstitial("i", [&](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      seen.push_back(loaded ? "unexpected" : loaded.error().message());
    });
    ads().loadRewarded("r", [&](plat::Result<std::unique_ptr<Rewarded>> loaded) {
      seen.push_back(loaded ? "unexpected" : loaded.error().message());
    });
    auto banner = ads().createTopBanner("b");
    int loaded = 0;
    banner->onLoaded.connect([&] { ++loaded; });
    banner->onFailed.connect([&](const plat::Error& e) { seen.push_back(e.message()); });
    advance(1);
    ASSERT_EQ(seen.size(), 3u);
    for (auto& m : seen) EXPECT_NE(m.find(c.message), std::string::npos) << m;
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_FALSE(ads().topBanner());
  }
  // Back online, loads work again.
  ads().setOffline(false);
  ads().settings().fillRate = 1;
  loadInterstitial();
  advance(1);
  EXPECT_EQ(events(), std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdsTest, PartialFillRateFailsSomeLoads) {
  ads().settings().fillRate = 0.5;
  int filled = 0, failed = 0;
  for (int i = 0; i < 200; ++i)
    ads().loadInterstitial("i", [&](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      std::unique_ptr<Interstitial> ad = loaded ? std::move(loaded).value() : nullptr;
      ++(ad ? filled : failed);
    });
  advance(1);
  EXPECT_EQ(filled + failed, 200);
  EXPECT_GT(filled, 50);
  EXPECT_GT(failed, 50);
}

TEST_F(LocalAdsTest, BannerShowsFromLoadUntilDestroyed) {
  auto first = ads().createTopBanner("banner-1");
  int loaded = 0;
  first->onLoaded.connect([&] { ++loaded; });
  EXPECT_FALSE(first->isLoaded());
  EXPECT_FALSE(ads().topBanner());
  advance(0.6f);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(first->isLoaded());
  EXPECT_EQ(ads().topBanner(), "banner-1");

  auto second = ads().createTopBanner("banner-2");
  advance(0.6f);
  EXPECT_EQ(ads().topBanner(), "banner-2") << "the newest banner is on show";
  second->destroy();
  EXPECT_FALSE(second->isLoaded());
  EXPECT_EQ(ads().topBanner(), "banner-1");
  first.reset();
  EXPECT_FALSE(ads().topBanner());

  auto early = ads().createTopBanner("banner-3");
  int lateSignals = 0;
  early->onLoaded.connect([&] { ++lateSignals; });
  early->onFailed.connect([&](const plat::Error&) { ++lateSignals; });
  early->destroy();
  advance(1);
  EXPECT_EQ(lateSignals, 0) << "a destroyed banner says nothing";
  EXPECT_FALSE(ads().topBanner());
}

TEST_F(LocalAdsTest, OneCardAtATimeAndDestroyingTheShownAdRemovesItsCard) {
  loadInterstitial();
  loadRewarded();
  advance(0.5f);
  ASSERT_TRUE(interstitial_ && rewarded_);
  interstitial_->show();
  EXPECT_FALSE(rewarded_->canShow()) << "another card is on show";
  rewarded_->show([](double) {});
  EXPECT_EQ(ads().currentCard()->kind, AdKind::Interstitial);
  interstitial_->destroy();
  EXPECT_FALSE(ads().currentCard());
  EXPECT_TRUE(rewarded_->canShow());
  advance(6);
  EXPECT_EQ(events(), (std::vector<std::string>{"loaded", "loaded"})) << "no closed event after destroy";
}

TEST_F(LocalAdsTest, ClosedHandlerMayDestroyTheAdAndLoadAnother) {
  int loads = 0;
  std::function<void()> request = [&] {
    ads().loadInterstitial("i", [&](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      std::unique_ptr<Interstitial> ad = loaded ? std::move(loaded).value() : nullptr;
      ++loads;
      interstitial_ = std::move(ad);
      interstitial_->onClosed.connect([&] {
        log("closed");
        interstitial_.reset();
        request();
      });
    });
  };
  request();
  advance(0.5f);
  interstitial_->show();
  advance(5.1f);
  EXPECT_EQ(events(), std::vector<std::string>{"closed"});
  advance(0.6f);
  EXPECT_EQ(loads, 2);
  ASSERT_TRUE(interstitial_);
  EXPECT_TRUE(interstitial_->canShow());
}

TEST_F(LocalAdsTest, DefaultSdkIsLocal) {
  EXPECT_NE(dynamic_cast<LocalAdSdk*>(&plat::ads::sdk()), nullptr);
}

}  // namespace
