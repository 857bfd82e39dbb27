// The clay targets: the launch settings of each season and the clay's path
// against them (apex, landing time and point), the slow option and boost and
// the zoom boost, the pads of each pair and the pair's timing, the losses the
// in-game machine is told of (both clays of a pair, and a clay of the last
// pair landing during the next), the break and the fragments' life, and the
// off-screen marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_object_provider.hpp"
#include "data/boost_static.hpp"
#include "data/item_static.hpp"
#include "data/user_data.hpp"
#include "ingame/clays/clay_indicator.hpp"
#include "ingame/clays/fragment_control.hpp"
#include "ingame/clays/target_clay_move.hpp"
#include "ingame/clays/target_direction.hpp"
#include "ingame/clays/target_launcher_control.hpp"
#include "ingame/register_types.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/rigidbody.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

constexpr float kDt = 1.f / 60.f;
constexpr float kPadHeight = 0.5f;

class ClayTest : public widget_testing::WidgetFixture {
 protected:
  void SetUp() override {
    registerInGameTypes();
    WidgetFixture::SetUp();
    // The widgets' engine reads a scratch asset folder: the clay's templates
    // are copied in from the game's own.
    for (const char* name : {"clay", "clayFragments", "clayIndicator"}) {
      std::ifstream in(repositoryAssetDir() / "templates" / (std::string(name) + ".json"));
      writeAsset(std::string("templates/") + name + ".json",
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    plat::rnd::seed(11);
    hub();
    GameObject& p1 = make("Pad1");
    p1.setTag("pad_1");
    p1.transform().setPosition({0, kPadHeight, 10});
    GameObject& p2 = make("Pad2");
    p2.setTag("pad_2");
    p2.transform().setPosition({6, kPadHeight, 10});
    p2.transform().setEulerAngles({10, 30, 0});  // a tilted pad
    GameObject& l = make("Launcher", false);
    launcher_ = l.addComponent<TargetLauncherControl>();
    auto t = plat::loadTemplateFile("clay");
    EXPECT_OK(t);
    launcher_->clayPref = *t;
    l.setActive(true);
    launcher_->InitTarget();
  }

  GameData& game() { return hub().gameData; }
  TargetLauncherControl& launcher() { return *launcher_; }

  // The in-game machine, "InGame" in the registry: the two clay states, a
  // loss in the first leading to the second (as the shot loop does), a loss
  // in the second ending in "lost2".
  plat::fsm::StateMachine& machine(const char* start) {
    const std::string graph = std::string(R"({"start": ")") + start + R"(", "states": [
        {"name": "clayShooting1", "transitions": {"CLAY_TIME_OVER": "clayShooting2"}},
        {"name": "clayShooting2", "transitions": {"CLAY_TIME_OVER": "lost2"}},
        {"name": "lost2", "transitions": {"CLAY_TIME_OVER": "stray"}}, {"name": "stray"}]})";
    auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), "InGame", "");
    EXPECT_TRUE(parsed);
    auto* m = make("InGame").addComponent<plat::fsm::StateMachine>();
    EXPECT_TRUE(m->setGraph(*parsed));
    registry({});
    GameObjectProvider::InsertFSM(m);
    step();
    EXPECT_EQ(m->activeStateName(), start);
    return *m;
  }

  // A clay thrown from pad 0 at height h into slot id, after its first frame.
  TargetClayMove& throwClay(int32_t h, int32_t id = 0, int32_t pad = 0) {
    launcher().minPos = h;
    launcher().maxPos = h + 1;
    GameObject* c = launcher().Fire(pad, id);
    EXPECT_NE(c, nullptr);
    step();
    return *c->getComponent<TargetClayMove>();
  }

  BoostStatic& boost(const char* id, std::vector<int32_t> values) {
    GameObject& g = engine().createObject(id);
    g.setActive(false);
    auto* b = g.addComponent<BoostStatic>();
    b->isPercentage = true;
    b->boostValue = std::move(values);
    g.setActive(true);
    BoostStatic::MakeList();
    return *b;
  }

  // What a clay's flight looks like, frame by frame, until it is gone.
  struct Flight {
    float apex = -1;
    float seconds = 0;  // from its throw to its fall below 0
    Vec3 start{0.f}, last{0.f};
  };
  Flight fly(TargetClayMove& clay) {
    Flight f;
    plat::Ref<GameObject> obj(&clay.gameObject());
    f.start = f.last = obj->transform().position();
    for (int i = 0; i < 60 * 20 && obj && !obj->destroyRequested(); ++i) {
      step();
      if (!obj || obj->destroyRequested()) break;
      f.seconds += kDt;
      f.last = obj->transform().position();
      f.apex = std::max(f.apex, f.last.y);
    }
    f.seconds += 2 * kDt;  // its first frame (thrown) and the frame it fell
    return f;
  }

  TargetLauncherControl* launcher_ = nullptr;
};

struct SeasonCase {
  int32_t season;
  bool randomBattle;
  int32_t bound;      // heights 0..bound-1
  float speedFactor;  // levSpeed
};

TEST_F(ClayTest, EachSeasonThrowsFromItsHeightsAndTheClayFliesItsPathAtItsSpeed) {
  const SeasonCase cases[] = {
      {0, false, 2, 0.85f}, {1, false, 3, 0.9f}, {2, false, 5, 0.95f}, {3, false, 7, 1.f},
      {4, false, 9, 1.f},   {9, false, 9, 1.f},  {0, true, 9, 0.85f},  {2, true, 9, 0.95f},
  };
  for (const SeasonCase& c : cases) {
    SCOPED_TRACE("season " + std::to_string(c.season) + (c.randomBattle ? " random battle" : ""));
    game().selectedSeason = c.season;
    game().isRandomBattleMode = c.randomBattle;
    launcher().InitTarget();
    EXPECT_EQ(launcher().minPos, 0);
    EXPECT_EQ(launcher().maxPos, c.bound);
    EXPECT_EQ(launcher().GetLevelPosition(), c.bound);
    ASSERT_EQ(launcher().padObj.size(), 2u);
    EXPECT_EQ(launcher().padObj[1]->gameObject().name(), "Pad2");

    // The heights drawn: every one of 0..bound-1, and no other; the upward
    // speed falls as the height rises.
    std::set<int> heights;
    for (int i = 0; i < 120; ++i) {
      GameObject* g = launcher().Fire(0, 0);
      ASSERT_NE(g, nullptr);
      const float h = g->transform().position().y - kPadHeight;
      heights.insert(static_cast<int>(std::lround(h)));
      EXPECT_FLOAT_EQ(g->getComponent<TargetClayMove>()->upSpeed, 11 - std::round(h));
      engine().destroy(*g);
    }
    step();
    EXPECT_EQ(heights.size(), static_cast<size_t>(c.bound));
    EXPECT_EQ(*heights.begin(), 0);
    EXPECT_EQ(*heights.rbegin(), c.bound - 1);

    // The path from the lowest and the highest point, against the flight
    // under gravity with every speed scaled by k: apex up^2 / 19.6 above the
    // start whatever k, landing after t with y0 + up k t - 4.9 k^2 t^2 = 0,
    // speed k t along the pad's heading.
    for (int32_t h : {0, c.bound - 1}) {
      TargetClayMove& clay = throwClay(h);
      EXPECT_FLOAT_EQ(clay.levSpeed, c.speedFactor);
      EXPECT_FLOAT_EQ(clay.SpeedScale(), c.speedFactor);
      EXPECT_GE(clay.speed, 15.f);
      EXPECT_LE(clay.speed, 20.f);
      const float k = clay.SpeedScale(), up = clay.upSpeed, y0 = kPadHeight + static_cast<float>(h);
      const float speed = clay.speed;
      const Flight f = fly(clay);
      EXPECT_NEAR(f.apex, y0 + up * up / 19.6f, 0.12f) << "height " << h;
      const float t = (up * k + std::sqrt(up * up * k * k + 4 * 4.9f * k * k * y0)) / (2 * 4.9f * k * k);
      EXPECT_NEAR(f.seconds, t, 2 * kDt) << "height " << h;
      // From the pad to its last place, a frame before it fell.
      EXPECT_NEAR(f.last.z - 10, speed * k * (t - kDt), speed * k * 1.5f * kDt) << "height " << h;
      EXPECT_NEAR(f.last.x, 0, 1e-3f);
    }
  }
}

TEST_F(ClayTest, TheSlowOptionAndTheSlowBoostSlowTheWholeFlightAndTheZoomBoostEnlargesTheClay) {
  game().selectedSeason = 3;  // factor 1
  TargetClayMove& plain = throwClay(0);
  EXPECT_FLOAT_EQ(plain.SpeedScale(), 1.f);
  const float plainSpeed = plain.speed;
  const Flight fast = fly(plain);
  EXPECT_EQ(game().currentTargetObj[0].get(), nullptr);

  GameObject& item = engine().createObject("sGun01");
  item.setActive(false);
  item.addComponent<ItemStatic>()->itemOption = {ItemOption::OptionType::slowScale, 0.2f};
  item.setActive(true);
  hub().userData->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"sGun01"});
  boost("slow", {10, 30});
  game().SetBoostLevel("slow", 2);
  boost("zoom", {20});
  game().SetBoostLevel("zoom", 1);

  TargetClayMove& slow = throwClay(0);
  EXPECT_FLOAT_EQ(slow.itemSpeed, 0.8f);
  EXPECT_FLOAT_EQ(slow.boostSpeed, 0.7f);
  EXPECT_NEAR(slow.SpeedScale(), 0.56f, 1e-6f);
  const Vec3 body = slow.transform().find("anchor")->localScale();
  EXPECT_FLOAT_EQ(body.x, 1.2f);
  EXPECT_FLOAT_EQ(body.y, 1.2f);
  // Gravity is scaled as the speed is: one frame adds dt * -9.8 * 0.56.
  const float before = slow.gravity;
  EXPECT_NEAR(slow.GravityCalc() - before, kDt * -9.8f * 0.56f, 1e-5f);
  slow.gravity = before;
  const float slowSpeed = slow.speed;
  const Flight lazy = fly(slow);
  // As high, but 1 / 0.56 times as long in the air (from the ground it
  // would be exact; the pad's height adds a little), and as far per second
  // of its own speed times 0.56.
  EXPECT_NEAR(lazy.apex, fast.apex, 0.1f);
  EXPECT_GT(lazy.seconds, fast.seconds / 0.56f * 0.95f);
  EXPECT_LT(lazy.seconds, fast.seconds / 0.56f * 1.05f);
  EXPECT_NEAR((lazy.last.z - lazy.start.z) / (slowSpeed * 0.56f * lazy.seconds),
              (fast.last.z - fast.start.z) / (plainSpeed * fast.seconds), 0.02f);
}

TEST_F(ClayTest, ThePadsAlternateEveryPairAndAHighThrowKeepsItsBodyLevel) {
  launcher().InitTarget();
  const int32_t expected[] = {0, 0, 1, 1, 0, 0, 1};
  for (int32_t shot = 0; shot < 7; ++shot) {
    game().currentShotCount = shot;
    EXPECT_EQ(launcher().PadForNextPair(), expected[shot]) << "shot " << shot;
  }
  // A VS game (as a final) counts the player's board instead of the shots
  // of the rules.
  game().gameType = GameData::GameType::vsGame;
  game().currentShotCount = 0;
  game().scoreboardList.assign(1, ScoreboardData(TqGameMode::ShotGun, 2, "player"));
  game().scoreboardList[0].shotCount = 2;
  EXPECT_EQ(launcher().PadForNextPair(), 1);

  // From the tilted pad: the clay takes only its yaw; its body the whole
  // tilt when thrown from up to 2 units, none from higher.
  for (int32_t h : {0, 2, 3, 8}) {
    TargetClayMove& clay = throwClay(h, 0, 1);
    const Vec3 e = clay.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 30, 1e-3f);
    const Vec3 b = clay.transform().find("anchor")->eulerAngles();
    EXPECT_NEAR(b.x, h <= 2 ? 10 : 0, 1e-3f) << "height " << h;
    engine().destroy(clay.gameObject());
  }
}

TEST_F(ClayTest, APairShowsThePadThenThrowsClayZeroAtHalfASecondAndClayOneAtNineTenths) {
  launcher().InitTarget();
  game().currentShotCount = 2;  // the second pair: pad 2
  launcher().StartFire(0);
  ASSERT_EQ(game().currentTargetObj.size(), 2u);
  EXPECT_EQ(game().currentTargetObj[0].get()->name(), "Pad2");
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
  stepSeconds(0.48f);
  EXPECT_EQ(game().currentTargetObj[0].get()->name(), "Pad2");
  stepSeconds(0.05f);
  GameObject* first = game().currentTargetObj[0].get();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->getComponent<TargetClayMove>(), nullptr);
  EXPECT_EQ(first->getComponent<TargetClayMove>()->id, 0);
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
  stepSeconds(0.35f);
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
  stepSeconds(0.05f);
  GameObject* second = game().currentTargetObj[1].get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getComponent<TargetClayMove>()->id, 1);
  EXPECT_NEAR(second->transform().position().x, 6, 1.5f);  // from pad 2

  // Stopped before its second clay (a release in the first half second
  // stops it even earlier), the pair stays one clay short.
  game().currentTargetObj.assign(2, {});
  launcher().StartFire(0);
  stepSeconds(0.6f);
  launcher().StopFire();
  stepSeconds(1.f);
  EXPECT_NE(game().currentTargetObj[0].get(), nullptr);
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
}

TEST_F(ClayTest, InTheSecondShotOnlyTheLastClayDownTellsTheMachine) {
  plat::fsm::StateMachine& m = machine("clayShooting2");
  launcher().InitTarget();
  launcher().StartFire(0);
  stepSeconds(1.f);
  GameObject* zero = game().currentTargetObj[0].get();
  GameObject* one = game().currentTargetObj[1].get();
  ASSERT_TRUE(zero && one);
  plat::Ref<GameObject> first(zero), second(one);
  while (first && !first->destroyRequested()) step();
  // The first down while the second flies: nothing yet.
  EXPECT_TRUE(second && !second->destroyRequested());
  EXPECT_EQ(m.activeStateName(), "clayShooting2");
  while (second && !second->destroyRequested()) step();
  EXPECT_EQ(m.activeStateName(), "lost2");
  EXPECT_EQ(game().currentTargetObj[0].get(), nullptr);
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
  step();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(ClayTest, InTheFirstShotTheFirstLossMovesOnAndTheSecondEndsThePair) {
  plat::fsm::StateMachine& m = machine("clayShooting1");
  launcher().InitTarget();
  launcher().StartFire(0);
  stepSeconds(1.f);
  plat::Ref<GameObject> first(game().currentTargetObj[0].get()), second(game().currentTargetObj[1].get());
  ASSERT_TRUE(first && second);
  while (first && !first->destroyRequested()) step();
  EXPECT_EQ(m.activeStateName(), "clayShooting2");
  while (second && !second->destroyRequested()) step();
  EXPECT_EQ(m.activeStateName(), "lost2");
}

TEST_F(ClayTest, AClayOfTheLastPairLandingDuringTheNextDoesNotCountForIt) {
  plat::fsm::StateMachine& m = machine("clayShooting2");
  launcher().InitTarget();
  launcher().StartFire(0);
  stepSeconds(1.f);
  plat::Ref<GameObject> oldZero(game().currentTargetObj[0].get()), oldOne(game().currentTargetObj[1].get());
  ASSERT_TRUE(oldZero && oldOne);
  // The first clay is hit; the second is still up when the next pair starts.
  oldZero->getComponent<TargetClayMove>()->HitTarget();
  EXPECT_EQ(game().currentTargetObj[0].get(), nullptr);
  m.sendEvent("CLAY_TIME_OVER");  // the loop goes round: lost2
  // A fresh machine state for the next pair.
  auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(R"({"start": "clayShooting1", "states": [
        {"name": "clayShooting1", "transitions": {"CLAY_TIME_OVER": "clayShooting2"}},
        {"name": "clayShooting2", "transitions": {"CLAY_TIME_OVER": "lost2"}}, {"name": "lost2"}]})"),
                                      "InGame", "");
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(m.setGraph(*parsed));
  step();
  ASSERT_EQ(m.activeStateName(), "clayShooting1");
  launcher().StartFire(0);
  // The old clay no longer holds a slot: the pad does, then the new clays.
  EXPECT_NE(game().currentTargetObj[0].get(), oldOne.get());
  EXPECT_EQ(game().currentTargetObj[1].get(), nullptr);
  stepSeconds(1.f);
  plat::Ref<GameObject> newOne(game().currentTargetObj[1].get());
  ASSERT_TRUE(newOne);
  ASSERT_NE(newOne.get(), oldOne.get());
  while (oldOne && !oldOne->destroyRequested()) step();
  // It landed in the new pair's first shot: no loss, and the slots are the
  // new pair's.
  EXPECT_EQ(m.activeStateName(), "clayShooting1");
  EXPECT_EQ(game().currentTargetObj[1].get(), newOne.get());
  EXPECT_NE(game().currentTargetObj[0].get(), nullptr);
}

TEST_F(ClayTest, AHitClayBreaksIntoFragmentsThatTumbleForTheirLifeAndThenGo) {
  TargetClayMove& clay = throwClay(0);
  stepSeconds(0.5f);
  const Vec3 at = clay.transform().position();
  ASSERT_EQ(game().currentTargetObj[0].get(), &clay.gameObject());
  plat::Ref<GameObject> clayObj(&clay.gameObject());
  const float broke = engine().time();
  clay.HitTarget();
  EXPECT_EQ(game().currentTargetObj[0].get(), nullptr);
  step();
  EXPECT_FALSE(clayObj);

  GameObject* set = engine().find("clayFragments(clone)");
  ASSERT_NE(set, nullptr);
  EXPECT_NEAR(glm::distance(set->transform().position(), at), 0, 0.5f);
  FragmentControl& frags = *set->getComponent<FragmentControl>();
  EXPECT_TRUE(frags.isActive);
  ASSERT_EQ(frags.fragmentObjectArray.size(), 6u);
  EXPECT_FLOAT_EQ(frags.fragmentCount, 6);
  for (float death : frags.lifeArray) {
    EXPECT_GE(death, frags.startTime + 1.5f - 1e-4f);
    EXPECT_LE(death, frags.startTime + 2.5f + 1e-4f);
  }
  // Blown apart and spinning, each piece its own way.
  std::vector<Vec3> before;
  for (auto& f : frags.fragmentObjectArray) before.push_back(f->transform().position());
  stepSeconds(0.3f);
  std::set<std::pair<int, int>> directions;
  for (size_t i = 0; i < before.size(); ++i) {
    plat::Rigidbody* body = frags.fragmentObjectArray[i]->getComponent<plat::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(glm::length(body->angularVelocity), 0.1f);
    const Vec3 d = frags.fragmentObjectArray[i]->transform().position() - before[i];
    EXPECT_GT(glm::length(d), 0.3f);
    directions.insert({d.x > 0, d.z > 0});
  }
  EXPECT_GE(directions.size(), 3u);

  // Alive until the first death; gone once the last one has come.
  const float firstDeath = *std::min_element(frags.lifeArray.begin(), frags.lifeArray.end());
  stepSeconds(firstDeath - engine().time() - 0.05f);
  EXPECT_FLOAT_EQ(frags.fragmentCount, 6);
  plat::Ref<GameObject> setRef(set);
  stepSeconds(2.6f - (engine().time() - broke));
  EXPECT_FALSE(setRef);
}

TEST_F(ClayTest, TheFragmentsGoBackTogetherEachTimeTheSetIsShown) {
  auto t = plat::loadTemplateFile("clayFragments");
  ASSERT_OK(t);
  auto made = plat::instantiate(*t, Vec3{0, 5, 0}, plat::math::identity());
  ASSERT_OK(made);
  GameObject* set = *made;
  FragmentControl& frags = *set->getComponent<FragmentControl>();
  const std::vector<Vec3> laid = frags.fragmentObjectPos;
  ASSERT_EQ(laid.size(), 6u);
  stepSeconds(0.5f);
  EXPECT_GT(glm::length(frags.fragmentObjectArray[0]->transform().localPosition() - laid[0]), 0.3f);
  set->setActive(false);
  set->setActive(true);
  for (size_t i = 0; i < laid.size(); ++i)
    EXPECT_NEAR(glm::length(frags.fragmentObjectArray[i]->transform().localPosition() - laid[i]), 0, 1e-4f);
  EXPECT_FLOAT_EQ(frags.fragmentCount, 6);
  EXPECT_NEAR(frags.startTime, engine().time(), 1e-4f);
}

TEST_F(ClayTest, TheMarkShowsAtTheEdgeForAClayOffTheScreenAndHidesOnIt) {
  GameObject& camObj = make("Main Camera");
  auto* cam = camObj.addComponent<plat::Camera>();
  game().mainCam = cam;
  GameObject& ui = engine().createObject("Canvas", true);
  ui.setTag("UICanvas");
  ui.rectTransform()->setSizeDelta({768, 1360});
  auto t = plat::loadTemplateFile("clayIndicator");
  ASSERT_OK(t);
  auto made = plat::instantiate(*t, &ui.transform());
  ASSERT_OK(made);
  ClayIndicator* overlay = ClayIndicator::Instance();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->indicatorObj.size(), 2u);
  step();

  GameObject& clay = make("Clay", false);
  clay.transform().setPosition({0, 0, 20});
  clay.addComponent<ClayPoint>();
  clay.setActive(true);
  ASSERT_EQ(overlay->clay.size(), 1u);
  EXPECT_EQ(overlay->claySide[0], 0);
  step();
  EXPECT_FALSE(overlay->indicatorObj[0]->activeSelf());
  EXPECT_FALSE(overlay->indicatorObj[1]->activeSelf());

  struct Case {
    Vec3 at;
    bool shown;
    float x, flip;
  };
  const Case cases[] = {{{40, 3, 20}, true, 384, 1}, {{-40, -3, 20}, true, -384, -1}, {{2, 1, 20}, false, 0, 0}};
  for (const Case& c : cases) {
    clay.transform().setPosition(c.at);
    step();
    SCOPED_TRACE(c.at.x);
    EXPECT_EQ(overlay->indicatorObj[0]->activeSelf(), c.shown);
    EXPECT_FALSE(overlay->indicatorObj[1]->activeSelf());
    if (!c.shown) continue;
    plat::RectTransform* mark = overlay->indicator[0].get();
    EXPECT_FLOAT_EQ(mark->anchoredPosition().x, c.x);
    const Vec3 v = cam->worldToViewportPoint(c.at);
    EXPECT_NEAR(mark->anchoredPosition().y, v.y * 1360 - 680, 0.01f);
    EXPECT_FLOAT_EQ(mark->localScale().x, c.flip);
    EXPECT_FLOAT_EQ(overlay->indicatorDir[0]->localScale().x, c.flip);
  }
  // Gone from the scene: unregistered and hidden.
  clay.transform().setPosition({40, 3, 20});
  step();
  EXPECT_TRUE(overlay->indicatorObj[0]->activeSelf());
  clay.setActive(false);
  EXPECT_TRUE(overlay->clay.empty());
  step();
  EXPECT_FALSE(overlay->indicatorObj[0]->activeSelf());

  // A clay that appears right of the centre is recorded on that side.
  GameObject& right = make("Right", false);
  right.transform().setPosition({3, 0, 20});
  right.addComponent<ClayPoint>();
  right.setActive(true);
  ASSERT_EQ(overlay->claySide.size(), 1u);
  EXPECT_EQ(overlay->claySide[0], 1);
}

TEST_F(ClayTest, TheDirectionMarkerShowsOnlyWhenTheClayIsFarFromTheView) {
  GameObject& rig = make("Rig");
  GameObject& marker = make("Marker", true, &rig);
  auto* dir = rig.addComponent<TargetDirection>();
  dir->targetAnchor = &marker;
  dir->showLength = 15;
  GameObject& target = make("Target");
  game().currentTargetObj.assign(2, {});
  game().currentTargetObj[1] = &target;
  // The marker rests looking along the rig's -x (yaw -90): ahead of it is
  // no offset. A clay far to the side or up shows it; one near hides it.
  struct Case {
    Vec3 at;
    bool shown;
  };
  const Case cases[] = {{{-20, 0, 0}, false}, {{-20, 2, 1}, false}, {{-20, 0, 15}, true}, {{-10, 10, 0}, true}};
  for (const Case& c : cases) {
    target.transform().setPosition(c.at);
    step();
    SCOPED_TRACE(c.at.z);
    EXPECT_EQ(marker.activeSelf(), c.shown) << dir->xx << " " << dir->yy;
    EXPECT_NEAR(dir->length, std::sqrt(dir->xx * dir->xx + dir->yy * dir->yy), 1e-4f);
  }
  EXPECT_FLOAT_EQ(TargetDirection::Normalise(270), -90);
  EXPECT_FLOAT_EQ(TargetDirection::Normalise(-200), 160);
  EXPECT_FLOAT_EQ(TargetDirection::Normalise(90), 90);
}

}  // namespace
