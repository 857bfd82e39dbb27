// The game's own boot, start and main menu scenes with the main machine's
// graph (assets/fsm/main.fsm.json), on a copy of the assets that adds a
// stand-in air-rifle match scene: the boot order, every menu state and its
// way back, the global transitions, and the paths into a match and out of
// it, including the match scenes and screens this build does not have yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/register_types.hpp"
#include "core/game_object_provider.hpp"
#include "data/season_static.hpp"
#include "data/start_flag_state.hpp"
#include "match/main_flow.hpp"
#include "online/game_service_manager.hpp"
#include "online/ntp_time.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::fsm::StateMachine;

class MainFlowTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    registerGameTypes();
    ShellFixture::SetUp();
    std::filesystem::copy(repositoryAssetDir(), scratchAssetDir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // A match scene that adds its venue, as the real ones will.
    writeAsset("scenes/game-airgun.json", R"({"objects": [
        {"name": "Match", "components": [{"type": "LoadBGSceneAdd", "sceneName": "bg-bonus"}]}]})");
    std::vector<std::string> list = engine().scenes().buildList();
    list.push_back("game-airgun");
    // A build without the shotgun's match scene: the way back when a piece
    // is missing.
    std::erase(list, std::string("game-shotgun"));
    std::filesystem::remove(scratchAssetDir() / "scenes" / "game-shotgun.json");
    writeSceneList(list);
    useScratchAssets();
    StartFlagState::isStart(false);
    plat::Prefs::setInt("socialLogin", 1);  // signed out: no sign-in prompt
    ASSERT_OK(engine().scenes().loadImmediately("boot"));
    ASSERT_NO_FATAL_FAILURE(startToTitle());
  }
  void TearDown() override {
    SetMainStateMachine(nullptr);
    ShellFixture::TearDown();
  }

  plat::GameObject* find(const std::string& path) { return engine().findByPath(path); }
  // Steps until the object at `path` is active (at most `seconds`).
  void waitFor(const std::string& path, float seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      plat::GameObject* g = find(path);
      if (g && g->activeInHierarchy()) return;
      step();
    }
    FAIL() << "'" << path << "' did not show";
  }
  void startToTitle() {
    ASSERT_NO_FATAL_FAILURE(waitFor("Canvas/start/StartButton"));
    tap(*find("Canvas/start/StartButton"));
    ASSERT_NO_FATAL_FAILURE(waitFor("Canvas/UIAnchor/titleMenu/Airgun"));
    step(2);  // the menu venue loads in the next frame
    ASSERT_NE(GetMainStateMachine(), nullptr);
    EXPECT_EQ(main().activeStateName(), "title");
  }
  StateMachine& main() { return *GetMainStateMachine(); }
  bool shown(const std::string& registryName) {
    plat::GameObject* g = GameObjectProvider::GetObject(registryName);
    return g && g->activeInHierarchy();
  }
  std::vector<std::string> loaded() {
    std::vector<std::string> names;
    for (plat::Scene* s : engine().scenes().loadedScenes())
      if (s != &engine().scenes().persistentScene()) names.push_back(s->name());
    return names;
  }
  void send(const std::string& event) {
    main().sendEvent(event);
    step(3);
  }
};

TEST_F(MainFlowTest, BootKeepsItsServicesAndRegistersTheCataloguesBeforeTheTitle) {
  EXPECT_TRUE(StartFlagState::isStart());
  plat::Scene& persistent = engine().scenes().persistentScene();
  ASSERT_NE(GameServiceManager::Instance(), nullptr);
  EXPECT_EQ(GameServiceManager::Instance()->gameObject().scene(), &persistent);
  ASSERT_NE(NTPTime::Instance(), nullptr);
  EXPECT_EQ(NTPTime::Instance()->gameObject().scene(), &persistent);
  for (TqGameMode mode : {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol}) {
    SeasonStatic::List* seasons = SeasonStatic::GetList(mode);
    ASSERT_NE(seasons, nullptr);
    EXPECT_EQ(seasons->size(), 10u);
  }
  EXPECT_EQ(engine().scenes().activeScene().name(), "title");
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "bg-range01"})) << "the menu venue of a new player";
  EXPECT_TRUE(shown("titleMenu"));
  EXPECT_TRUE(shown("topBar"));
  EXPECT_TRUE(shown("bottomMenu"));
  EXPECT_FALSE(find("Canvas/UIAnchor/bottomMenu/Back")->activeSelf()) << "no back button at home";
}

TEST_F(MainFlowTest, ASceneStartedWithoutTheBootFlagGoesToTheBootScene) {
  StartFlagState::isStart(false);
  ASSERT_TRUE(engine().scenes().load("title"));
  step(3);
  EXPECT_NE(engine().scenes().activeScene().name(), "title");
  ASSERT_NO_FATAL_FAILURE(waitFor("Canvas/start/StartButton"));
  EXPECT_EQ(engine().scenes().activeScene().name(), "start");
}

// Each step: an event to the main machine or the back key, the state it
// leads to and the screen then shown.
TEST_F(MainFlowTest, EveryMenuStateIsReachedAndLeftByItsWayBack) {
  struct Step {
    const char* event;  // "" for the back key
    const char* state;
    const char* screen;
  };
  const Step steps[] = {
      {"AIRGUN", "airgun", "seasonSelect-airgun"},
      {"", "title", "titleMenu"},
      {"SHOTGUN", "shotgun", "seasonSelect-shotgun"},
      {"SELECT_SEASON_SINGLE", "shotgunStage", "stageSelect-shotgun"},
      {"", "shotgun", "seasonSelect-shotgun"},
      {"BACK", "title", "titleMenu"},
      {"AIRPISTOL", "airpistol", "seasonSelect-airpistol"},
      {"SELECT_SEASON_SINGLE", "airpistolStage", "stageSelect-airpistol"},
      {"BACK", "airpistol", "seasonSelect-airpistol"},
      // Not in this build yet: the VS season grid and the lobby.
      {"VS", "airpistol", "seasonSelect-airpistol"},
      {"SELECT_SEASON_VS", "airpistol", "seasonSelect-airpistol"},
      // The shop goes back to the state that led in, by the back key or "BACK".
      {"SHOP", "shop", "shop"},
      {"", "airpistol", "seasonSelect-airpistol"},
      {"GLOBAL_INIT", "title", "titleMenu"},
      {"SHOP", "shop", "shop"},
      {"BACK", "title", "titleMenu"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.event) + " -> " + s.state);
    if (*s.event) {
      send(s.event);
    } else {
      pressBack();
      step(2);
    }
    EXPECT_EQ(main().activeStateName(), s.state);
    EXPECT_TRUE(shown(s.screen));
    for (const char* other : {"titleMenu", "seasonSelect-airgun", "seasonSelect-shotgun", "seasonSelect-airpistol",
                              "stageSelect-airgun", "stageSelect-shotgun", "stageSelect-airpistol", "shop"})
      if (std::string(other) != s.screen) {
        EXPECT_FALSE(shown(other)) << other << " is still shown";
      }
  }
  for (const char* missing : {"there is no screen 'seasonSelectVS-airpistol'", "there is no screen 'vs'"})
    EXPECT_EQ(countLogged(plat::LogLevel::Warning, missing), 1) << missing << "\n" << loggedText();
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "bg-range01"})) << "GLOBAL_INIT keeps the one venue";

  // At home the back key opens the exit dialogue, and closes it again.
  pressBack();
  step(2);
  ASSERT_NE(find("Canvas/UIAnchor/pause(clone)"), nullptr);
  pressBack();
  step(40);
  EXPECT_EQ(find("Canvas/UIAnchor/pause(clone)"), nullptr);
  EXPECT_EQ(main().activeStateName(), "title");
}

// Into a match through the ready banner and out again; a discipline whose
// match scene is missing leads back to its stage grid; a random battle whose
// scene is missing leads home.
TEST_F(MainFlowTest, MatchesAreEnteredThroughTheReadyBannerAndLeftToTheStageGrid) {
  tap(*find("Canvas/UIAnchor/titleMenu/Airgun"));
  ASSERT_NO_FATAL_FAILURE(waitFor("Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0"));
  step(30);
  tap(*find("Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0"));
  ASSERT_NO_FATAL_FAILURE(waitFor("Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0"));
  step(30);
  tap(*find("Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0"));
  EXPECT_EQ(main().activeStateName(), "stageIntro");
  EXPECT_TRUE(shown("readyBanner"));
  stepSeconds(2);
  EXPECT_EQ(main().activeStateName(), "playSingle");
  EXPECT_EQ(engine().scenes().activeScene().name(), "game-airgun");
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "game-airgun", "bg-bonus"}));
  EXPECT_FALSE(find("Canvas/UIAnchor")->activeSelf()) << "the menu's screen layer is off during play";
  EXPECT_TRUE(find("Canvas/UIAnchorOver")->activeSelf());
  EXPECT_FALSE(shown("readyBanner"));

  send("EXIT_GAME");
  EXPECT_EQ(main().activeStateName(), "airgunStage");
  EXPECT_EQ(engine().scenes().activeScene().name(), "title");
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "bg-range01"})) << "the match goes with its venue";
  EXPECT_TRUE(find("Canvas/UIAnchor")->activeSelf());
  EXPECT_TRUE(shown("stageSelect-airgun"));

  // The shotgun has no match scene in this build (see SetUp).
  send("BACK");
  send("BACK");
  send("SHOTGUN");
  send("SELECT_SEASON_SINGLE");
  send("SELECT_STAGE");
  stepSeconds(2);
  EXPECT_EQ(main().activeStateName(), "shotgunStage");
  EXPECT_TRUE(find("Canvas/UIAnchor")->activeSelf());
  EXPECT_TRUE(shown("stageSelect-shotgun"));
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "bg-field01"})) << "the venue of the latest discipline";
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "there is no scene 'game-shotgun' in this build yet"), 1)
      << loggedText();

  send("RANDOM_BATTLE");
  EXPECT_EQ(main().activeStateName(), "rbStart");
  stepSeconds(2);
  EXPECT_EQ(main().activeStateName(), "title");
  EXPECT_TRUE(shown("titleMenu"));
  EXPECT_EQ(loaded(), (std::vector<std::string>{"title", "bg-field01"}));
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "there is no scene 'game-shotgunVS' in this build yet"), 1)
      << loggedText();
}

// Every graph the game's scenes name loads, with each action's check: the
// in-game ones too, before their scenes use them.
TEST_F(MainFlowTest, EveryGraphOfTheGameLoads) {
  for (const char* name : {"boot", "main", "game-airgun", "game-airpistol", "game-shotgun", "game-bonus"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = repositoryAssetDir() / "fsm" / (std::string(name) + ".fsm.json");
    auto graph =
        plat::fsm::parseGraph(nlohmann::json::parse(tenring::testing::readFileText(file)), name, file.string());
    ASSERT_OK(graph);
    EXPECT_OK(plat::fsm::checkGraph(*graph));
  }
}

}  // namespace
