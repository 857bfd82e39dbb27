#pragma once
// TqTimerNumberAnim: a clock on game time (standing still while the game is
// paused) that counts from startTime towards finalTime, down when finalTime
// is below startTime and up when above, stops itself there and raises
// onTimeEnd once. A clock whose two values are equal never ends.
//
// States: reset (shows startTime), running, paused (inside running), and
// stopped, which stays frozen until the clock is reset (initTimer, or
// enabling the object).
#include <string>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Text;
}

class TqTimerNumberAnim : public plat::Behaviour {
 public:
  float startTime = 0;  // the value shown before the start
  float finalTime = 0;  // the value at which the clock ends
  float start = 0;      // game time of the start
  float pauseStart = 0;
  float stop = 0;  // game time of the stop; 0 while not stopped
  float pauseDuration = 0;
  bool timerRun = false;
  bool pause = false;
  // The text showing the value; the object's own text when not set.
  plat::Ref<plat::Text> timeText;
  // Numeric format of the shown value; "0" when empty.
  std::string formatString;
  // Shows whole numbers: rounded up counting down, down counting up.
  bool floatToFloor = false;
  bool startWithEnable = false;
  // Raised when the clock reaches finalTime and stops itself.
  TqAction<> onTimeEnd;

  // Back to the reset state, showing startTime.
  void initTimer();
  // Runs from now, unless running already or stopped.
  void startTimer();
  // Freezes the value until resumeTimer; the paused time is not counted.
  void pauseTimer();
  void resumeTimer();
  // Stops the clock where it stands (raising nothing).
  void stopTimer();
  // startTime before the start, then startTime minus (counting down) or
  // plus (counting up) the game time run, not counting pauses.
  float getCurrentTime() const;

  // Resets, and starts with startWithEnable.
  void onEnable() override;
  // While running and not paused: shows the value, and ends at finalTime.
  void update() override;

 private:
  bool countsDown() const { return finalTime < startTime; }
  float valueAfter(float elapsed) const;
  void showTime();
  bool started_ = false;
  bool stopped_ = false;
  float stoppedValue_ = 0;
};
