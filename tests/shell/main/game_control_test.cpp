// The main controller on a main scene: the single live controller and its
// machine, the pause counter, the back key over the layers, the exit
// dialogue, the daily gift and the advertising hooks.
#include "shell/main/game_control.hpp"

#include <gtest/gtest.h>

#include "core/game_object_provider.hpp"
#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "online/ads/ad_handler.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/core/app.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/ui/text.hpp"
#include "shell/main/attendance_gift.hpp"
#include "shell/widgets/bottom_menu_ui.hpp"
#include "tests/shell/main/main_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using main_testing::BackProbe;
using plat::ads::AdOp;

// Adds lookups for the two dialogues under test and a counter for the advertising calls. The
// dialogues are found among the children of the screen layer, so a test sees what is really open
// and not what the controller believes.
class GameControlTest : public main_testing::MainFixture {
 protected:
  plat::GameObject* exitDialogue() const {
    // Matches names that begin with "pause", whatever follows. An object already asked to go is
    // still a child until the frame ends, so it is skipped and counts as closed.
    for (plat::Transform* c : screenLayer().transform().children())
      if (c->gameObject().name().rfind("pause", 0) == 0 && !c->gameObject().destroyRequested()) return &c->gameObject();
    return nullptr;
  }
  plat::GameObject* gift() const {
    for (plat::Transform* c : screenLayer().transform().children())
      if (c->gameObject().name().rfind("attendanceGift", 0) == 0 && !c->gameObject().destroyRequested())
        return &c->gameObject();
    return nullptr;
  }
  plat::GameObject& child(plat::GameObject& root, const std::string& path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  int count(AdOp op) const {
    int n = 0;
    // The comparison adds 1 for each matching call and 0 for the others.
    for (AdOp o : sdk_->ops()) n += o == op;
    return n;
  }
};

TEST_F(GameControlTest, OneLiveControllerInstallsItsMachineUntilItGoes) {
  openScene();
  GameControl* first = GameControl::Instance();
  EXPECT_EQ(GetMainStateMachine(), first->fsm.get());
  EXPECT_EQ(GetMainStateName(), "title");
  EXPECT_EQ(first->screenWidth, 768);
  EXPECT_EQ(first->screenHeight, 1360);

  plat::GameObject& second = engine().createObject("SecondControl");
  // The object is expected to be destroyed, so its fate is read through this reference, which
  // turns false when the object is gone. The plain reference must not be used after the step.
  const plat::Ref<plat::GameObject> secondRef(&second);
  second.addComponent<GameControl>();
  step();
  EXPECT_EQ(GameControl::Instance(), first);
  EXPECT_FALSE(secondRef) << "a second controller destroys its own object";
  EXPECT_EQ(GetMainStateMachine(), first->fsm.get());

  // With the only controller gone, the instance, the machine and the state name have to be cleared
  // too, or later callers would reach a destroyed machine.
  engine().destroy(first->gameObject());
  step();
  EXPECT_EQ(GameControl::Instance(), nullptr);
  EXPECT_EQ(GetMainStateMachine(), nullptr);
  EXPECT_EQ(GetMainStateName(), "");
}

TEST_F(GameControlTest, AControllerMadeBeforeTheBootSceneRanDestroysItself) {
  // With the flag down the scene is loaded directly, and the controller in it has to remove itself
  // without installing a machine.
  StartFlagState::isStart(false);
  ASSERT_OK(engine().scenes().loadImmediately("title", plat::LoadMode::Single));
  step();
  EXPECT_EQ(GameControl::Instance(), nullptr);
  EXPECT_EQ(engine().find("GameControl"), nullptr);
  EXPECT_EQ(GetMainStateMachine(), nullptr);
}

TEST_F(GameControlTest, EveryFinishedSceneLoadIsReported) {
  openScene();
  int loads = 0;
  control().OnLevelLoadEnd.add_OnAction(TqHandler<>([&] { ++loads; }));
  // An additive load keeps the current scene, and with it the controller whose event is being
  // counted.
  ASSERT_TRUE(engine().scenes().load("other", plat::LoadMode::Additive));
  step(2);
  EXPECT_EQ(loads, 1);
}

TEST_F(GameControlTest, PausesNestAndTheOutermostResumeRestoresTheScale) {
  openScene();
  engine().setTimeScale(0.5f);
  // The depth goes 1, 2 and back to 1, and the scale stays 0 throughout. The last resume reaches
  // depth 0 and brings back 0.5, the scale from before the first pause; had the second pause saved
  // its own, that would be 0.
  GameControl::PauseGame();
  GameControl::PauseGame();
  GameControl::ResumeGame();
  EXPECT_EQ(engine().timeScale(), 0.f);
  EXPECT_EQ(GameControl::pauseDepth(), 1);
  GameControl::ResumeGame();
  EXPECT_EQ(engine().timeScale(), 0.5f);
  EXPECT_EQ(GameControl::pauseDepth(), 0);

  // A surplus resume restores the scale again and leaves the depth at 0.
  engine().setTimeScale(2);
  // The scale saved by the last pause is still 0.5, so it replaces the 2 set just before.
  GameControl::ResumeGame();
  EXPECT_EQ(engine().timeScale(), 0.5f);
  EXPECT_EQ(GameControl::pauseDepth(), 0);

  // A scale of 0 saved by the first pause comes back as 1.
  engine().setTimeScale(0);
  // Restoring the saved 0 as it is would leave the game frozen after the resume.
  GameControl::PauseGame();
  GameControl::ResumeGame();
  EXPECT_EQ(engine().timeScale(), 1.f);

  GameControl::PauseGame();
  // Only the scale is put back. The pause still counts, so the depth stays at 1.
  GameControl::ForcedResume();
  EXPECT_EQ(engine().timeScale(), 1.f);
  EXPECT_EQ(GameControl::pauseDepth(), 1);
}

TEST_F(GameControlTest, OnlyALiveVersusMatchCannotBePaused) {
  openScene();
  // The game type alone does not decide: a random battle has the versus type too, but can be
  // paused. A refused pause must leave both the scale and the depth as they were.
  struct Case {
    const char* name;
    GameData::GameType type;
    bool randomBattle;
    bool pauses;
  } cases[] = {
      {"single game", GameData::GameType::singleGame, false, true},
      {"versus game", GameData::GameType::vsGame, false, false},
      {"random battle", GameData::GameType::vsGame, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub().gameData.gameType = c.type;
    hub().gameData.isRandomBattleMode = c.randomBattle;
    engine().setTimeScale(1);
    GameControl::PauseGame();
    EXPECT_EQ(engine().timeScale(), c.pauses ? 0.f : 1.f);
    EXPECT_EQ(GameControl::pauseDepth(), c.pauses ? 1 : 0);
    // A refused pause has nothing to undo. Resuming anyway would be a surplus resume, which
    // changes the scale.
    if (c.pauses) GameControl::ResumeGame();
  }
}

TEST_F(GameControlTest, GoingToTheBackgroundPausesAndComingBackResumesThatPauseOnly) {
  openScene();
  engine().setTimeScale(0.75f);
  engine().setApplicationPaused(true);
  EXPECT_EQ(engine().timeScale(), 0.f);
  EXPECT_EQ(GameControl::pauseDepth(), 1);
  engine().setApplicationPaused(false);
  EXPECT_EQ(engine().timeScale(), 0.75f);
  EXPECT_EQ(GameControl::pauseDepth(), 0);

  // A pause taken before stays when the app comes back.
  GameControl::PauseGame();
  // The depth is 1 before the app goes to the background and 1 again afterwards, so coming back
  // takes off only what going away added. The scale stays 0 until the resume below.
  engine().setApplicationPaused(true);
  engine().setApplicationPaused(false);
  EXPECT_EQ(GameControl::pauseDepth(), 1);
  EXPECT_EQ(engine().timeScale(), 0.f);
  GameControl::ResumeGame();

  // A live versus match is not paused, and coming back resumes nothing.
  hub().gameData.gameType = GameData::GameType::vsGame;
  GameControl::PauseGame();  // refused
  // The match runs on in the background at 0.75. Coming back must remember that no pause was
  // taken, or it would resume one that never happened.
  engine().setApplicationPaused(true);
  EXPECT_EQ(engine().timeScale(), 0.75f);
  engine().setApplicationPaused(false);
  EXPECT_EQ(engine().timeScale(), 0.75f);
  EXPECT_EQ(GameControl::pauseDepth(), 0);
}

TEST_F(GameControlTest, TheBackKeyGoesToTheTopmostTaggedScreenOfTheUpperLayer) {
  // Each row builds the layers, presses the back key once and names the outcome: which probe got
  // which message, the state of the machine, whether the exit dialogue opened and what became of
  // the screen that took the key. The tag of the topmost active screen chooses the reaction, and a
  // tagged overlay child comes before all screens.
  struct Case {
    const char* name;
    const char* overTag;    // a child of the overlay layer ("" none)
    const char* screenTag;  // the topmost child of the screen layer
    std::vector<std::string> journal;
    std::string state;  // of the main machine afterwards, from "season"
    bool exitOpen;
    const char* closed;  // "quit", "killed" or "" for the object that took the key
  } cases[] = {
      {"screen handles it", "", "UIDontBack", {"screen.BackEvent"}, "season", false, ""},
      {"back to the screen before", "", "UIBackable", {}, "title", false, ""},
      {"overlay dialogue cancelled", "", "UIOverlap", {"screen.ButtonActSelect(1)"}, "season", false, "quit"},
      {"disposable dialogue cancelled", "", "UIInstance", {"screen.ButtonActSelect(1)"}, "season", false, "killed"},
      {"base screen", "", "UIBase", {}, "season", true, ""},
      {"overlay first", "UIOverlap", "UIBackable", {"over.ButtonActSelect(1)"}, "season", false, ""},
      {"untagged overlay child", "Untagged", "UIBackable", {}, "title", false, ""},
      {"untagged screen passed over", "", "Untagged", {"below.BackEvent"}, "season", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is opened again for each row, so no dialogue or probe is left over. The journal is
    // shared by all probes and has to be emptied separately.
    openScene();
    BackProbe::journal().clear();
    // Starting from "season" makes a step back visible: a back event sent to the machine ends in
    // "title", while a key handled by a screen or dialogue leaves "season".
    machine().setState("season");
    step();
    plat::GameObject* over = *c.overTag ? &probe("over", c.overTag, overlayLayer()) : nullptr;
    // Made first, so it lies under the screen of the row. Its message in the journal means that
    // the key passed over that screen, as in the last row.
    probe("below", "UIDontBack", screenLayer());
    // A reference that notices destruction, because the "UIInstance" row destroys the screen while
    // the "UIOverlap" row only hides it.
    const plat::Ref<plat::GameObject> took(&probe("screen", c.screenTag, screenLayer()));
    // An inactive screen above it is passed over.
    probe("hidden", "UIDontBack", screenLayer()).setActive(false);
    step();
    pressBack();
    EXPECT_EQ(BackProbe::journal(), c.journal);
    EXPECT_EQ(machine().activeStateName(), c.state);
    EXPECT_EQ(exitDialogue() != nullptr, c.exitOpen);
    EXPECT_EQ(control().exitMenuIsPop, c.exitOpen);
    // A requested destruction takes effect with the next frame, so the objects are examined after
    // it.
    step();
    // Turned into a string because comparing two char pointers would compare addresses.
    if (std::string(c.closed) == "quit") {
      ASSERT_TRUE(took);
      EXPECT_FALSE(took->activeSelf());
    } else if (std::string(c.closed) == "killed") {
      EXPECT_FALSE(took);
    } else {
      EXPECT_TRUE(took && took->activeSelf());
    }
    if (over) {
      // Reads as an implication: if the overlay child was tagged "UIOverlap", it must be closed by
      // now. The untagged one may stay.
      EXPECT_TRUE(std::string(c.overTag) != "UIOverlap" || !over->activeSelf());
    }
  }
}

TEST_F(GameControlTest, ADialogueAboveABackableScreenIsCancelledFirstThenTheScreenGoesBack) {
  openScene();
  machine().setState("season");
  probe("screen", "UIBackable", screenLayer());
  // Made after the screen, so it is the topmost child and gets the first key. Once hidden it is
  // passed over, and the second key reaches the screen below.
  plat::GameObject& dialogue = probe("dialogue", "UIOverlap", screenLayer());
  step();
  pressBack();
  EXPECT_FALSE(dialogue.activeSelf());
  EXPECT_EQ(machine().activeStateName(), "season");
  pressBack();
  EXPECT_EQ(machine().activeStateName(), "title");
}

TEST_F(GameControlTest, TheBackKeyIsIgnoredWhileLoadingOrInAVersusMatch) {
  openScene();
  struct Case {
    const char* name;
    bool loadingPage, vsPlay;
    GameData::GameType type;
  } cases[] = {
      {"loading page", true, false, GameData::GameType::singleGame},
      {"versus match in play", false, true, GameData::GameType::vsGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub().gameData.isLoadingPage = c.loadingPage;
    hub().gameData.isVSPlay = c.vsPlay;
    hub().gameData.gameType = c.type;
    pressBack();
    EXPECT_EQ(exitDialogue(), nullptr);
  }
  // Default game data lifts both blocks. That the same key now opens the dialogue shows it was the
  // flags that held it back.
  hub().gameData = GameData();
  pressBack();
  EXPECT_NE(exitDialogue(), nullptr);
}

TEST_F(GameControlTest, OutsideTheTitleSceneTheBackKeyOpensThePauseScreen) {
  openScene("other");
  // In the title scene this key would open the exit dialogue; here the pause screen has to appear
  // instead, and only that.
  pressBack();
  EXPECT_EQ(exitDialogue(), nullptr);
  plat::GameObject* pause = GameObjectProvider::GetObject(GameControl::kPauseScreenName);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->activeSelf());
}

// The "loading" overlay marks a loading page while it is up: the back key
// waits for it to go.
TEST_F(GameControlTest, TheBackKeyWaitsWhileTheLoadingOverlayIsUp) {
  openScene();
  GameObjectProvider::StartupObject("loading");
  step();
  pressBack();
  EXPECT_EQ(exitDialogue(), nullptr);
  GameObjectProvider::QuitObject("loading");
  // The overlay is given time to go, as the loading flag has to drop by itself before the key
  // works again.
  stepSeconds(1);
  EXPECT_FALSE(hub().gameData.isLoadingPage);
  pressBack();
  EXPECT_NE(exitDialogue(), nullptr);
}

TEST_F(GameControlTest, TheExitDialogueOpensOnce) {
  openScene();
  control().PopAppExitDialogue();
  // Called again before a frame has run, so the guard has to work from the moment of the first
  // call.
  control().PopAppExitDialogue();
  step();
  EXPECT_EQ(countOpen(screenLayer(), "pause"), 1);
}

// The bottom menu's back button in the title state asks the controller for
// the exit dialogue, as the back key does.
TEST_F(GameControlTest, TheBottomMenusBackButtonInTheTitleOpensTheExitDialogue) {
  openScene();
  plat::GameObject& bar = engine().createObject("bottomMenu");
  auto* menu = bar.addComponent<BottomMenuUI>();
  step();
  ASSERT_EQ(machine().activeStateName(), "title");
  menu->ButtonAct_Back();
  step();
  EXPECT_NE(exitDialogue(), nullptr);
  EXPECT_EQ(machine().activeStateName(), "title") << "nothing is sent to the machine";
}

TEST_F(GameControlTest, StayingClosesTheDialogueAndTheNextBackOpensItAgain) {
  openScene();
  // Forgets earlier saves, so profileSaved() below speaks only of what closing the dialogue does.
  // Staying must not save.
  forgetSave();
  pressBack();
  plat::GameObject* dialogue = exitDialogue();
  ASSERT_NE(dialogue, nullptr);
  stepSeconds(0.5f);
  tap(child(*dialogue, "Panel/Buttons/Stay"));
  stepSeconds(1.5f);
  EXPECT_EQ(exitDialogue(), nullptr);
  // The flag has to drop when the dialogue closes; otherwise the controller would take the
  // dialogue for open and the next back key could not bring it back.
  EXPECT_FALSE(control().exitMenuIsPop);
  EXPECT_FALSE(engine().quitRequested());
  EXPECT_FALSE(profileSaved());
  pressBack();
  EXPECT_NE(exitDialogue(), nullptr);
  // The back key on the open dialogue is its stay choice.
  pressBack();
  stepSeconds(1);
  EXPECT_EQ(exitDialogue(), nullptr);
  EXPECT_FALSE(control().exitMenuIsPop);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(GameControlTest, ExitingSavesShowsTheTransitionAndQuitsASecondLaterEvenWhilePaused) {
  openScene();
  forgetSave();
  pressBack();
  plat::GameObject* dialogue = exitDialogue();
  ASSERT_NE(dialogue, nullptr);
  stepSeconds(0.5f);
  // With the time scale at 0, a delay counted in scaled time would never end. The quit has to come
  // all the same.
  GameControl::PauseGame();
  tap(child(*dialogue, "Panel/Buttons/Exit"));
  // Saved at the tap, not when the delay ends, so the profile is on disk before the quit.
  EXPECT_TRUE(profileSaved());
  EXPECT_TRUE(GameObjectProvider::GetObject(GameControl::kTransitionName)->activeSelf());
  EXPECT_FALSE(control().exitMenuIsPop);
  // The two waits enclose the delay of one second: no quit after 0.8 seconds, a quit after 1.1.
  stepSeconds(0.8f);
  EXPECT_FALSE(engine().quitRequested());
  stepSeconds(0.3f);
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(GameControlTest, TheDailyGiftComesOnceADay) {
  openScene();
  UserData& profile = *hub().userData;
  profile.Bucks(5);
  profile.RandomBattle(3);
  profile.AdCount(2);
  forgetSave();
  // By name, as the main machine calls it.
  plat::sendMessage(control().gameObject(), "CheckAndPopAttendanceGift");
  step();
  // 5 + 10 = 15. The gift also starts the day's counters afresh, so the 3 random battles and the 2
  // advertisements go back to 0.
  EXPECT_EQ(profile.Bucks(), 15);
  EXPECT_EQ(profile.RandomBattle(), 0);
  EXPECT_EQ(profile.AdCount(), 0);
  EXPECT_TRUE(profileSaved());
  ASSERT_NE(gift(), nullptr);
  EXPECT_EQ(child(*gift(), "Panel/Reward/Amount").getComponent<plat::Text>()->text, "+10");

  // Later the same day: nothing.
  engine().destroy(*gift());
  step();
  // A value other than 0 shows whether the counters are reset a second time; it has to stay 1.
  profile.RandomBattle(1);
  forgetSave();
  setClock(plat::DateTime::fromParts(2024, 5, 10, 23, 59));
  control().CheckAndPopAttendanceGift();
  step();
  EXPECT_EQ(profile.Bucks(), 15);
  EXPECT_EQ(profile.RandomBattle(), 1);
  EXPECT_FALSE(profileSaved());
  EXPECT_EQ(gift(), nullptr);

  // After midnight: the next one.
  setClock(plat::DateTime::fromParts(2024, 5, 11, 0, 1));
  control().CheckAndPopAttendanceGift();
  step();
  EXPECT_EQ(profile.Bucks(), 25);
  EXPECT_EQ(profile.RandomBattle(), 0);
  EXPECT_NE(gift(), nullptr);
}

TEST_F(GameControlTest, TheGiftsCloseButtonAndTheBackKeyRemoveIt) {
  openScene();
  for (const char* how : {"close button", "back key"}) {
    SCOPED_TRACE(how);
    // Clears the date of the last gift, so one is due again in each round of the loop.
    hub().userData->lastAttendanceDate = 0;
    control().CheckAndPopAttendanceGift();
    step();
    ASSERT_NE(gift(), nullptr);
    stepSeconds(0.5f);
    if (std::string(how) == "close button")
      tap(child(*gift(), "Panel/Close"));
    else
      pressBack();
    step(2);
    EXPECT_EQ(gift(), nullptr);
    // The back key is used up by the gift and must not open the exit dialogue as well.
    EXPECT_EQ(exitDialogue(), nullptr);
  }
}

TEST_F(GameControlTest, TheGiftsVideoDoublesItOnce) {
  openScene("title", true);
  // Starting from 0 makes the steps easy to follow: 10 with the gift, still 10 after the video
  // closed early, 20 after the one watched to its end.
  hub().userData->Bucks(0);
  control().CheckAndPopAttendanceGift();
  step();
  ASSERT_NE(gift(), nullptr);
  plat::GameObject& video = child(*gift(), "Panel/Video");
  plat::Text* amount = child(*gift(), "Panel/Reward/Amount").getComponent<plat::Text>();
  EXPECT_TRUE(video.activeSelf()) << "a video is ready";
  stepSeconds(0.5f);

  // Closed early: nothing, and the offer stays.
  sdk_->scriptShow({false, 0, 5});
  tap(video);
  stepSeconds(1.5f);
  EXPECT_EQ(hub().userData->Bucks(), 10);
  EXPECT_TRUE(video.activeSelf());
  EXPECT_EQ(amount->text, "+10");
  stepSeconds(3);  // the toast goes, the next video loads

  forgetSave();
  // This show earns the reward. The 10 are given once more and saved, the label shows the total of
  // 20, and the video button goes so that it cannot be used again.
  sdk_->scriptShow({true, 1, 5});
  tap(video);
  stepSeconds(1.5f);
  EXPECT_EQ(hub().userData->Bucks(), 20);
  EXPECT_TRUE(profileSaved());
  EXPECT_FALSE(video.activeSelf());
  EXPECT_EQ(amount->text, "+20");
  // More time passes to show that the reward is not paid again.
  stepSeconds(3);
  EXPECT_EQ(hub().userData->Bucks(), 20);
}

TEST_F(GameControlTest, WithoutAReadyVideoTheGiftOffersNone) {
  // Set before the scene opens, so the first load already fails and no video is ready when the
  // gift appears.
  sdk_->setDefaultLoad(plat::ads::AdKind::Rewarded, {false, 1, "no fill", true});
  openScene("title", true);
  control().CheckAndPopAttendanceGift();
  step();
  ASSERT_NE(gift(), nullptr);
  EXPECT_FALSE(child(*gift(), "Panel/Video").activeSelf());
}

TEST_F(GameControlTest, TheBannerAndEndOfGameCallsReachTheAdHandler) {
  // Start-up must leave no interstitial ready, so that the request further down has something to
  // load.
  sdk_->setDefaultLoad(plat::ads::AdKind::Interstitial, {false, 1, "no fill", true});
  openScene("title", true);
  plat::GameObject& g = control().gameObject();
  // Drops the calls made during start-up; the counts below then cover only what the messages
  // cause.
  sdk_->clearCalls();

  plat::sendMessage(g, "HideBannerAd");
  EXPECT_TRUE(sdk_->ops().empty()) << "no banner, nothing to hide";
  // Sent by name to the controller's object, which passes it on: the view exists after this and is
  // gone again after the hide.
  plat::sendMessage(g, "ShowBannerAd");
  EXPECT_EQ(count(AdOp::CreateTopBanner), 1);
  EXPECT_NE(AdHandler::Instance()->bannerView, nullptr);
  plat::sendMessage(g, "HideBannerAd");
  EXPECT_EQ(count(AdOp::DestroyBanner), 1);
  EXPECT_EQ(AdHandler::Instance()->bannerView, nullptr);

  // The interstitial loads failed at start-up; a request tries again.
  sdk_->clearCalls();
  // From here loads succeed. The request has to start exactly one, and it is ready within the
  // second that follows.
  sdk_->setDefaultLoad(plat::ads::AdKind::Interstitial, {true, 1, "", true});
  plat::sendMessage(g, "RequestEndGameAds");
  stepSeconds(1);
  EXPECT_EQ(count(AdOp::LoadInterstitial), 1);
  ASSERT_TRUE(AdHandler::Instance()->IsInterReady());

  // The play count outlives a single scene, so the test compares it with its value before the
  // calls.
  const int32_t played = ADSController::playCount();
  // All three calls count as plays, but the interstitial is shown for just one of them.
  for (int i = 0; i < 3; ++i) plat::sendMessage(g, "EndGameShowAds");
  EXPECT_EQ(ADSController::playCount(), played + 3);
  EXPECT_EQ(count(AdOp::ShowInterstitial), 1);
}

TEST_F(GameControlTest, AScreenGoesBackToTheOneBefore) {
  openScene();
  machine().sendEvent("AIRGUN");
  ASSERT_EQ(machine().activeStateName(), "season");
  plat::GameObject& screen = engine().createObject("screen");
  screen.addComponent<GameControlFsmBack>();
  // The message goes to the screen's object, not to the controller. The component on it passes the
  // step back on to the main machine, which returns from "season" to "title".
  plat::sendMessage(screen, "BackEvent");
  step();
  EXPECT_EQ(machine().activeStateName(), "title");
}

}  // namespace
