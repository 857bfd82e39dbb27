/*
 * Runs the countdown of a shot and draws circular gauges. A gauge is driven by setting fillAmt and
 * colorAmt; its own update then passes through UpdateCircle, which touches the image or material
 * only when a value differs from the one last drawn. TimeLimitUI sets such a gauge, a plain fill
 * image and a text from one clock, and calls SubGameControl when the clock runs out.
 */
#include "ingame/screens/time_limit.hpp"

#include <algorithm>
#include <cmath>

#include "data/user_data.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/screens/screen_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/screens/screen_common.hpp"

// --- circular gauges --------------------------------------------------------

void CircleGauge::UpdateCircle(float /*time*/) {}
void CircleGauge::SetUI() {}

void CircleGauge::onEnable() {
  // SetUI runs first so the drawing target is known, then the remembered values go to -1, which no
  // fill or blend amount in 0..1 equals; the next update therefore redraws both.
  SetUI();
  oldfill = -1;
  oldcolor = -1;
}

void CircleGauge::update() {
  UpdateCircle(plat::Time::deltaTime());
}

// Linear per channel: with the default white to red and a colorAmt of 0.25 the result is (1, 0.75,
// 0.75, 1).
plat::Color CircleGauge::BlendedColor() const {
  const float t = std::clamp(colorAmt, 0.f, 1.f);
  return {colorStart.r + (colorEnd.r - colorStart.r) * t, colorStart.g + (colorEnd.g - colorStart.g) * t,
          colorStart.b + (colorEnd.b - colorStart.b) * t, colorStart.a + (colorEnd.a - colorStart.a) * t};
}

void ImageCircleGauge::UpdateCircle(float /*time*/) {
  plat::Image* image = circleGaugeImg.get();
  if (!image) return;
  if (fillAmt != oldfill) {
    image->fillAmount = fillAmt;
    oldfill = fillAmt;
  }
  if (colorAmt != oldcolor) {
    image->color = BlendedColor();
    oldcolor = colorAmt;
  }
}

void SpriteCircleGauge::SetUI() {
  plat::Renderer* renderer = circleGaugeRanderer.get();
  // Fetched anew on each enabling; null without a renderer, which makes UpdateCircle do nothing.
  mat = renderer ? &renderer->material() : nullptr;
}

void SpriteCircleGauge::UpdateCircle(float /*time*/) {
  if (!mat) return;
  if (fillAmt != oldfill) {
    mat->setFloat(plat::kFillProperty, std::clamp(fillAmt, 0.f, 1.f));
    oldfill = fillAmt;
  }
  if (colorAmt != oldcolor) {
    mat->setMainColor(BlendedColor());
    oldcolor = colorAmt;
  }
}

// --- TimeLimitUI ------------------------------------------------------------

void TimeLimitUI::onEnable() {
  // The flag is used up here, so it spares only one enabling from the refill.
  if (isReload)
    isReload = false;
  else
    currentTime = maxTime;
  UpdateUI();
}

void TimeLimitUI::update() {
  if (currentTime <= 0) return;
  currentTime -= plat::Time::deltaTime();
  if (currentTime <= 0) {
    // Refilled and drawn before the controller is called, so TimeOver already finds a full clock.
    // With a maxTime of 0 the test at the top keeps the clock stopped and this is not reached.
    currentTime = maxTime;
    const DataClass* hub = screens::liveHub();
    // Without a hub this is false, and the controller is told true as for the air disciplines.
    const bool shotgun = hub && ingame_screens::Discipline(*hub) == TqGameMode::ShotGun;
    UpdateUI();
    if (SubGameControl* control = SubGameControl::Instance())
      control->TimeOver(!shotgun);
    else
      plat::currentLog().writeOnce(plat::LogLevel::Warning, "TimeLimitUI: no in-game controller to end the shot");
    return;
  }
  UpdateUI();
}

void TimeLimitUI::UpdateUI() {
  const float left = std::max(currentTime, 0.f);
  const auto whole = static_cast<int32_t>(left);
  // Cut, not rounded: 7.25 seconds left shows 7.25, and with a maxTime of 10 the gauges stand at
  // 0.725.
  const auto hundredths = static_cast<int32_t>((left - static_cast<float>(whole)) * 100.f);
  if (plat::Text* t = timeText.get()) t->text = plat::text::format("{0}<size=22>.{1:00}</size>", whole, hundredths);
  const float fraction = maxTime > 0 ? std::clamp(left / maxTime, 0.f, 1.f) : 0.f;
  if (plat::Image* fill = gaugeFill.get()) fill->fillAmount = fraction;
  if (CircleGauge* g = gauge.get()) g->fillAmt = fraction;
}
