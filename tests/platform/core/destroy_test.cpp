// Destruction: deferred to the end of the frame or to a delay of game time,
// down the hierarchy, of single components, and what handles see afterwards.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "tests/platform/core/test_components.hpp"

namespace coretest {
namespace {

using plat::GameObject;
using plat::Ref;
using Strings = std::vector<std::string>;

class DestroyTest : public CoreTest {};

TEST_F(DestroyTest, HappensAtTheEndOfTheFrame) {
  GameObject& victim = engine().createObject("Victim");
  victim.addComponent<Recorder>();
  Ref<GameObject> ref(&victim);
  GameObject& killer = engine().createObject("Killer");
  auto* k = killer.addComponent<Recorder>();
  bool aliveInFrame = false, laterInFrame = false;
  k->atUpdate = [&](Recorder&) {
    if (engine().frameCount() != 2) return;
    engine().destroy(victim);
    aliveInFrame = ref && victim.alive() && victim.destroyRequested();
  };
  k->atLateUpdate = [&](Recorder&) {
    if (engine().frameCount() == 2) laterInFrame = static_cast<bool>(ref);
  };
  step();
  clearEvents();
  step();
  EXPECT_TRUE(aliveInFrame);
  EXPECT_TRUE(laterInFrame);
  EXPECT_EQ(countOf("Victim:lateUpdate"), 1) << "the object still runs its hooks for the rest of the frame";
  EXPECT_EQ(countOf("Victim:onDestroy"), 1);
  EXPECT_GT(indexOf("Victim:onDestroy"), indexOf("Killer:lateUpdate"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(ref == Ref<GameObject>());
  EXPECT_TRUE(ref.wasSet());
  EXPECT_EQ(engine().find("Victim"), nullptr);
}

TEST_F(DestroyTest, HandlesOfOneObjectAgreeAndConvert) {
  GameObject& g = engine().createObject("G");
  auto* r = g.addComponent<Recorder>();
  Ref<GameObject> a(&g), b(&g);
  Ref<plat::Behaviour> asBehaviour = Ref<Recorder>(r);
  Ref<plat::Object> asObject(&g);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == &g);
  EXPECT_FALSE(a == nullptr);
  engine().destroy(g);
  step();
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == nullptr);
  EXPECT_FALSE(asBehaviour) << "a component's handle dies with its object";
  EXPECT_FALSE(asObject);
}

TEST_F(DestroyTest, WithADelayOfGameTime) {
  GameObject& g = engine().createObject("G");
  Ref<GameObject> ref(&g);
  engine().destroy(g, 1.f);
  stepSeconds(0.9f);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(g.destroyRequested());
  stepSeconds(0.15f);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, ADelayNeverRunsOutWhileTimeStands) {
  GameObject& g = engine().createObject("G");
  Ref<GameObject> ref(&g);
  engine().setTimeScale(0);
  engine().destroy(g, 0.5f);
  stepSeconds(3.f);
  EXPECT_TRUE(ref);
  engine().setTimeScale(1);
  stepSeconds(0.45f);
  EXPECT_TRUE(ref);
  stepSeconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, AParentTakesItsChildren) {
  GameObject& p = engine().createObject("P");
  p.addComponent<Recorder>();
  GameObject& c = engine().createObject("C");
  c.transform().setParent(&p.transform());
  c.addComponent<Recorder>();
  GameObject& g = engine().createObject("G");
  g.transform().setParent(&c.transform());
  g.addComponent<Recorder>();
  Ref<GameObject> rc(&c), rg(&g);
  clearEvents();
  engine().destroy(p);
  step();
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rg);
  for (const char* who : {"P", "C", "G"}) {
    EXPECT_EQ(countOf(std::string(who) + ":onDestroy"), 1) << who;
    EXPECT_LT(indexOf(std::string(who) + ":onDisable"), indexOf("P:onDestroy"))
        << "everything is disabled before anything is destroyed";
  }
}

TEST_F(DestroyTest, AChildAloneLeavesItsParent) {
  GameObject& p = engine().createObject("P");
  GameObject& c = engine().createObject("C");
  c.transform().setParent(&p.transform());
  engine().destroy(c);
  step();
  EXPECT_EQ(p.transform().childCount(), 0);
  EXPECT_TRUE(p.alive());
}

TEST_F(DestroyTest, OneComponent) {
  GameObject& g = engine().createObject("G");
  auto* r = g.addComponent<Recorder>();
  Ref<Recorder> ref(r);
  step();
  clearEvents();
  engine().destroy(*r);
  EXPECT_EQ(g.getComponent<Recorder>(), nullptr) << "a component asked to go is no longer found";
  step();
  EXPECT_EQ(events(), (Strings{"G:update", "G:lateUpdate", "G:onDisable", "G:onDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(g.alive());
  EXPECT_EQ(g.components().size(), 1u) << "only the transform is left";
  step();
  EXPECT_EQ(countOf("G:update"), 1);
}

// Every component destroyed in the same frame gets its hooks and leaves the
// frame lists; the frames after must not reach any of them.
TEST_F(DestroyTest, SeveralComponentsOfOneObjectInOneFrame) {
  GameObject& g = engine().createObject("G");
  auto* a = g.addComponent<Recorder>();
  a->label = "a";
  auto* b = g.addComponent<Recorder>();
  b->label = "b";
  auto* keep = g.addComponent<Recorder>();
  keep->label = "keep";
  step();
  clearEvents();
  engine().destroy(*a);
  engine().destroy(*b);
  step(3);
  for (const char* who : {"a", "b"}) {
    EXPECT_EQ(countOf(std::string(who) + ":onDisable"), 1) << who;
    EXPECT_EQ(countOf(std::string(who) + ":onDestroy"), 1) << who;
    EXPECT_EQ(countOf(std::string(who) + ":update"), 1) << who;
  }
  EXPECT_EQ(countOf("keep:update"), 3);
  EXPECT_EQ(g.components().size(), 2u);
}

TEST_F(DestroyTest, OnDestroyOnlyAfterAwake) {
  GameObject& g = inactiveObject("G");
  g.addComponent<Recorder>();
  engine().destroy(g);
  step();
  EXPECT_TRUE(events().empty());
}

TEST_F(DestroyTest, ATransformIsNotDestroyedAlone) {
  GameObject& g = engine().createObject("G");
  engine().destroy(g.transform());
  step();
  EXPECT_TRUE(g.alive());
  EXPECT_EQ(&g.transform(), g.components().front().get());
}

TEST_F(DestroyTest, AnObjectDestroyedInItsOwnHooks) {
  GameObject& g = engine().createObject("G");
  auto* r = g.addComponent<Recorder>();
  Ref<GameObject> ref(&g);
  r->atUpdate = [this](Recorder& self) {
    engine().destroy(self.gameObject());
    engine().destroy(self.gameObject());  // asking twice changes nothing
  };
  step(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(countOf("G:update"), 1);
  EXPECT_EQ(countOf("G:onDestroy"), 1);
}

TEST_F(DestroyTest, OnDestroyMayDestroyOthers) {
  GameObject& a = engine().createObject("A");
  auto* r = a.addComponent<Recorder>();
  GameObject& b = engine().createObject("B");
  b.addComponent<Recorder>();
  Ref<GameObject> rb(&b);
  r->atDestroy = [&](Recorder&) { engine().destroy(b); };
  engine().destroy(a);
  step();
  EXPECT_FALSE(rb) << "a destroy asked for while destroying goes in the same frame";
  EXPECT_EQ(countOf("B:onDestroy"), 1);
}

}  // namespace
}  // namespace coretest
