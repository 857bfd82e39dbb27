// The animator: parameters and transitions, exit time, cross-fades, playing
// a state at a normalised time, state hashes, clocks, and controller files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/anim_assets.hpp"
#include "tests/platform/anim/anim_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace animtest {
namespace {

using namespace plat;

// Clips that hold localPosition.x at one value, so the pose says which state
// (or blend of states) was written.
constexpr const char* kHold0 = R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0]]}]})";
// Unlike kHold0 this clip also drives y. A fade from one to the other therefore has one property
// that both clips write (x) and one that only the incoming clip writes (y).
constexpr const char* kHold10 = R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 10]]},
                                                           {"property": "localPosition.y", "keys": [[0, 4]]}]})";

// Every test plays the same "door" controller unless it writes a file of its own. Frames last kDt,
// 0.125 s, and the first frame after a play or a fade shows its start, so n frames advance the
// clock by n - 1 steps.
class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    writeAsset("clips/hold0.clip.json", kHold0);
    writeAsset("clips/hold10.clip.json", kHold10);
    // z rises by 5 a second, so z is ten times the normalised time and a test can check the clock
    // and the pose against each other. One frame of 0.125 s adds 0.0625 to the normalised time.
    writeAsset("clips/ramp.clip.json", R"({"length": 2, "curves": [{"property": "localPosition.z",
        "keys": [[0, 0], [2, 10]], "interpolation": "linear"}]})");
    // The default of 1 for "stage" matters: it meets neither the == 3 nor the < 0 condition, so an
    // untouched animator stays in idle. "ramp" has no transition of its own and can only be left
    // through Any, which keeps it playing in the clock tests. "gone" has no clip, and the layer
    // has no name, which the hash test sees as "Base Layer".
    writeAsset("clips/door.controller.json", R"({
      "parameters": [{"name": "exitTrigger", "type": "trigger"}, {"name": "open", "type": "bool"},
                     {"name": "stage", "type": "int", "default": 1}, {"name": "power", "type": "float"}],
      "layers": [{"defaultState": "idle",
        "states": [{"name": "idle", "clip": "hold0", "loop": true}, {"name": "out", "clip": "hold10"},
                   {"name": "gone"}, {"name": "opened", "clip": "hold10"}, {"name": "staged", "clip": "hold10"},
                   {"name": "strong", "clip": "hold10"}, {"name": "ramp", "clip": "ramp"}],
        "transitions": [
          {"from": "idle", "to": "out", "conditions": [{"param": "exitTrigger"}]},
          {"from": "out", "to": "gone", "exitTime": 1},
          {"from": "idle", "to": "opened", "conditions": [{"param": "open", "value": true}]},
          {"from": "idle", "to": "staged", "conditions": [{"param": "stage", "op": "==", "value": 3}]},
          {"from": "idle", "to": "strong", "conditions": [{"param": "power", "op": ">", "value": 0.5}]},
          {"from": "Any", "to": "idle", "conditions": [{"param": "stage", "op": "<", "value": 0}]}]}]})");
  }

  // Assigns the controller to the field after the component has been added. A failed load is
  // reported by EXPECT_OK and leaves the controller null, so the test goes on and its later checks
  // fail as well.
  Animator& animator(GameObject& g, const char* controller = "door") {
    auto* a = g.addComponent<Animator>();
    auto loaded = loadController(controller);
    EXPECT_OK(loaded);
    a->controller = loaded.valueOr(nullptr);
    return *a;
  }
  static float x(GameObject& g) { return g.transform().localPosition().x; }
};

// The casts make the comparison unsigned. All three expected values have their top bit set, so as
// signed 32-bit numbers they would be negative.
TEST_F(AnimatorTest, StringToHashIsFnv1a32) {
  // Published FNV-1a test vectors.
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("foobar")), 0xbf9cf968u);
}

// A state answers to two names, its own and the one with the layer in front, and each has its own
// hash. Both are checked because callers may pass either form.
TEST_F(AnimatorTest, StartsInTheDefaultStateAndReportsItsHashes) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  frames(1);
  AnimatorStateInfo info = a.currentStateInfo(0);
  EXPECT_EQ(info.shortNameHash, Animator::stringToHash("idle"));
  EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.idle"));
  EXPECT_TRUE(info.isName("idle"));
  EXPECT_TRUE(info.isName("Base Layer.idle"));
  EXPECT_FALSE(info.isName("out"));
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 1.f);
  // An index past the last layer gives an info that matches no state, so callers need not check
  // the layer count first.
  EXPECT_FALSE(a.currentStateInfo(5).isName("idle")) << "no such layer";
}

// Two rounds of play and crossFade make four failed calls, which must leave the playing state
// alone and log a single warning between them.
TEST_F(AnimatorTest, AnUnknownStateDoesNothingAndIsNamedOnce) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  frames(1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(a.play("shut"));
    EXPECT_FALSE(a.crossFade("shut", 0.2f));
  }
  frames(1);
  EXPECT_TRUE(a.currentStateInfo().isName("idle"));
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "animator of 'G' has no state 'shut'"), 1);
  EXPECT_TRUE(a.play("out"));
  // The text searched for leaves out the state's name, so a wrong warning about "out" would raise
  // the count to 2.
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "has no state"), 1) << "a known state is not logged";
}

// Both rounds expect the same result, since the name and its hash address one parameter. The
// trigger reads as set until a transition takes it, and as unset in the frame that does.
TEST_F(AnimatorTest, TriggerByNameOrHashChangesStateAndIsConsumed) {
  for (bool byHash : {false, true}) {
    SCOPED_TRACE(byHash ? "by hash" : "by name");
    GameObject& g = object("G");
    Animator& a = animator(g);
    frames(2);
    EXPECT_FLOAT_EQ(x(g), 0.f);
    if (byHash)
      a.setTrigger(Animator::stringToHash("exitTrigger"));
    else
      a.setTrigger("exitTrigger");
    // Read back by hash in both rounds, so the first round also shows that a trigger set by name
    // is visible through its hash.
    EXPECT_TRUE(a.getTrigger(Animator::stringToHash("exitTrigger")));
    frames(1);
    EXPECT_TRUE(a.currentStateInfo().isName("out"));
    EXPECT_FLOAT_EQ(x(g), 10.f) << "the new state's pose is written in the frame of the change";
    EXPECT_FALSE(a.getTrigger(Animator::stringToHash("exitTrigger")));
    // A frame runs after the destroy so that the next round starts without the old object, whose
    // name it uses again.
    engine().destroy(g);
    frames(1);
  }
}

// A trigger is cleared by the transition that uses it, not by the passing of frames: it outlives
// three frames in ramp and fires in the first frame back in idle.
TEST_F(AnimatorTest, ATriggerStaysSetUntilUsedOrReset) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  a.play("ramp");
  a.setTrigger("exitTrigger");  // ramp has no transition that tests it
  frames(3);
  EXPECT_TRUE(a.currentStateInfo().isName("ramp"));
  a.play("idle");
  frames(1);
  EXPECT_TRUE(a.currentStateInfo().isName("out")) << "the trigger waited for a transition that uses it";

  // Set and reset happen with no frame between them, so no transition gets to see the trigger.
  a.play("idle");
  a.setTrigger("exitTrigger");
  a.resetTrigger("exitTrigger");
  frames(2);
  EXPECT_TRUE(a.currentStateInfo().isName("idle"));
}

// Each case gets a fresh animator, since parameters and state would otherwise carry over. The
// threshold case sets exactly 0.5, which fails "> 0.5". The wrong-type case would end in "opened"
// if setFloat turned 1 into true for a bool.
TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndFloats) {
  struct Case {
    const char* name;
    void (*set)(Animator&);
    const char* state;
  } cases[] = {
      {"bool true", [](Animator& a) { a.setBool("open", true); }, "opened"},
      {"bool false", [](Animator& a) { a.setBool("open", false); }, "idle"},
      {"int equal", [](Animator& a) { a.setInteger("stage", 3); }, "staged"},
      {"int not equal", [](Animator& a) { a.setInteger("stage", 2); }, "idle"},
      {"float above", [](Animator& a) { a.setFloat("power", 0.75f); }, "strong"},
      {"float at threshold", [](Animator& a) { a.setFloat("power", 0.5f); }, "idle"},
      {"wrong type does nothing", [](Animator& a) { a.setFloat("open", 1.f); }, "idle"},
      {"unknown name does nothing", [](Animator& a) { a.setBool("shut", true); }, "idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& g = object("G");
    Animator& a = animator(g);
    frames(1);
    c.set(a);
    frames(1);
    EXPECT_TRUE(a.currentStateInfo().isName(c.state));
    engine().destroy(g);
    frames(1);
  }
}

// With stage at -1 the condition of Any -> idle holds throughout. In the first frame the animator
// is in idle, so that transition is passed over and the trigger leads to out. It would hold in out
// too, yet the frame ends there: a second transition waits for the next frame. By then the trigger
// is used up, so idle is where it stays.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstButNotBackToTheSameState) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  a.setInteger("stage", -1);
  a.setTrigger("exitTrigger");
  frames(1);
  EXPECT_TRUE(a.currentStateInfo().isName("out")) << "Any -> idle is not taken from idle itself";
  frames(1);
  EXPECT_TRUE(a.currentStateInfo().isName("idle")) << "from out, Any -> idle wins";
}

// The first of the eight frames shows time 0, so they reach 7 x 0.125 = 0.875 s. The ninth reaches
// 1 s, which is normalised time 1, and the transition with exit time 1 is taken in that same
// frame.
TEST_F(AnimatorTest, ExitTimeTransitionFollowsTheEndOfTheClip) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  a.play("out");
  frames(8);  // 0.875 s of the one-second clip
  EXPECT_TRUE(a.currentStateInfo().isName("out"));
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.875f, 1e-5);
  frames(1);
  EXPECT_TRUE(a.currentStateInfo().isName("gone"));
}

TEST_F(AnimatorTest, CrossFadeBlendsByTheElapsedFraction) {
  GameObject& g = object("G");
  // y starts at -1 so that a blend with the object's own value would show: halfway it would give
  // 1.5 rather than 4.
  g.transform().setLocalPosition({0, -1, 0});
  Animator& a = animator(g);
  frames(1);
  ASSERT_TRUE(a.crossFade("out", 0.5f));
  frames(1);  // the fade's first frame shows its start
  EXPECT_TRUE(a.isInTransition());
  // While a fade runs the outgoing state is still the current one and the incoming state is the
  // next. They change over only when the fade ends.
  EXPECT_TRUE(a.currentStateInfo().isName("idle"));
  EXPECT_TRUE(a.nextStateInfo().isName("out"));
  // Two steps after the fade's first frame the weight is 0.25 / 0.5 = 0.5, so x = 0 x 0.5 + 10 x
  // 0.5 = 5. The frame after that has weight 0.75 and gives 7.5.
  frames(2);  // 0.25 of 0.5 s
  EXPECT_NEAR(x(g), 5.f, 1e-4);
  // Only the incoming state drives y: it takes that state's value.
  EXPECT_FLOAT_EQ(g.transform().localPosition().y, 4.f);
  frames(1);  // 0.375 of 0.5 s
  EXPECT_NEAR(x(g), 7.5f, 1e-4);
  frames(1);
  EXPECT_FALSE(a.isInTransition());
  EXPECT_TRUE(a.currentStateInfo().isName("out"));
  EXPECT_FLOAT_EQ(x(g), 10.f);
}

TEST_F(AnimatorTest, PlayAtANormalisedTime) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  frames(1);
  // Half of the two-second ramp is 1 s, where z is 5. The next frame shows that time without
  // advancing it. Two more add 0.25 s, so the normalised time is 1.25 / 2 = 0.625 and z is 6.25.
  ASSERT_TRUE(a.play("ramp", 0, 0.5f));
  EXPECT_TRUE(a.currentStateInfo().isName("ramp")) << "reported at once";
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.5f, 1e-6);
  frames(1);
  EXPECT_NEAR(g.transform().localPosition().z, 5.f, 1e-4);
  frames(2);
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.625f, 1e-5);
  EXPECT_NEAR(g.transform().localPosition().z, 6.25f, 1e-4);

  ASSERT_TRUE(a.play("ramp", -1, -1));
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.625f, 1e-5) << "a negative time keeps the playing state's time";
  // Without a time argument play starts the state over, even when it is already the one playing.
  ASSERT_TRUE(a.play(Animator::stringToHash("ramp")));
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.f, 1e-6);

  // An unknown state and a layer that does not exist both return false and leave ramp playing.
  EXPECT_FALSE(a.play("nowhere"));
  EXPECT_FALSE(a.play("ramp", 3));
  EXPECT_TRUE(a.currentStateInfo().isName("ramp"));
}

// Five frames are four steps of real time, 0.5 s, or a quarter of the ramp. The animator on scaled
// time sees steps of zero length and stays at its start.
TEST_F(AnimatorTest, UnscaledAnimatorsRunAtTimeScaleZero) {
  GameObject& scaled = object("Scaled");
  GameObject& real = object("Real");
  Animator& s = animator(scaled);
  Animator& r = animator(real);
  r.updateMode = Animator::UpdateMode::UnscaledTime;
  s.play("ramp");
  r.play("ramp");
  engine().setTimeScale(0);
  frames(5);
  EXPECT_FLOAT_EQ(s.currentStateInfo().normalizedTime, 0.f);
  EXPECT_NEAR(r.currentStateInfo().normalizedTime, 0.25f, 1e-5);
  EXPECT_NEAR(real.transform().localPosition().z, 2.5f, 1e-4);
}

// Two steps of 0.125 s at speed 2 count as 0.5 s of the two-second clip, hence 0.25.
TEST_F(AnimatorTest, SpeedScalesPlay) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  a.speed = 2;
  a.play("ramp");
  frames(3);
  EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.25f, 1e-5);
}

// Neither the state nor the parameters survive being switched off. Stage returns to 1, the default
// in the controller file, and both can be read at once, before another frame has run.
TEST_F(AnimatorTest, EnablingAgainStartsOverWithDefaultParameters) {
  GameObject& g = object("G");
  Animator& a = animator(g);
  a.setInteger("stage", 7);
  a.play("ramp");
  frames(2);
  g.setActive(false);
  g.setActive(true);
  EXPECT_TRUE(a.currentStateInfo().isName("idle"));
  EXPECT_EQ(a.getInteger("stage"), 1);
}

TEST_F(AnimatorTest, EventsOfStatesCallTheObjectsComponents) {
  writeAsset("clips/shot.clip.json", R"({"length": 0.5, "events": [{"time": 0.25, "function": "Hit"},
      {"time": 0.5, "function": "Mark", "string": "end"}]})");
  // The layer names no default state, so the first one listed, aim, is where it starts. aim has no
  // clip and waits for the trigger.
  writeAsset("clips/gun.controller.json", R"({"parameters": [{"name": "fire", "type": "trigger"}],
      "layers": [{"states": [{"name": "aim"}, {"name": "shot", "clip": "shot"}],
        "transitions": [{"from": "aim", "to": "shot", "conditions": [{"param": "fire"}]},
                        {"from": "shot", "to": "aim", "exitTime": 1}]}]})");
  GameObject& g = object("G");
  auto* probe = g.addComponent<Probe>();
  Animator& a = animator(g, "gun");
  frames(1);
  a.setTrigger("fire");
  frames(1);
  // The one-second frame is possible because the fixture raises the limit on the frame length.
  // Both events must be called before the exit transition leaves the state, including the one that
  // lies exactly on the clip's end.
  step(1, 1.f);  // over both events and the end of the shot in one frame
  EXPECT_THAT(probe->calls, ::testing::ElementsAre("Hit", "Mark:end"));
  EXPECT_TRUE(a.currentStateInfo().isName("aim"));
}

// The upper layer is mixed over the result of the one below: 0 + (10 - 0) x 0.25 = 2.5. At full
// weight it replaces it and x is 10.
TEST_F(AnimatorTest, LayersAboveTheFirstOverrideByTheirWeight) {
  writeAsset("clips/layered.controller.json", R"({"layers": [
      {"states": [{"name": "base", "clip": "hold0"}]},
      {"name": "Top", "weight": 0.25, "states": [{"name": "top", "clip": "hold10"}]}]})");
  GameObject& g = object("G");
  Animator& a = animator(g, "layered");
  frames(1);
  EXPECT_NEAR(x(g), 2.5f, 1e-5);
  EXPECT_TRUE(a.currentStateInfo(1).isName("Top.top"));
  a.setLayerWeight(1, 1);
  frames(1);
  EXPECT_NEAR(x(g), 10.f, 1e-5);
}

// Each text breaks one rule, and the message has to say where: the layer and state, the transition
// or the condition. Expected messages are matched as parts of the whole error, so wording around
// them may change freely.
TEST_F(AnimatorTest, ControllerFilesAreCheckedOnLoad) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"layers": []})", "needs a list of \"layers\""},
      {R"({"layers": [{"states": [{"name": "a", "clip": "nope"}]}]})", "layer 'Base Layer', state 'a': "},
      {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]}]})",
       "transition 0 (a -> b): no state named 'b'"},
      {R"({"layers": [{"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]}]})",
       "needs conditions or an exit time"},
      {R"({"layers": [{"states": [{"name": "a"}, {"name": "b"}],
          "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "go"}]}]}]})",
       "condition 0: no parameter named 'go'"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}],
          "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "f", "op": "==", "value": 1}]}]}]})",
       "\"op\" must be \">\" or \"<\""},
      {R"({"parameters": [{"name": "t", "type": "trigger"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}],
          "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "t", "value": true}]}]}]})",
       "a trigger condition takes no"},
      {R"({"parameters": [{"name": "x", "type": "vector"}], "layers": [{"states": [{"name": "a"}]}]})",
       "parameter 'x': \"type\" must be"},
      {R"({"layers": [{"defaultState": "z", "states": [{"name": "a"}]}]})", "\"defaultState\" must name"},
      {R"({"layers": [{"states": [{"name": "Any"}]}]})", "cannot be a state"},
  };
  for (const Case& c : cases) {
    // Each case is a fresh path: loaded files are kept per engine.
    static int n = 0;
    const std::string path = "bad" + std::to_string(++n);
    writeAsset("clips/" + path + ".controller.json", c.text);
    auto loaded = loadController(path);
    EXPECT_FALSE(loaded) << c.text;
    const std::string error = tenring::testing::messageOf(loaded);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    // The error must name the file as well as the fault, since the fault alone does not say which
    // controller holds it.
    EXPECT_NE(error.find(path + ".controller.json"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace animtest
