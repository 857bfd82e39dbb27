// The games service panel on the desktop's local service and its scene
// screens: signing in through the name prompt and out, the cloud copy of the
// profile saved and loaded after the confirmation, a damaged or foreign
// saved game refused, and the service's own screens opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/setting_data.hpp"
#include "data/tq_file_binding.hpp"
#include "data/tq_file_body_hashtable.hpp"
#include "data/tq_file_manager.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/service_ui/input_field.hpp"
#include "platform/service_ui/scene_games_screens.hpp"
#include "platform/ui/text.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/services/play_service_ui.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

namespace games = plat::games;

// Runs the real panel from its shipped template against LocalGamesService, which keeps its data in
// a database in the test's data directory. SetUp installs the service and its screens first, then
// the data hub, the state machine and GameServiceManager, and places the panel last. A cloud
// exchange follows a fixed path through the helpers: signInAs, then confirm with the button and
// the answer, then pickSavedGame. Results arrive some frames later, so the helpers step the engine
// before they look.
class PlayServiceTest : public dialog_testing::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    if (HasFatalFailure()) return;
    writeAsset("templates/playService.json",
               tenring::testing::readFileText(repositoryAssetDir() / "templates" / "playService.json"));
    // A minimal graph in which GLOBAL_INIT leads to "init" from whatever state is active. The
    // tests can therefore read "init" as the mark of a loaded profile, and "menu" as a sign that
    // nothing was taken over.
    writeAsset("fsm/main.fsm.json", R"({"name": "main", "start": "menu",
      "globalTransitions": {"GLOBAL_INIT": "init"},
      "states": [{"name": "menu"}, {"name": "init"}]})");
    games::setService(std::make_unique<games::LocalGamesService>(dataDir() / "games.sqlite", engine()));
    ASSERT_TRUE(plat::service_ui::installSceneGamesScreens());

    hub_ = engine().createObject("DataClass").addComponent<DataClass>();
    // The hub created here has to be the one that Instance() returns, or the tests would change a
    // different profile from the one the game code finds.
    ASSERT_EQ(DataClass::Instance(), hub_);
    hub_->DataInit();
    auto* fsm = engine().createObject("GameControl").addComponent<plat::fsm::StateMachine>();
    ASSERT_OK(fsm->setGraph("main"));
    SetMainStateMachine(fsm);
    engine().createObject("GameServiceManager").addComponent<GameServiceManager>();
    // One frame passes before the manager and the starting state are checked.
    step();
    ASSERT_NE(GameServiceManager::Instance(), nullptr);
    ASSERT_EQ(GetMainStateName(), "menu");

    auto templ = plat::loadTemplateFile("playService");
    ASSERT_TRUE(templ) << tenring::testing::messageOf(templ);
    // The same layer that overlay() returns, so the panel and the confirmations that confirm()
    // looks for share a parent.
    plat::GameObject* layer = engine().findWithTag("UIAnchorOver");
    ASSERT_NE(layer, nullptr);
    auto copy = plat::instantiate(*templ, &layer->transform());
    ASSERT_TRUE(copy) << tenring::testing::messageOf(copy);
    root_ = *copy;
    panel_ = root_->getComponent<PlayServiceUI>();
    ASSERT_NE(panel_, nullptr);
    stepSeconds(0.6f);  // the window's opening clip
    newPlays();
  }

  plat::GameObject& overlay() { return *engine().findWithTag("UIAnchorOver"); }
  // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so a different service ends
  // the test here and does not go on as null.
  games::LocalGamesService& local() { return dynamic_cast<games::LocalGamesService&>(games::service()); }
  plat::service_ui::SceneGamesScreens& screens() {
    return dynamic_cast<plat::service_ui::SceneGamesScreens&>(local().screens());
  }
  // The last screen in the list counts as the top one. Null means that no service screen is open,
  // which some tests expect.
  plat::GameObject* topScreen() {
    auto shown = screens().shownScreens();
    return shown.empty() ? nullptr : shown.back();
  }
  // Throws when the path does not exist, so a renamed piece fails the test with its path in the
  // message and no null is dereferenced.
  plat::GameObject& piece(const std::string& path) {
    plat::Transform* t = root_->transform().find(path);
    if (!t) throw std::runtime_error("no " + path);
    return t->gameObject();
  }
  // Asks for activeInHierarchy, so a piece under a hidden parent counts as hidden even if it is
  // switched on itself.
  bool shown(const std::string& path) { return piece(path).activeInHierarchy(); }
  std::string textOf(const std::string& path) { return piece(path).getComponent<plat::Text>()->text; }
  // Goes through the hub on every call, because a cloud load may put another profile object in
  // place. A reference kept across a load could be out of date.
  UserData& user() { return *hub_->userData; }

  // Login, the prompt answered with `name`.
  void signInAs(const std::string& name) {
    // Starts from the signed-out panel, where the login button is on show. The ASSERTs below
    // return from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test
    // as well.
    tap(piece("Panel/Login"));
    step(2);
    plat::GameObject* prompt = topScreen();
    ASSERT_NE(prompt, nullptr) << "the name prompt is shown";
    ASSERT_EQ(prompt->name(), "GamesScreens.PlayerName");
    prompt->transform().find("Panel/Field")->gameObject().getComponent<plat::InputField>()->setText(name);
    tap(prompt->transform().find("Panel/OK")->gameObject());
    step(3);
    ASSERT_TRUE(GameServiceManager::Instance()->IsAuthenticated());
  }

  // The confirmation opened by a cloud button, answered with `choice`.
  void confirm(const std::string& button, int choice) {
    // A choice of 0 agrees and 1 declines. The helper returns once the dialog has closed, which is
    // before a saved-game screen has been answered.
    tap(piece(button));
    step();
    // A Ref and not a plain pointer: it reads as empty once the dialog is destroyed, which the
    // last check here depends on.
    plat::Ref<Dialogue> d;
    for (plat::Transform* c : overlay().transform().children())
      if (auto* found = c->gameObject().getComponent<Dialogue>(); found && !found->isKill && !found->isQuit) d = found;
    ASSERT_TRUE(d) << "no confirmation for " << button;
    stepSeconds(0.6f);  // its opening clip
    // Checked again, in case the dialog went away by itself while its opening clip ran.
    ASSERT_TRUE(d);
    d->ButtonActSelect(choice);
    stepSeconds(0.6f);  // its closing clip
    EXPECT_FALSE(d) << "the confirmation is gone";
  }

  // Runs the exchange through the saved-game screen, picking the slot the
  // screen offers first (a new one when there is none).
  void pickSavedGame() {
    step(2);
    plat::GameObject* screen = topScreen();
    ASSERT_NE(screen, nullptr) << "the saved-game screen is shown";
    ASSERT_EQ(screen->name(), "GamesScreens.SavedGames");
    // The first row may exist and be hidden while there are no saves, so it has to be active as
    // well before it is tapped.
    plat::Transform* row = screen->transform().find("Panel/Rows/Row0");
    if (row && row->gameObject().activeInHierarchy())
      tap(row->gameObject());
    else
      tap(screen->transform().find("Panel/New")->gameObject());
    // Leaves several frames for the exchange and for the panel's answer to it.
    step(6);
  }

  // Puts raw bytes in the slot "save-1" through the service itself, past the panel, which would
  // write a proper profile. Needs a signed-in player. The callbacks hold references to `bytes` and
  // `done`, so the exchange has to finish within the steps below.
  void writeCloudBytes(const std::vector<uint8_t>& bytes) {
    bool done = false;
    games::service().openSavedGame("save-1", [&](bool ok, games::SavedGameMeta meta) {
      // A failure here leaves only the callback. `done` then stays false, and the ASSERT after the
      // steps stops the helper.
      ASSERT_TRUE(ok);
      games::service().commit(meta, 10, "foreign", bytes, [&](bool committed) { done = committed; });
    });
    step(6);
    ASSERT_TRUE(done);
  }

  DataClass* hub_ = nullptr;
  plat::GameObject* root_ = nullptr;
  PlayServiceUI* panel_ = nullptr;
};

TEST_F(PlayServiceTest, SignsInThroughTheNamePromptAndOut) {
  EXPECT_TRUE(shown("Panel/Login"));
  EXPECT_FALSE(shown("Panel/Logout"));
  EXPECT_EQ(textOf("Panel/Player/Name"), "");
  // Set to 1, the signed-out value, so that the 0 expected after signing in has to come from the
  // sign-in.
  settings().socialLogin = 1;

  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  EXPECT_FALSE(shown("Panel/Login"));
  EXPECT_TRUE(shown("Panel/Logout"));
  EXPECT_EQ(textOf("Panel/Player/Name"), "Robin");
  EXPECT_EQ(settings().socialLogin, 0);
  // The default of -1 tells a missing entry from a stored 0, so this proves that the setting was
  // written to the preferences and not just to memory.
  EXPECT_EQ(plat::Prefs::getInt("socialLogin", -1), 0);

  tap(piece("Panel/Logout"));
  step(2);
  EXPECT_TRUE(shown("Panel/Login"));
  EXPECT_FALSE(shown("Panel/Logout"));
  EXPECT_EQ(settings().socialLogin, 1);
  EXPECT_EQ(plat::Prefs::getInt("socialLogin", -1), 1) << "the next start stays signed out";
}

TEST_F(PlayServiceTest, BackingOutOfThePromptKeepsTheLoginButtonAndSaysSo) {
  tap(piece("Panel/Login"));
  step(2);
  plat::GameObject* prompt = topScreen();
  ASSERT_NE(prompt, nullptr);
  // Backing out must end the attempt like any failed sign-in: no player, the login button still
  // there, and a message.
  tap(prompt->transform().find("Panel/Cancel")->gameObject());
  step(3);
  EXPECT_FALSE(GameServiceManager::Instance()->IsAuthenticated());
  EXPECT_TRUE(shown("Panel/Login"));
  stepSeconds(0.6f);
  EXPECT_EQ(shownToast(), plat::Localization::get("noConnect"));
}

TEST_F(PlayServiceTest, EveryServiceButtonAsksToSignInFirst) {
  for (const char* button : {"Panel/CloudSave", "Panel/CloudLoad", "Panel/Leaderboard", "Panel/Achievements"}) {
    SCOPED_TRACE(button);
    tap(piece(button));
    step();
    // This test never signs in, so a screen or dialog opened by any of the four buttons is an
    // error.
    EXPECT_EQ(topScreen(), nullptr) << "no service screen";
    for (plat::Transform* c : overlay().transform().children())
      EXPECT_EQ(c->gameObject().getComponent<Dialogue>(), nullptr) << "no confirmation";
    stepSeconds(0.2f);
    const std::vector<std::string> texts = waitingToasts();
    const std::string current = shownToast();
    // The message of an earlier button may still be on screen, so this button's own may be showing
    // or waiting in the queue; either will do.
    EXPECT_TRUE(current == plat::Localization::get("pleaseLogin") ||
                std::find(texts.begin(), texts.end(), plat::Localization::get("pleaseLogin")) != texts.end());
  }
}

TEST_F(PlayServiceTest, CloudSaveAndLoadBringBackTheSavedProfileOnScreen) {
  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  user().Coin(1234);
  user().Bucks(77);
  hub_->SaveUserData();
  step();
  // The panel follows a save without being reopened: one frame after SaveUserData it shows the new
  // amounts.
  EXPECT_EQ(textOf("Panel/Player/Profile"), "Bucks : 77, Coin : 1234");

  ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudSave", 0));
  // Nothing has been saved to the cloud yet, so the helper takes the button for a new slot. The
  // later load finds that save in the first row.
  ASSERT_NO_FATAL_FAILURE(pickSavedGame());
  stepSeconds(0.6f);
  EXPECT_EQ(shownToast(), plat::Localization::get("cloudSaveOK"));

  // Spent in between; "no" on the confirmation changes nothing.
  user().Coin(3);
  user().Bucks(1);
  // Saves the smaller amounts on the device, so the 1234 read from the file at the end can only
  // have been written by the load.
  hub_->SaveUserData();
  ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudLoad", 1));
  step(4);
  // Declining must stop before the saved-game screen opens, not merely leave the profile alone
  // after it.
  EXPECT_EQ(topScreen(), nullptr);
  EXPECT_EQ(user().Coin(), 3);

  ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudLoad", 0));
  ASSERT_NO_FATAL_FAILURE(pickSavedGame());
  EXPECT_EQ(hub_->userData->Coin(), 1234);
  EXPECT_EQ(hub_->userData->Bucks(), 77);
  // The load sends the game back through its start state, so that the rest of it picks up the new
  // profile.
  EXPECT_EQ(GetMainStateName(), "init");
  step();
  EXPECT_EQ(textOf("Panel/Player/Profile"), "Bucks : 77, Coin : 1234") << "the panel shows the loaded profile";
  // Reads the file back from disk, since the checks above would also pass on a profile changed in
  // memory alone.
  auto file = TqFileManager::readTqFileData(TqFileManager::currentFilePath("userData"));
  ASSERT_TRUE(file.ok()) << file.error().message();
  ASSERT_TRUE(file.value()->FileBodyAs<UserData>());
  EXPECT_EQ(file.value()->FileBodyAs<UserData>()->Coin(), 1234) << "saved on the device at once";
}

TEST_F(PlayServiceTest, ADamagedOrForeignSavedGameKeepsTheProfileAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  user().Coin(555);
  hub_->SaveUserData();
  // A valid saved profile, taken so that its first half can serve as a save cut off midway.
  const std::vector<uint8_t> profileBytes = TqFileManager::ToByteArray(user());
  // Four ways to be unusable: no bytes at all, plain text, a profile cut in half, and a
  // well-formed file whose body is not a UserData.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'},
      std::vector<uint8_t>(profileBytes.begin(), profileBytes.begin() + profileBytes.size() / 2),
      TqFileManager::ToByteArray(TqHashtable{}),  // a foreign object
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(writeCloudBytes(bad[i]));
    // Holds the profile by shared_ptr, so it stays alive during the load and a new object cannot
    // turn up at the same address and pass the comparison.
    std::shared_ptr<UserData> before = hub_->userData;
    ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudLoad", 0));
    ASSERT_NO_FATAL_FAILURE(pickSavedGame());
    EXPECT_EQ(hub_->userData, before) << "the same profile";
    EXPECT_EQ(user().Coin(), 555);
    // No GLOBAL_INIT was sent: a refused load must not restart the game.
    EXPECT_EQ(GetMainStateName(), "menu");
    stepSeconds(0.6f);
    EXPECT_EQ(shownToast(), plat::Localization::get("cloudLoadNO"));
    // Gives the toast time to leave, so the next round does not take this message for its own.
    stepSeconds(3.f);
  }
  // The refused loads must not have touched the copy on the device either.
  auto file = TqFileManager::readTqFileData(TqFileManager::currentFilePath("userData"));
  ASSERT_TRUE(file.ok()) << file.error().message();
  EXPECT_EQ(file.value()->FileBodyAs<UserData>()->Coin(), 555);
}

TEST_F(PlayServiceTest, SigningOutMidLoadLetsTheLoadFinishWhole) {
  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  user().Coin(1234);
  user().Bucks(77);
  ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudSave", 0));
  ASSERT_NO_FATAL_FAILURE(pickSavedGame());
  // Different amounts from those in the cloud, so the load has something visible to bring back.
  user().Coin(3);
  user().Bucks(1);
  hub_->SaveUserData();

  ASSERT_NO_FATAL_FAILURE(confirm("Panel/CloudLoad", 0));
  // The load is now under way and waits for a slot to be picked, which is the moment the sign-out
  // has to hit.
  step(2);
  plat::GameObject* screen = topScreen();
  ASSERT_NE(screen, nullptr);
  // The saved-game screen covers the panel, so the sign-out comes straight
  // to the panel, as it would from a second finger or a script.
  panel_->ButtonAct_Logout();
  // Answers the screen opened before the sign-out, so the exchange has to finish for a player who
  // has already left.
  tap(screen->transform().find("Panel/Rows/Row0")->gameObject());
  step(6);
  // Both amounts and the restart are checked together, because a load that stopped halfway could
  // bring in one without the others.
  EXPECT_EQ(user().Coin(), 1234);
  EXPECT_EQ(user().Bucks(), 77);
  EXPECT_EQ(GetMainStateName(), "init");
  // The sign-out is not lost either: finishing the load must not turn the setting back to signed
  // in.
  EXPECT_EQ(settings().socialLogin, 1);
}

TEST_F(PlayServiceTest, OpensTheLeaderboardsAndAchievementsScreens) {
  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  const struct {
    const char* button;
    const char* screen;
  } cases[] = {{"Panel/Leaderboard", "GamesScreens.Leaderboards"}, {"Panel/Achievements", "GamesScreens.Achievements"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    tap(piece(c.button));
    step(3);
    plat::GameObject* screen = topScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name(), c.screen);
    // Closes the screen before the next button, which it would otherwise cover; topScreen() could
    // also return the old one.
    screens().closeAll();
    step(2);
  }
}

TEST_F(PlayServiceTest, ADoubleTapOpensOneConfirmation) {
  ASSERT_NO_FATAL_FAILURE(signInAs("Robin"));
  // The second press reaches the panel past the open confirmation (two
  // fingers in one frame).
  tap(piece("Panel/CloudSave"));
  // Called before the next step, while the confirmation from the first press has had no frame to
  // settle.
  panel_->ButtonAct_CloudSave();
  step();
  int dialogs = 0;
  // Counts dialogs in any state, also closing ones, so a second confirmation that was opened and
  // dropped again in this frame would still show up while it is on the layer.
  for (plat::Transform* c : overlay().transform().children())
    dialogs += c->gameObject().getComponent<Dialogue>() != nullptr;
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
