/*
 * Shapes and blinks the highlight ring. UpdateCircle sets the two bones and the hole from one
 * circleScale entry, while update recolours the material each frame from the time since onEnable,
 * which must have fetched that material first.
 */
#include "ingame/targets/circle_highlight.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shape_renderer.hpp"

void CircleHighlight::onEnable() {
  startTime = plat::Time::time();
  mat = render ? &render->material() : nullptr;
}

void CircleHighlight::UpdateCircle(int32_t score) {
  if (circleScale.empty()) return;
  const int32_t last = static_cast<int32_t>(circleScale.size()) - 1;
  // Out-of-range scores use the nearest entry: score 0 takes entry 0, score 9 takes entry 8 if
  // there are that many.
  const plat::Vec2 s = circleScale[static_cast<size_t>(std::clamp(score - 1, 0, last))];
  if (outterBone) outterBone->setLocalScale(plat::Vec3(s.x));
  if (innerBone) innerBone->setLocalScale(plat::Vec3(s.y));
  // The hole is relative to the outer edge: an outer scale of 0.5 and an inner one of 0.4 give
  // 0.8. Other shapes and renderers skip this.
  if (auto* ring = dynamic_cast<plat::ShapeRenderer*>(render.get()); ring && ring->shape == plat::ShapeKind::Ring)
    ring->innerRatio = s.x > 0 ? std::clamp(s.y / s.x, 0.f, 1.f) : 0.f;
}

plat::Color CircleHighlight::ColorAt(float seconds) const {
  const float period = blinkCurve.length();
  // Wraps the time into one blink: with a curve 2 seconds long, 5 seconds reads the curve at 1. An
  // empty period reads it at 0, which also avoids a division by zero in fmod.
  const float t = period > 0 ? std::fmod(std::max(seconds, 0.f), period) : 0.f;
  const float k = std::clamp(blinkCurve.evaluate(t), 0.f, 1.f);
  const auto mix = [k](float a, float b) { return a + (b - a) * k; };
  return {mix(color1.r, color2.r), mix(color1.g, color2.g), mix(color1.b, color2.b), mix(color1.a, color2.a)};
}

void CircleHighlight::update() {
  if (mat && render) mat->setColor(plat::kColorProperty, ColorAt(plat::Time::time() - startTime));
}
