/*
 * Counts down from limitTime and clicks a button at the end. ResetTimer starts a run, and update
 * advances it, refreshes the text and gauge and finishes it.
 */
#include "shell/counters/tq_timer_clicker.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

void TqTimerClicker::ResetTimer() {
  timer = 0;
  startRealTime = plat::Engine::current().realtimeSinceStartup();
  isStart = true;
}

void TqTimerClicker::onEnable() {
  ResetTimer();
}

void TqTimerClicker::update() {
  if (!isStart) return;
  const plat::Engine& e = plat::Engine::current();
  // Real time is measured from the start stamp, game time is summed frame by frame.
  timer = isRealTime ? e.realtimeSinceStartup() - startRealTime : timer + e.deltaTime();
  const float left = limitTime - timer;
  if (plat::Text* text = timerText.get())
    text->text = plat::text::formatValue(static_cast<int32_t>(std::ceil(std::max(left, 0.f))), "");
  // A limit of 0 has no share to show: the gauge is simply empty.
  if (plat::Image* gauge = gaugeImage.get()) gauge->fillAmount = limitTime > 0 ? left / limitTime : 0.f;
  if (timer > limitTime) {
    // Cleared before the click, so a click handler that calls ResetTimer starts a new run that
    // stays started.
    isStart = false;
    if (plat::Button* button = activeButton.get()) button->click();
  }
}
