#pragma once
// The per-shot time limit and the circular gauges it and the aim-time
// display draw with.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Image;
class Material;
class Renderer;
class Text;
}  // namespace plat

// A gauge with a fill (0..1) and a colour blended from colorStart to
// colorEnd by colorAmt. The remembered values start at -1 on each enabling,
// so the first frame draws whatever was set.
class CircleGauge : public plat::Behaviour {
 public:
  float fillAmt = 1;
  float oldfill = -1;
  float colorAmt = 1;
  float oldcolor = -1;
  plat::Color colorStart{1, 1, 1, 1};
  plat::Color colorEnd{1, 0, 0, 1};

  virtual void UpdateCircle(float time);
  virtual void SetUI();

  void onEnable() override;
  void update() override;

 protected:
  plat::Color BlendedColor() const;
};

class ImageCircleGauge : public CircleGauge {
 public:
  plat::Ref<plat::Image> circleGaugeImg;

  void UpdateCircle(float time) override;
};

// The same gauge drawn in the scene: a sprite whose material has a radial
// "_Fill" (the renderer's own copy, taken when the gauge is enabled, so
// gauges sharing a material do not move together).
class SpriteCircleGauge : public CircleGauge {
 public:
  plat::Ref<plat::Renderer> circleGaugeRanderer;
  plat::Material* mat = nullptr;

  void SetUI() override;
  void UpdateCircle(float time) override;
};

// Counts down maxTime seconds of game time per shot. At 0 it starts again
// and asks the controller to start the aim (and, for the air rifle and air
// pistol, to fire). A cancelled shot sets isReload, so the next enabling
// goes on from the time left instead of starting again.
class TimeLimitUI : public plat::Behaviour {
 public:
  float maxTime = 10;
  float currentTime = 0;
  plat::Ref<CircleGauge> gauge;
  plat::Ref<plat::Image> gaugeFill;
  plat::Ref<plat::Text> timeText;
  bool isReload = false;

  void onEnable() override;
  void update() override;
  void UpdateUI();

  bool IsReload() const { return isReload; }
  void IsReload(bool value) { isReload = value; }
};
