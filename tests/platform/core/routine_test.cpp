// Timed routines: each kind of wait, nesting, stopping, and what ends them.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/routine.hpp"
#include "tests/platform/core/test_components.hpp"

namespace coretest {
namespace {

using plat::Engine;
using plat::GameObject;
using plat::Routine;
using plat::RoutineHandle;

void mark(const std::string& what) {
  events().push_back(what + "@" + std::to_string(Engine::current().frameCount()));
}

Routine afterWait(bool real, float seconds, bool* done) {
  if (real) {
    co_await plat::WaitRealSeconds{seconds};
  } else {
    co_await plat::WaitSeconds{seconds};
  }
  *done = true;
}

Routine everyFrame(std::string tag, int frames) {
  for (int i = 0; i < frames; ++i) {
    mark(tag);
    co_await plat::NextFrame{};
  }
  mark(tag + " end");
}

Routine counting(int* count) {
  for (;;) {
    ++*count;
    co_await plat::NextFrame{};
  }
}

class RoutineTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    owner_ = &engine().createObject("Owner");
    rec_ = owner_->addComponent<Recorder>();
    rec_->label = "r";
    step();  // the owner has started: frame 1 is over
    clearEvents();
  }
  GameObject* owner_ = nullptr;
  Recorder* rec_ = nullptr;
};

struct WaitCase {
  const char* name;
  bool real;
  float timeScale;
  float stepped;  // real seconds stepped
  bool done;      // whether a wait of 1 s is over by then
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, WaitsForItsClock) {
  const WaitCase& c = GetParam();
  engine().setTimeScale(c.timeScale);
  bool done = false;
  RoutineHandle h = rec_->startRoutine(afterWait(c.real, 1.f, &done));
  stepSeconds(c.stepped);
  EXPECT_EQ(done, c.done);
  EXPECT_EQ(h.running(), !c.done);
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaitTest,
                         ::testing::Values(WaitCase{"gameTimeBefore", false, 1, 0.9f, false},
                                           WaitCase{"gameTimeAfter", false, 1, 1.05f, true},
                                           WaitCase{"gameTimeStopped", false, 0, 5.f, false},
                                           WaitCase{"gameTimeHalfSpeed", false, 0.5f, 1.9f, false},
                                           WaitCase{"gameTimeHalfSpeedLater", false, 0.5f, 2.1f, true},
                                           WaitCase{"realTimeWhileStopped", true, 0, 1.05f, true},
                                           WaitCase{"realTimeBefore", true, 0, 0.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  RoutineHandle h = rec_->startRoutine(everyFrame("w", 2));
  EXPECT_EQ(events(), (std::vector<std::string>{"w@1"}));
  EXPECT_TRUE(h.running());
  step(3);
  EXPECT_EQ(events(), (std::vector<std::string>{"w@1", "r:update", "w@2", "r:lateUpdate", "r:update", "w end@3",
                                                "r:lateUpdate", "r:update", "r:lateUpdate"}))
      << "NextFrame resumes once a frame, after the updates";
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, NextFrameFromInsideAnUpdate) {
  rec_->atUpdate = [](Recorder& r) {
    if (Engine::current().frameCount() == 2) r.startRoutine(everyFrame("w", 1));
  };
  step(3);
  EXPECT_EQ(eventsFrom("w"), (std::vector<std::string>{"w@2", "w end@3"}));
}

Routine endOfFrame() {
  mark("eof begin");
  co_await plat::WaitEndOfFrame{};
  mark("eof");
  co_await plat::WaitEndOfFrame{};
  mark("eof again");
}

TEST_F(RoutineTest, EndOfFrameComesAfterTheLateUpdatesOfTheSameFrame) {
  GameObject& late = engine().createObject("Late");
  late.addComponent<Recorder>();  // created after the owner: last in the lists
  rec_->atUpdate = [](Recorder& r) {
    if (Engine::current().frameCount() == 2) r.startRoutine(endOfFrame());
  };
  step(3);
  int eof = indexOf("eof@2");
  ASSERT_GE(eof, 0);
  EXPECT_LT(indexOf("eof begin@2"), eof);
  EXPECT_EQ(events()[static_cast<size_t>(eof) - 1], "Late:lateUpdate");
  EXPECT_GE(indexOf("eof again@3"), 0) << "waiting again waits for the end of the next frame";
}

Routine until(bool* flag, int* checks, bool* done) {
  co_await plat::WaitUntil{[flag, checks] {
    ++*checks;
    return *flag;
  }};
  *done = true;
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrame) {
  bool flag = false, done = false;
  int checks = 0;
  rec_->startRoutine(until(&flag, &checks, &done));
  step(5);
  EXPECT_FALSE(done);
  EXPECT_EQ(checks, 5);
  flag = true;
  step();
  EXPECT_TRUE(done);
  step(2);
  EXPECT_EQ(checks, 6);
}

// Counts the routine frames alive: each frame of a chain holds one.
struct Guard {
  explicit Guard(int* live) : live(live) { ++*live; }
  ~Guard() { --*live; }
  int* live;
};

Routine inner(std::string tag, int frames, int* live) {
  Guard g{live};
  mark(tag + " start");
  for (int i = 0; i < frames; ++i) co_await plat::NextFrame{};
  mark(tag + " end");
}

Routine outer(int* live) {
  Guard g{live};
  mark("outer start");
  co_await inner("slow", 2, live);
  mark("outer middle");
  co_await inner("instant", 0, live);
  mark("outer after instant");
  co_await plat::WaitSeconds{0.5f};
  mark("outer end");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndFirst) {
  int live = 0;
  RoutineHandle h = rec_->startRoutine(outer(&live));
  EXPECT_EQ(live, 2) << "the outer frame and the inner one it waits for";
  stepSeconds(1.f);
  EXPECT_EQ(eventsFrom("outer"),
            (std::vector<std::string>{"outer start@1", "outer middle@3", "outer after instant@3", "outer end@33"}));
  EXPECT_EQ(eventsFrom("slow"), (std::vector<std::string>{"slow start@1", "slow end@3"}));
  EXPECT_EQ(eventsFrom("instant"), (std::vector<std::string>{"instant start@3", "instant end@3"}));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(live, 0) << "every frame of the chain is freed";
}

TEST_F(RoutineTest, StoppingANestedChainFreesEveryFrame) {
  int live = 0;
  RoutineHandle h = rec_->startRoutine(outer(&live));
  step();
  rec_->stopRoutine(h);
  EXPECT_EQ(live, 0) << "the waiting inner frame and the outer one are freed";
  step(5);
  EXPECT_TRUE(eventsFrom("slow end").empty());
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StopAllRoutines) {
  int a = 0, b = 0;
  RoutineHandle ha = rec_->startRoutine(counting(&a));
  RoutineHandle hb = rec_->startRoutine(counting(&b));
  step(2);
  EXPECT_EQ(engine().routineCount(), 2);
  rec_->stopAllRoutines();
  step(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(ha.running());
  EXPECT_FALSE(hb.running());
  EXPECT_EQ(engine().routineCount(), 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopThem) {
  int n = 0;
  RoutineHandle h = rec_->startRoutine(counting(&n));
  rec_->setEnabled(false);
  step(3);
  EXPECT_EQ(n, 4);
  EXPECT_TRUE(h.running());
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsThem) {
  int n = 0;
  RoutineHandle h = rec_->startRoutine(counting(&n));
  step(2);
  owner_->setActive(false);
  step(2);
  owner_->setActive(true);
  step(2);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsThem) {
  GameObject& parent = engine().createObject("Parent");
  owner_->transform().setParent(&parent.transform());
  int n = 0;
  RoutineHandle h = rec_->startRoutine(counting(&n));
  parent.setActive(false);
  step(2);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  owner_->setActive(false);
  RoutineHandle h = rec_->startRoutine(everyFrame("w", 1));
  step(2);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(eventsFrom("w").empty());
}

// Destroying the owner (or the behaviour alone) while its routines wait; the
// frames after must neither resume them nor touch the freed behaviour.
struct DestroyCase {
  const char* name;
  bool componentOnly;
  bool nested;
};

class RoutineDestroyTest : public RoutineTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(RoutineDestroyTest, DestroyingTheOwnerStopsThem) {
  int n = 0, live = 0;
  RoutineHandle h = GetParam().nested ? rec_->startRoutine(outer(&live)) : rec_->startRoutine(counting(&n));
  bool waited = false;
  RoutineHandle h2 = rec_->startRoutine(afterWait(false, 0.5f, &waited));
  step();
  if (GetParam().componentOnly) {
    engine().destroy(*rec_);
  } else {
    engine().destroy(*owner_);
  }
  step(10);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(h2.running());
  if (GetParam().nested) {
    EXPECT_EQ(live, 0) << "the frames of the chain are freed";
    EXPECT_TRUE(eventsFrom("outer end").empty());
  } else {
    EXPECT_EQ(n, 3) << "it ran in the frame of the destroy, and no more";
  }
  EXPECT_FALSE(waited);
  EXPECT_EQ(engine().routineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Owners, RoutineDestroyTest,
                         ::testing::Values(DestroyCase{"object", false, false}, DestroyCase{"component", true, false},
                                           DestroyCase{"objectNested", false, true},
                                           DestroyCase{"componentNested", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine switchOwnerOff(GameObject* owner, int* after) {
  co_await plat::NextFrame{};
  owner->setActive(false);
  co_await plat::NextFrame{};
  ++*after;
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObject) {
  int after = 0;
  RoutineHandle h = rec_->startRoutine(switchOwnerOff(owner_, &after));
  step(4);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(owner_->activeSelf());
  EXPECT_EQ(engine().routineCount(), 0);
  EXPECT_EQ(countOf("r:onDisable"), 1);
}

Routine destroyOwner(Engine* engine, GameObject* owner, int* after) {
  co_await plat::NextFrame{};
  engine->destroy(*owner);
  co_await plat::NextFrame{};
  ++*after;
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObject) {
  int after = 0;
  plat::Ref<GameObject> ref(owner_);
  RoutineHandle h = rec_->startRoutine(destroyOwner(&engine(), owner_, &after));
  step(4);
  EXPECT_FALSE(ref);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, InvokeLater) {
  int calls = 0;
  RoutineHandle h = plat::invokeLater(*rec_, 0.5f, [&calls] { ++calls; });
  stepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h.running());
  stepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  stepSeconds(1.f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, InvokeLaterCancelledOrDeactivated) {
  int cancelled = 0, deactivated = 0, other = 0;
  RoutineHandle h = plat::invokeLater(*rec_, 0.5f, [&] { ++cancelled; });
  plat::cancel(h);
  EXPECT_FALSE(h.running());
  plat::cancel(h);  // a second cancel is harmless

  GameObject& g = engine().createObject("Other");
  auto* r = g.addComponent<Recorder>();
  plat::invokeLater(*r, 0.5f, [&] { ++deactivated; });
  plat::invokeLater(*rec_, 0.5f, [&] { ++other; });
  g.setActive(false);
  stepSeconds(1.f);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(deactivated, 0);
  EXPECT_EQ(other, 1);
}

}  // namespace
}  // namespace coretest
