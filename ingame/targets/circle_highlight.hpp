#pragma once
// CircleHighlight: the blinking ring that marks the ring a mission asks for.
// circleScale holds, per ring, the scale of the outer edge (x) and of the
// inner edge (y), in units of the scoring radius; entry i belongs to the ring
// of integer score i + 2. The outer bone carries the ring's drawing: when the
// renderer is a ring shape its hole follows the inner edge (inner over outer),
// so the ring drawn is the band between the two.
//
// The colour runs from color1 toward color2 by blinkCurve of the time since
// the highlight was enabled; the curve describes one blink and repeats with
// its own length.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Material;
class Renderer;
class Transform;
}  // namespace plat

class CircleHighlight : public plat::Behaviour {
 public:
  std::vector<plat::Vec2> circleScale;
  plat::Ref<plat::Transform> outterBone;
  plat::Ref<plat::Transform> innerBone;
  plat::Color color1{1, 1, 1, 1};
  plat::Color color2{1, 1, 1, 0};
  plat::Curve blinkCurve;
  plat::Ref<plat::Renderer> render;
  float startTime = 0;
  plat::Material* mat = nullptr;  // the renderer's own material, from onEnable

  // Remembers the time and the renderer's material.
  void onEnable() override;
  // Shapes the highlight for entry clamp(score - 1, 0, last) of circleScale;
  // nothing without entries.
  void UpdateCircle(int32_t score);
  // The blink.
  void update() override;

  // The colour at `seconds` after the start of the blink.
  plat::Color ColorAt(float seconds) const;
};
