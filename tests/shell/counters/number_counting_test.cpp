/*
 * Checks a number label that rolls from its old value to a new one in small steps. The fixture
 * gives the counter a start effect, an end effect and an echo text, and a probe on the echo counts
 * how often it is switched on, which marks the steps. A test sets a first value, which shows at
 * once, then a second one, which starts a roll; roll() then steps frames until the end effect
 * appears. Rolls run on real time, so they go on while the game is paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tq_animation.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "tests/shell/counters/counters_fixture.hpp"

namespace {

using counters_testing::EnableProbe;

// With frames of 12.6 ms a step of a 20-step roll over 0.5 s (25 ms) takes
// two frames, so the whole roll takes 40 frames: 0.504 s.
constexpr float kFrame = 0.0126f;

class NumberCounting : public counters_testing::CountersFixture {
 protected:
  void SetUp() override {
    CountersFixture::SetUp();
    label = &text("Coins");
    // The counter sits on the label's own object and numLabel stays unset, so it writes to that
    // label.
    counter = label->gameObject().addComponent<TqNumberCounting>();
    start = &effect("Flash");
    end = &effect("Sparkle");
    lable = &text("Echo");
    lable->gameObject().setActive(false);
    lableProbe = lable->gameObject().addComponent<EnableProbe>();
    counter->effectObject = &start->gameObject();
    counter->endEffectbject = &end->gameObject();
    counter->effectLable = lable;
  }

  // Steps until the end effect shows (or 2 s pass): the value shown at
  // each step of the roll, and the real time the roll took.
  struct Roll {
    std::vector<std::string> steps;
    float seconds = 0;
  };
  // Call this right after the Val that starts the roll, with the end effect hidden; if the effect
  // is already showing, the loop does not run and no steps are recorded.
  Roll roll() {
    Roll r;
    int seen = lableProbe->enables;
    const float from = engine().realtimeSinceStartup();
    // The 2 s limit is four times the normal length of a roll and keeps a roll that never ends
    // from hanging the test.
    while (!end->gameObject().activeSelf() && engine().realtimeSinceStartup() - from < 2.f) {
      step(1, kFrame);
      // The echo is switched off and on at each step, so a step is noticed even when the rounded
      // number stays the same, as in 1, 1, 2, 2.
      if (lableProbe->enables != seen) {
        EXPECT_EQ(lableProbe->enables, seen + 1) << "one step a frame at most";
        seen = lableProbe->enables;
        EXPECT_EQ(lable->text, label->text) << "the effect text shows each value";
        r.steps.push_back(label->text);
      }
    }
    r.seconds = engine().realtimeSinceStartup() - from;
    return r;
  }

  // Both ends are included and the direction follows from the arguments: range(101, 120) and
  // range(119, 100) hold 20 values each. A roll from 100 to 120 thus shows 101 first and does not
  // repeat 100.
  static std::vector<std::string> range(int from, int to) {
    std::vector<std::string> out;
    for (int v = from;; v += from < to ? 1 : -1) {
      out.push_back(std::to_string(v));
      if (v == to) return out;
    }
  }

  plat::Text* label = nullptr;
  TqNumberCounting* counter = nullptr;
  EnableProbe* start = nullptr;
  EnableProbe* end = nullptr;
  plat::Text* lable = nullptr;
  EnableProbe* lableProbe = nullptr;
};

TEST_F(NumberCounting, RollsUpAndDownInStepsOnRealTime) {
  struct Case {
    const char* what;
    int64_t first, second;
    float timeScale;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"up", 100, 120, 1, range(101, 120)},
      {"down", 120, 100, 1, range(119, 100)},
      {"up while the game is paused", 100, 120, 0, range(101, 120)},
      // Nine values in twenty steps: each shown at least twice.
      {"small step", 0, 9, 1, {"1", "1", "2", "2", "3", "3", "3", "4", "4", "5",
                               "5", "5", "6", "6", "7", "7", "7", "8", "8", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().setTimeScale(c.timeScale);
    // Switching the counter off and on makes the next Val a first value again. Without this, the
    // first value of a case would roll from the last case's number.
    counter->gameObject().setActive(false);
    counter->gameObject().setActive(true);
    end->gameObject().setActive(false);
    counter->Val(c.first);
    EXPECT_EQ(label->text, std::to_string(c.first)) << "the first value is shown at once";
    EXPECT_FALSE(end->gameObject().activeSelf());
    const int restarts = start->enables;
    counter->Val(c.second);
    EXPECT_EQ(start->enables, restarts + 1) << "the effect object restarts when the roll starts";
    // Val() gives the target as soon as the roll starts, while the label is still on its way
    // there.
    EXPECT_EQ(counter->Val(), c.second);
    EXPECT_EQ(counter->oldNum, c.second);
    const Roll r = roll();
    EXPECT_EQ(r.steps, c.steps);
    EXPECT_EQ(label->text, std::to_string(c.second));
    EXPECT_TRUE(end->gameObject().activeSelf()) << "the end effect shows";
    EXPECT_NEAR(r.seconds, 0.5f, 0.02f);
    step(10, kFrame);
    EXPECT_EQ(label->text, std::to_string(c.second)) << "nothing moves after the end";
  }
}

TEST_F(NumberCounting, TheSameValueDoesNothingAndANewOneReplacesTheRoll) {
  counter->Val(10);
  const int restarts = start->enables;
  counter->Val(10);
  step(5, kFrame);
  EXPECT_EQ(start->enables, restarts);
  EXPECT_EQ(lableProbe->enables, 0);

  counter->Val(50);
  step(10, kFrame);  // five steps, towards 50
  // The label is still short of 50 here, but the new roll counts from the 50 that was set: 49 down
  // to 30 is 20 values, one for each step.
  counter->Val(30);  // from where it was aimed: 50
  const Roll r = roll();
  ASSERT_FALSE(r.steps.empty());
  EXPECT_EQ(r.steps.front(), "49") << "the new roll starts one step past the last value set";
  EXPECT_EQ(r.steps, range(49, 30));
  EXPECT_EQ(engine().find("Coins")->getComponents<TqAnimation>().size(), 0u) << "the replaced roll is gone";
}

TEST_F(NumberCounting, EnablingStopsARollAndHidesTheEffectsAndTheNextValueShowsAtOnce) {
  counter->Val(100);
  counter->Val(200);
  // Six frames make three steps, so the label stands somewhere between 100 and 200.
  step(6, kFrame);
  const std::string midway = label->text;
  EXPECT_NE(midway, "100");
  EXPECT_NE(midway, "200");
  EXPECT_TRUE(start->gameObject().activeSelf());
  EXPECT_TRUE(lable->gameObject().activeSelf());

  counter->gameObject().setActive(false);
  EXPECT_FALSE(counter->isStarted);
  counter->gameObject().setActive(true);
  EXPECT_FALSE(start->gameObject().activeSelf());
  EXPECT_FALSE(lable->gameObject().activeSelf());
  EXPECT_FALSE(end->gameObject().activeSelf());
  // 60 frames are about 0.76 s, longer than a whole roll, so a roll that had survived would have
  // moved the label and shown the end effect.
  step(60, kFrame);
  EXPECT_EQ(label->text, midway) << "the roll was stopped";
  EXPECT_FALSE(end->gameObject().activeSelf());

  const int restarts = start->enables;
  counter->Val(300);
  EXPECT_EQ(label->text, "300");
  EXPECT_EQ(start->enables, restarts) << "a first value does not roll";
}

TEST_F(NumberCounting, ARollOfNoStepsArrivesInOne) {
  // With a step count of 0 the roll must still finish: it makes one step straight to the target
  // and shows the end effect.
  counter->step = 0;
  counter->Val(1);
  counter->Val(9);
  const Roll r = roll();
  EXPECT_EQ(r.steps, (std::vector<std::string>{"9"}));
  EXPECT_TRUE(end->gameObject().activeSelf());
}

TEST_F(NumberCounting, ImmediateValuesStopARollAndLaterValuesRollFromThem) {
  counter->Val(5);
  counter->Val(500);
  // Two steps into the roll to 500. The immediate value has to end that roll, or its next step
  // would overwrite 1000.
  step(4, kFrame);
  counter->ImmediatlyVal(1000);
  EXPECT_EQ(label->text, "1000");
  step(60, kFrame);
  EXPECT_EQ(label->text, "1000");
  // 1020 is 20 away from the immediate value, so the steps go up by one and the first shows 1001.
  // A roll that still counted from 500 would start elsewhere.
  counter->Val(1020);
  const Roll r = roll();
  ASSERT_FALSE(r.steps.empty());
  EXPECT_EQ(r.steps.front(), "1001");
  EXPECT_EQ(r.steps.back(), "1020");
}

TEST_F(NumberCounting, NumbersAreAbbreviatedAboveTheLimitAndFormatted) {
  struct Case {
    int32_t shortingLimit;
    const char* formatString;
    const char* shortingFormayString;
    int64_t value;
    const char* shown;
  };
  // The limit itself is not abbreviated: 9999 stays whole and 12345 becomes 12.3K. formatString
  // applies to whole numbers and shortingFormayString to abbreviated ones, and an empty string
  // leaves the number plain. 5000000000 does not fit in 32 bits, so it also checks that the value
  // is kept as 64 bits.
  const Case cases[] = {
      {9999, "", "", 12345, "12.3K"},
      {9999, "", "", 9999, "9999"},
      {9999, "{0:N0} coins", "", 9999, "9,999 coins"},
      {9999, "{0:N0} coins", "{0}!", 12345, "12.3K!"},
      {9999999, "", "", 123456789, "123.5M"},
      {0, "", "", 5000000000, "5000000000"},
      {0, "", "", -42, "-42"},
  };
  for (const Case& c : cases) {
    counter->shortingLimit = c.shortingLimit;
    counter->formatString = c.formatString;
    counter->shortingFormayString = c.shortingFormayString;
    counter->ImmediatlyVal(c.value);
    EXPECT_EQ(label->text, c.shown) << c.value << " with limit " << c.shortingLimit;
  }
  // The effect text is written the same way.
  counter->shortingLimit = 9999;
  counter->formatString = "";
  counter->shortingFormayString = "";
  // The roll crosses the limit of 9999 on its way, and the echo must end in the abbreviated form.
  counter->ImmediatlyVal(9990);
  counter->Val(12345);
  roll();
  EXPECT_EQ(lable->text, "12.3K");
}

TEST_F(NumberCounting, TheNumberLabelIsUsedWhenSetAndTextReadsAndWritesIt) {
  plat::Text& other = text("Other");
  // Once numLabel is set it takes the place of the Text on the counter's own object, which stays
  // empty.
  counter->numLabel = &other;
  counter->Val(7);
  EXPECT_EQ(other.text, "7");
  EXPECT_EQ(label->text, "");
  counter->Text("seven");
  EXPECT_EQ(counter->Text(), "seven");
  EXPECT_EQ(other.text, "seven");
}

}  // namespace
