// Pool returns and area spawners on the engine's object pools.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/animate_despawn.hpp"
#include "core/area_spawners.hpp"
#include "core/delayed_despawn.hpp"
#include "core/despawn_at_visible_off.hpp"
#include "core/game_object_provider.hpp"
#include "core/pool_utility.hpp"
#include "core/timed_despawn.hpp"
#include "core/transform_extension.hpp"
#include "platform/anim/anim_assets.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/math/random.hpp"
#include "platform/pool/pools.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "tests/core/kit_fixture.hpp"

namespace {

using kit_testing::templateOf;
using plat::GameObject;
using plat::Ref;
using plat::SpawnPool;
namespace Pools = plat::Pools;

constexpr float kDt = 0.05f;

class Pooling : public kit_testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    plat::rnd::seed(7);
  }
  // Spawns a copy of a template described in place.
  GameObject& spawn(const std::string& pool, const std::string& description) {
    templates_.push_back(templateOf(description));
    GameObject* g = PoolUtility::Spawn(pool, templates_.back());
    EXPECT_NE(g, nullptr);
    return *g;
  }
  std::vector<plat::Template> templates_;
};

TEST_F(Pooling, DespawnReturnsPooledCopiesAndDeactivatesEverythingElse) {
  struct Case {
    const char* what;
    bool pooled;       // spawned from "fx"
    const char* pool;  // the pool named to Despawn
    bool active;
    bool dontTrigger;
    bool wantActive;
    bool wantBackInPool;
  };
  const Case cases[] = {
      {"pooled copy", true, "fx", true, false, false, true},
      {"pooled copy, told not to trigger", true, "fx", true, true, false, true},
      {"copy of another pool", true, "other", true, false, false, false},
      {"copy named to a missing pool", true, "nowhere", true, false, false, false},
      {"plain object", false, "fx", true, false, false, false},
      {"plain object, told not to trigger", false, "fx", true, true, true, false},
      {"plain inactive object", false, "fx", false, false, false, false},
  };
  Pools::create("other");
  for (const Case& c : cases) {
    GameObject& g = c.pooled ? spawn("fx", R"({"name": "spark"})") : make("plain");
    g.setActive(c.active);
    PoolUtility::Despawn(c.pool, &g, c.dontTrigger);
    EXPECT_EQ(g.activeSelf(), c.wantActive) << c.what;
    if (c.pooled) {
      EXPECT_EQ(PoolUtility::IsSpawned("fx", g), !c.wantBackInPool) << c.what;
    }
    Pools::get("fx")->despawnAll();
  }
  PoolUtility::Despawn("fx", nullptr);
}

TEST_F(Pooling, DespawnToParentKeepsTheReturnedCopyUnderTheGivenParent) {
  GameObject& shelf = make("shelf");
  GameObject& g = spawn("fx", R"({"name": "spark"})");
  PoolUtility::DespawnToParent("fx", &g, &shelf);
  EXPECT_FALSE(g.activeSelf());
  EXPECT_EQ(g.transform().parent(), &shelf.transform());
  EXPECT_EQ(Pools::get("fx")->availableCount(), 1);
}

TEST_F(Pooling, SpawnHelpersMakeTheirPoolAndPlaceTheCopy) {
  EXPECT_FALSE(Pools::exists("made"));
  GameObject& anchor = make("anchor");
  anchor.setTag("FxAnchor");
  const plat::Template t = templateOf(R"({"name": "ring"})");
  GameObject* a = PoolUtility::Spawn("made", t, "FxAnchor");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Pools::exists("made"));
  EXPECT_EQ(a->transform().parent(), &anchor.transform());
  GameObject* b = PoolUtility::Spawn("made", t, plat::Vec3(4, 5, 0), plat::math::identity());
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->transform().position().x, 4.f, 1e-5f);
  EXPECT_EQ(PoolUtility::Spawn("made", plat::Template{}), nullptr);
  EXPECT_EQ(PoolUtility::Spawn("made", static_cast<GameObject*>(nullptr)), nullptr);
  // A template object from scene data spawns like its description.
  GameObject& templ = build(R"({"name": "dust", "active": false})");
  GameObject* c = PoolUtility::Spawn("made", &templ);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_TRUE(PoolUtility::IsSpawned("made", *c));
}

TEST_F(Pooling, DelayedQuitWaitsGameTimeAndDoesNothingOnAnInactiveObject) {
  GameObject& g = spawn("fx", R"({"name": "mark", "components": [{"type": "TqDelayedDespawn", "delayTime": 0.5}]})");
  auto* d = g.getComponent<TqDelayedDespawn>();
  g.setActive(false);
  d->DelayedQuit("fx", 0.1f);
  g.setActive(true);
  step(20, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
  EXPECT_FLOAT_EQ(d->delayTime, 0.5f);  // nothing was taken over

  PoolUtility::DelayedDespawn("fx", &g, -1);  // a negative time keeps delayTime
  EXPECT_EQ(d->poolName, "fx");
  step(9, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
  step(2, kDt);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
}

TEST_F(Pooling, DelayedDespawnWithoutTheComponentReturnsAtOnce) {
  GameObject& g = spawn("fx", R"({"name": "plain"})");
  PoolUtility::DelayedDespawn("fx", &g, 3);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
}

TEST_F(Pooling, SetActiveVariantSwitchesToTheEndingObjectsAndBackOnReuse) {
  const char* description = R"({"name": "burst", "children": [{"name": "glow"}, {"name": "fade", "active": false}],
    "components": [{"type": "TqSetActiveDelayedDespawn", "poolName": "fx", "delayTime": 0.2,
                    "startObject": ["burst/glow"], "endObject": ["burst/fade"]}]})";
  GameObject& g = spawn("fx", description);
  GameObject& glow = g.transform().find("glow")->gameObject();
  GameObject& fade = g.transform().find("fade")->gameObject();
  auto* d = g.getComponent<TqSetActiveDelayedDespawn>();
  ASSERT_EQ(d->startObject.size(), 1u);
  ASSERT_EQ(d->startObject[0].get(), &glow);
  d->DelayedQuit("", -1);
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_TRUE(fade.activeSelf());
  step(6, kDt);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
  // Reused: the enable puts the starting look back.
  GameObject* again = PoolUtility::Spawn("fx", templates_.back());
  ASSERT_EQ(again, &g);
  EXPECT_TRUE(glow.activeSelf());
  EXPECT_FALSE(fade.activeSelf());
}

TEST_F(Pooling, AnimationVariantPlaysItsEndClip) {
  GameObject& g = spawn("fx", R"({"name": "pop", "components": [{"type": "TqAnimationDelayedDespawn",
                                   "endAnimationName": "vanish", "delayTime": 1}]})");
  auto* animation = g.addComponent<plat::Animation>();
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->length = 2;
  animation->addClip(clip, "vanish");
  g.getComponent<TqAnimationDelayedDespawn>()->DelayedQuit("fx", -1);
  EXPECT_TRUE(animation->isPlaying("vanish"));
}

TEST_F(Pooling, SimpleDespawnReturnsAfterItsTimeOnItsClock) {
  struct Case {
    const char* what;
    float destroyTime;
    bool realTime;
    bool pausedMeanwhile;
    bool wantReturned;
  };
  const Case cases[] = {
      {"game time", 0.5f, false, false, true},
      {"game time, paused", 0.5f, false, true, false},
      {"real time, paused", 0.5f, true, true, true},
      {"never on its own", 0.f, false, false, false},
  };
  for (const Case& c : cases) {
    engine().setTimeScale(1);
    GameObject& g = spawn("fx", R"({"name": "pt", "components": [{"type": "TqSimpleDespawn", "poolName": "fx"}]})");
    auto* d = g.getComponent<TqSimpleDespawn>();
    d->destroyTime = c.destroyTime;
    d->isRealTime = c.realTime;
    d->onEnable();  // take the settings as an enable would
    if (c.pausedMeanwhile) engine().setTimeScale(0);
    step(12, kDt);  // 0.6 s
    EXPECT_EQ(!PoolUtility::IsSpawned("fx", g), c.wantReturned) << c.what;
    EXPECT_EQ(d->isDespawned, c.wantReturned) << c.what;
    Pools::get("fx")->despawnAll();
  }
}

TEST_F(Pooling, SimpleDespawnGivesBackACopyThatIsDeactivatedWhenAsked) {
  GameObject& g = spawn("fx", R"({"name": "pt", "components": [{"type": "TqSimpleDespawn", "poolName": "fx",
                                  "disableToDespawn": true}]})");
  g.setActive(false);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
  EXPECT_EQ(Pools::get("fx")->availableCount(), 1);

  GameObject& keep = spawn("fx2", R"({"name": "pt", "components": [{"type": "TqSimpleDespawn", "poolName": "fx2"}]})");
  keep.setActive(false);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx2", keep));  // without the flag it stays out

  // Quit on an object of no pool deactivates it.
  GameObject& plain = make("plain");
  auto* d = plain.addComponent<TqSimpleDespawn>();
  d->poolName = "fx";
  d->Quit();
  EXPECT_FALSE(plain.activeSelf());
}

TEST_F(Pooling, TimedQuitsPassStrictlyMoreThanTheirTime) {
  GameObjectProvider* registry = make("registry", false).addComponent<GameObjectProvider>();
  registry->gameObject().setActive(true);
  struct Case {
    const char* what;
    bool timeToQuit;
    bool disableObject;
    bool wantAlive;
  };
  for (const Case c : {Case{"TimeToQuit", true, false, true}, Case{"TqSimpleDestroy, disable", false, true, true},
                       Case{"TqSimpleDestroy, kill", false, false, false}}) {
    GameObject& g = make("timed");
    const Ref<GameObject> ref(&g);
    g.addComponent<TqObject>();
    if (c.timeToQuit)
      g.addComponent<TimeToQuit>()->Init(0.5f, true, false);
    else
      g.addComponent<TqSimpleDestroy>()->Init(0.5f, c.disableObject, false);
    // Steps of 1/8 s add up exactly: after 0.5 s it is not yet time.
    step(4, 0.125f);
    EXPECT_TRUE(g.activeSelf()) << c.what;
    step(1, 0.125f);
    EXPECT_TRUE(ref) << c.what;  // a kill from inside a frame lands 0.001 s later
    if (ref) {
      EXPECT_EQ(g.activeSelf(), !c.wantAlive) << c.what;  // hidden, or still shown until it goes
    }
    step(1, 0.125f);
    EXPECT_EQ(static_cast<bool>(ref), c.wantAlive) << c.what;
  }
}

TEST_F(Pooling, SimpleDestroyWithoutRegistryDestroysAndWithOneLeavesExemptObjects) {
  GameObject& g = make("timed");
  const Ref<GameObject> ref(&g);
  g.addComponent<TqSimpleDestroy>()->Init(0.1f, false, true);
  step(3, kDt);
  EXPECT_FALSE(ref);

  make("registry").addComponent<GameObjectProvider>();
  GameObject& exempt = make("timed");
  exempt.setTag("GOPExcept");
  const Ref<GameObject> kept(&exempt);
  exempt.addComponent<TqSimpleDestroy>()->Init(0.1f, false, true);
  step(4, kDt);
  EXPECT_TRUE(kept);
}

class AnimateDespawnTest : public Pooling {
 protected:
  void SetUp() override {
    Pooling::SetUp();
    writeAsset("clips/hit/idle.clip.json", R"({"length": 1, "wrapMode": "loop"})");
    writeAsset("clips/hit/out.clip.json", R"({"length": 0.3, "events": [{"time": 0.3, "function": "ActionEnd"}]})");
    writeAsset("clips/hit/hit.controller.json", R"({"parameters": [{"name": "exitTrigger", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "idle",
        "states": [{"name": "idle", "clip": "hit/idle", "loop": true}, {"name": "out", "clip": "hit/out"}],
        "transitions": [{"from": "idle", "to": "out", "conditions": [{"param": "exitTrigger"}]}]}]})");
  }
};

TEST_F(AnimateDespawnTest, QuitReturnsTheCopyWhenTheExitAnimationEnds) {
  GameObject& g = spawn("fx", R"({"name": "hit", "components": [
      {"type": "Animator", "controller": "hit/hit"}, {"type": "TqAnimateDespawn", "poolName": "fx"}]})");
  auto* d = g.getComponent<TqAnimateDespawn>();
  ASSERT_NE(d->anim.get(), nullptr);
  step(2, kDt);
  d->Quit();
  step(4, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
  step(4, kDt);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
  // A later end event is not taken for another quit.
  GameObject* again = PoolUtility::Spawn("fx", templates_.back());
  ASSERT_EQ(again, &g);
  d->ActionEnd();
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
}

TEST_F(AnimateDespawnTest, WithoutControllerOrPoolTheBaseQuitHides) {
  GameObject& g = make("plain");
  auto* d = g.addComponent<TqAnimateDespawn>();
  d->poolName = "fx";
  d->Quit();
  EXPECT_FALSE(g.activeSelf());
}

TEST_F(AnimateDespawnTest, SimpleAnimateDespawnQuitsOnceAfterItsTimeAndNeverWithZero) {
  GameObject& timed = spawn(
      "fx",
      R"({"name": "t", "components": [{"type": "TqSimpleAnimateDespawn", "poolName": "fx", "destroyTime": 0.3}]})");
  GameObject& forever = spawn(
      "fx", R"({"name": "f", "components": [{"type": "TqSimpleAnimateDespawn", "poolName": "fx", "destroyTime": 0}]})");
  step(5, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", timed));
  step(3, kDt);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", timed));
  step(100, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", forever));
  EXPECT_TRUE(forever.getComponent<TqSimpleAnimateDespawn>()->isQuit);
}

class VisibleOff : public Pooling {
 protected:
  void SetUp() override {
    Pooling::SetUp();
    GameObject& cam = make("camera", false);
    cam.setTag("MainCamera");
    auto* c = cam.addComponent<plat::Camera>();
    c->orthographic = true;
    c->orthographicSize = 5;
    cam.transform().setPosition({0, 0, -10});
    cam.setActive(true);
  }
  GameObject& watched(plat::Vec3 at, float delay) {
    GameObject& g = spawn("fx", R"({"name": "clay", "components": [{"type": "ShapeRenderer"},
                                   {"type": "DespawnAtVisibleOff", "poolName": "fx"}]})");
    auto* d = g.getComponent<DespawnAtVisibleOff>();
    d->render = g.getComponent<plat::ShapeRenderer>();
    d->despawnDelay = delay;
    g.transform().setPosition(at);
    return g;
  }
};

TEST_F(VisibleOff, ReturnsOnlyAfterStayingOutOfSightForTheDelay) {
  GameObject& g = watched({0, 0, 0}, 0.5f);
  auto* d = g.getComponent<DespawnAtVisibleOff>();
  step(2, kDt);
  EXPECT_EQ(d->stage, 1);

  // Out for 0.3 s, then back: kept.
  g.transform().setPosition({100, 0, 0});
  step(6, kDt);
  EXPECT_EQ(d->stage, 2);
  g.transform().setPosition({0, 0, 0});
  step(2, kDt);
  EXPECT_EQ(d->stage, 1);
  step(20, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));

  g.transform().setPosition({100, 0, 0});
  step(10, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
  step(3, kDt);
  EXPECT_FALSE(PoolUtility::IsSpawned("fx", g));
  EXPECT_FALSE(d->isStart);
}

TEST_F(VisibleOff, AnObjectNeverSeenIsNeverReturned) {
  GameObject& g = watched({100, 0, 0}, 0.1f);
  step(60, kDt);
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", g));
  EXPECT_EQ(g.getComponent<DespawnAtVisibleOff>()->stage, 0);
}

class AreaSpawn : public Pooling {
 protected:
  plat::BoxCollider& area() {
    GameObject& g = make("area");
    auto* box = g.addComponent<plat::BoxCollider>();
    box->size = {4, 2, 0};
    return *box;
  }
  SpawnInCollider& spawner(float count, float gap, int countRange = 0) {
    templ_ = &build(R"({"name": "feather", "active": false})");
    GameObject& g = make("spawner", false);
    auto* s = g.addComponent<SpawnInCollider>();
    s->areaCollider = &area();
    s->poolName = "feathers";
    s->spawnPrefab.emplace_back(templ_);
    s->spawnCount = plat::Curve::constant(count);
    s->spawnInterval = plat::Curve::constant(gap);
    s->spawnCountRandomRange = countRange;
    return *s;
  }
  int spawned() const {
    SpawnPool* p = Pools::get("feathers");
    return p ? p->spawnedCount() : 0;
  }
  GameObject* templ_ = nullptr;
};

TEST_F(AreaSpawn, BurstsOfTheFlooredCountWithTheGapClampedToTenSeconds) {
  SpawnInCollider& s = spawner(2.7f, 20);
  s.gameObject().setActive(true);
  step(1, kDt);
  EXPECT_EQ(spawned(), 2);
  EXPECT_NEAR(s.nextSpawnTime - engine().time(), 10.f, 1e-4f);
  stepSeconds(9.9f, kDt);
  EXPECT_EQ(spawned(), 2);
  stepSeconds(0.2f, kDt);
  EXPECT_EQ(spawned(), 4);
}

TEST_F(AreaSpawn, BurstSizeRules) {
  struct Case {
    float curve;
    int range;
    int lo, hi;  // every draw within, both seen over many draws
  };
  const Case cases[] = {
      {2.7f, 0, 2, 2}, {-0.5f, 3, 0, 0}, {1, 1, 0, 1}, {3, 2, 1, 4}, {5000, 0, 1000, 1000}, {0.9f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SpawnInCollider& s = spawner(c.curve, 1, c.range);
    int lo = 1 << 30, hi = -1;
    for (int i = 0; i < 400; ++i) {
      int n = s.BurstSize(0);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    EXPECT_EQ(lo, c.lo) << c.curve << " +- " << c.range;
    EXPECT_EQ(hi, c.hi) << c.curve << " +- " << c.range;
  }
}

TEST_F(AreaSpawn, GapRules) {
  struct Case {
    float curve, range;
    float lo, hi;
  };
  for (const Case c : {Case{20, 0, 10, 10}, Case{-3, 0, 0, 0}, Case{2, 0.5f, 1.5f, 2.5f}, Case{0.2f, 1, 0, 1.2f}}) {
    SpawnInCollider& s = spawner(1, c.curve);
    s.spawnIntervalRandomRange = c.range;
    for (int i = 0; i < 200; ++i) {
      float gap = s.NextGap(0);
      EXPECT_GE(gap, c.lo - 1e-5f) << c.curve;
      EXPECT_LE(gap, c.hi + 1e-5f) << c.curve;
    }
  }
}

TEST_F(AreaSpawn, ABurstIsCappedAtAThousandCopiesInsideTheArea) {
  SpawnInCollider& s = spawner(5000, 5);
  s.areaCollider->transform().setPosition({10, 0, 0});
  s.gameObject().setActive(true);
  step(1, kDt);
  ASSERT_EQ(spawned(), 1000);
  for (GameObject* g : engine().findAllWithTag("Untagged")) {
    if (g->name().rfind("feather", 0) != 0 || !g->activeSelf()) continue;
    const plat::Vec3 at = g->transform().position();
    ASSERT_LE(std::abs(at.x - 10), 2.f + 1e-4f);
    ASSERT_LE(std::abs(at.y), 1.f + 1e-4f);
  }
}

TEST_F(AreaSpawn, RotateToOutterTurnsEachCopyAwayFromTheSpawner) {
  SpawnInCollider& s = spawner(3, 5);
  s.rotateToOutter = true;
  s.gameObject().setActive(true);
  step(1, kDt);
  ASSERT_EQ(spawned(), 3);
  int checked = 0;
  for (GameObject* g : engine().findAllWithTag("Untagged")) {
    if (g->name().rfind("feather", 0) != 0 || !g->activeSelf() || g == templ_) continue;
    const float want = TransformExtension::AngleToTarget2D(s.transform(), g->transform());
    float got = plat::math::eulerDegrees(g->transform().rotation()).z;
    float diff = std::fmod(std::abs(got - want), 360.f);
    EXPECT_LT(std::min(diff, 360.f - diff), 1e-2f);
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

TEST_F(AreaSpawn, StartDelayPutsTheFirstBurstOff) {
  SpawnInCollider& s = spawner(1, 5);
  s.startDelay = 1;
  s.gameObject().setActive(true);
  step(19, kDt);
  EXPECT_EQ(spawned(), 0);
  step(2, kDt);
  EXPECT_EQ(spawned(), 1);
}

TEST_F(AreaSpawn, RoundsSpawnEveryItemAndWaitBetweenRoundsOnly) {
  Pools::create("rounds");
  GameObject& templ = build(R"({"name": "duck", "active": false})");
  GameObject& g = make("rounds", false);
  auto* s = g.addComponent<SpawnInterval>();
  s->numOfItem = 3;
  s->repeatCount = 2;
  s->startDelay = 0.2f;
  s->intervalOfSpawn = 0.1f;
  s->repeatInterval = 1;
  s->spawnArea = &area();
  s->spawnEntity.emplace_back(&templ);
  s->spawnPoolName = "rounds";

  // Enabled before half a second of game time: nothing starts.
  g.setActive(true);
  stepSeconds(1, kDt);
  EXPECT_EQ(Pools::get("rounds")->spawnedCount(), 0);

  g.setActive(false);
  g.setActive(true);
  std::vector<float> times;
  int last = 0;
  for (int i = 0; i < 100; ++i) {
    step(1, kDt);
    int now = Pools::get("rounds")->spawnedCount();
    for (; last < now; ++last) times.push_back(engine().time());
  }
  ASSERT_EQ(times.size(), 6u);
  std::vector<float> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  for (size_t i = 0; i < gaps.size(); ++i) {
    const float want = i == 2 ? 1.1f : 0.1f;  // the round break comes once, after the third copy
    EXPECT_NEAR(gaps[i], want, kDt + 1e-3f) << "gap " << i;
  }
}

TEST_F(AreaSpawn, RoundsNeedTheirPool) {
  GameObject& templ = build(R"({"name": "duck", "active": false})");
  stepSeconds(1, kDt);
  GameObject& g = make("rounds", false);
  auto* s = g.addComponent<SpawnInterval>();
  s->numOfItem = 2;
  s->repeatCount = 1;
  s->spawnArea = &area();
  s->spawnEntity.emplace_back(&templ);
  s->spawnPoolName = "absent";
  g.setActive(true);
  stepSeconds(1, kDt);
  EXPECT_FALSE(Pools::exists("absent"));
}

}  // namespace
