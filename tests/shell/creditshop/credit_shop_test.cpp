// The credit shop from its shipped template, on the dialogs' scene with the
// data hub, the toaster and the "loading" overlay, and the advertising on
// the scripted ad layer. The device clock is fixed (local time = UTC).
#include "shell/creditshop/credit_shop_ui.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/game_object_provider.hpp"
#include "data/tq_const.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/time/clock.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/main/game_control.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

constexpr const char* kRoot = "creditShop";

class CreditShopTest : public screens_testing::AdScreensFixture {
 protected:
  // The clock is fixed before the base SetUp, so whatever that starts already reads noon on 10 May
  // 2024. The shop is then built from its template under the overlay layer, left inactive and
  // entered in the GameObjectProvider, so each test decides with openShop when it starts.
  void SetUp() override {
    setClock(plat::DateTime::fromParts(2024, 5, 10, 12));
    AdScreensFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // steps below would go on with a half-built scene.
    if (HasFatalFailure()) return;
    const std::string file = std::string("templates/") + kRoot + ".json";
    writeAsset(file, tenring::testing::readFileText(repositoryAssetDir() / file));
    auto templ = plat::loadTemplateFile(kRoot);
    ASSERT_TRUE(templ) << tenring::testing::messageOf(templ);
    plat::GameObject* over = engine().findWithTag("UIAnchorOver");
    ASSERT_NE(over, nullptr);
    auto copy = plat::instantiate(*templ, &over->transform());
    ASSERT_TRUE(copy) << tenring::testing::messageOf(copy);
    root_ = *copy;
    root_->setName(kRoot);
    root_->setActive(false);
    GameObjectProvider::InsertObject(root_);
    // The default answer is set before the AdHandler exists, so a rewarded load it asks for while
    // starting is already scripted. The second stepped at the end gives it time to finish.
    sdk_->setDefaultLoad(plat::ads::AdKind::Rewarded, {true, 1, "", true});
    engine().createObject("adHandler").addComponent<AdHandler>();
    stepSeconds(1);
  }
  // The test clock and its offset are set through free functions, not held by the fixture, so they
  // would carry over into the next test if they were not cleared here.
  void TearDown() override {
    plat::clock::setTestClock(std::nullopt);
    plat::clock::setTestUtcOffset(std::nullopt);
    ScreensFixture::TearDown();
  }

  // With a zero offset and the time marked as UTC, the parts given read the same as local time and
  // as UTC. The clock stands still while frames are stepped, so a test that needs a later time has
  // to call this again.
  static void setClock(plat::DateTime localNow) {
    plat::clock::setTestUtcOffset(plat::TimeSpan());
    localNow.kind = plat::DateTime::Kind::Utc;
    plat::clock::setTestClock(localNow);
  }
  // The shop opened as the top bar's "+" opens it.
  void openShop(const char* arg) {
    GameObjectProvider::StartupObject(root_, plat::Value(std::string(arg)));
    // This time also runs off a free-bucks wait in progress, which is why the remaining times
    // expected right after opening are 0.6 s short.
    stepSeconds(0.6f);
  }
  // Paths are relative to the shop's root. A wrong path is recorded as a failure and the root is
  // returned in its place, so the reference stays valid and the test runs on; checks after that
  // failure look at the wrong object.
  plat::GameObject& piece(const std::string& path) const {
    plat::Transform* t = root_->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : *root_;
  }
  // A piece without a Text gives "?", which keeps it apart from a label that is merely empty.
  std::string textOf(const std::string& path) const {
    plat::Text* t = piece(path).getComponent<plat::Text>();
    return t ? t->text : "?";
  }
  CreditShopUI& shop() const { return *root_->getComponent<CreditShopUI>(); }
  FreeAdBucksTimerUI& timer() const { return *root_->getComponent<FreeAdBucksTimerUI>(); }
  // Only the file's presence is looked at, so a true answer means a new save only if forgetSave
  // ran beforehand.
  bool saved() const { return std::filesystem::exists(dataDir() / "userData.bytes"); }
  // The backup and the copy go as well, so no trace of an earlier save is left. Removing a file
  // that does not exist is not an error for std::filesystem::remove, so this may be called before
  // the first save.
  void forgetSave() const {
    for (const char* f : {"userData.bytes", "userData_backup.bytes", "userData_copy.bytes"})
      std::filesystem::remove(dataDir() / f);
  }
  plat::GameObject& watchButton() const { return piece("Panel/Pages/Bucks/FreeBucks/State/Available/Watch"); }
  // Counts the shows asked of the ad layer since its last clearCalls; loads are in the same list
  // and are passed over.
  int videosShown() const {
    int n = 0;
    for (const plat::ads::AdCall& c : sdk_->calls())
      if (c.op == plat::ads::AdOp::ShowRewarded) ++n;
    return n;
  }

  plat::GameObject* root_ = nullptr;
};

// The order of the cases matters, because one shop is closed and reopened throughout. "other"
// expects tab 1 only because "coin" came before it, and "" expects tab 0 only because "bucks" did.
TEST_F(CreditShopTest, TheTopBarsArgumentChoosesTheTabAndAnyOtherKeepsIt) {
  struct Case {
    const char* arg;
    int32_t tab;
  } cases[] = {{"coin", 1}, {"other", 1}, {"bucks", 0}, {"", 0}, {"coin", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    openShop(c.arg);
    EXPECT_EQ(shop().currentTab, c.tab);
    EXPECT_EQ(piece("Panel/Pages/Coins").activeSelf(), c.tab == 1);
    EXPECT_EQ(piece("Panel/Pages/Bucks").activeSelf(), c.tab == 0);
    EXPECT_EQ(piece("Panel/Tabs/Coins/On").activeSelf(), c.tab == 1);
    EXPECT_EQ(piece("Panel/Tabs/Bucks/On").activeSelf(), c.tab == 0);
    GameObjectProvider::QuitObject(root_);
    stepSeconds(0.8f);
    EXPECT_FALSE(root_->activeSelf()) << "the close clip ends the window";
  }
  // The tab buttons switch both groups.
  openShop("bucks");
  tap(piece("Panel/Tabs/Coins"));
  EXPECT_TRUE(piece("Panel/Pages/Coins").activeSelf());
  EXPECT_TRUE(piece("Panel/Tabs/Coins/On").activeSelf());
  EXPECT_FALSE(piece("Panel/Pages/Bucks").activeSelf());
}

// Numbers 0 to 3 have a button each; 7 and -1 stand for any number outside that range, which pays
// 100 coins for 10 bucks. From 5000 bucks and 7 coins, number 3 must leave 4000 and 100007, and
// number 7 must leave 4990 and 107.
TEST_F(CreditShopTest, EachExchangePaysItsBucksForItsCoinsAndSavesAtOnce) {
  struct Case {
    int32_t num;
    int32_t bucks;
    int32_t coins;
  } cases[] = {{0, 1, 100}, {1, 10, 1000}, {2, 100, 20000}, {3, 1000, 100000}, {7, 10, 100}, {-1, 10, 100}};
  openShop("coin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    user().Bucks(5000);
    user().Coin(7);
    forgetSave();
    stepSeconds(4);  // the previous toast goes, and the bounce window
    if (c.num >= 0 && c.num <= 3) {
      // The button's labels tell the rate it pays.
      const std::string row = "Panel/Pages/Coins/Rate" + std::to_string(c.num);
      // The labels group their digits with commas, and std::stoi stops at the first one: "20,000"
      // would read as 20 if the commas were not taken out.
      auto number = [](std::string s) {
        std::erase(s, ',');
        return std::stoi(s);
      };
      EXPECT_EQ(number(textOf(row + "/Coins")), c.coins);
      EXPECT_EQ(number(textOf(row + "/Buy/Price")), c.bucks);
      tap(piece(row + "/Buy"));
    } else {
      // No button carries these numbers, so the handler is called by name on the root with the
      // number as its argument, the way a button's event would reach it.
      plat::sendMessage(*root_, "ButtonAct_GetCoins", plat::Value(c.num));
    }
    EXPECT_EQ(user().Bucks(), 5000 - c.bucks);
    EXPECT_EQ(user().Coin(), 7 + c.coins);
    // Checked before more time is stepped, so a save put off to a later moment would fail here.
    EXPECT_TRUE(saved());
    stepSeconds(0.2f);
    EXPECT_EQ(shownToast(), "Coins + " + std::to_string(c.coins));
  }
}

// 999 is one buck short of the fourth rate's price of 1000, so this tests the very edge of the
// price check.
TEST_F(CreditShopTest, TooFewBucksChangesNothingAndSaysSo) {
  openShop("coin");
  user().Bucks(999);
  user().Coin(50);
  forgetSave();
  tap(piece("Panel/Pages/Coins/Rate3/Buy"));
  stepSeconds(0.2f);
  EXPECT_EQ(user().Bucks(), 999);
  EXPECT_EQ(user().Coin(), 50);
  EXPECT_FALSE(saved());
  EXPECT_EQ(shownToast(), "Not enough bucks.");
}

// The second tap falls inside the bounce window and must be dropped: 100 bucks become 90, not 80.
// Once kExchangeBounceTime has passed, the same button pays again, giving 80 bucks and 2000 coins.
TEST_F(CreditShopTest, TwoQuickTapsExchangeOnceAndALaterTapAgain) {
  openShop("coin");
  user().Bucks(100);
  user().Coin(0);
  plat::GameObject& buy = piece("Panel/Pages/Coins/Rate1/Buy");
  tap(buy);
  tap(buy);
  EXPECT_EQ(user().Bucks(), 90);
  EXPECT_EQ(user().Coin(), 1000);
  stepSeconds(CreditShopUI::kExchangeBounceTime);
  tap(buy);
  EXPECT_EQ(user().Bucks(), 80);
  EXPECT_EQ(user().Coin(), 2000);
}

TEST_F(CreditShopTest, FreeBucksComeOnlyForAVideoWatchedToTheEnd) {
  user().Bucks(3);
  openShop("bucks");
  // The label shows the videos left, the daily seven less AdCount: 7/7 at a count of 0, and 6/7
  // after the paid video below.
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/Count"), "Free Bucks (7/7) ");
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/Reward"), "+5");
  ASSERT_TRUE(watchButton().activeInHierarchy()) << "no reward yet: a video may be watched";

  // Closed early: nothing, and the wait does not start.
  forgetSave();
  sdk_->scriptShow({false, 0, 10});
  tap(watchButton());
  stepSeconds(1.5f);
  EXPECT_EQ(user().Bucks(), 3);
  EXPECT_EQ(user().AdCount(), 0);
  EXPECT_FALSE(saved());
  EXPECT_EQ(shownToast(), RewardVideoOffer::kFailedText);
  stepSeconds(3);
  EXPECT_TRUE(watchButton().activeInHierarchy());

  // Watched: a second tap while it plays starts nothing more.
  sdk_->clearCalls();
  sdk_->scriptShow({true, 1, 30});
  tap(watchButton());
  // Calling the handler directly bypasses the button, so it is the handler's own guard that must
  // drop the press while a video is playing.
  shop().ButtonAct_GetFreeAdBucks();
  stepSeconds(0.2f);
  EXPECT_EQ(shownToast(), "") << "the second press is not answered at all";
  stepSeconds(2);
  EXPECT_EQ(videosShown(), 1);
  EXPECT_EQ(user().Bucks(), 3 + TqConst::freeAdBucksReward);
  EXPECT_EQ(user().AdCount(), 1);
  EXPECT_TRUE(saved());
  // The time is stored as an OLE Automation date, a double counting days. The conversion back can
  // fail, hence the assertion before it is read; it gives exactly noon because the test clock does
  // not move.
  const auto last = plat::clock::fromOADate(user().LastFreeBucksTime());
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, plat::DateTime::fromParts(2024, 5, 10, 12));
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/Count"), "Free Bucks (6/7) ");
  EXPECT_EQ(shownToast(), "Bucks + 5");
}

TEST_F(CreditShopTest, TheMinutesWaitCountsDownOnTheTextAndTheGauge) {
  openShop("bucks");
  sdk_->scriptShow({true, 1, 1});
  tap(watchButton());
  stepSeconds(1);
  ASSERT_EQ(user().AdCount(), 1);
  plat::Image* gauge = piece("Panel/Pages/Bucks/FreeBucks/State/Waiting/Track/Fill").getComponent<plat::Image>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(watchButton().activeInHierarchy());
  EXPECT_TRUE(piece("Panel/Pages/Bucks/FreeBucks/State/Waiting").activeSelf());
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/State/Waiting/Time"), "01:00");
  EXPECT_LT(gauge->fillAmount, 0.05f);

  // A press during the wait does nothing.
  sdk_->clearCalls();
  shop().ButtonAct_GetFreeAdBucks();
  stepSeconds(1);
  EXPECT_EQ(videosShown(), 0);

  stepSeconds(29);
  // The reward came half a second after the video's end.
  EXPECT_NEAR(timer().GetRemainTime(), 29.5, 0.3);
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/State/Waiting/Time"), "30");
  EXPECT_NEAR(gauge->fillAmount, 0.5f, 0.01f);
  stepSeconds(30.5f);
  // Exact equality: the remaining time stops at zero and does not go negative when more than the
  // wait has been stepped.
  EXPECT_EQ(timer().GetRemainTime(), 0);
  EXPECT_TRUE(watchButton().activeInHierarchy());
  EXPECT_TRUE(timer().isAcitved);
}

TEST_F(CreditShopTest, TheWaitSpansMidnightAndTheDailyGiftRestoresTheSevenVideos) {
  // A reward at 23:59:30; the shop is closed and opened again at 00:00:10.
  setClock(plat::DateTime::fromParts(2024, 5, 10, 23, 59, 30));
  // Six used leaves one, so a single video reaches the daily limit and starts the wait as well.
  user().AdCount(6);
  openShop("bucks");
  sdk_->scriptShow({true, 1, 1});
  tap(watchButton());
  stepSeconds(1);
  ASSERT_EQ(user().AdCount(), TqConst::freeAdBucksCount);
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/Count"), "Free Bucks (0/7) ");
  GameObjectProvider::QuitObject(root_);
  stepSeconds(1);
  setClock(plat::DateTime::fromParts(2024, 5, 11, 0, 0, 10));
  openShop("bucks");
  // From 23:59:30 to 00:00:10 is 40 s, which leaves 20 of the 60, less the 0.6 s openShop steps. A
  // wait worked out from the time of day alone would go wrong across midnight.
  EXPECT_NEAR(timer().GetRemainTime(), 20 - 0.6, 0.3);
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/State/Waiting/Time"), "20");

  // After the wait: seven used today, so a press shows no video.
  stepSeconds(21);
  ASSERT_TRUE(watchButton().activeInHierarchy());
  sdk_->clearCalls();
  tap(watchButton());
  stepSeconds(1);
  // The wait is over and the button shows again, so it is the count of seven alone that holds the
  // video back. Midnight by itself does not reset the count.
  EXPECT_EQ(videosShown(), 0);
  EXPECT_EQ(user().AdCount(), TqConst::freeAdBucksCount);

  // The new day's gift counts from 0 again, and a video pays.
  auto* control = engine().createObject("Control").addComponent<GameControl>();
  control->CheckAndPopAttendanceGift();
  step();
  EXPECT_EQ(user().AdCount(), 0);
  GameObjectProvider::QuitObject(root_);
  stepSeconds(1);
  // 00:01:00 is 90 s after the last reward, so the shop opens with no wait left and only the count
  // decides.
  setClock(plat::DateTime::fromParts(2024, 5, 11, 0, 1));
  openShop("bucks");
  EXPECT_EQ(textOf("Panel/Pages/Bucks/FreeBucks/Count"), "Free Bucks (7/7) ");
  const int32_t bucks = user().Bucks();
  sdk_->scriptShow({true, 1, 1});
  tap(watchButton());
  stepSeconds(1);
  EXPECT_EQ(videosShown(), 1);
  EXPECT_EQ(user().Bucks(), bucks + TqConst::freeAdBucksReward);
}

// A stored time in the future is held to one full interval, so a clock set back cannot lock the
// player out for a day: 60 less the 0.6 s of opening gives 59.4. NaN yields no date and so no
// wait, and 0 is a date in 1899, long past.
TEST_F(CreditShopTest, AStoredTimeAheadOfTheClockWaitsOneIntervalAndAnUnreadableOneNone) {
  struct Case {
    const char* name;
    double stored;
    float remain;
  } cases[] = {
      {"a day ahead", plat::clock::toOADate(plat::DateTime::fromParts(2024, 5, 11, 12)), 60},
      {"not a date", std::nan(""), 0},
      {"never", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user().LastFreeBucksTime(c.stored);
    openShop("bucks");
    EXPECT_NEAR(timer().GetRemainTime(), c.remain > 0 ? c.remain - 0.6f : 0.f, 0.3);
    GameObjectProvider::QuitObject(root_);
    stepSeconds(1);
  }
}

}  // namespace
