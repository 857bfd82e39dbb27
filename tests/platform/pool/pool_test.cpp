#include "platform/pool/pools.hpp"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Quat;
using plat::Ref;
using plat::SpawnPool;
using plat::Transform;
using plat::Vec3;
namespace Pools = plat::Pools;

// Counts its hooks and notes where its object stood when it was enabled.
struct Probe : plat::Behaviour {
  int awakes = 0, enables = 0, disables = 0;
  Vec3 positionAtEnable{-1.f};
  void awake() override { ++awakes; }
  void onEnable() override {
    ++enables;
    positionAtEnable = transform().position();
  }
  void onDisable() override { ++disables; }
};

void registerProbe() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (reg.once(&key)) reg.component<Probe>("PoolProbe");
}

constexpr const char* kCrate = R"({
  "name": "crate", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [{"type": "PoolProbe"}],
  "children": [{"name": "lid"}]
})";

plat::Template templateOf(const char* text, std::string name) {
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  return plat::Template{name, name + ".json", doc};
}

void expectVec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class PoolTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerProbe();
    EngineFixture::SetUp();
    writeAsset("templates/barrel.json", R"({"object": {"name": "barrel", "position": [0, 5, 0],
                                            "components": [{"type": "PoolProbe"}]}})");
    writeAsset("scenes/level.json", R"({"objects": [{"name": "floor"}]})");
    useScratchAssets();
    crate = templateOf(kCrate, "crate");
  }
  static Probe& probe(Transform& t) { return *t.gameObject().getComponent<Probe>(); }

  plat::Template crate;
};

TEST_F(PoolTest, SpawnMakesActiveCopiesWithTheTemplatePlacement) {
  SpawnPool& pool = Pools::create("effects");
  Transform* a = pool.spawn(crate);
  Transform* b = pool.spawn(crate);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  for (Transform* t : {a, b}) {
    EXPECT_EQ(t->gameObject().name(), "crate(clone)");
    EXPECT_TRUE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_EQ(t->gameObject().scene(), &engine().scenes().activeScene());
    EXPECT_NE(t->find("lid"), nullptr);
    EXPECT_EQ(probe(*t).awakes, 1);
    EXPECT_EQ(probe(*t).enables, 1);
    expectVec(probe(*t).positionAtEnable, {1, 2, 3});
    expectVec(t->localScale(), {2, 2, 2});
    EXPECT_TRUE(pool.isSpawned(*t));
  }
  EXPECT_EQ(pool.spawnedCount(), 2);
  EXPECT_EQ(pool.availableCount(), 0);
  EXPECT_FALSE(pool.isSpawned(a->gameObject().transform().find("lid")->gameObject().transform()));
}

TEST_F(PoolTest, DespawnDisablesAndReuseEnablesTheSameCopyAtItsSpawnPlacement) {
  SpawnPool& pool = Pools::create("effects");
  Transform* t = pool.spawn(crate);
  ASSERT_TRUE(t);
  GameObject& copy = t->gameObject();
  t->setPosition({9, 9, 9});
  t->setLocalScale({5, 5, 5});

  EXPECT_TRUE(pool.despawn(*t));
  EXPECT_EQ(probe(*t).disables, 1);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_FALSE(pool.isSpawned(*t));
  EXPECT_EQ(t->parent(), &pool.holder().transform());
  EXPECT_FALSE(pool.holder().activeSelf());
  EXPECT_EQ(pool.holder().scene(), &engine().scenes().persistentScene());
  EXPECT_EQ(engine().find("crate(clone)"), nullptr);
  EXPECT_EQ(pool.availableCount(), 1);
  EXPECT_FALSE(pool.despawn(*t));  // taken back already

  Transform* again = pool.spawn(crate);
  ASSERT_EQ(again, t);
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(probe(*t).awakes, 1);
  EXPECT_EQ(probe(*t).enables, 2);
  expectVec(probe(*t).positionAtEnable, {1, 2, 3});
  expectVec(t->localScale(), {2, 2, 2});
  EXPECT_EQ(t->parent(), nullptr);
  EXPECT_EQ(copy.scene(), &engine().scenes().activeScene());
  EXPECT_TRUE(pool.isSpawned(*t));
  EXPECT_EQ(pool.availableCount(), 0);
}

TEST_F(PoolTest, SpawnUnderAParentOrAtAPlace) {
  Transform& parent = engine().createObject("parent").transform();
  parent.setPosition({10, 0, 0});
  SpawnPool& pool = Pools::create("effects");
  for (int round = 0; round < 2; ++round) {  // a new copy, then the same one reused
    SCOPED_TRACE(round);
    Transform* local = pool.spawn(crate, &parent);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->parent(), &parent);
    expectVec(local->localPosition(), {1, 2, 3});
    expectVec(probe(*local).positionAtEnable, {11, 2, 3});

    Quat turn = plat::math::euler({0, 0, 45});
    Transform* placed = pool.spawn(crate, {0, -1, 0}, turn, &parent);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->parent(), &parent);
    expectVec(placed->position(), {0, -1, 0});
    EXPECT_LT(plat::math::angle(placed->rotation(), turn), 0.01f);
    expectVec(probe(*placed).positionAtEnable, {0, -1, 0});
    pool.despawnAll();
    EXPECT_EQ(pool.spawnedCount(), 0);
    EXPECT_EQ(pool.availableCount(), 2);
  }
}

TEST_F(PoolTest, DespawnToAParentKeepsTheCopyThereInactive) {
  Transform& shelf = engine().createObject("shelf").transform();
  SpawnPool& pool = Pools::create("effects");
  Transform* t = pool.spawn(crate);
  ASSERT_TRUE(t);
  t->setPosition({4, 0, 0});
  EXPECT_TRUE(pool.despawn(*t, &shelf));
  EXPECT_EQ(t->parent(), &shelf);
  EXPECT_FALSE(t->gameObject().activeInHierarchy());
  expectVec(t->position(), {4, 0, 0});
  EXPECT_EQ(probe(*t).disables, 1);
  EXPECT_EQ(pool.availableCount(), 1);
  ASSERT_EQ(pool.spawn(crate), t);
  EXPECT_EQ(t->parent(), nullptr);
  EXPECT_EQ(shelf.childCount(), 0);
}

TEST_F(PoolTest, DestroyedCopiesAreForgotten) {
  Transform& shelf = engine().createObject("shelf").transform();
  SpawnPool& pool = Pools::create("effects");
  Transform* kept = pool.spawn(crate);
  Transform* doomed = pool.spawn(crate);
  Transform* shelved = pool.spawn(crate);
  ASSERT_TRUE(kept && doomed && shelved);
  Ref<GameObject> doomedRef(&doomed->gameObject()), shelvedRef(&shelved->gameObject());
  pool.despawn(*shelved, &shelf);

  engine().destroy(doomed->gameObject());
  engine().destroy(shelf.gameObject());
  // Already going: not counted, and not handed out again in this frame.
  EXPECT_FALSE(pool.isSpawned(*doomed));
  EXPECT_EQ(pool.spawnedCount(), 1);
  Transform* fresh = pool.spawn(crate);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, doomed);
  EXPECT_NE(fresh, shelved);
  step();
  EXPECT_FALSE(doomedRef);
  EXPECT_FALSE(shelvedRef);
  EXPECT_EQ(pool.spawnedCount(), 2);
  EXPECT_EQ(pool.availableCount(), 0);
  EXPECT_TRUE(pool.isSpawned(*kept));
  EXPECT_TRUE(pool.despawn(*kept));
  EXPECT_EQ(pool.spawn(crate), kept);
}

TEST_F(PoolTest, SpawnByTemplateName) {
  SpawnPool& pool = Pools::create("effects");
  pool.addTemplate("box", crate);
  Transform* box = pool.spawn("box");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->gameObject().name(), "crate(clone)");

  Transform* barrel = pool.spawn("barrel");  // assets/templates/barrel.json
  ASSERT_TRUE(barrel);
  EXPECT_EQ(barrel->gameObject().name(), "barrel(clone)");
  expectVec(barrel->position(), {0, 5, 0});
  pool.despawn(*barrel);
  EXPECT_EQ(pool.spawn("barrel", {1, 1, 1}, plat::math::identity()), barrel);
  expectVec(barrel->position(), {1, 1, 1});

  EXPECT_EQ(pool.spawn("nothing-of-that-name"), nullptr);
  EXPECT_NE(pool.lastError().find("nothing-of-that-name"), std::string::npos);
  EXPECT_EQ(pool.spawn(plat::Template{}), nullptr);
  EXPECT_EQ(pool.spawnedCount(), 2);
}

TEST_F(PoolTest, ABrokenTemplateSpawnedByNameIsReportedOnce) {
  writeAsset("templates/dud.json", R"({"object": {"name": "dud", "components": [{"type": "PoolProbe", "x": 1}]}})");
  SpawnPool& pool = Pools::create("effects");
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_EQ(pool.spawn("dud"), nullptr);
    step();
  }
  for (const char* n : {"dud.json", "object 'dud'", "component 'PoolProbe'", "field 'x'", "unknown field"})
    EXPECT_NE(pool.lastError().find(n), std::string::npos) << n << " in: " << pool.lastError();
  EXPECT_EQ(countLogged(plat::LogLevel::Error, "dud.json: object 'dud', component 'PoolProbe', field 'x'"), 1)
      << loggedText();
  EXPECT_EQ(logged().size(), 1u) << loggedText();
}

TEST_F(PoolTest, ObjectsThatAreNotSpawnedCopiesAreLeftAlone) {
  SpawnPool& mine = Pools::create("mine");
  SpawnPool& other = Pools::create("other");
  Transform* t = mine.spawn(crate);
  ASSERT_TRUE(t);
  Transform& plain = engine().createObject("plain").transform();
  EXPECT_FALSE(other.isSpawned(*t));
  EXPECT_FALSE(other.despawn(*t));
  EXPECT_FALSE(mine.despawn(plain));
  EXPECT_TRUE(t->gameObject().activeSelf());
  EXPECT_TRUE(plain.gameObject().activeSelf());
  EXPECT_EQ(plain.parent(), nullptr);
}

TEST_F(PoolTest, PoolsByName) {
  EXPECT_FALSE(Pools::exists("audio"));
  EXPECT_EQ(Pools::get("audio"), nullptr);
  SpawnPool& audio = Pools::create("audio");
  EXPECT_TRUE(Pools::exists("audio"));
  EXPECT_EQ(&Pools::create("audio"), &audio);
  EXPECT_EQ(Pools::get("audio"), &audio);
  EXPECT_EQ(audio.name(), "audio");
  EXPECT_EQ(audio.holder().name(), "Pool audio");

  Ref<GameObject> out(&audio.spawn(crate)->gameObject());
  Transform* back = audio.spawn(crate);
  audio.despawn(*back);
  Ref<GameObject> waiting(&back->gameObject());
  Ref<GameObject> holder(&audio.holder());
  Pools::destroyAll();
  EXPECT_FALSE(Pools::exists("audio"));
  step();
  EXPECT_FALSE(out);
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(holder);
}

TEST_F(PoolTest, DespawnedCopiesOutliveASceneLoad) {
  SpawnPool& pool = Pools::create("effects");
  Transform* inScene = pool.spawn(crate);
  Transform* waiting = pool.spawn(crate);
  ASSERT_TRUE(inScene && waiting);
  Ref<GameObject> inSceneRef(&inScene->gameObject());
  pool.despawn(*waiting);
  ASSERT_OK(engine().scenes().loadImmediately("level"));
  step();
  EXPECT_FALSE(inSceneRef);  // went with the old scene
  EXPECT_EQ(pool.spawnedCount(), 0);
  EXPECT_EQ(pool.availableCount(), 1);
  EXPECT_EQ(pool.spawn(crate), waiting);
  EXPECT_EQ(waiting->gameObject().scene()->name(), "level");
}

}  // namespace
