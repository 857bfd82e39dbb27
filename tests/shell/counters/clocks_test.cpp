/*
 * Drives two timers through fixed frames and checks the text they show, the end events they raise
 * and the button presses they cause. The clock and clicker helpers fill a timer's fields while its
 * object is still inactive and enable it last. End events and presses are counted in fixture
 * fields, so a test that loops over cases sets its counter back to 0 and destroys the old timer
 * before building the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/counters/tq_timer_clicker.hpp"
#include "shell/counters/tq_timer_number_anim.hpp"
#include "tests/shell/counters/counters_fixture.hpp"

namespace {

// 0.1 has no exact binary form, so sums of frames drift slightly. The end of a clock is therefore
// checked a frame or more to either side, such as at 59.9 s and 60.1 s for a 60 s clock.
constexpr float kFrame = 0.1f;

class Clocks : public counters_testing::CountersFixture {
 protected:
  // A clock on its own text, set up before it is first enabled.
  TqTimerNumberAnim& clock(float from, float to, bool floatToFloor = true) {
    plat::GameObject& g = object("Clock", false);
    label = g.addComponent<plat::Text>();
    auto* c = g.addComponent<TqTimerNumberAnim>();
    c->startTime = from;
    c->finalTime = to;
    c->floatToFloor = floatToFloor;
    // The handler captures the fixture, so ends adds up over the clocks a test builds here and
    // over repeated runs of one clock.
    c->onTimeEnd.add_OnAction(TqHandler<>([this] { ++ends; }));
    g.setActive(true);
    return *c;
  }
  void frames(int n) { step(n, kFrame); }

  plat::Text* label = nullptr;
  int ends = 0;
};

TEST_F(Clocks, ACountDownShowsItsStartUntilStartedThenStopsAtZeroOnce) {
  TqTimerNumberAnim& c = clock(60, 0);
  EXPECT_EQ(label->text, "60");
  frames(20);
  EXPECT_EQ(label->text, "60") << "not started";
  EXPECT_FLOAT_EQ(c.getCurrentTime(), 60);
  c.startTimer();
  // After 0.5 s the value is 59.5, which a count down rounds up to 60. Ten more frames bring it to
  // 58.5, shown as 59.
  frames(5);
  EXPECT_EQ(label->text, "60") << "rounded up while counting down";
  frames(10);
  EXPECT_EQ(label->text, "59");
  EXPECT_NEAR(c.getCurrentTime(), 58.5f, 1e-3f);
  // 599 frames have now run since the start: 0.1 s is left and still shows as 1. The two frames
  // after that pass zero.
  frames(584);
  EXPECT_EQ(label->text, "1");
  EXPECT_EQ(ends, 0);
  frames(2);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(c.timerRun);
  EXPECT_EQ(c.getCurrentTime(), 0.f) << "stopped exactly at the end";
  frames(50);
  c.startTimer();  // a stopped clock stays frozen until it is reset
  frames(10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(c.getCurrentTime(), 0.f);

  c.initTimer();
  EXPECT_EQ(label->text, "60");
  c.startTimer();
  frames(602);
  EXPECT_EQ(ends, 2) << "a reset clock ends again";
}

TEST_F(Clocks, ACountUpRoundsDownAndEndsAtItsFinalValue) {
  TqTimerNumberAnim& c = clock(0, 10);
  c.startTimer();
  // A count up rounds the other way: 0.9 shows as 0, and 9.4 after 94 frames shows as 9.
  frames(9);
  EXPECT_EQ(label->text, "0");
  frames(85);
  EXPECT_EQ(label->text, "9");
  // The 104th frame is 10.4 s after the start, yet the value is held at 10 and stop is set 0.4 s
  // earlier, so the span without pauses is exactly the clock's length.
  frames(10);
  EXPECT_EQ(label->text, "10");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(c.getCurrentTime(), 10.f);
  EXPECT_NEAR(c.stop - c.start - c.pauseDuration, 10.f, 1e-3f) << "the stop is moved back by the overshoot";
}

TEST_F(Clocks, PausesDelayTheEnd) {
  struct Case {
    const char* what;
    bool gamePause;  // the game's time stands still instead of pauseTimer
  };
  for (const Case& k : {Case{"pauseTimer", false}, Case{"game paused", true}}) {
    SCOPED_TRACE(k.what);
    ends = 0;
    TqTimerNumberAnim& c = clock(10, 0);
    c.startTimer();
    // 4.5 s have run, so 5.5 shows as 6 and must stay there through the 3 s pause. The 54 frames
    // after it make 9.9 s of counted time, and two more pass 10 s.
    frames(45);
    EXPECT_EQ(label->text, "6");
    if (k.gamePause)
      engine().setTimeScale(0);
    else
      c.pauseTimer();
    frames(30);
    EXPECT_EQ(label->text, "6");
    EXPECT_NEAR(c.getCurrentTime(), 5.5f, 1e-3f) << "the pause is not counted";
    if (k.gamePause)
      engine().setTimeScale(1);
    else
      c.resumeTimer();
    frames(54);
    EXPECT_EQ(ends, 0) << "the end comes 3 s later";
    frames(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(label->text, "0");
    engine().destroy(c.gameObject());
    step();
  }
}

TEST_F(Clocks, StopFreezesTheValueAndRaisesNothing) {
  TqTimerNumberAnim& c = clock(30, 0, false);
  c.formatString = "0.0";
  c.startTimer();
  frames(25);
  c.pauseTimer();
  frames(10);
  c.stopTimer();
  EXPECT_FALSE(c.pause);
  EXPECT_NEAR(c.pauseDuration, 1.f, 1e-3f) << "the pause in progress is folded in";
  // 40 s is longer than the whole 30 s clock, so an end event would have come by now if the clock
  // were still running.
  frames(400);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(label->text, "27.5");
  EXPECT_NEAR(c.getCurrentTime(), 27.5f, 1e-3f);
}

TEST_F(Clocks, EqualValuesNeverEndAndStartWithEnableStartsOnEachEnable) {
  TqTimerNumberAnim& same = clock(5, 5);
  same.startTimer();
  // The clock keeps running with no distance to cover: equal start and final values do not count
  // as an end that is already reached.
  frames(100);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(same.timerRun);
  engine().destroy(same.gameObject());
  step();

  plat::GameObject& g = object("Auto", false);
  plat::Text* own = g.addComponent<plat::Text>();
  auto* c = g.addComponent<TqTimerNumberAnim>();
  c->startTime = 3;
  c->finalTime = 0;
  c->startWithEnable = true;
  g.setActive(true);
  EXPECT_TRUE(c->timerRun);
  // 1.6 s leave 1.4. floatToFloor is not set on this clock, so the format rounds the value to 1,
  // where rounding up would show 2.
  frames(16);
  EXPECT_EQ(own->text, "1") << "1.4 in the format \"0\"";
  g.setActive(false);
  g.setActive(true);
  EXPECT_EQ(own->text, "3") << "reset on enable";
  EXPECT_TRUE(c->timerRun);
}

class CountDownButton : public counters_testing::CountersFixture {
 protected:
  TqTimerClicker& clicker(float limit, bool realTime) {
    plat::GameObject& g = object("Clicker", false);
    auto* c = g.addComponent<TqTimerClicker>();
    c->limitTime = limit;
    c->isRealTime = realTime;
    c->timerText = &text("Seconds");
    c->gaugeImage = &image("Gauge");
    button = object("Go").addComponent<plat::Button>();
    button->onClick.connect([this] { ++presses; });
    c->activeButton = button;
    g.setActive(true);
    return *c;
  }
  plat::Button* button = nullptr;
  int presses = 0;
};

TEST_F(CountDownButton, CountsDownAndPressesItsButtonOnceJustAfterTheLimit) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time" : "game time");
    presses = 0;
    TqTimerClicker& c = clicker(5, realTime);
    std::vector<std::string> shown;
    // Twenty frames of 0.25 s add up to exactly 5, as 0.25 is exact in binary. The text reaches 0
    // on the last of them, but the press needs the time to go past the limit, which takes one
    // frame more.
    for (int frame = 0; frame < 20; ++frame) {
      step(1, 0.25f);
      if (shown.empty() || shown.back() != c.timerText->text) shown.push_back(c.timerText->text);
      if (frame == 9) {
        EXPECT_FLOAT_EQ(c.gaugeImage->fillAmount, 0.5f);
      }
      if (frame == 19) {
        EXPECT_EQ(presses, 0) << "not at 5 s";
      }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    step(1, 0.25f);
    EXPECT_EQ(presses, 1) << "just after 5 s";
    EXPECT_FALSE(c.isStart);
    step(20, 0.25f);
    EXPECT_EQ(presses, 1);
    engine().destroy(c.gameObject());
    step();
  }
}

TEST_F(CountDownButton, GameTimeStandsStillWhileThePausedGameRealTimeRuns) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time" : "game time");
    presses = 0;
    TqTimerClicker& c = clicker(2, realTime);
    engine().setTimeScale(0);
    // 3 s of real time pass the 2 s limit, while game time has not moved. The 2.1 s that follow
    // let the game timer press and show that the real one does not press twice.
    stepSeconds(3);
    EXPECT_EQ(presses, realTime ? 1 : 0);
    engine().setTimeScale(1);
    stepSeconds(2.1f);
    EXPECT_EQ(presses, 1);
    engine().destroy(c.gameObject());
    step();
  }
}

TEST_F(CountDownButton, ResetTimerStartsAgainFromTheLimit) {
  TqTimerClicker& c = clicker(3, false);
  step(10, 0.25f);
  c.ResetTimer();
  // Without the reset, 2.75 s would have run and the text would be 1. Counted from the reset, 0.25
  // s have run, and 2.75 is rounded up to 3.
  step(1, 0.25f);
  EXPECT_EQ(c.timerText->text, "3");
  step(11, 0.25f);
  EXPECT_EQ(presses, 0) << "3 s after the reset";
  step(1, 0.25f);
  EXPECT_EQ(presses, 1);
  c.ResetTimer();
  step(13, 0.25f);
  EXPECT_EQ(presses, 2) << "after a reset it presses again";
}

}  // namespace
