// Clip events: called by name on the animated object's components, once per
// pass of their time, also when one frame jumps over several of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/anim/anim_fixture.hpp"

namespace animtest {
namespace {

using namespace plat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ClipEvents : public AnimTest {
 protected:
  // Events at 0.25 (A), 0.5 (B) and the end (E) of a one-second clip.
  std::shared_ptr<AnimationClip> marked(const char* wrap) {
    return clip(std::string(R"({"length": 1, "wrapMode": ")") + wrap + R"(", "events": [
        {"time": 0.5, "function": "Mark", "string": "B"},
        {"time": 0.25, "function": "Mark", "string": "A"},
        {"time": 1, "function": "Mark", "string": "E"}]})");
  }
};

TEST_F(ClipEvents, EachPassCallsEachEventOnceInTimeOrder) {
  struct Case {
    const char* wrap;
    std::vector<float> frames;  // frame lengths after the first (time 0) frame
    std::vector<std::string> calls;
  } cases[] = {
      {"once", std::vector<float>(16, kDt), {"Mark:A", "Mark:B", "Mark:E"}},
      // One frame over the whole clip and beyond.
      {"once", {2.f}, {"Mark:A", "Mark:B", "Mark:E"}},
      {"clampForever", {0.375f, 0.375f, 3.f}, {"Mark:A", "Mark:B", "Mark:E"}},
      // Small frames over three loops.
      {"loop",
       std::vector<float>(24, kDt),
       {"Mark:A", "Mark:B", "Mark:E", "Mark:A", "Mark:B", "Mark:E", "Mark:A", "Mark:B", "Mark:E"}},
      // One frame over two and a half loops: every pass counts, in order.
      {"loop", {2.5f}, {"Mark:A", "Mark:B", "Mark:E", "Mark:A", "Mark:B", "Mark:E", "Mark:A", "Mark:B"}},
      // Forwards, then backwards; the turn at the end is one call.
      {"pingPong", std::vector<float>(16, kDt), {"Mark:A", "Mark:B", "Mark:E", "Mark:B", "Mark:A"}},
      {"pingPong", {3.f}, {"Mark:A", "Mark:B", "Mark:E", "Mark:B", "Mark:A", "Mark:A", "Mark:B", "Mark:E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wrap) + " over " + std::to_string(c.frames.size()) + " frames");
    GameObject& g = object("G");
    auto* probe = g.addComponent<Probe>();
    player(g, marked(c.wrap));
    frames(1);
    for (float dt : c.frames) step(1, dt);
    EXPECT_THAT(probe->calls, ElementsAreArray(c.calls));
    engine().destroy(g);
    frames(1);
  }
}

TEST_F(ClipEvents, AnEventAtTimeZeroIsCalledWhenPlayStartsAndOnEveryLoop) {
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  player(g, clip(R"({"length": 0.5, "wrapMode": "loop", "events": [{"time": 0, "function": "Hit"}]})"));
  frames(1);
  EXPECT_THAT(probe->calls, ElementsAre("Hit"));
  frames(4);  // 0.5 s: the second loop starts
  EXPECT_THAT(probe->calls, ElementsAre("Hit", "Hit"));
  frames(3);
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(ClipEvents, ArgumentsReachOperationsOfTheirType) {
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  player(g, clip(R"({"length": 1, "events": [
      {"time": 0.1, "function": "Count", "int": 7},
      {"time": 0.2, "function": "Amount", "float": 0.5},
      {"time": 0.3, "function": "Mark", "string": "pop"},
      {"time": 0.4, "function": "Hit"},
      {"time": 0.5, "function": "Count", "string": "wrong type"},
      {"time": 0.6, "function": "NoSuchOperation"}]})"));
  frames(1);
  step(1, 1.f);
  EXPECT_THAT(probe->calls, ElementsAre("Count:7", "Amount:0.500000", "Mark:pop", "Hit"));
}

TEST_F(ClipEvents, CallsGoToEveryComponentOfTheAnimatedObjectOnly) {
  GameObject& g = object("G");
  GameObject& child = object("Child", &g);
  auto* first = g.addComponent<Probe>();
  auto* second = g.addComponent<Probe>();
  auto* below = child.addComponent<Probe>();
  player(g, clip(R"({"length": 1, "events": [{"time": 0.5, "function": "Hit"}]})"));
  frames(6);
  EXPECT_THAT(first->calls, ElementsAre("Hit"));
  EXPECT_THAT(second->calls, ElementsAre("Hit"));
  EXPECT_TRUE(below->calls.empty());
}

TEST_F(ClipEvents, AHandlerThatStopsPlayEndsTheRestOfTheFramesCalls) {
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  Animation& a = player(g, clip(R"({"length": 1, "events": [
      {"time": 0.25, "function": "Hit"}, {"time": 0.5, "function": "Mark", "string": "late"}]})"));
  probe->onHit = [&] { a.stop(); };
  frames(1);
  step(1, 1.f);
  EXPECT_THAT(probe->calls, ElementsAre("Hit"));
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(ClipEvents, AHandlerThatDeactivatesTheObjectEndsTheCalls) {
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  player(g, clip(R"({"length": 1, "wrapMode": "loop", "events": [{"time": 0.5, "function": "Hit"}]})"));
  probe->onHit = [&] { g.setActive(false); };
  frames(1);
  step(1, 3.f);  // three passes in one frame
  EXPECT_THAT(probe->calls, ElementsAre("Hit"));
}

TEST_F(ClipEvents, SettingTheTimeSkipsTheEventsInBetween) {
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  Animation& a = player(g, clip(R"({"length": 1, "events": [
      {"time": 0.25, "function": "Mark", "string": "skipped"}, {"time": 0.75, "function": "Mark", "string": "at"},
      {"time": 0.875, "function": "Mark", "string": "after"}]})"));
  a.state("clip")->setTime(0.75f);
  frames(2);
  EXPECT_THAT(probe->calls, ElementsAre("Mark:at", "Mark:after"));
}

}  // namespace
}  // namespace animtest
