// The in-game controller: the rig set-up, the views, the pause rules, the
// point pop-up's forms, the shot's record and event, and the resume of the
// app in a VS game.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/game_object_provider.hpp"
#include "data/app_data.hpp"
#include "data/boost_static.hpp"
#include "data/character_data.hpp"
#include "data/item_option.hpp"
#include "data/item_static.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/register_types.hpp"
#include "ingame/targets/target_score.hpp"
#include "ingame/targets/trigger_link.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "match/main_flow.hpp"
#include "match/match_services.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/template.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::fsm::StateMachine;

// Shares one set-up among the controller tests: the in-game types are registered, the data hub is
// asked for, and controller() then adds a SubGameControl wired to a small state machine that the
// test can read.
class ControllerTest : public widget_testing::WidgetFixture {
 protected:
  // The types are registered before the base set-up runs, and hub() is called for its effect
  // alone, so the data hub has been asked for before a test makes its controller.
  void SetUp() override {
    registerInGameTypes();
    WidgetFixture::SetUp();
    hub();
  }
  // A controller whose machine records the events it gets (each event leads
  // to the state of its name).
  StateMachine& machineOf(const std::string& name, const char* graph) {
    // EXPECT is used rather than ASSERT because this function returns a reference, and ASSERT can
    // only leave a function that returns void. The step at the end gives the new machine a frame
    // before the test uses it.
    auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), name, "");
    EXPECT_TRUE(parsed);
    auto* m = make(name).addComponent<StateMachine>();
    EXPECT_TRUE(m->setGraph(*parsed));
    step();
    return *m;
  }
  // Builds the machine first and hands it to the controller by hand through fsm. Instance() must
  // then give this same object, because the static calls and the gun's links have no other way to
  // it.
  SubGameControl& controller() {
    // Only FIRE and BG_LOADED have transitions, and these are global, so the events work from
    // whatever state the machine is in. The other states have no way in by event and are entered
    // with setState.
    machine_ = &machineOf("InGame", R"({"globalTransitions": {"FIRE": "FIRE", "BG_LOADED": "BG_LOADED"},
        "states": [{"name": "idle"}, {"name": "FIRE"}, {"name": "BG_LOADED"}, {"name": "win"},
                   {"name": "shotInfo"}, {"name": "finalResult-failed"}]})");
    auto* c = make("SubGameControl").addComponent<SubGameControl>();
    c->fsm = machine_;
    EXPECT_EQ(SubGameControl::Instance(), c);
    return *c;
  }
  // Null until controller() has run; a test reads it only after that call.
  StateMachine* machine_ = nullptr;
};

TEST_F(ControllerTest, ThePausePopsUpOnlyOutsideTheResultStatesAndWithAPauseScreen) {
  SubGameControl& c = controller();
  // Called while no gamePause object has been registered, so the check here is simply that the
  // call returns without a screen to work on.
  c.PopInGamePause(false);  // no pause screen: nothing
  GameObject& pause = make("gamePause", false);
  registry({&pause});
  struct Case {
    const char* state;
    bool openBefore, toggle, openAfter;
  };
  // In a normal state toggle closes an open screen, while without toggle an open screen stays
  // open. In a result state the call changes nothing either way: the row with win, open and toggle
  // leaves the screen open.
  const Case cases[] = {
      {"shotInfo", false, false, true}, {"shotInfo", true, true, false}, {"shotInfo", true, false, true},
      {"win", false, false, false},     {"win", true, true, true},       {"finalResult-failed", false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.state) + (k.toggle ? " toggle" : ""));
    machine_->setState(k.state);
    step();
    // The screen is put into the row's starting state by hand, so no row depends on what the row
    // before it left behind.
    pause.setActive(k.openBefore);
    c.PopInGamePause(k.toggle);
    EXPECT_EQ(pause.activeSelf(), k.openAfter);
  }
  // These names are not states of the test's graph, so the rule is asked directly by name. It is
  // static and needs no machine.
  EXPECT_TRUE(SubGameControl::IsNoPauseState("qualifyResult"));
  EXPECT_TRUE(SubGameControl::IsNoPauseState("bonusResult"));
  EXPECT_FALSE(SubGameControl::IsNoPauseState("aim"));
}

// Checks where the set-up hangs the three rigs, which of the two shooter views is shown at each
// stage, and that running the set-up twice does not pile up rigs.
TEST_F(ControllerTest, TheRigsArePlacedAtTheFieldPlacesAndTheViewsSwitch) {
  SubGameControl& c = controller();
  GameObject& third = make("char3-airgun", false);
  GameObject& first = make("char1-airgun", false);
  GameObject& target = make("target-paper", false);
  auto* app = make("App").addComponent<AppData>();
  app->charAirgun = &third;
  app->char1stAirgun = &first;
  app->targetAirgun = &target;
  // The field stays inactive until its three points are assigned, so FieldSpec becomes active only
  // with all its places known.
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
  // The target fills two slots. Slot 0 is the rig that hangs under the target place and is the
  // only one checked here, since this bare object has no scoring face for slot 1.
  ASSERT_EQ(data.currentTargetObj.size(), 2u);
  ASSERT_NE(data.currentTargetObj[0].get(), nullptr);
  EXPECT_EQ(data.currentCharObj->transform().parent(), places->charPoint.get());
  EXPECT_EQ(data.current1stCharObj->transform().parent(), places->chat1stPoint.get());
  EXPECT_EQ(data.currentTargetObj[0]->transform().parent(), places->targetPoint.get());
  EXPECT_TRUE(data.currentCharObj->activeSelf()) << "the set-up shows the shooter from behind";
  EXPECT_FALSE(data.current1stCharObj->activeSelf());

  // Set to true beforehand so that the false expected below has to come from QualifyStart.
  hub().isGameEnd = true;
  // The start of the qualifying round swaps to the first-person rig, and GameWin swaps back. In
  // both checks exactly one of the two rigs is active.
  c.QualifyStart();
  EXPECT_FALSE(data.currentCharObj->activeSelf());
  EXPECT_TRUE(data.current1stCharObj->activeSelf());
  EXPECT_FALSE(hub().isGameEnd);
  c.GameWin();
  EXPECT_TRUE(data.currentCharObj->activeSelf());
  EXPECT_FALSE(data.current1stCharObj->activeSelf());
  // A second set-up reuses the places: still one rig at each.
  c.GameInitAirgun();
  // The children are counted a frame later, so that a removal left to the end of the frame has
  // been carried out.
  step();
  EXPECT_EQ(places->charPoint->children().size(), 1u);
  EXPECT_EQ(places->targetPoint->children().size(), 1u);
}

TEST_F(ControllerTest, AShotWithoutAMainCameraIsWorthNothingAndStillReachesTheMachine) {
  SubGameControl& c = controller();
  GameData& data = hub().gameData;
  // A leftover score of 7 makes the later 0 meaningful: without it, a shot that recorded nothing
  // would look the same as a shot recorded as 0.
  data.lastPlayerScore = 7;
  EXPECT_EQ(c.CheckHitTarget(), 0.f);
  c.GameFire();
  EXPECT_EQ(data.lastPlayerScore, 0.f);
  // Read without a step in between, so the event sent by GameFire has to move the machine within
  // the call itself.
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
  // Only the controller's object is destroyed. The machine sits on an object of its own and lives
  // on, which is why its state can still be read to show that the last GameFire did not move it.
  engine().destroy(c.gameObject());
  step();
  EXPECT_EQ(GunLink::InGameState(), "");
  GunLink::GameFire();
  EXPECT_EQ(machine_->activeStateName(), "BG_LOADED");
}

TEST_F(ControllerTest, AimingConfirmsTheMatchAndAVsGameAgainstABotStartsItsRival) {
  SubGameControl& c = controller();
  GameData& data = hub().gameData;
  // Aiming is what confirms the match: the call both sets the flag and moves the game state to
  // Play.
  c.GameAim();
  EXPECT_TRUE(data.gamePlayIsConfirmed);
  EXPECT_EQ(data.gameState, GameData::GameState::Play);

  // Registered under the name constant the controller uses and left inactive, so it can be found
  // by name and only the controller can show it.
  GameObject& rival = make(SubGameControl::kAirgunRivalVsName, false);
  registry({&rival});
  c.GameShotInfo();
  EXPECT_FALSE(rival.activeSelf()) << "a single match has no VS rival";
  data.gameType = GameData::GameType::vsGame;
  // GameShotInfo is called twice with the same rival in place. Between the calls only the game
  // type and the VS player's data change, so these two decide whether the rival appears.
  data.vsPlayerData = std::make_shared<CharacterData>(true, true);
  c.GameShotInfo();
  EXPECT_TRUE(rival.activeSelf());
}

// The presentation hook that records the dialogue it is asked to open.
struct DialogueProbe : MatchPresentation {
  int opened = 0;
  MatchDialogue last;
  // Keeps the whole dialogue, not just the fact that it opened, so the test can press its button
  // later through selectAction.
  void OpenDialogue(MatchDialogue d) override {
    ++opened;
    last = std::move(d);
  }
  void SetImageMessage(const std::string&, const std::string&, const std::string&) override {}
};

// Walks the return to the app through three cases in order: a running match gets the pause screen,
// an ended one gets nothing, and an ended VS game gets a dialogue whose button leaves the match.
// The later cases rely on isGameEnd staying true.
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

  // The probe is a local object installed behind a global hook, so the hook has to be cleared at
  // the end, before the probe goes out of scope.
  DialogueProbe probe;
  SetMatchPresentation(&probe);
  hub().gameData.gameType = GameData::GameType::vsGame;
  // The first state stands for the VS scene, and its only way out is EXIT_GAME. Reaching exitVS
  // therefore shows that the dialogue's action sent that event to the main machine.
  StateMachine& main = machineOf("Main", R"({"states": [{"name": "airgunVS", "transitions": {"EXIT_GAME": "exitVS"}},
                                                         {"name": "exitVS"}]})");
  SetMainStateMachine(&main);
  c.onApplicationPause(false);
  // An ASSERT, because without an opened dialogue selectAction would be an empty function and
  // calling it would throw.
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
  // Builds the smallest scene the air-rifle hit test needs: the hub, the paper target from its
  // template, a field with a target place 10 units ahead, the controller and a scope camera.
  // GameInitAirgun runs last because it reads the target, the place and the hub.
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
    // A shot without a main camera is worth 0, so the scope's camera fills that role as well.
    hub_->gameData.mainCam = hub_->gameData.scopeCam;
    control_->GameInitAirgun();
    step(2);
  }
  // The value of a shot with the scope's axis through the face at `up`
  // times the scoring radius above its centre.
  float shotAt(float up) {
    // Slot 1 holds the face that carries TargetScore, unlike slot 0, which holds the rig. at()
    // throws if the set-up left the list too short.
    plat::GameObject* face = hub_->gameData.currentTargetObj.at(1).get();
    EXPECT_NE(face, nullptr);
    auto* score = face->getComponent<TargetScore>();
    const plat::Vec3 centre = score->scoreObjs[0]->position();
    const float r = score->socreDistances;
    // The scope is moved and the target stays put. Only x and y follow the face while z stays 0,
    // so the axis remains parallel and crosses the face at the wanted height: up = 0.5 aims half a
    // scoring radius above the centre.
    hub_->gameData.scopeCam->gameObject().transform().setPosition({centre.x, centre.y + up * r, 0});
    step();
    return control_->CheckHitTarget();
  }
  DataClass* hub_ = nullptr;
  SubGameControl* control_ = nullptr;
};

// The values fall by about ten points across the scoring radius: 11 - 10 * 0.5 gives 6, and 11 -
// 10 * 0.95 gives 1.5, within 0.51 of 1. The tolerance pins down the ring, not its tenths.
TEST_F(PaperHitTest, TheScopesAxisScoresTheRingItCrosses) {
  EXPECT_GT(shotAt(0), 10.5f) << "the centre is a perfect shot";
  EXPECT_NEAR(shotAt(0.5f), 6.f, 0.51f);
  EXPECT_NEAR(shotAt(0.95f), 1.f, 0.51f);
  EXPECT_EQ(shotAt(3.f), 0.f) << "past the face nothing is struck";
}

}  // namespace

namespace {

// Counts the hits passed to it, as a clay or a pop-up target takes them.
class HitProbe : public plat::Behaviour {
 public:
  int hits = 0;
  void HitTarget() { ++hits; }
};

// Registers HitTarget by name so it can be called on a target without knowing its class. Each
// test's set-up runs this, so the address of the static key marks it as done and later calls do
// nothing.
void registerHitProbe() {
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (reg.once(&key)) reg.component<HitProbe>("ControllerHitProbe").method("HitTarget", &HitProbe::HitTarget);
}

// The shotgun's and the bonus round's hit tests: the main camera at the
// origin looking down +z, the crosshair's world point 10 ahead, and targets
// (a small collider tagged "target" linked to a probe) placed by the test.
class CrosshairHitTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    registerInGameTypes();
    registerHitProbe();
    ShellFixture::SetUp();
    StartFlagState::isStart(true);
    hub_ = engine().createObject("DataClass").addComponent<DataClass>();
    hub_->DataInit();
    // The machine starts in aim, and GAMEOVER can be reached from any state, so the bonus test can
    // tell a miss that ends the round from one that does not.
    machine_ = &machineOf(R"({"globalTransitions": {"FIRE": "FIRE", "GAMEOVER": "GAMEOVER"},
        "states": [{"name": "aim"}, {"name": "FIRE"}, {"name": "GAMEOVER"}]})");
    control_ = engine().createObject("SubGameControl").addComponent<SubGameControl>();
    control_->fsm = machine_;
    hub_->gameData.mainCam = engine().createObject("Cam").addComponent<plat::Camera>();
    GameObject& aim = engine().createObject("AimPoint");
    aim.transform().setPosition({0, 0, 10});
    hub_->gameData.currentAimpoint1 = &aim.transform();
  }
  // Unlike its namesake in ControllerTest, this one takes no step; rig() steps later, once the
  // scene is complete.
  StateMachine& machineOf(const std::string& graph) {
    auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), "InGame", "");
    EXPECT_TRUE(parsed);
    auto* m = engine().createObject("InGame").addComponent<StateMachine>();
    EXPECT_TRUE(m->setGraph(*parsed));
    return *m;
  }
  // The style is set while the rig is inactive, so GunControl becomes active already knowing it.
  // The style chosen here decides which hit test CheckHitTarget runs.
  void rig(TqGameStyle style) {
    GameObject& r = engine().createObject("rig");
    r.setActive(false);
    r.addComponent<GunControl>()->gameStyle = style;
    r.setActive(true);
    step();
  }
  // A target at `at` with a collider of `radius`, its hits counted.
  HitProbe& target(plat::Vec3 at, float radius = 0.1f) {
    GameObject& t = engine().createObject("target");
    t.transform().setPosition(at);
    auto* probe = t.addComponent<HitProbe>();
    GameObject& body = engine().createObject("collider");
    body.setTag("target");
    // With false the collider keeps its local position, so it sits on the target's own centre
    // instead of staying where it was created.
    body.transform().setParent(&t.transform(), false);
    body.addComponent<plat::SphereCollider>()->radius = radius;
    // The ray meets the child's collider, while the hit counter sits on the parent. This link
    // leads from one to the other.
    body.addComponent<TriggerLink>()->targetControl = &t;
    return *probe;
  }
  DataClass* hub_ = nullptr;
  SubGameControl* control_ = nullptr;
  StateMachine* machine_ = nullptr;
};

TEST_F(CrosshairHitTest, TheShotgunBreaksTheClayStruckOrTheFirstInsideTheSpread) {
  rig(TqGameStyle::ShotGun);
  EXPECT_FLOAT_EQ(SubGameControl::SpreadAngle(), 2.f) << "no barrel option, no zoom boost";
  struct Case {
    const char* name;
    plat::Vec3 clay0, clay1;
    float value;
    int hits0, hits1;
  };
  // At 10 units, 2 degrees is 0.349 units off the line of the aim.
  const Case cases[] = {
      {"struck by the centre ray, even off the pair's slots", {0, 0.05f, 10}, {5, 5, 10}, 2, 1, 0},
      {"inside the spread", {0.3f, 0, 10}, {5, 5, 10}, 1, 1, 0},
      {"the second clay inside the spread", {3, 0, 10}, {0, -0.3f, 10}, 1, 0, 1},
      {"both just outside", {0.4f, 0, 10}, {0, 0.45f, 10}, 0, 0, 0},
  };
  // Traces of the rows: at 0.05 off the axis the ray passes through the 0.1 sphere, worth 2. At
  // 0.3 it misses the sphere, but atan(0.3 / 10) is 1.7 degrees, inside the spread of 2, worth 1.
  // At 0.4 it is 2.3 degrees, worth 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitProbe& a = target(c.clay0, 0.1f);
    HitProbe& b = target(c.clay1, 0.1f);
    hub_->gameData.currentTargetObj = {&a.gameObject(), &b.gameObject()};
    step();
    EXPECT_FLOAT_EQ(control_->CheckHitTarget(), c.value);
    EXPECT_EQ(a.hits, c.hits0);
    EXPECT_EQ(b.hits, c.hits1);
    // Both clays are removed and a frame passes, so the next row's ray cannot strike a collider
    // left over from this one.
    engine().destroy(a.gameObject());
    engine().destroy(b.gameObject());
    step();
  }
  // Empty slots in the pair are allowed and must be skipped.
  hub_->gameData.currentTargetObj = {nullptr, nullptr};
  EXPECT_EQ(control_->CheckHitTarget(), 0.f) << "no clay in the air";
}

TEST_F(CrosshairHitTest, TheSpreadGrowsWithTheBarrelAndTheZoomBoost) {
  plat::GameObject& item = engine().createObject("sGun04");
  item.setActive(false);
  auto* gun = item.addComponent<ItemStatic>();
  gun->itemType = TqItemType::Shotgun;
  gun->itemOption = {ItemOption::OptionType::barrelScale, 0.5f};
  item.setActive(true);
  // Items are equipped by id, here the same string as the item object's name.
  hub_->userData->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"sGun04"});
  // The barrel option widens the base spread by its share: 2 * (1 + 0.5) = 3.
  EXPECT_FLOAT_EQ(SubGameControl::SpreadAngle(), 3.f);
  plat::GameObject& record = engine().createObject("zoom");
  record.setActive(false);
  record.addComponent<BoostStatic>()->boostValue = {15, 30};
  record.setActive(true);
  // Levels count from 1, so level 2 takes the second boost value, 30, and the two effects
  // multiply: 3 * 1.3 = 3.9 degrees.
  hub_->gameData.SetBoostLevel("zoom", 2);
  EXPECT_FLOAT_EQ(SubGameControl::SpreadAngle(), 3.f * 1.3f) << "the zoom boost widens it by its percentage";
  EXPECT_FLOAT_EQ(SubGameControl::AngleBetween({0, 0, 1}, {0, 1, 0}), 90.f);
  EXPECT_FLOAT_EQ(SubGameControl::AngleBetween({0, 0, 0}, {0, 1, 0}), 0.f) << "no direction, no angle";
}

// Here CheckHitTarget does more than measure: it takes a life for a miss and sends the end of the
// round itself, without GameFire being called.
TEST_F(CrosshairHitTest, TheBonusScoresAHitAndAMissCostsALife) {
  rig(TqGameStyle::Bonus);
  HitProbe& up = target({0, 0, 10}, 0.3f);
  step();
  hub_->gameData.bonusGameHeart = 2;
  EXPECT_EQ(control_->CheckHitTarget(), 1.f);
  EXPECT_EQ(up.hits, 1);
  EXPECT_EQ(hub_->gameData.bonusGameHeart, 2) << "a hit costs nothing";
  // Four units to the side at a distance of 10 is well clear of the 0.3 sphere, so the ray strikes
  // nothing.
  up.gameObject().transform().setPosition({4, 0, 10});
  step();
  EXPECT_EQ(control_->CheckHitTarget(), 0.f);
  EXPECT_EQ(hub_->gameData.bonusGameHeart, 1) << "a miss costs a life";
  EXPECT_EQ(machine_->activeStateName(), "aim");
  // The second miss takes the count from 1 to 0, and only then does the machine leave aim. It does
  // so within the call, with no step between.
  EXPECT_EQ(control_->CheckHitTarget(), 0.f);
  EXPECT_EQ(hub_->gameData.bonusGameHeart, 0);
  EXPECT_EQ(machine_->activeStateName(), "GAMEOVER") << "the last life lost ends the round";
  EXPECT_EQ(up.hits, 1);
}

}  // namespace
