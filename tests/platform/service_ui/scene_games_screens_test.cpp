/*
 * Checks the screens for player names, leaderboards, achievements and saved games, first alone and
 * then in front of the local games service. The first fixture owns the screens directly and hands
 * them sample data and callbacks; tests tap child objects by path and read the texts back. The
 * second installs the screens into a service that keeps its data in a file of the test, so a
 * choice made on screen must come back through the service. Throughout, a prompt has to answer its
 * caller exactly once, however it ends. Callbacks are recorded by counting objects that live in
 * the test, so an answer has to come before they go out of scope.
 */
#include "platform/service_ui/scene_games_screens.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/service_ui/input_field.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "tests/platform/service_ui/service_ui_fixture.hpp"

namespace {

using namespace plat;
using games::AchievementState;
using games::Leaderboard;
using games::SavedGameMeta;
using games::SavedGameSelection;
using games::SavedGameStatus;
using service_ui::SceneGamesScreens;
using service_ui_test::Calls;

using NameCalls = Calls<std::optional<std::string>>;
using SelectCalls = Calls<SavedGameStatus, std::optional<SavedGameMeta>>;

class GamesScreensTest : public service_ui_test::ServiceUiFixture {
 protected:
  void SetUp() override {
    ServiceUiFixture::SetUp();
    // Made after the base set-up and dropped before the base tear-down, so the screens live within
    // the time the engine is there.
    screens_ = std::make_unique<SceneGamesScreens>();
  }
  void TearDown() override {
    screens_.reset();
    ServiceUiFixture::TearDown();
  }

  SceneGamesScreens& screens() { return *screens_; }
  // The screen on top; fails the test when none is shown.
  GameObject& top() {
    auto shown = screens().shownScreens();
    EXPECT_FALSE(shown.empty()) << "no screen is shown";
    // EXPECT lets the code run on, and there is no screen to return a reference to, so the test is
    // ended by an exception.
    if (shown.empty()) throw std::runtime_error("no screen");
    return *shown.back();
  }
  bool anyShown() { return !screens().shownScreens().empty(); }
  // Looks up the field on the top screen anew at each call, so it must be used while a prompt with
  // a field is on top.
  InputField& nameField() { return *at(top(), "Panel/Field").getComponent<InputField>(); }
  void clearField() {
    // Counts bytes, which is at least the number of characters; a Backspace on an empty field does
    // nothing, so presses too many do no harm. The field needs the focus for the presses to reach
    // it.
    for (size_t n = nameField().text().size(); n > 0; --n) press(Key::Backspace);
  }

  // A game button under the screens, at the centre of the screen.
  Button& gameButton(int* clicks) {
    // Belongs to the current scene, so a scene load takes it away. The counter is held by pointer
    // and must outlive the button.
    GameObject& ui = engine().createObject("GameUI", true);
    ui.addComponent<Canvas>()->sortingOrder = 100;
    Button& b = service_ui::makeButton(ui, "Play", service_ui::Place::fill(), "Play", [clicks] { ++*clicks; });
    return b;
  }

  std::unique_ptr<SceneGamesScreens> screens_;
};

TEST_F(GamesScreensTest, NamePromptOffersTheSuggestionAndAnswersTheTypedName) {
  NameCalls answer;
  screens().askPlayerName("sam", answer.callback());
  step();
  GameObject& screen = top();
  EXPECT_EQ(screen.name(), "GamesScreens.PlayerName");
  EXPECT_EQ(nameField().text(), "sam");
  EXPECT_TRUE(nameField().isFocused()) << "typing works without a tap first";

  // The prompt opens with "sam" filled in, so the text must go before the empty name can be tried.
  clearField();
  EXPECT_FALSE(at(screen, "Panel/OK").getComponent<Button>()->interactable());
  tapOn(screen, "Panel/OK");
  press(Key::Enter);
  EXPECT_EQ(answer.count(), 0) << "an empty name is refused";

  // The tap on the button took the focus from the field, and without it the typing would be lost.
  nameField().focus();
  type("  Ann Lee ");
  EXPECT_TRUE(at(screen, "Panel/OK").getComponent<Button>()->interactable());
  // The place is kept because the button is gone after the first tap; the second tap lands on the
  // same point and must not answer again.
  const Vec2 ok = centreOf(at(screen, "Panel/OK"));
  tap(ok);
  ASSERT_EQ(answer.count(), 1);
  ASSERT_TRUE(answer.arg<0>().has_value());
  EXPECT_EQ(*answer.arg<0>(), "Ann Lee") << "without the spaces around it";
  EXPECT_FALSE(anyShown());
  tap(ok);
  EXPECT_EQ(answer.count(), 1);
}

TEST_F(GamesScreensTest, NamePromptAnswersOnceHoweverItEnds) {
  struct Case {
    const char* what;
    // What ends the prompt. These run later, inside the loop, so they look up the top screen then
    // and not when the table is built.
    std::function<void()> end;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"OK", [this] { tapOn(top(), "Panel/OK"); }, "Kim"},
      {"Enter", [this] { press(Key::Enter); }, "Kim"},
      {"Cancel", [this] { tapOn(top(), "Panel/Cancel"); }, std::nullopt},
      {"its objects destroyed",
       [this] {
         // The step lets the destruction take place; the prompt has to notice that its objects
         // went without a button being pressed.
         engine().destroy(top());
         step();
       },
       std::nullopt},
      {"the screens closed", [this] { screens().closeAll(); }, std::nullopt},
      {"the screens destroyed", [this] { screens_.reset(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case destroys the screens, so a case placed after it would need new ones.
    if (!screens_) screens_ = std::make_unique<SceneGamesScreens>();
    // A fresh recorder for each case, so the count of one is the count of this prompt alone.
    NameCalls answer;
    screens().askPlayerName("Kim", answer.callback());
    step();
    c.end();
    // Two more frames give a second, unwanted answer the time to turn up before the count is
    // checked.
    step(2);
    ASSERT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.arg<0>(), c.want);
    EXPECT_EQ(engine().find("GamesScreens.PlayerName"), nullptr) << "the screen is gone";
  }
}

TEST_F(GamesScreensTest, ScreensAreModalAndOutliveSceneLoads) {
  writeAsset("scenes/next.json", R"({"objects": [{"name": "Thing"}]})");
  int clicks = 0;
  gameButton(&clicks);
  step();
  // A point near the corner: inside the game's button, which fills the screen, but beside the
  // panel of the prompt that opens later. The same point thus tests both.
  tap({40, 40});
  ASSERT_EQ(clicks, 1) << "the game's button works on its own";

  NameCalls answer;
  screens().askPlayerName("Kim", answer.callback());
  step();
  tap({40, 40});
  EXPECT_EQ(clicks, 1) << "the dimmer takes presses beside the panel";

  // The load is asked for while the prompt is open, and the steps let it take place. The screens
  // must not belong to the scene that is being replaced.
  ASSERT_TRUE(engine().scenes().load("next"));
  step(2);
  ASSERT_NE(engine().find("Thing"), nullptr) << "the scene loaded";
  EXPECT_EQ(engine().find("GameUI"), nullptr) << "the game's canvas went with its scene";
  ASSERT_TRUE(anyShown()) << "the prompt stays";
  tapOn(top(), "Panel/OK");
  EXPECT_EQ(answer.count(), 1);
}

// Nine scores fall from 900 for p1 to 100 for p9. With seven rows a page that makes one full page
// and a second with two rows; the other board is empty on purpose.
std::vector<Leaderboard> sampleBoards() {
  Leaderboard weekly{"weekly", {}};
  for (int i = 1; i <= 9; ++i) weekly.scores.push_back({"p" + std::to_string(i), 1000 - 100 * i, i});
  return {weekly, Leaderboard{"alltime", {}}};
}

TEST_F(GamesScreensTest, LeaderboardShowsRanksNamesAndScoresAPageAtATime) {
  // An empty board name opens the first board of the list.
  screens().showLeaderboards("", sampleBoards());
  step();
  GameObject& s = top();
  EXPECT_EQ(textAt(s, "Panel/Title"), "Leaderboard");
  EXPECT_EQ(textAt(s, "Panel/Board"), "weekly");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Rank"), "1");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Name"), "p1");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Score"), "900");
  EXPECT_TRUE(has(s, "Panel/Rows/Row6"));
  // Row numbers start at 0, so Row6 is the seventh and last row of a page.
  EXPECT_FALSE(has(s, "Panel/Rows/Row7")) << SceneGamesScreens::kRowsPerPage << " rows a page";
  EXPECT_EQ(textAt(s, "Panel/Page"), "1 / 2");
  EXPECT_FALSE(has(s, "Panel/PrevPage"));

  tapOn(s, "Panel/NextPage");
  // Rows are numbered anew on each page while the ranks go on: Row0 now holds rank 8, and Row1
  // holds p9 with 100 points.
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Rank"), "8");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row1/Score"), "100");
  EXPECT_FALSE(has(s, "Panel/Rows/Row2"));
  EXPECT_FALSE(has(s, "Panel/NextPage"));
  tapOn(s, "Panel/PrevPage");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Rank"), "1");

  tapOn(s, "Panel/NextBoard");
  // Turning to another board has to drop the old rows and the paging with them.
  EXPECT_EQ(textAt(s, "Panel/Board"), "alltime");
  EXPECT_EQ(textAt(s, "Panel/Rows/Empty"), "No scores yet.");
  EXPECT_FALSE(has(s, "Panel/NextPage"));
  EXPECT_FALSE(has(s, "Panel/Rows/Row0"));
  tapOn(s, "Panel/NextBoard");
  EXPECT_EQ(textAt(s, "Panel/Board"), "weekly") << "the boards go round";

  tapOn(s, "Panel/Close");
  EXPECT_FALSE(anyShown());
}

TEST_F(GamesScreensTest, LeaderboardOpensOnTheBoardAskedFor) {
  // The empty board by itself, so there is no other to turn to.
  std::vector<Leaderboard> one{sampleBoards()[1]};
  screens().showLeaderboards("alltime", one);
  step();
  EXPECT_EQ(textAt(top(), "Panel/Board"), "alltime");
  EXPECT_FALSE(has(top(), "Panel/NextBoard")) << "one board: nothing to turn";
  // Closed first, so that the top screen below is surely the new one.
  screens().closeAll();
  screens().showLeaderboards("", {});
  step();
  EXPECT_EQ(textAt(top(), "Panel/Rows/Empty"), "No leaderboards yet.");
}

TEST_F(GamesScreensTest, AchievementsShowDoneOrProgress) {
  // The three cases are done, under way and past the end. 42.7 is cut to "42%" in the text, not
  // rounded to 43, while the bar keeps the fraction and fills to 0.427; 250 is shown as 100%.
  screens().showAchievements({{"first_ten", true, 100}, {"hundred_shots", false, 42.7}, {"odd", false, 250}});
  step();
  GameObject& s = top();
  EXPECT_EQ(textAt(s, "Panel/Title"), "Achievements");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Name"), "first_ten");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/State"), "Done");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row1/State"), "42%");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row2/State"), "100%") << "progress past the end is shown as full";
  EXPECT_NEAR(at(s, "Panel/Rows/Row1/Bar/Fill").rectTransform()->anchorMax().x, 0.427f, 1e-4f);
  EXPECT_FALSE(has(s, "Panel/NextPage"));
  tapOn(s, "Panel/Close");
  EXPECT_FALSE(anyShown());
}

// Played times are in seconds: 3725 is 3600 + 2 * 60 + 5, shown as 1:02:05, and 65 is shown as
// 1:05 without an hour. The second save has no description, so its row has to fall back on the
// file name.
std::vector<SavedGameMeta> sampleSaves() {
  return {{"a.sav", "Season 3", 3725, 2000, 1}, {"b.sav", "", 65, 1000, 1}};
}

TEST_F(GamesScreensTest, SavedGameSelectionAnswersOnceWithWhatWasTapped) {
  struct Case {
    const char* what;
    bool allowCreate, allowDelete;
    const char* tapped;
    SavedGameStatus status;
    // Tells two outcomes apart: an empty name means a new save was asked for, while no value means
    // nothing was chosen.
    std::optional<std::string> filename;
  };
  // The second case taps the text inside a row, which must count as a tap on the row even with a
  // Delete button beside it.
  const Case cases[] = {
      {"a row", false, false, "Panel/Rows/Row1", SavedGameStatus::Success, "b.sav"},
      {"the row's text", true, true, "Panel/Rows/Row0/Description", SavedGameStatus::Success, "a.sav"},
      {"New", true, false, "Panel/New", SavedGameStatus::Success, ""},
      {"Cancel", true, true, "Panel/Cancel", SavedGameStatus::NoneSelected, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectCalls answer;
    int deletes = 0;
    // The last argument does the deleting and returns whether it worked. Here it just counts, as
    // none of these taps may set it off.
    screens().selectSavedGame({"Pick a save", 0, c.allowCreate, c.allowDelete}, sampleSaves(), answer.callback(),
                              [&](const std::string&) { return ++deletes, true; });
    step();
    GameObject& s = top();
    EXPECT_EQ(textAt(s, "Panel/Title"), "Pick a save");
    EXPECT_EQ(has(s, "Panel/New"), c.allowCreate);
    EXPECT_EQ(has(s, "Panel/Rows/Row0/Delete"), c.allowDelete);
    tapOn(s, c.tapped);
    ASSERT_EQ(answer.count(), 1);
    // The status and the metadata are checked as a pair: metadata must be there exactly when the
    // case names a file.
    EXPECT_EQ(answer.arg<0>(), c.status);
    ASSERT_EQ(answer.arg<1>().has_value(), c.filename.has_value());
    if (c.filename) {
      EXPECT_EQ(answer.arg<1>()->filename, *c.filename);
    }
    EXPECT_EQ(deletes, 0);
    EXPECT_FALSE(anyShown());
  }
}

TEST_F(GamesScreensTest, SavedGameRowsShowDescriptionAndPlayedTime) {
  SelectCalls answer;
  // With deleting switched off, no delete callback is needed. The empty title makes the screen use
  // its own.
  screens().selectSavedGame({"", 0, false, false}, sampleSaves(), answer.callback(), nullptr);
  step();
  GameObject& s = top();
  EXPECT_EQ(textAt(s, "Panel/Title"), "Saved games");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Description"), "Season 3");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Played"), "Played 1:02:05");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row1/Description"), "b.sav") << "the file name when there is no description";
  EXPECT_EQ(textAt(s, "Panel/Rows/Row1/Played"), "Played 1:05");
  // Closing from code counts as choosing nothing, and the caller is told so at once, with no frame
  // between.
  screens().closeAll();
  EXPECT_EQ(answer.count(), 1);
  EXPECT_EQ(answer.arg<0>(), SavedGameStatus::NoneSelected);

  SelectCalls none;
  screens().selectSavedGame({"", 0, false, false}, {}, none.callback(), nullptr);
  step();
  EXPECT_EQ(textAt(top(), "Panel/Rows/Empty"), "No saved game.");
  // Destroying the screens with a selection open must answer it too, or the caller would wait for
  // ever.
  screens_.reset();
  ASSERT_EQ(none.count(), 1) << "answered when the screens go";
  EXPECT_EQ(none.arg<0>(), SavedGameStatus::NoneSelected);
}

TEST_F(GamesScreensTest, DeleteAsksTwiceThenDeletesTheRow) {
  SelectCalls answer;
  std::vector<std::string> deleted;
  // Changed half way through the test; the callback reads it by reference, so the same open screen
  // meets first a delete that works and then one that fails.
  bool refuse = false;
  screens().selectSavedGame({"", 0, false, true}, sampleSaves(), answer.callback(), [&](const std::string& f) {
    deleted.push_back(f);
    return !refuse;
  });
  step();
  GameObject& s = top();
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Delete/Label"), "Delete");
  // The first tap turns this one button into a question and leaves the other row's button alone.
  tapOn(s, "Panel/Rows/Row0/Delete");
  EXPECT_TRUE(deleted.empty()) << "the first tap only asks";
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Delete/Label"), "Sure?");
  EXPECT_EQ(textAt(s, "Panel/Rows/Row1/Delete/Label"), "Delete");
  // The label has changed but the object path has not, so the same path is tapped again to
  // confirm.
  tapOn(s, "Panel/Rows/Row0/Delete");
  EXPECT_EQ(deleted, (std::vector<std::string>{"a.sav"}));
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Description"), "b.sav") << "the deleted row is gone";
  EXPECT_FALSE(has(s, "Panel/Rows/Row1"));
  EXPECT_EQ(answer.count(), 0) << "deleting answers nothing";

  refuse = true;
  // The first tap asks again, since the earlier yes was for the row that is gone; the second
  // reaches the callback, which refuses. The callback has then run twice in all, and the button
  // goes back to asking.
  tapOn(s, "Panel/Rows/Row0/Delete");
  tapOn(s, "Panel/Rows/Row0/Delete");
  EXPECT_EQ(deleted.size(), 2u);
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Description"), "b.sav") << "a refused delete keeps the row";
  EXPECT_EQ(textAt(s, "Panel/Rows/Row0/Delete/Label"), "Delete");

  // The screen stays usable after both deletes, and a row tapped now answers for the save it
  // shows, not for the one that was there first.
  tapOn(s, "Panel/Rows/Row0");
  ASSERT_EQ(answer.count(), 1);
  EXPECT_EQ(answer.arg<1>()->filename, "b.sav");
}

TEST_F(GamesScreensTest, ManySavedGamesArePaged) {
  std::vector<SavedGameMeta> many;
  many.reserve(10);
  for (int i = 0; i < 10; ++i) many.push_back({"s" + std::to_string(i), "", 0, 0, 1});
  SelectCalls answer;
  screens().selectSavedGame({"", 0, false, false}, many, answer.callback(), nullptr);
  step();
  tapOn(top(), "Panel/NextPage");
  // The second page starts at index 7, so its Row2 is save 7 + 2 = 9. A tap must count from the
  // start of the list, not of the page.
  tapOn(top(), "Panel/Rows/Row2");
  ASSERT_EQ(answer.count(), 1);
  EXPECT_EQ(answer.arg<1>()->filename, "s9");
}

// The screens in front of the local games service, as the game uses them.
class LocalServiceScreens : public service_ui_test::ServiceUiFixture {
 protected:
  void SetUp() override {
    ServiceUiFixture::SetUp();
    // The database lies in the test's own data folder, and the service is set before the screens
    // are installed, as installing needs a local service to be in place.
    games::setService(std::make_unique<games::LocalGamesService>(dataDir() / "games.sqlite", engine()));
    ASSERT_TRUE(service_ui::installSceneGamesScreens());
  }
  // The reference cast throws if some other service has been set, so a test that changes the
  // service can't use this or the helpers built on it.
  games::LocalGamesService& local() { return dynamic_cast<games::LocalGamesService&>(games::service()); }
  SceneGamesScreens& scene() { return dynamic_cast<SceneGamesScreens&>(local().screens()); }
  // The same lookup as in the fixture above, against the screens the service owns.
  GameObject& top() {
    auto shown = scene().shownScreens();
    if (shown.empty()) throw std::runtime_error("no screen");
    return *shown.back();
  }
  void signIn(const std::string& name) {
    // Lives in this helper, so the sign-in must have answered before it returns; the assert on the
    // count makes sure of that.
    Calls<bool> done;
    local().signInInteractive(done.callback());
    step();
    InputField& field = *at(top(), "Panel/Field").getComponent<InputField>();
    // Clears a suggested name first, as typing adds to the end of what is there. The field has the
    // focus since the prompt opened.
    field.setText("");
    type(name);
    tapOn(top(), "Panel/OK");
    step();
    ASSERT_EQ(done.count(), 1);
    ASSERT_TRUE(done.arg<0>());
  }
};

TEST_F(LocalServiceScreens, FirstSignInAsksTheNameOnceAndItCanBeChanged) {
  signIn("Robin");
  EXPECT_EQ(local().localPlayer().name, "Robin");
  Calls<bool> again;
  // The name is known by now, so the second sign-in must answer without a screen.
  local().signInInteractive(again.callback());
  step(2);
  EXPECT_TRUE(scene().shownScreens().empty()) << "the name is asked once";
  EXPECT_EQ(again.count(), 1);

  Calls<bool> renamed;
  service_ui::showPlayerNameEditor(renamed.callback());
  step();
  EXPECT_EQ(textAt(top(), "Panel/Title"), "Change your player name");
  EXPECT_EQ(at(top(), "Panel/Field").getComponent<InputField>()->text(), "Robin");
  // Typed after the name already in the field, "Robin" becomes "Robinson".
  type("son");
  press(Key::Enter);
  step();
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_TRUE(renamed.arg<0>());
  EXPECT_EQ(local().localPlayer().name, "Robinson");

  Calls<bool> kept;
  service_ui::showPlayerNameEditor(kept.callback());
  step();
  // Cancelling still answers, with false, and leaves the stored name as it was.
  tapOn(top(), "Panel/Cancel");
  step();
  ASSERT_EQ(kept.count(), 1);
  EXPECT_FALSE(kept.arg<0>());
  EXPECT_EQ(local().localPlayer().name, "Robinson");
}

TEST_F(LocalServiceScreens, SavedGameChosenOnTheScreenReachesTheGame) {
  signIn("Robin");
  Calls<bool, SavedGameMeta> opened;
  // Opening a name that does not exist yet gives the metadata that the commit below takes.
  local().openSavedGame("career.sav", opened.callback());
  step();
  ASSERT_TRUE(opened.arg<0>());
  Calls<bool> committed;
  local().commit(opened.arg<1>(), 125, "Career, season 2", Bytes{1, 2, 3}, committed.callback());
  step();
  ASSERT_TRUE(committed.arg<0>());

  SelectCalls chosen;
  // Both steps of the save are finished before the list is asked for, so the new save is in it
  // with the description it was committed with.
  local().selectSavedGame("Load", 5, true, true, chosen.callback());
  step();
  EXPECT_EQ(textAt(top(), "Panel/Rows/Row0/Description"), "Career, season 2");
  tapOn(top(), "Panel/Rows/Row0");
  step();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.arg<0>(), SavedGameStatus::Success);
  EXPECT_EQ(chosen.arg<1>()->filename, "career.sav");

  // Deleting from the screen deletes from the store.
  SelectCalls cancelled;
  local().selectSavedGame("Load", 5, true, true, cancelled.callback());
  step();
  tapOn(top(), "Panel/Rows/Row0/Delete");
  tapOn(top(), "Panel/Rows/Row0/Delete");
  // The list is empty right after the second tap, but the selection is still open and needs Cancel
  // to end it.
  EXPECT_EQ(textAt(top(), "Panel/Rows/Empty"), "No saved game.");
  tapOn(top(), "Panel/Cancel");
  step();
  ASSERT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cancelled.arg<0>(), SavedGameStatus::NoneSelected);
}

TEST_F(LocalServiceScreens, NothingIsInstalledOnAnotherService) {
  // Takes the place of the local service from the set-up, so the install is tried again against a
  // service that has no room for these screens.
  games::setService(std::make_unique<games::ScriptedGamesService>(engine()));
  EXPECT_FALSE(service_ui::installSceneGamesScreens());
  Calls<bool> done;
  service_ui::showPlayerNameEditor(done.callback());
  // Even a refusal is held back to a later frame, so callers can count on the callback not running
  // before the call returns.
  EXPECT_EQ(done.count(), 0) << "never inside the call";
  step();
  ASSERT_EQ(done.count(), 1);
  EXPECT_FALSE(done.arg<0>());
}

}  // namespace
