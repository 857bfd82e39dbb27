// Lifecycle hooks: their order, activation down the hierarchy, and hooks that
// change activation while they run.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "tests/platform/core/test_components.hpp"

namespace coretest {
namespace {

using plat::GameObject;
using Strings = std::vector<std::string>;

class HooksTest : public CoreTest {};

TEST_F(HooksTest, RunInOrderOverAnObjectsLife) {
  GameObject& g = engine().createObject("A");
  g.addComponent<Recorder>();
  EXPECT_EQ(events(), (Strings{"A:awake", "A:onEnable"})) << "an active object wakes its components at once";
  step();
  EXPECT_EQ(events(), (Strings{"A:awake", "A:onEnable", "A:start", "A:update", "A:lateUpdate"}));
  clearEvents();
  step();
  EXPECT_EQ(events(), (Strings{"A:update", "A:lateUpdate"})) << "start runs once";
  clearEvents();
  g.setActive(false);
  EXPECT_EQ(events(), (Strings{"A:onDisable"}));
  step();
  g.setActive(true);
  step();
  EXPECT_EQ(events(), (Strings{"A:onDisable", "A:onEnable", "A:update", "A:lateUpdate"}))
      << "reactivation runs onEnable again, but neither awake nor start";
  clearEvents();
  engine().destroy(g);
  EXPECT_TRUE(events().empty()) << "destruction waits for the end of the frame";
  step();
  EXPECT_EQ(events(), (Strings{"A:update", "A:lateUpdate", "A:onDisable", "A:onDestroy"}));
}

struct RateCase {
  const char* name;
  float fps;
  float fixedDeltaTime;
  float timeScale;
  int expectedFixed;
};

class FixedRateTest : public HooksTest, public ::testing::WithParamInterface<RateCase> {};

// One second of real time; the behaviour exists before the first frame, so
// every physics step of that second reaches it, the first frame's included.
TEST_P(FixedRateTest, FixedUpdateFollowsGameTime) {
  const RateCase& c = GetParam();
  engine().setFixedDeltaTime(c.fixedDeltaTime);
  engine().setTimeScale(c.timeScale);
  engine().createObject("A").addComponent<Recorder>()->logFixed = true;
  stepSeconds(1.f, 1.f / c.fps);
  EXPECT_EQ(countOf("A:fixedUpdate"), c.expectedFixed);
  EXPECT_EQ(countOf("A:update"), static_cast<int>(c.fps));
  EXPECT_EQ(countOf("A:lateUpdate"), static_cast<int>(c.fps));
  EXPECT_EQ(countOf("A:start"), 1);
  if (c.expectedFixed > 0) {
    EXPECT_LT(indexOf("A:start"), indexOf("A:fixedUpdate")) << "start comes before the first physics step";
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedRateTest,
                         ::testing::Values(RateCase{"60fps", 60, 0.02f, 1, 50}, RateCase{"30fps", 30, 0.02f, 1, 50},
                                           RateCase{"10fps", 10, 0.02f, 1, 50}, RateCase{"fineStep", 60, 0.01f, 1, 100},
                                           RateCase{"halfSpeed", 60, 0.02f, 0.5f, 25},
                                           RateCase{"paused", 60, 0.02f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HooksTest, ADisabledBehaviourWakesButIsNotEnabled) {
  GameObject& g = inactiveObject("A");
  auto* r = g.addComponent<Recorder>();
  r->setEnabled(false);
  g.setActive(true);
  step(2);
  EXPECT_EQ(events(), (Strings{"A:awake"}));
  EXPECT_FALSE(r->isActiveAndEnabled());
  r->setEnabled(true);
  step();
  EXPECT_EQ(events(), (Strings{"A:awake", "A:onEnable", "A:start", "A:update", "A:lateUpdate"}));
}

TEST_F(HooksTest, InactiveObjectsRunNothingUntilActivated) {
  GameObject& parent = inactiveObject("P");
  parent.addComponent<Recorder>();
  GameObject& child = engine().createObject("C");
  child.transform().setParent(&parent.transform());
  child.addComponent<Recorder>();
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  step(5);
  EXPECT_TRUE(events().empty());
  parent.setActive(true);
  step();
  EXPECT_EQ(countOf("P:start"), 1);
  EXPECT_EQ(countOf("C:start"), 1);
  EXPECT_EQ(countOf("C:update"), 1);
}

TEST_F(HooksTest, ActivationCascadesToChildrenInOrder) {
  GameObject& p = inactiveObject("P");
  p.addComponent<Recorder>();
  auto child = [&](const char* name, GameObject& parent, bool active) -> GameObject& {
    GameObject& g = engine().createObject(name);
    g.transform().setParent(&parent.transform());
    g.setActive(active);
    g.addComponent<Recorder>();
    return g;
  };
  GameObject& c1 = child("C1", p, true);
  child("G", c1, true);
  child("Off", p, false);
  child("C2", p, true);
  p.setActive(true);
  EXPECT_EQ(events(), (Strings{"P:awake", "P:onEnable", "C1:awake", "C1:onEnable", "G:awake", "G:onEnable", "C2:awake",
                               "C2:onEnable"}))
      << "parent first, then each child's subtree in sibling order; an inactive child stays asleep";
  clearEvents();
  p.setActive(false);
  EXPECT_EQ(events(), (Strings{"P:onDisable", "C1:onDisable", "G:onDisable", "C2:onDisable"}));
}

TEST_F(HooksTest, ReparentingUnderAnActiveParentActivates) {
  GameObject& host = engine().createObject("Host");
  GameObject& parked = inactiveObject("Parked");
  GameObject& item = engine().createObject("Item");
  item.transform().setParent(&parked.transform());
  item.addComponent<Recorder>();
  EXPECT_TRUE(events().empty());
  item.transform().setParent(&host.transform());
  EXPECT_EQ(events(), (Strings{"Item:awake", "Item:onEnable"}));
  item.transform().setParent(&parked.transform());
  EXPECT_EQ(countOf("Item:onDisable"), 1);
}

enum class Hook { Awake, OnEnable };

struct ReentrantCase {
  const char* name;
  Hook hook;
};

class ReentrantDeactivation : public HooksTest, public ::testing::WithParamInterface<ReentrantCase> {};

// A behaviour switches its own object off while the engine is switching it
// on. Whatever ran, every behaviour of the subtree must end disabled, with
// each onEnable matched by an onDisable and no frame hooks.
TEST_P(ReentrantDeactivation, LeavesEveryBehaviourConsistent) {
  GameObject& a = inactiveObject("A");
  auto* before = a.addComponent<Recorder>();
  before->label = "before";
  auto* self = a.addComponent<Recorder>();
  self->label = "self";
  auto* after = a.addComponent<Recorder>();
  after->label = "after";
  GameObject& c = engine().createObject("C");
  c.transform().setParent(&a.transform());
  auto* kid = c.addComponent<Recorder>();
  auto off = [](Recorder& r) { r.gameObject().setActive(false); };
  (GetParam().hook == Hook::Awake ? self->atAwake : self->atEnable) = off;

  a.setActive(true);
  step(3);
  EXPECT_FALSE(a.activeSelf());
  for (const char* who : {"before", "self", "after", "C"}) {
    SCOPED_TRACE(who);
    std::string w(who);
    EXPECT_EQ(countOf(w + ":onEnable"), countOf(w + ":onDisable"));
    EXPECT_EQ(countOf(w + ":start"), 0);
    EXPECT_EQ(countOf(w + ":update"), 0);
  }
  for (Recorder* r : {before, self, after, kid}) {
    EXPECT_FALSE(r->isActiveAndEnabled());
    EXPECT_EQ(r->fixedUpdates, 0);
  }
  EXPECT_EQ(countOf("self:awake"), 1);

  // Switched on again without the trap, everything runs normally.
  self->atAwake = self->atEnable = nullptr;
  a.setActive(true);
  step();
  for (const char* who : {"before", "self", "after", "C"}) {
    SCOPED_TRACE(who);
    std::string w(who);
    EXPECT_EQ(countOf(w + ":onEnable"), countOf(w + ":onDisable") + 1);
    EXPECT_EQ(countOf(w + ":awake"), 1);
    EXPECT_EQ(countOf(w + ":start"), 1);
    EXPECT_EQ(countOf(w + ":update"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Hooks, ReentrantDeactivation,
                         ::testing::Values(ReentrantCase{"inAwake", Hook::Awake},
                                           ReentrantCase{"inOnEnable", Hook::OnEnable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HooksTest, AParentsOnEnableMayActivateAChild) {
  GameObject& p = inactiveObject("P");
  auto* pr = p.addComponent<Recorder>();
  GameObject& c = engine().createObject("C");
  c.transform().setParent(&p.transform());
  c.setActive(false);
  c.addComponent<Recorder>();
  pr->atEnable = [&c](Recorder&) { c.setActive(true); };
  p.setActive(true);
  EXPECT_EQ(events(), (Strings{"P:awake", "P:onEnable", "C:awake", "C:onEnable"}));
  step();
  EXPECT_EQ(countOf("C:start"), 1);
  EXPECT_EQ(countOf("C:update"), 1);
}

// A component added while another one wakes is brought up alone: the one
// that is waking finishes its awake before its own onEnable runs.
TEST_F(HooksTest, AComponentAddedDuringAwakeDoesNotEnableTheWakingOneEarly) {
  GameObject& g = engine().createObject("A");
  g.setActive(false);
  auto* first = g.addComponent<Recorder>();
  first->label = "first";
  first->atAwake = [](Recorder& r) {
    r.gameObject().addComponent<Recorder>();  // logs under the object's name
    r.note("awake returns");
  };
  g.setActive(true);
  EXPECT_EQ(events(), (Strings{"first:awake", "A:awake", "A:onEnable", "first:awake returns", "first:onEnable"}));
}

TEST_F(HooksTest, SetEnabledInsideUpdate) {
  GameObject& g = engine().createObject("G");
  auto* a = g.addComponent<Recorder>();
  a->label = "a";
  auto* b = g.addComponent<Recorder>();
  b->label = "b";
  auto* c = g.addComponent<Recorder>();
  c->label = "c";
  c->setEnabled(false);
  step();
  clearEvents();

  // a switches itself and b off and c on, in its update.
  a->atUpdate = [&](Recorder&) {
    a->setEnabled(false);
    b->setEnabled(false);
    c->setEnabled(true);
  };
  step();
  EXPECT_EQ(events(), (Strings{"a:update", "a:onDisable", "b:onDisable", "c:onEnable"}))
      << "b, later in the list, gets no update once disabled; c starts next frame";
  clearEvents();
  step(2);
  EXPECT_EQ(events(), (Strings{"c:start", "c:update", "c:lateUpdate", "c:update", "c:lateUpdate"}));
}

}  // namespace
}  // namespace coretest
