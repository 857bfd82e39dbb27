/*
 * Computes a clock value from game-time stamps instead of adding up frames. startTimer stamps the
 * start, pauses add to pauseDuration, and getCurrentTime derives the value from these on demand.
 * Once stopped_ is set, by stopTimer or by update reaching finalTime, the value comes from
 * stoppedValue_ until initTimer clears it.
 */
#include "shell/counters/tq_timer_number_anim.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

namespace {

float gameTime() {
  return plat::Engine::current().time();
}

}  // namespace

float TqTimerNumberAnim::valueAfter(float elapsed) const {
  return countsDown() ? startTime - elapsed : startTime + elapsed;
}

float TqTimerNumberAnim::getCurrentTime() const {
  if (stopped_) return stoppedValue_;
  if (!started_) return startTime;
  // The pause in progress is not counted.
  const float until = pause ? pauseStart : gameTime();
  // Example: started at game time 10 and paused for 3 seconds, at game time 20 the clock has run
  // 7; counting down from 30 it gives 23.
  return valueAfter(until - start - pauseDuration);
}

void TqTimerNumberAnim::showTime() {
  plat::Text* text = timeText.get();
  if (!text) text = getComponent<plat::Text>();
  if (!text) return;
  float v = getCurrentTime();
  // Rounding up on the way down keeps 0.2 shown as 1, so a countdown to 0 shows 0 only when it
  // gets there.
  if (floatToFloor) v = countsDown() ? std::ceil(v) : std::floor(v);
  text->text = plat::text::formatValue(v, formatString.empty() ? std::string_view("0") : formatString);
}

void TqTimerNumberAnim::initTimer() {
  timerRun = false;
  pause = false;
  stop = 0;
  pauseDuration = 0;
  started_ = false;
  stopped_ = false;
  showTime();
}

void TqTimerNumberAnim::startTimer() {
  if (timerRun || stopped_) return;
  timerRun = true;
  started_ = true;
  start = gameTime();
}

void TqTimerNumberAnim::pauseTimer() {
  if (pause) return;
  pause = true;
  pauseStart = gameTime();
  showTime();
}

void TqTimerNumberAnim::resumeTimer() {
  if (!pause) return;
  pauseDuration += gameTime() - pauseStart;
  pause = false;
}

void TqTimerNumberAnim::stopTimer() {
  // Read before the flags change, because the result depends on pause and pauseStart.
  const float value = getCurrentTime();
  stop = gameTime();
  timerRun = false;
  if (pause) {
    pauseDuration += stop - pauseStart;
    pause = false;
  }
  stopped_ = true;
  stoppedValue_ = value;
}

void TqTimerNumberAnim::onEnable() {
  initTimer();
  if (startWithEnable) startTimer();
}

void TqTimerNumberAnim::update() {
  if (!timerRun || pause) return;
  const float value = getCurrentTime();
  // With equal start and final values both branches are false, so such a clock runs on upwards.
  const bool reached = countsDown() ? value <= finalTime : finalTime > startTime && value >= finalTime;
  if (!reached) {
    showTime();
    return;
  }
  // The stop is moved back by the overshoot, so the clock stands exactly at
  // finalTime.
  timerRun = false;
  // Example: counting down to 0, a value of -0.02 at game time 50 puts the stop at 49.98.
  stop = gameTime() - std::fabs(value - finalTime);
  stopped_ = true;
  stoppedValue_ = finalTime;
  showTime();
  // Raised last, when the state and text are final, so a handler can reset and restart the clock
  // without update overwriting it.
  onTimeEnd.doAction();
}
