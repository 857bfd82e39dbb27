/*
 * Drives the ad handler with a scripted ad SDK and checks the SDK calls it makes, their order and
 * the answers its callbacks get. A test first scripts how a load or a show will go, then requests
 * or shows an ad and steps the engine, since the SDK answers after a number of frames. The SDK
 * logs its operations, which are compared as whole lists, and clearing the log starts a new count.
 * Some tests go through ADSController or look at the ads slot of the match services, both of which
 * depend on a live handler.
 */
#include "online/ads/ad_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/ads/ads_fixture.hpp"

namespace {

using ads_testing::AdsFixture;
using plat::ads::AdKind;
using plat::ads::AdOp;
using plat::ads::ScriptedLoad;
using plat::ads::ScriptedShow;

// Every answer a handler got, in order.
struct Answers {
  // A list and not a flag, so a callback that is answered twice is noticed.
  std::vector<bool> got;
  AdHandler::Callback callback() {
    // Holds a pointer to this object, so an Answers has to stay in place until the ad it was
    // passed to is finished.
    return [this](bool ok) { got.push_back(ok); };
  }
};

class AdHandlerTest : public AdsFixture {};

TEST_F(AdHandlerTest, StartUpInitialisesThenPreloadsTheInterstitialAndTheVideoAfterTheirWaits) {
  // Keeps initialisation going for three frames, which gives the test time to ask for preloading
  // too early.
  sdk().setInitializeFrames(3);
  AdHandler& h = makeHandler();
  EXPECT_EQ(AdHandler::Instance(), &h);
  h.PreloadingBanner();
  step();
  EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::Initialize}) << "initialised when the component starts";
  step(2);
  EXPECT_FALSE(h.isInit);
  h.PreloadingBanner();
  step();
  ASSERT_TRUE(h.isInit);
  EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::Initialize}) << "nothing preloads before initialisation";

  // 0.3 s of real time, the interstitial; 0.3 s more, the video.
  stepSeconds(0.25f);
  EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::Initialize});
  // The steps add up to 0.25, 0.40, 0.55 and 0.70 s, so the two loads, due at 0.3 and 0.6 s, are
  // each checked shortly before and shortly after their time.
  stepSeconds(0.15f);
  ASSERT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::Initialize, AdOp::LoadInterstitial}));
  EXPECT_EQ(sdk().calls().back().unitId, ads_testing::kInterstitialId);
  EXPECT_TRUE(h.IsInterReady()) << "the load answered on the next frame";
  stepSeconds(0.15f);
  EXPECT_EQ(sdk().ops().size(), 2u);
  stepSeconds(0.15f);
  ASSERT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::Initialize, AdOp::LoadInterstitial, AdOp::LoadRewarded}));
  EXPECT_EQ(sdk().calls().back().unitId, ads_testing::kRewardId);
  EXPECT_TRUE(h.IsReady());
  EXPECT_FALSE(h.bannerView) << "the preloading leaves the banner alone";

  // Asked again with both ready, it loads nothing.
  sdk().clearCalls();
  h.PreloadingBanner();
  stepSeconds(1);
  EXPECT_TRUE(sdk().calls().empty());
}

TEST_F(AdHandlerTest, ASecondHandlerOrOneMadeBeforeTheBootSceneDestroysItsObject) {
  AdHandler& first = makeHandler();
  // The Ref turns false once its component is destroyed, which a plain reference could not show.
  plat::Ref<AdHandler> second(&make<AdHandler>("adHandler2"));
  EXPECT_EQ(AdHandler::Instance(), &first);
  EXPECT_NE(GetMatchServices().ads, nullptr);
  step(3);
  EXPECT_FALSE(second);
  EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::Initialize}) << "only the live one initialises the SDK";

  restartEngine();
  // The flag is lowered before the handler is made, because the handler checks it as it comes up:
  // Instance is still null right after makeHandler, before the first step.
  StartFlagState::isStart(false);
  plat::Ref<AdHandler> early(&makeHandler());
  EXPECT_EQ(AdHandler::Instance(), nullptr);
  EXPECT_EQ(GetMatchServices().ads, nullptr);
  step(3);
  EXPECT_FALSE(early);
  EXPECT_TRUE(sdk().calls().empty());
}

TEST_F(AdHandlerTest, DestroyedHandlerLeavesTheMatchSlotAndIgnoresLateAnswers) {
  AdHandler& h = readyHandler();
  ASSERT_NE(GetMatchServices().ads, nullptr);
  // A ready interstitial would make the request below do nothing, so it is removed first to get a
  // load in flight.
  h.DestroyInterstitial();
  sdk().scriptLoad(AdKind::Interstitial, {true, 3});
  h.RequestInterstitial();
  engine().destroy(h.gameObject());
  // The load answers after three frames, when the handler is already gone; five frames make sure
  // the late answer has come.
  step(5);
  EXPECT_EQ(AdHandler::Instance(), nullptr);
  EXPECT_EQ(GetMatchServices().ads, nullptr);
  EXPECT_FALSE(ADSController::IsVideoReady());
  // Its ads went with it, and the interstitial that came after it went was
  // dropped.
  EXPECT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::DestroyInterstitial, AdOp::LoadInterstitial, AdOp::DestroyRewarded,
                                            AdOp::DestroyInterstitial}));
}

TEST_F(AdHandlerTest, EachBannerRequestBuildsANewBannerAndHidingDestroysIt) {
  AdHandler& h = readyHandler();
  h.HideBanner();
  h.DestroyBannerAd();
  EXPECT_TRUE(sdk().calls().empty()) << "no banner: nothing to destroy";

  h.RequestBanner();
  ASSERT_TRUE(h.bannerView);
  step();
  EXPECT_TRUE(h.bannerView->isLoaded());
  // Showing does not reuse the banner just requested but destroys it and creates another. The
  // expected list is therefore create for the request, destroy and create for this show, destroy
  // for hiding, then one more pair for the last show and DestroyBannerAd.
  h.ShowBanner();
  h.HideBanner();
  EXPECT_FALSE(h.bannerView);
  h.ShowBanner();
  h.DestroyBannerAd();
  EXPECT_FALSE(h.bannerView);
  EXPECT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::CreateTopBanner, AdOp::DestroyBanner, AdOp::CreateTopBanner,
                                            AdOp::DestroyBanner, AdOp::CreateTopBanner, AdOp::DestroyBanner}));
  for (const plat::ads::AdCall& c : sdk().calls()) EXPECT_EQ(c.unitId, ads_testing::kBannerId);

  // A banner that finds no ad stays until hidden, and changes nothing else.
  sdk().scriptLoad(AdKind::Banner, {false});
  h.RequestBanner();
  step(2);
  ASSERT_TRUE(h.bannerView);
  EXPECT_FALSE(h.bannerView->isLoaded());
  EXPECT_TRUE(h.IsInterReady());
  EXPECT_TRUE(h.IsReady());
}

TEST_F(AdHandlerTest, InterstitialReportsTrueAtOnceAndIsReplacedWhenClosed) {
  struct Case {
    const char* name;
    // The values are whether the ad is watched to the end, the reward amount and the number of
    // frames until it closes.
    ScriptedShow show;
  };
  // Watched to the end, or skipped early: either way it was shown.
  for (const Case& c : {Case{"watched", {true, 1, 4}}, Case{"skipped", {false, 0, 1}}}) {
    SCOPED_TRACE(c.name);
    // The second case goes on with the handler of the first, so it also proves that the
    // replacement loaded after a close can be shown.
    AdHandler& h = AdHandler::Instance() ? *AdHandler::Instance() : readyHandler();
    sdk().clearCalls();
    ASSERT_TRUE(h.IsInterReady());
    sdk().scriptShow(c.show);
    Answers answers;
    h.ShowInterstitial(answers.callback());
    EXPECT_EQ(answers.got, std::vector<bool>{true}) << "before it closes";
    EXPECT_FALSE(h.IsInterReady()) << "on show";
    h.RequestInterstitial();
    EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::ShowInterstitial}) << "the shown one is kept until it closes";
    // The closed ad is destroyed before the next one is requested, and both happen in the frame of
    // the close.
    step(c.show.closeAfterFrames);
    EXPECT_EQ(sdk().ops(),
              (std::vector<AdOp>{AdOp::ShowInterstitial, AdOp::DestroyInterstitial, AdOp::LoadInterstitial}));
    // The replacement needs one more frame for its load to be answered.
    step();
    EXPECT_TRUE(h.IsInterReady());
    EXPECT_EQ(answers.got.size(), 1u);
  }
}

TEST_F(AdHandlerTest, NothingReadyAnswersFalseAtOnce) {
  // Scripted before the handler exists, so that its preloading and the retries fail as well and
  // nothing is ever ready.
  sdk().setDefaultLoad(AdKind::Interstitial, {false});
  sdk().setDefaultLoad(AdKind::Rewarded, {false});
  AdHandler& h = readyHandler();
  ASSERT_FALSE(h.IsInterReady());
  ASSERT_FALSE(h.IsReady());
  Answers inter, video, viaFront;
  h.ShowInterstitial(inter.callback());
  h.ShowRewardVideo(video.callback());
  ADSController::ShowVideo(viaFront.callback());
  EXPECT_EQ(inter.got, std::vector<bool>{false});
  EXPECT_EQ(video.got, std::vector<bool>{false});
  EXPECT_EQ(viaFront.got, std::vector<bool>{false});
  EXPECT_FALSE(ADSController::IsVideoReady());
  // Without a callback, too.
  h.ShowInterstitial(nullptr);
  h.ShowRewardVideo(nullptr);
  ADSController::ShowVideo(nullptr);
  // Leaves time for a second, late answer, which the total of three below would reveal.
  stepSeconds(1);
  EXPECT_EQ(inter.got.size() + video.got.size() + viaFront.got.size(), 3u);
  EXPECT_EQ(sdk().calls().size(), 0u) << "nothing shown, nothing requested";

  // While a load is in flight the ad is not ready either.
  sdk().setDefaultLoad(AdKind::Rewarded, {true, 5});
  // The load takes five frames and no step follows, so it is still in flight when the video is
  // asked for.
  h.RequestRewardVideo();
  Answers inFlight;
  ADSController::ShowVideo(inFlight.callback());
  EXPECT_EQ(inFlight.got, std::vector<bool>{false});
}

TEST_F(AdHandlerTest, RewardOnlyForAVideoWatchedToTheEndWithAnAmount) {
  struct Case {
    const char* name;
    ScriptedShow show;
    bool rewarded;
  };
  const Case cases[] = {
      {"watched", {true, 1, 2}, true},
      {"closed early", {false, 1, 2}, false},
      {"watched, no amount", {true, 0, 2}, false},
      {"watched, negative amount", {true, -1, 2}, false},
  };
  AdHandler& h = readyHandler();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs the video loaded at the end of the one before, hence the full second of
    // stepping at the bottom of the loop.
    ASSERT_TRUE(ADSController::IsVideoReady());
    sdk().clearCalls();
    sdk().scriptShow(c.show);
    Answers answers;
    ADSController::ShowVideo(answers.callback());
    EXPECT_TRUE(answers.got.empty());
    // After the watched case the flag was true, so this also checks that a new show clears it.
    EXPECT_FALSE(h.rewardSuccess);
    step(2);
    EXPECT_EQ(h.rewardSuccess, c.rewarded);
    // An unearned video is answered with false as soon as it closes. An earned one is answered
    // half a second later, and the next video is not requested before that: 0.45 s is still too
    // early, 0.55 s is enough.
    if (c.rewarded) {
      // The reward comes half a second after it was reported.
      EXPECT_TRUE(answers.got.empty());
      EXPECT_FALSE(ADSController::IsVideoReady());
      stepSeconds(0.45f);
      EXPECT_TRUE(answers.got.empty());
      EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::ShowRewarded}) << "the next video after the reward";
      stepSeconds(0.1f);
    }
    EXPECT_EQ(answers.got, std::vector<bool>{c.rewarded});
    EXPECT_EQ(sdk().ops(), (std::vector<AdOp>{AdOp::ShowRewarded, AdOp::DestroyRewarded, AdOp::LoadRewarded}));
    EXPECT_FALSE(h.rewardAction);
    stepSeconds(1);
    EXPECT_EQ(answers.got.size(), 1u) << "answered once";
    EXPECT_TRUE(h.IsReady()) << "the next video is loaded";
  }
}

TEST_F(AdHandlerTest, RewardSuccessByNameReachesTheHandlerOnlyOnce) {
  AdHandler& h = readyHandler();
  // Thirty frames keep the video open while RewardSuccess is called by hand.
  sdk().scriptShow({true, 3, 30});
  Answers answers;
  h.ShowRewardVideo(answers.callback());
  // The first call answers with the state at that moment, false, and uses up the callback; the
  // second finds nothing left to answer.
  h.RewardSuccess();
  h.RewardSuccess();
  EXPECT_EQ(answers.got, std::vector<bool>{false}) << "not earned (yet)";
  stepSeconds(2);
  // The flag still follows the video to its end, but the answer already given is not corrected.
  EXPECT_TRUE(h.rewardSuccess) << "the video went on to the end";
  EXPECT_EQ(answers.got, std::vector<bool>{false}) << "answered once";
  EXPECT_TRUE(h.IsReady()) << "and the next one was loaded after it";
}

TEST_F(AdHandlerTest, FailedLoadsRetryFourTimesThenWaitForTheNextRequest) {
  struct Kind {
    const char* name;
    AdKind kind;
    AdOp load;
    // Pointers to members let the same steps run for both kinds of ad, each with its own request,
    // ready check, failure count and in-flight flag.
    void (AdHandler::*request)();
    bool (AdHandler::*ready)() const;
    int32_t AdHandler::*count;
    bool AdHandler::*inFlight;
  };
  const Kind kinds[] = {
      {"interstitial", AdKind::Interstitial, AdOp::LoadInterstitial, &AdHandler::RequestInterstitial,
       &AdHandler::IsInterReady, &AdHandler::interstCount, &AdHandler::loadedInter},
      {"rewarded video", AdKind::Rewarded, AdOp::LoadRewarded, &AdHandler::RequestRewardVideo, &AdHandler::IsReady,
       &AdHandler::rewardCount, &AdHandler::loadedRewad},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    restartEngine();
    StartFlagState::isStart(true);
    sdk().setDefaultLoad(k.kind, {false});
    AdHandler& h = makeHandler();
    // Counts loads of the kind under test only, because the other kind is preloaded too and
    // appears in the same log.
    const auto loads = [&] {
      int n = 0;
      for (AdOp op : sdk().ops()) n += op == k.load;
      return n;
    };
    // Long enough for the preload waits of up to 0.6 s and the retries that follow.
    stepSeconds(1);
    // The first try and four retries, each at once after the failure before.
    EXPECT_EQ(loads(), 5);
    // Failures one to four each start another load, the fifth does not. The count stays at 5, so
    // the single later request fails as number six and is not retried either.
    EXPECT_EQ(h.*k.count, 5);
    EXPECT_FALSE(h.*k.inFlight);
    EXPECT_FALSE((h.*k.ready)());
    stepSeconds(2);
    EXPECT_EQ(loads(), 5) << "the fifth failure is final";

    sdk().clearCalls();
    (h.*k.request)();
    EXPECT_TRUE(h.*k.inFlight);
    (h.*k.request)();
    EXPECT_EQ(loads(), 1) << "a request while one is in flight does nothing";
    step(3);
    EXPECT_EQ(loads(), 1) << "a later request tries once";
    EXPECT_EQ(h.*k.count, 6);

    // A success resets the count: the next run of failures retries again.
    sdk().setDefaultLoad(k.kind, {true});
    (h.*k.request)();
    step();
    EXPECT_TRUE((h.*k.ready)());
    // Only a successful load brings the count back to 0 and with it the four retries.
    EXPECT_EQ(h.*k.count, 0);
    sdk().clearCalls();
    (h.*k.request)();
    EXPECT_TRUE(sdk().calls().empty()) << "a ready ad is kept";
    sdk().setDefaultLoad(k.kind, {false});
    // Showing uses up the ready ad. Its close requests a replacement, and since loads were set to
    // fail beforehand, that starts the new run of failures.
    if (k.kind == AdKind::Interstitial) {
      h.ShowInterstitial(nullptr);
    } else {
      h.ShowRewardVideo(nullptr);
    }
    stepSeconds(1);
    EXPECT_EQ(loads(), 5) << "after the close, a new run of one try and four retries";
    EXPECT_EQ(h.*k.count, 5);
  }
}

}  // namespace
