// The in-game controller: the rig set-up, the views, the pause rules, the
// point pop-up's forms, the shot's record and event, and the resume of the
// app in a VS game.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/game_object_provider.hpp"
#include "data/app_data.hpp"
#include "data/character_data.hpp"
#include "data/start_flag_state.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/register_types.hpp"
#include "ingame/targets/target_score.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "match/main_flow.hpp"
#include "match/match_services.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/space/camera.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::fsm::StateMachine;

class ControllerTest : public widget_testing::WidgetFixture {
 protected:
  void SetUp() override {
    registerInGameTypes();
    WidgetFixture::SetUp();
    hub();
  }
  // A controller whose machine records the events it gets (each event leads
  // to the state of its name).
  StateMachine& machineOf(const std::string& name, const char* graph) {
    auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), name, "");
    EXPECT_TRUE(parsed);
    auto* m = make(name).addComponent<StateMachine>();
    EXPECT_TRUE(m->setGraph(*parsed));
    step();
    return *m;
  }
  SubGameControl& controller() {
    machine_ = &machineOf("InGame", R"({"globalTransitions": {"FIRE": "FIRE", "BG_LOADED": "BG_LOADED"},
        "states": [{"name": "idle"}, {"name": "FIRE"}, {"name": "BG_LOADED"}, {"name": "win"},
                   {"name": "shotInfo"}, {"name": "finalResult-failed"}]})");
    auto* c = make("SubGameControl").addComponent<SubGameControl>();
    c->fsm = machine_;
    EXPECT_EQ(SubGameControl::Instance(), c);
    return *c;
  }
  StateMachine* machine_ = nullptr;
};

TEST_F(ControllerTest, ThePausePopsUpOnlyOutsideTheResultStatesAndWithAPauseScreen) {
  SubGameControl& c = controller();
  c.PopInGamePause(false);  // no pause screen: nothing
  GameObject& pause = make("gamePause", false);
  registry({&pause});
  struct Case {
    const char* state;
    bool openBefore, toggle, openAfter;
  };
  const Case cases[] = {
      {"shotInfo", false, false, true}, {"shotInfo", true, true, false}, {"shotInfo", true, false, true},
      {"win", false, false, false},     {"win", true, true, true},       {"finalResult-failed", false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.state) + (k.toggle ? " toggle" : ""));
    machine_->setState(k.state);
    step();
    pause.setActive(k.openBefore);
    c.PopInGamePause(k.toggle);
    EXPECT_EQ(pause.activeSelf(), k.openAfter);
  }
  EXPECT_TRUE(SubGameControl::IsNoPauseState("qualifyResult"));
  EXPECT_TRUE(SubGameControl::IsNoPauseState("bonusResult"));
  EXPECT_FALSE(SubGameControl::IsNoPauseState("aim"));
}

TEST_F(ControllerTest, TheRigsArePlacedAtTheFieldPlacesAndTheViewsSwitch) {
  SubGameControl& c = controller();
  GameObject& third = make("char3-airgun", false);
  GameObject& first = make("char1-airgun", false);
  GameObject& target = make("target-paper", false);
  auto* app = make("App").addComponent<AppData>();
  app->charAirgun = &third;
  app->char1stAirgun = &first;
  app->targetAirgun = &target;
  GameObject& field = make("Field", false);
  auto* places = field.addComponent<FieldSpec>();
  places->charPoint = &make("CharPoint", true, &field).transform();
  places->chat1stPoint = &make("FirstPoint", true, &field).transform();
  places->targetPoint = &make("TargetPoint", true, &field).transform();
  field.setActive(true);

  c.GameInitAirgun();
  GameData& data = hub().gameData;
  ASSERT_NE(data.currentCharObj.get(), nullptr);
  ASSERT_NE(data.current1stCharObj.get(), nullptr);
  ASSERT_EQ(data.currentTargetObj.size(), 2u);
  ASSERT_NE(data.currentTargetObj[0].get(), nullptr);
  EXPECT_EQ(data.currentCharObj->transform().parent(), places->charPoint.get());
  EXPECT_EQ(data.current1stCharObj->transform().parent(), places->chat1stPoint.get());
  EXPECT_EQ(data.currentTargetObj[0]->transform().parent(), places->targetPoint.get());
  EXPECT_TRUE(data.currentCharObj->activeSelf()) << "the set-up shows the shooter from behind";
  EXPECT_FALSE(data.current1stCharObj->activeSelf());

  hub().isGameEnd = true;
  c.QualifyStart();
  EXPECT_FALSE(data.currentCharObj->activeSelf());
  EXPECT_TRUE(data.current1stCharObj->activeSelf());
  EXPECT_FALSE(hub().isGameEnd);
  c.GameWin();
  EXPECT_TRUE(data.currentCharObj->activeSelf());
  EXPECT_FALSE(data.current1stCharObj->activeSelf());
  // A second set-up reuses the places: still one rig at each.
  c.GameInitAirgun();
  step();
  EXPECT_EQ(places->charPoint->children().size(), 1u);
  EXPECT_EQ(places->targetPoint->children().size(), 1u);
}

TEST_F(ControllerTest, AShotWithoutAMainCameraIsWorthNothingAndStillReachesTheMachine) {
  SubGameControl& c = controller();
  GameData& data = hub().gameData;
  data.lastPlayerScore = 7;
  EXPECT_EQ(c.CheckHitTarget(), 0.f);
  c.GameFire();
  EXPECT_EQ(data.lastPlayerScore, 0.f);
  EXPECT_EQ(machine_->activeStateName(), "FIRE");
  c.BGTrackLoaded();
  EXPECT_EQ(machine_->activeStateName(), "BG_LOADED");
}

// The gun asks the live controller for the machine's state and has it fire;
// once the controller is gone the gun's calls reach nothing.
TEST_F(ControllerTest, TheGunReachesTheLiveControllerAndItsMachine) {
  SubGameControl& c = controller();
  machine_->setState("shotInfo");
  step();
  EXPECT_EQ(GunLink::InGameState(), "shotInfo");
  GunLink::GameFire();
  EXPECT_EQ(machine_->activeStateName(), "FIRE");
  GunLink::SendInGameEvent("BG_LOADED");
  EXPECT_EQ(machine_->activeStateName(), "BG_LOADED");
  engine().destroy(c.gameObject());
  step();
  EXPECT_EQ(GunLink::InGameState(), "");
  GunLink::GameFire();
  EXPECT_EQ(machine_->activeStateName(), "BG_LOADED");
}

TEST_F(ControllerTest, AimingConfirmsTheMatchAndAVsGameAgainstABotStartsItsRival) {
  SubGameControl& c = controller();
  GameData& data = hub().gameData;
  c.GameAim();
  EXPECT_TRUE(data.gamePlayIsConfirmed);
  EXPECT_EQ(data.gameState, GameData::GameState::Play);

  GameObject& rival = make(SubGameControl::kAirgunRivalVsName, false);
  registry({&rival});
  c.GameShotInfo();
  EXPECT_FALSE(rival.activeSelf()) << "a single match has no VS rival";
  data.gameType = GameData::GameType::vsGame;
  data.vsPlayerData = std::make_shared<CharacterData>(true, true);
  c.GameShotInfo();
  EXPECT_TRUE(rival.activeSelf());
}

// The presentation hook that records the dialogue it is asked to open.
struct DialogueProbe : MatchPresentation {
  int opened = 0;
  MatchDialogue last;
  void OpenDialogue(MatchDialogue d) override {
    ++opened;
    last = std::move(d);
  }
  void SetImageMessage(const std::string&, const std::string&, const std::string&) override {}
};

TEST_F(ControllerTest, ComingBackToTheAppPausesTheMatchOrEndsALostVsGame) {
  SubGameControl& c = controller();
  GameObject& pause = make("gamePause", false);
  registry({&pause});
  machine_->setState("shotInfo");
  step();
  c.onApplicationPause(true);
  EXPECT_FALSE(pause.activeSelf()) << "going to the background opens nothing";
  c.onApplicationPause(false);
  EXPECT_TRUE(pause.activeSelf());

  pause.setActive(false);
  hub().isGameEnd = true;
  c.onApplicationPause(false);
  EXPECT_FALSE(pause.activeSelf()) << "an ended match does not pause";

  DialogueProbe probe;
  SetMatchPresentation(&probe);
  hub().gameData.gameType = GameData::GameType::vsGame;
  StateMachine& main = machineOf("Main", R"({"states": [{"name": "airgunVS", "transitions": {"EXIT_GAME": "exitVS"}},
                                                         {"name": "exitVS"}]})");
  SetMainStateMachine(&main);
  c.onApplicationPause(false);
  ASSERT_EQ(probe.opened, 1);
  EXPECT_TRUE(probe.last.noCaption.empty()) << "one button";
  probe.last.selectAction(0);
  EXPECT_EQ(main.activeStateName(), "exitVS") << "the one button leaves the match";
  SetMatchPresentation(nullptr);
  SetMainStateMachine(nullptr);
}

}  // namespace

namespace {

// The hit test against the game's own paper target (the repository's
// template), set up as an air-rifle scene does.
class PaperHitTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    registerInGameTypes();
    ShellFixture::SetUp();
    StartFlagState::isStart(true);
    GameObject& hubObject = engine().createObject("DataClass");
    hub_ = hubObject.addComponent<DataClass>();
    hub_->DataInit();
    auto templ = plat::loadTemplateFile("target-paper");
    ASSERT_OK(templ);
    auto made = plat::instantiate(*templ);
    ASSERT_OK(made);
    (*made)->setActive(false);
    auto* app = engine().createObject("App").addComponent<AppData>();
    app->targetAirgun = *made;
    GameObject& field = engine().createObject("Field");
    field.setActive(false);
    auto* places = field.addComponent<FieldSpec>();
    GameObject& point = engine().createObject("TargetPoint");
    point.transform().setPosition({0, 0, 10});
    places->targetPoint = &point.transform();
    field.setActive(true);
    control_ = engine().createObject("SubGameControl").addComponent<SubGameControl>();
    GameObject& scope = engine().createObject("Scope");
    hub_->gameData.scopeCam = scope.addComponent<plat::Camera>();
    hub_->gameData.mainCam = hub_->gameData.scopeCam;
    control_->GameInitAirgun();
    step(2);
  }
  // The value of a shot with the scope's axis through the face at `up`
  // times the scoring radius above its centre.
  float shotAt(float up) {
    plat::GameObject* face = hub_->gameData.currentTargetObj.at(1).get();
    EXPECT_NE(face, nullptr);
    auto* score = face->getComponent<TargetScore>();
    const plat::Vec3 centre = score->scoreObjs[0]->position();
    const float r = score->socreDistances;
    hub_->gameData.scopeCam->gameObject().transform().setPosition({centre.x, centre.y + up * r, 0});
    step();
    return control_->CheckHitTarget();
  }
  DataClass* hub_ = nullptr;
  SubGameControl* control_ = nullptr;
};

TEST_F(PaperHitTest, TheScopesAxisScoresTheRingItCrosses) {
  EXPECT_GT(shotAt(0), 10.5f) << "the centre is a perfect shot";
  EXPECT_NEAR(shotAt(0.5f), 6.f, 0.51f);
  EXPECT_NEAR(shotAt(0.95f), 1.f, 0.51f);
  EXPECT_EQ(shotAt(3.f), 0.f) << "past the face nothing is struck";
}

}  // namespace
