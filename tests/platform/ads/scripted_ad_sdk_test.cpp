#include "platform/ads/scripted_ad_sdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

namespace {

using plat::ads::AdKind;
using plat::ads::AdOp;
using plat::ads::Interstitial;
using plat::ads::Rewarded;
using plat::ads::ScriptedAdSdk;

class ScriptedAdsTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ads_ = std::make_unique<ScriptedAdSdk>(engine());
  }
  void TearDown() override {
    rewarded_.reset();
    ads_.reset();
    EngineFixture::TearDown();
  }
  ScriptedAdSdk& ads() { return *ads_; }
  void dropSdk() { ads_.reset(); }

  std::vector<std::string> events_;
  std::unique_ptr<Rewarded> rewarded_;

 private:
  std::unique_ptr<ScriptedAdSdk> ads_;
};

TEST_F(ScriptedAdsTest, LoadsAnswerAsScriptedAfterTheirFrames) {
  ads().scriptLoad(AdKind::Interstitial, {false, 2, "timeout"});
  ads().scriptLoad(AdKind::Interstitial, {true, 3});
  struct Expect {
    bool filled;
    int frames;
    const char* error;
  };
  for (Expect e : {Expect{false, 2, "timeout"}, Expect{true, 3, ""}, Expect{true, 1, ""}}) {
    int frame = -1;
    bool filled = false;
    std::string error;
    const int start = engine().frameCount();
    ads().loadInterstitial("unit", [&](plat::Result<std::unique_ptr<Interstitial>> loaded) {
      frame = engine().frameCount();
      filled = loaded.ok();
      error = loaded ? std::string() : loaded.error().message();
    });
    EXPECT_EQ(frame, -1);
    step(4);
    EXPECT_EQ(frame, start + e.frames);
    EXPECT_EQ(filled, e.filled);
    EXPECT_EQ(error, e.error);
  }
}

TEST_F(ScriptedAdsTest, ShowsEarnOrNotAsScripted) {
  ads().scriptShow({true, 3, 2});
  ads().scriptShow({false, 1, 1});
  for (int round = 0; round < 2; ++round) {
    ads().loadRewarded("video", [&](plat::Result<std::unique_ptr<Rewarded>> loaded) {
      std::unique_ptr<Rewarded> ad = loaded ? std::move(loaded).value() : nullptr;
      rewarded_ = std::move(ad);
      rewarded_->onClosed.connect([&] { events_.push_back("closed"); });
    });
    step();
    ASSERT_TRUE(rewarded_);
    rewarded_->show([&](double amount) { events_.push_back("earned " + std::to_string(static_cast<int>(amount))); });
    EXPECT_FALSE(rewarded_->canShow());
    step(3);
  }
  EXPECT_EQ(events_, (std::vector<std::string>{"earned 3", "closed", "closed"}));
  // The first ad is destroyed when the second load's answer replaces it.
  EXPECT_EQ(ads().ops(), (std::vector<AdOp>{AdOp::LoadRewarded, AdOp::ShowRewarded, AdOp::LoadRewarded,
                                            AdOp::DestroyRewarded, AdOp::ShowRewarded}));
  EXPECT_EQ(ads().calls()[1].unitId, "video");
}

TEST_F(ScriptedAdsTest, AnAdThatCannotShowIgnoresShow) {
  ads().scriptLoad(AdKind::Interstitial, {true, 1, "", false});
  std::unique_ptr<Interstitial> ad;
  ads().loadInterstitial("i", [&](plat::Result<std::unique_ptr<Interstitial>> loaded) {
    ad = loaded ? std::move(loaded).value() : nullptr;
  });
  step();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->canShow());
  int closed = 0;
  ad->onClosed.connect([&] { ++closed; });
  ad->show();
  step(3);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(ads().ops(), std::vector<AdOp>{AdOp::LoadInterstitial});
}

TEST_F(ScriptedAdsTest, BannerAndInitializeFollowTheScript) {
  ads().setInitializeFrames(2);
  ads().scriptLoad(AdKind::Banner, {false, 1, "no fill"});
  bool initialized = false;
  ads().initialize([&] { initialized = true; });
  auto failing = ads().createTopBanner("b1");
  auto working = ads().createTopBanner("b2");
  std::vector<std::string> seen;
  failing->onFailed.connect([&](const plat::Error& e) { seen.push_back("b1 " + e.message()); });
  working->onLoaded.connect([&] { seen.push_back("b2 loaded"); });
  step();
  EXPECT_FALSE(initialized);
  EXPECT_EQ(seen, (std::vector<std::string>{"b1 no fill", "b2 loaded"}));
  EXPECT_TRUE(working->isLoaded());
  step();
  EXPECT_TRUE(initialized);
  working.reset();
  EXPECT_EQ(ads().calls().back().op, AdOp::DestroyBanner);
  EXPECT_EQ(ads().calls().back().unitId, "b2");
}

TEST_F(ScriptedAdsTest, AnswersForAGoneSdkAreDropped) {
  bool answered = false;
  ads().loadRewarded("r", [&](plat::Result<std::unique_ptr<Rewarded>>) { answered = true; });
  dropSdk();
  step(3);
  EXPECT_FALSE(answered);
}

}  // namespace
