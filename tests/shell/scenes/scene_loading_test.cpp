// The start-up flow: the start screen (button delay, busy tab, sign-in, the
// load with its gauge), the venue loaders and their lighting, the transition
// cover, the jump to the boot scene, the back key's quit and the loading
// page marker.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/season_static.hpp"
#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "match/register_types.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/math/random.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/web/reachability.hpp"
#include "shell/scenes/load_scene_ui.hpp"
#include "shell/scenes/scene_guards.hpp"
#include "shell/scenes/venue_loaders.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace {

using plat::games::GamesOp;

// A scene of `count` plain objects (enough to spread an asynchronous load
// over frames), with `extra` objects (JSON) first.
std::string SceneText(int count, const std::string& extra = {}) {
  std::string text = "{\"objects\": [" + extra;
  for (int i = 0; i < count; ++i) {
    // A comma goes before each object except the very first of the array: SceneText(2) yields
    // o0,o1 with one comma, and with `extra` given o0 gets one as well.
    if (i || !extra.empty()) text += ",";
    text += "{\"name\": \"o" + std::to_string(i) + "\"}";
  }
  return text + "]}";
}

// Provides two scenes, "boot" with a single object and "menu" with forty, so that a load of "menu"
// can be stretched over many frames by limiting the objects handled per frame.
class SceneLoadingTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    std::ifstream in(repositoryAssetDir() / "config" / "online.json", std::ios::binary);
    std::stringstream online;
    online << in.rdbuf();
    writeAsset("config/online.json", online.str());
    writeAsset("scenes/boot.json", SceneText(1));
    writeAsset("scenes/menu.json", SceneText(40));
    startShell({});
    writeSceneList({"boot", "menu"});
    // The override keeps the result independent of the connection of the machine that runs the
    // tests.
    plat::Net::setReachabilityOverride(plat::Reachability::None);
  }

  // Returns the live hub or makes and initialises a new one. After a scene change a hub that was
  // not kept with dontDestroyOnLoad is gone, and the next call would start with fresh data.
  DataClass& hub() {
    if (DataClass* live = DataClass::Instance()) return *live;
    plat::GameObject& g = engine().createObject("DataClass");
    auto* h = g.addComponent<DataClass>();
    h->DataInit();
    return *h;
  }

  // The start screen: tab 0 the start button, tab 1 the busy sign, the
  // gauge, all under one root that is switched on last.
  struct StartScreen {
    // A plain pointer, unlike the references below, so it dangles once the screen is destroyed. A
    // test that steps past the load has to wrap it in a Ref first.
    LoadSceneUI* ui = nullptr;
    plat::Ref<plat::GameObject> button, busy, gauge;
  };
  StartScreen makeStartScreen(float waitTime = 1) {
    StartScreen s;
    plat::GameObject& root = engine().createObject("start");
    // Inactive while it is put together: the components start working when the root is switched
    // on, and by then their fields must be filled in.
    root.setActive(false);
    plat::GameObject& button = engine().createObject("button");
    plat::GameObject& busy = engine().createObject("busy");
    plat::GameObject& gauge = engine().createObject("gauge");
    for (plat::GameObject* o : {&button, &busy, &gauge}) o->transform().setParent(&root.transform());
    auto* tabs = root.addComponent<TqTabSelect>();
    // The order matters, because tabs are selected by index.
    tabs->tabs = {plat::Ref<plat::GameObject>(&button), plat::Ref<plat::GameObject>(&busy)};
    s.ui = root.addComponent<LoadSceneUI>();
    s.ui->sceneName = "menu";
    s.ui->waitTime = waitTime;
    s.ui->gaugeObj = &gauge;
    s.ui->interect = tabs;
    // Starts at full scale, so that a gauge found at 0 afterwards proves that the screen emptied
    // it.
    gauge.transform().setLocalScale({1, 1, 1});
    root.setActive(true);
    s.button = &button;
    s.busy = &busy;
    s.gauge = &gauge;
    return s;
  }

  // Steps until the active scene is `name` or `frames` have passed.
  bool stepUntilActive(const std::string& name, int frames = 600) {
    // The name alone is not enough inside the loop, as a load may still be running. The check
    // comes before the step, so a scene that is already active costs no frame.
    for (int i = 0; i < frames; ++i) {
      if (engine().scenes().activeScene().name() == name && !engine().scenes().isLoading()) return true;
      step();
    }
    return engine().scenes().activeScene().name() == name;
  }
};

TEST_F(SceneLoadingTest, TheStartButtonShowsAfterTheWaitAndThePressShowsTheBusyTab) {
  StartScreen s = makeStartScreen(1);
  EXPECT_FALSE(s.button->activeSelf()) << "no tab is selected when the screen is made";
  EXPECT_FALSE(s.busy->activeSelf());
  EXPECT_FLOAT_EQ(s.gauge->transform().localScale().x, 0.f) << "the gauge starts empty";

  // The two steps lie on either side of the one-second delay: 0.9 s is too early, 1.1 s in total
  // is past it.
  stepSeconds(0.9f);
  EXPECT_FALSE(s.button->activeSelf()) << "the button waits waitTime seconds of game time";
  EXPECT_TRUE(s.ui->isStart);
  stepSeconds(0.2f);
  EXPECT_TRUE(s.button->activeSelf());
  EXPECT_FALSE(s.busy->activeSelf());
  EXPECT_FALSE(s.ui->isStart) << "the delay is over";

  // Called directly in place of a click; the tab must change within this call, before another
  // frame runs.
  s.ui->ButtonAct_Start();
  EXPECT_FALSE(s.button->activeSelf());
  EXPECT_TRUE(s.busy->activeSelf()) << "the press shows the busy tab at once";
  EXPECT_FALSE(engine().scenes().isLoading()) << "nothing loads before the 0.2 s wait";
}

TEST_F(SceneLoadingTest, TheLoadFollowsItsProgressOnTheGaugeAndTheSceneBecomesActive) {
  // Forty objects at four per frame take about ten frames, which leaves enough samples of the
  // gauge.
  engine().scenes().setObjectsPerFrame(4);
  StartScreen s = makeStartScreen(0);
  // Turns false when the start screen is destroyed, which both the loop and the final check depend
  // on.
  plat::Ref<LoadSceneUI> ui(s.ui);
  ui->SignToSocialInLoading();  // no games service: it loads at once
  // Sharing the load keeps its progress readable after the screen that started it has gone.
  std::shared_ptr<plat::AsyncLoad> load;
  std::vector<float> gauge;
  // Capped at 120 frames, so a load that never starts or never ends fails the assertions below and
  // does not hang the test.
  for (int i = 0; i < 120 && (!load || !load->isDone()); ++i) {
    step();
    if (ui && ui->currentLoad()) load = ui->currentLoad();
    // Sampled only while the load is running, since the gauge goes with the old scene. At half
    // progress the scale must be 0.8 * 0.5 = 0.4.
    if (s.gauge && load && !load->isDone()) {
      const float x = s.gauge->transform().localScale().x;
      EXPECT_FLOAT_EQ(x, 0.8f * load->progress()) << "frame " << i;
      gauge.push_back(x);
    }
  }
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(engine().scenes().activeScene().name(), "menu");
  EXPECT_FALSE(ui) << "the loaded scene replaces the start screen";
  ASSERT_GE(gauge.size(), 3u) << "the load is spread over frames";
  EXPECT_GT(gauge.back(), gauge.front()) << "the gauge grows";
  EXPECT_LE(gauge.back(), 0.8f) << "and stops at four fifths";
}

TEST_F(SceneLoadingTest, TheStartSignsInUnlessThePlayerSignedOut) {
  struct Case {
    int socialLogin;
    bool answer;
    bool asked;
    bool achievements;
  };
  // With socialLogin 0 the player is asked, and only a yes leads to the achievements. With 1
  // nothing is asked, although the service would have agreed.
  for (const Case c : {Case{0, true, true, true}, Case{0, false, true, false}, Case{1, true, false, false}}) {
    SCOPED_TRACE("socialLogin " + std::to_string(c.socialLogin) + ", answer " + std::to_string(c.answer));
    auto service = std::make_unique<plat::games::ScriptedGamesService>(engine());
    // Ownership moves to the games layer on the next line; the object itself stays where it is, so
    // the reference remains usable.
    plat::games::ScriptedGamesService& scripted = *service;
    plat::games::setService(std::move(service));
    scripted.setDefault(GamesOp::SignInInteractive, {c.answer, 3});
    // The silent way fails in every case, so a signed-in player can only come from the interactive
    // one.
    scripted.setDefault(GamesOp::SignInSilently, {false, 1});
    // Cleared so that the player found after the load was set up in this round and is not left
    // from the previous one.
    hub().gameData.playerData.reset();
    settings().socialLogin = c.socialLogin;
    plat::GameObject& games = engine().createObject("gameService");
    games.addComponent<GameServiceManager>();
    games.transform().setParent(nullptr);
    // The load of "menu" replaces the scene. Without these three calls the service manager, the
    // hub with its player and the setting under test would be destroyed before the checks.
    engine().dontDestroyOnLoad(games);
    engine().dontDestroyOnLoad(hub().gameObject());
    engine().dontDestroyOnLoad(settings().gameObject());
    // Drops calls made while the service manager was set up, so that the list holds what followed
    // the start button.
    scripted.clearCalls();

    StartScreen s = makeStartScreen(0);
    step();
    s.ui->ButtonAct_Start();
    ASSERT_TRUE(stepUntilActive("menu")) << loggedText();

    const std::vector<GamesOp> ops = scripted.ops();
    // Looks for the operation anywhere in the list; its position and the number of calls do not
    // matter.
    auto has = [&](GamesOp op) { return std::find(ops.begin(), ops.end(), op) != ops.end(); };
    EXPECT_EQ(has(GamesOp::SignInInteractive), c.asked);
    EXPECT_EQ(has(GamesOp::LoadAchievements), c.achievements);
    ASSERT_TRUE(hub().gameData.playerData) << "a player is set up either way";
    if (c.answer && c.asked) {
      EXPECT_EQ(hub().gameData.playerData->name, "Tester");
    }

    // Kept across loads, the manager would otherwise still be there in the next round. Going back
    // to "boot" is needed too, because stepUntilActive("menu") would succeed at once with the old
    // "menu" active.
    engine().destroy(games);
    step();
    ASSERT_TRUE(engine().scenes().loadImmediately("boot"));
  }
}

// Season records of every discipline: air rifle "ag1".."ag6", shotgun
// "sg1".."sg2", air pistol "ap1".."ap6".
class VenueTest : public SceneLoadingTest {
 protected:
  void SetUp() override {
    SceneLoadingTest::SetUp();
    addSeasons("airgunSeason", TqGameMode::AirGun, "ag", 6);
    addSeasons("shotgunSeason", TqGameMode::ShotGun, "sg", 2);
    addSeasons("airpistolSeason", TqGameMode::AirPistol, "ap", 6);
    // Comes after the records are made, so that the list can include them.
    SeasonStatic::MakeList();
    hub();
  }
  // Numbers from 1 and pads to two digits: the third air-rifle record is "airgunSeason03" with
  // venue "ag3". Each record is inactive until its fields are set.
  void addSeasons(const std::string& prefix, TqGameMode mode, const std::string& venue, int count) {
    for (int i = 1; i <= count; ++i) {
      plat::GameObject& g = engine().createObject(prefix + (i < 10 ? "0" : "") + std::to_string(i));
      g.setActive(false);
      auto* season = g.addComponent<SeasonStatic>();
      season->gameMode = mode;
      season->backgroundSceneName = venue + std::to_string(i);
      g.setActive(true);
    }
  }
  UserData& user() { return *hub().userData; }

  // A loader picks its venue when it is switched on, so `setup` has to run while the object is
  // inactive. That is also why loadedSceneName can be read right after this returns, without a
  // step.
  template <class T>
  T& makeLoader(const std::function<void(T&)>& setup = {}) {
    plat::GameObject& g = engine().createObject("venueLoader");
    g.setActive(false);
    T* loader = g.addComponent<T>();
    if (setup) setup(*loader);
    g.setActive(true);
    return *loader;
  }
};

TEST_F(VenueTest, TheMenuVenueFollowsTheRecentDisciplineAndSeason) {
  struct Case {
    int mode;
    int airgun, shotgun, airpistol;
    std::string testBgName;
    std::string venue;
  };
  // Season numbers are indexes from 0, so 2 means the third record. In the shotgun row the other
  // two disciplines hold 4, which lies outside the list of two, so reading the wrong field would
  // not give "sg2".
  const std::vector<Case> cases = {
      {0, 2, 0, 0, "", "ag3"},        // "airgunSeason03"
      {2, 0, 0, 1, "", "ag2"},        // the air pistol takes the air-rifle entry of its number
      {1, 4, 1, 4, "", "sg2"},        // index 1 of the shotgun list
      {7, 0, 0, 0, "", "bg-1"},       // another discipline
      {0, 2, 0, 0, "fixed", "fixed"}  // testBgName wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    user().recentGameMode = static_cast<TqGameMode>(c.mode);
    user().recentAirgunSeasonNum = c.airgun;
    user().recentShotgungunSeasonNum = c.shotgun;
    user().recentAirpistolSeasonNum = c.airpistol;
    auto& loader = makeLoader<LoadRecentBGSceneAdd>([&](LoadRecentBGSceneAdd& l) { l.testBgName = c.testBgName; });
    EXPECT_EQ(loader.loadedSceneName, c.venue);
  }
}

TEST_F(VenueTest, TheMatchVenueFollowsTheStageKindTheVersusFlagAndTheRandomBattle) {
  struct Case {
    std::string label;
    int mode;
    int season;
    int stage;
    bool vs;
    std::string sceneName;
    std::string venue;
  };
  // Stage 13 gives the bonus venue unless the versus flag is set, and a fixed scene name wins over
  // both. Index 5 is past the two shotgun seasons and gives an empty name. Unlike the menu loader,
  // this one uses the air pistol's own entries: index 4 is "ap5".
  const std::vector<Case> cases = {
      {"qualification", 0, 2, 10, false, "", "ag3"},  {"final", 1, 1, 19, false, "", "sg2"},
      {"bonus", 2, 4, 13, false, "", "bg-bonus"},     {"bonus in versus", 2, 4, 13, true, "", "ap5"},
      {"fixed venue", 0, 2, 13, false, "fix", "fix"}, {"season outside the list", 1, 5, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    user().recentGameMode = static_cast<TqGameMode>(c.mode);
    user().SetRecentStageNum(c.stage);
    hub().gameData.selectedSeason = c.season;
    // Switched off so that the selected season decides, not a draw.
    hub().gameData.isRandomBattleMode = false;
    auto& loader = makeLoader<LoadBGSceneAdd>([&](LoadBGSceneAdd& l) {
      l.isVSMode = c.vs;
      l.sceneName = c.sceneName;
    });
    EXPECT_EQ(loader.loadedSceneName, c.venue);
  }
}

TEST_F(VenueTest, ARandomBattleDrawsAmongTheFirstFiveSeasonsOfTheDiscipline) {
  // A fixed seed makes the draws the same on each run.
  plat::rnd::seed(7);
  user().recentGameMode = TqGameMode::AirPistol;
  user().SetRecentStageNum(13);  // a bonus stage does not matter here
  hub().gameData.isRandomBattleMode = true;
  std::set<std::string> seen;
  // With 200 draws among five values it is practically impossible to miss one. Six air-pistol
  // records exist, so the exact set also shows that "ap6" is left out.
  for (int i = 0; i < 200; ++i) seen.insert(makeLoader<LoadBGSceneAdd>().ChooseVenue());
  EXPECT_EQ(seen, (std::set<std::string>{"ap1", "ap2", "ap3", "ap4", "ap5"}));
}

TEST_F(VenueTest, TheVenueIsAddedWithItsLightingAndTheMenuCameraIsSelected) {
  // Each ambient colour has its 0.9 in a different channel, red for the sky, green for the equator
  // and blue for the ground, so swapped colours would fail the checks.
  writeAsset("scenes/ag1.json", R"({"objects": [{"name": "Lighting", "components": [
    {"type": "RenderSettingLoader", "skyColor": [0.9, 0.1, 0.1, 1], "equatorColor": [0.1, 0.9, 0.1, 1],
     "groundColor": [0.1, 0.1, 0.9, 1], "fogFlag": true, "fogColor": [0.3, 0.3, 0.3, 1], "fogDensity": 0.05}]}]})");
  writeSceneList({"boot", "menu", "ag1"});
  plat::GameObject& cams = engine().createObject("cams");
  cams.setActive(false);
  auto* camTab = cams.addComponent<TqTabSelect>();
  camTab->tabs = {plat::Ref<plat::GameObject>(&engine().createObject("cam0")),
                  plat::Ref<plat::GameObject>(&engine().createObject("cam1"))};
  cams.setActive(true);
  plat::GameObject& field = engine().createObject("field");
  field.setActive(false);
  // The camera tabs are linked before the field is switched on.
  field.addComponent<FieldSpec>()->camAnimTab = &cams;
  field.setActive(true);
  // Starts on tab 0, so that tab 1 at the end can only be the loader's choice.
  camTab->TabSelect(0);

  user().recentGameMode = TqGameMode::AirGun;
  makeLoader<LoadRecentBGSceneAdd>();
  // Creating the loader must not change the active scene; the added venue is looked for after the
  // two frames that follow.
  EXPECT_EQ(engine().scenes().activeScene().name(), "untitled");
  step(2);
  ASSERT_NE(engine().scenes().sceneByName("ag1"), nullptr) << loggedText();
  EXPECT_EQ(engine().scenes().activeScene().name(), "untitled") << "the venue is added, the host stays active";
  const plat::Lighting& l = plat::RenderSettings::current();
  EXPECT_FLOAT_EQ(l.ambientSky.r, 0.9f);
  EXPECT_FLOAT_EQ(l.ambientEquator.g, 0.9f);
  EXPECT_FLOAT_EQ(l.ambientGround.b, 0.9f);
  EXPECT_TRUE(l.fog);
  EXPECT_FLOAT_EQ(l.fogDensity, 0.05f);
  EXPECT_EQ(camTab->currentTabs, 1) << "the menu camera";
}

// The venue belongs to the scene of its loader: the match's venue goes with
// the match, the menu's with the menu's added scenes.
TEST_F(VenueTest, AVenueGoesWithTheSceneOfItsLoader) {
  writeAsset("scenes/ag1.json", R"({"objects": [{"name": "MenuVenueRoot"}]})");
  writeAsset("scenes/sg2.json", R"({"objects": [{"name": "MatchVenueRoot"}]})");
  // Here the loaders come from scene data, so each belongs to a scene of its own and its venue can
  // be traced to that scene. "title" picks "ag1" from the recent season, "game" names "sg2"
  // outright.
  writeAsset("scenes/title.json",
             R"({"objects": [{"name": "menuBgLoader", "components": [{"type": "LoadRecentBGSceneAdd"}]}]})");
  writeAsset("scenes/game.json",
             R"({"objects": [{"name": "bgLoader", "components": [{"type": "LoadBGSceneAdd", "sceneName": "sg2"}]}]})");
  writeSceneList({"boot", "title", "game", "ag1", "sg2"});
  user().recentGameMode = TqGameMode::AirGun;
  plat::SceneManager& scenes = engine().scenes();
  // Added, so that the season records and the hub made here stay.
  ASSERT_TRUE(scenes.loadImmediately("title", plat::LoadMode::Additive));
  step();
  ASSERT_NE(scenes.sceneByName("ag1"), nullptr) << loggedText();
  // The id recorded in addedBy is the link that the unloading below follows.
  EXPECT_EQ(scenes.sceneByName("ag1")->addedBy(), scenes.sceneByName("title")->id());
  plat::LoadOptions match;
  match.mode = plat::LoadMode::Additive;
  // The match becomes the active scene, so that its removal at the end also shows which scene
  // takes over.
  match.makeActive = true;
  ASSERT_TRUE(scenes.load("game", match));
  step(2);
  ASSERT_NE(scenes.sceneByName("sg2"), nullptr) << loggedText();
  EXPECT_EQ(scenes.sceneByName("sg2")->addedBy(), scenes.sceneByName("game")->id());

  // "ag1" carries the id of "title" and is removed. "sg2" carries the id of "game", and "game" was
  // loaded by the test itself, so both stay.
  ASSERT_TRUE(scenes.unloadAdded("title"));
  step();
  EXPECT_EQ(scenes.sceneByName("ag1"), nullptr) << "the menu's venue goes";
  EXPECT_NE(scenes.sceneByName("sg2"), nullptr) << "the match's venue is the match's";
  EXPECT_NE(scenes.sceneByName("game"), nullptr) << "the match was not added by the menu's loader";
  // Only "game" is named, yet its venue has to go along with it.
  ASSERT_TRUE(scenes.unload("game"));
  step();
  EXPECT_EQ(scenes.sceneByName("sg2"), nullptr) << "the match's venue goes with the match";
  EXPECT_EQ(scenes.activeScene().name(), "untitled") << "the earliest scene left";
}

// The match's field marks replace the menu's while the match runs, and the
// menu's are back once the match scene has gone.
TEST_F(VenueTest, TheMenuFieldIsTheFieldAgainOnceTheMatchSceneHasGone) {
  writeAsset("scenes/game.json", R"({"objects": [{"name": "gameField", "components": [{"type": "FieldSpec"}]}]})");
  writeSceneList({"boot", "game"});
  // Must precede the load, as the scene text refers to the component by its type name.
  registerMatchTypes();  // FieldSpec in scene data
  plat::GameObject& menuField = engine().createObject("menuField");
  auto* menuSpec = menuField.addComponent<FieldSpec>();
  ASSERT_EQ(FieldSpec::Instance(), menuSpec);
  plat::SceneManager& scenes = engine().scenes();
  ASSERT_TRUE(scenes.load("game", plat::LoadMode::Additive));
  step();
  // The field enabled last takes over as the instance while the menu's field still exists.
  FieldSpec* gameSpec = FieldSpec::Instance();
  ASSERT_NE(gameSpec, nullptr);
  EXPECT_EQ(gameSpec->gameObject().name(), "gameField");
  ASSERT_TRUE(scenes.unload("game"));
  step();
  // The instance falls back to the earlier field and does not become null; it is null only when
  // that one is destroyed too.
  EXPECT_EQ(FieldSpec::Instance(), menuSpec);
  engine().destroy(menuField);
  step();
  EXPECT_EQ(FieldSpec::Instance(), nullptr);
}

TEST_F(VenueTest, AMissingVenueLeavesTheMenuWithoutOneAndIsLoggedOnce) {
  // Three separate loaders ask for the same scene, so a single warning means that the logging is
  // limited across loaders, not within one.
  for (int i = 0; i < 3; ++i) makeLoader<LoadRecentBGSceneAdd>([](auto& l) { l.testBgName = "bg-nowhere"; });
  step(2);
  EXPECT_EQ(engine().scenes().sceneByName("bg-nowhere"), nullptr);
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "bg-nowhere"), 1) << loggedText();
}

TEST_F(VenueTest, WithoutTheStartFlagTheLoadersDoNothing) {
  // The flag is global. The checks below are EXPECTs, which do not leave the test on failure, so
  // the line that sets it back is reached either way.
  StartFlagState::isStart(false);
  EXPECT_EQ(makeLoader<LoadRecentBGSceneAdd>().loadedSceneName, "");
  EXPECT_EQ(makeLoader<LoadBGSceneAdd>().loadedSceneName, "");
  StartFlagState::isStart(true);
}

TEST_F(SceneLoadingTest, TheVenueLightingInstallsItsLightMapAndReleasesItWhenDisabled) {
  // The light map is encoded here, so the loader reads a real PNG and its width of 8 is known.
  plat::raster::Image picture(8, 8, {200, 180, 90, 255});
  const std::vector<uint8_t> png = plat::raster::encodePng(picture);
  writeAsset("resources/lightmap/test.png", std::string(png.begin(), png.end()));
  plat::GameObject& g = engine().createObject("lighting");
  g.setActive(false);
  auto* loader = g.addComponent<RenderSettingLoader>();
  loader->lightmapPath = "lightmap/test";
  loader->fogFlag = false;
  g.setActive(true);
  loader->UpdateRenderSetting();
  ASSERT_TRUE(loader->lightmapTex) << loggedText();
  EXPECT_EQ(loader->lightmapTex->width, 8);
  // What is installed must be the very image the loader holds, not a second copy.
  EXPECT_EQ(plat::RenderSettings::current().lightmap, loader->lightmapTex);
  EXPECT_FALSE(plat::RenderSettings::current().fog);

  g.setActive(false);
  EXPECT_FALSE(loader->lightmapTex);
  EXPECT_FALSE(plat::RenderSettings::current().lightmap) << "the released image is no longer installed";

  // The object is still inactive, so the update runs only through these direct calls. The second
  // one repeats the failed lookup and must not log again.
  loader->lightmapPath = "lightmap/none";
  loader->UpdateRenderSetting();
  loader->UpdateRenderSetting();
  EXPECT_FALSE(plat::RenderSettings::current().lightmap);
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "lightmap/none"), 1);
}

TEST_F(SceneLoadingTest, ASceneStartedWithoutTheFlagLoadsTheBootScene) {
  for (const bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "with the flag" : "without the flag");
    // Each round begins in "menu", so ending there with the flag means that no jump took place.
    ASSERT_TRUE(engine().scenes().loadImmediately("menu"));
    StartFlagState::isStart(flag);
    // Made after the flag is set, because the component acts on the flag it finds when it starts.
    engine().createObject("jump").addComponent<JumpTo0Scene>();
    step(2);
    EXPECT_EQ(engine().scenes().activeScene().name(), flag ? "menu" : "boot");
  }
  // The last round leaves the global flag off, and the other tests need it on.
  StartFlagState::isStart(true);
}

TEST_F(SceneLoadingTest, TheBackKeyQuitsUnlessASceneIsLoading) {
  // One object per frame stretches the load of "menu" over some forty frames, so it is still
  // running when the key is pressed.
  engine().scenes().setObjectsPerFrame(1);
  engine().createObject("quit").addComponent<BackToQuit>();
  // Without this the listener would disappear with the old scene, and the second key press would
  // find nobody to handle it.
  engine().dontDestroyOnLoad(*engine().find("quit"));
  step();
  ASSERT_TRUE(engine().scenes().loadAsync("menu"));
  step();
  ASSERT_TRUE(engine().scenes().isLoading());
  engine().input().backKey();
  step();
  EXPECT_FALSE(engine().quitRequested()) << "the back key is ignored while a scene loads";
  // The same key is tried again once loading is over, which ties the refusal above to the load and
  // not to the listener.
  ASSERT_TRUE(stepUntilActive("menu"));
  engine().input().backKey();
  step();
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(SceneLoadingTest, TheTransitionCoverTurnsOffOnItsFirstFrameAndOnAndOffOnCall) {
  plat::GameObject& cover = engine().createObject("transition");
  plat::GameObject& visible = engine().createObject("visible");
  visible.transform().setParent(&cover.transform());
  // Kept off until activeObj is set, since switching on registers the instance.
  cover.setActive(false);
  auto* t = cover.addComponent<SceneTransition>();
  t->activeObj = &visible;
  cover.setActive(true);
  EXPECT_EQ(SceneTransition::Instance(), t);
  // One frame is enough for the cover to switch off both itself and its visible part.
  step();
  EXPECT_FALSE(cover.activeSelf());
  EXPECT_FALSE(visible.activeSelf());
  // Called on an inactive object, so it has to work without any frame update of its own.
  t->TurnOn();
  EXPECT_TRUE(cover.activeSelf());
  EXPECT_TRUE(visible.activeSelf());
  t->TurnOff();
  EXPECT_FALSE(cover.activeSelf());
  EXPECT_FALSE(visible.activeSelf());
  // The cover is inactive at this point, and destroying it must still clear the instance. The step
  // is there because the removal is not expected before the next frame.
  engine().destroy(cover);
  step();
  EXPECT_EQ(SceneTransition::Instance(), nullptr);
}

TEST_F(SceneLoadingTest, TheLoadingPageMarkerHoldsTheFlagWhileEnabled) {
  // The hub has to exist first, as the marker writes its flag there.
  DataClass& h = hub();
  plat::GameObject& page = engine().createObject("loadingPage");
  // The page is already active, so adding the marker raises the flag at once; disabling the page
  // lowers it, again without a step.
  page.addComponent<LoadingEvent>();
  EXPECT_TRUE(h.gameData.isLoadingPage);
  page.setActive(false);
  EXPECT_FALSE(h.gameData.isLoadingPage);
}

}  // namespace
