#pragma once
// TqTimerClicker: a count-down that presses a button when it runs out. It
// starts when its object is enabled and on ResetTimer, shows the whole
// seconds left (rounded up) and drains a gauge, on real time with
// isRealTime (running while the game is paused), else on game time.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

class TqTimerClicker : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> timerText;
  float limitTime = 0;  // seconds
  // Filled by the share of the time left.
  plat::Ref<plat::Image> gaugeImage;
  // Clicked once the time is over.
  plat::Ref<plat::Button> activeButton;
  bool isRealTime = false;
  float timer = 0;  // seconds run
  float startRealTime = 0;
  bool isStart = false;

  void ResetTimer();

  void onEnable() override;
  void update() override;
};
