#pragma once
// Curve animators: components that drive a colour, a position, a rotation, a
// scale, a picture sequence, a particle emitter, materials or the sky of
// their object from a keyed curve over time.
//
// The common rule: when enabled an animator records the start on its clock
// (game time; real time where it has ignoreTimeScale and that is set) and
// every frame evaluates its curve at t = now - start. Where two values are
// blended the curve value is first clamped to 0..1 and the result is
// a + (b - a) × value per component. References described as "own" fall
// back to the component's own object when left empty; other empty
// references make the animator do nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Material;
class ParticleSystem;
class Renderer;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace plat

// The colour animators' one rule: when enabled they take the start time on
// their clock, and every frame the element's colour is the blend of
// startColor and endColor by the curve at the time since. `Drawer` is the
// kind of element coloured; each animator names its reference to it as the
// scenes do, and says which clock it runs on.
template <class Drawer>
class TqCurveColorAnim : public plat::Behaviour {
 public:
  plat::Curve animCurve;
  plat::Color startColor{1, 1, 1, 1};
  plat::Color endColor{1, 1, 1, 1};
  float startTime = 0;

  // Restarts the curve from now and applies it at once.
  void OnRefresh();
  void awake() override;
  void onEnable() override;
  void update() override;

 protected:
  // The coloured element; the own one when the scene left it empty.
  virtual plat::Ref<Drawer>& drawer() = 0;
  virtual bool onRealTime() const { return false; }

 private:
  void apply();
};

extern template class TqCurveColorAnim<plat::Image>;
extern template class TqCurveColorAnim<plat::SpriteRenderer>;
extern template class TqCurveColorAnim<plat::Text>;

// Colour of a UI image (own), on game time.
class TqColorAnim : public TqCurveColorAnim<plat::Image> {
 public:
  plat::Ref<plat::Image> img;

 protected:
  plat::Ref<plat::Image>& drawer() override { return img; }
};

// Colour of a UI image (own), on game time or real time.
class TqImageColorAnim : public TqCurveColorAnim<plat::Image> {
 public:
  plat::Ref<plat::Image> img;
  bool ignoreTimeScale = false;

 protected:
  plat::Ref<plat::Image>& drawer() override { return img; }
  bool onRealTime() const override { return ignoreTimeScale; }
};

// Colour of a sprite drawer (own), on game time.
class TqSpriteColorAnim : public TqCurveColorAnim<plat::SpriteRenderer> {
 public:
  plat::Ref<plat::SpriteRenderer> img;

 protected:
  plat::Ref<plat::SpriteRenderer>& drawer() override { return img; }
};

// Colour of a UI text (own), on game time or real time.
class TqTextColorAnim : public TqCurveColorAnim<plat::Text> {
 public:
  plat::Ref<plat::Text> text;
  bool ignoreTimeScale = false;

 protected:
  plat::Ref<plat::Text>& drawer() override { return text; }
  bool onRealTime() const override { return ignoreTimeScale; }
};

// Local position of targetObject (own) blended from pos1 to pos2, on game
// time; set to pos1 at once when enabled.
class TqLocalPosAnim : public plat::Behaviour {
 public:
  plat::Vec3 pos1{0.f};
  plat::Vec3 pos2{0.f};
  plat::Curve animCurve;
  plat::Ref<plat::Transform> targetObject;
  float startTime = 0;

  void awake() override;
  void onEnable() override;
  void update() override;
};

// The anchored 3-D position of a UI rectangle (own) blended from pos1 to
// pos2, on game time; also applied at once when enabled. Nothing when the
// target is not a UI rectangle.
class TqAnchorPositionAnim : public plat::Behaviour {
 public:
  plat::Vec3 pos1{0.f};
  plat::Vec3 pos2{0.f};
  plat::Curve animCurve;
  plat::Ref<plat::Transform> targetObject;
  float startTime = 0;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply(float t);
};

// A colour wave along a list of images, on game time: every `interval`
// seconds image i of n gets the blend of downColor and upColor by
// alphaCurve((now - start) × animSpeed + i / n).
class TqAlphaWaveAnim : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Image>> spriteArray;
  plat::Curve alphaCurve;
  plat::Color upColor{1, 1, 1, 1};
  plat::Color downColor{1, 1, 1, 0};
  float animSpeed = 1;
  float interval = 0;
  float startTime = 0;
  float intervalTimer = 0;  // game time at which the next recolouring is due

  void onEnable() override;
  void update() override;
};

// The chosen local Euler angles (degrees) of anchor (own) set to the raw
// curve value; the other axes keep theirs. With randomStart the start moves
// later by a random part of the curve's length.
class TqLocalRotAnim : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> anchor;
  plat::Curve animCurve;
  bool x = false, y = false, z = false;
  bool ignoreTimeScale = false;
  bool randomStart = false;
  float startTime = 0;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply(float v);
};

// The chosen axes of anchor's (own) local scale set to curve × multiplier
// (times the scale it had when created, with scaleByInitScale). The curve is
// read at speedMultiflier × (now - start); the start lies startDelay (plus,
// with randomStart, a random part of the curve's length) after enabling,
// and during the delay the curve's value before its first key applies. With
// disableOnAnimEnd the component disables itself once the curve's length
// plus the delay has passed since enabling (the value is still applied in
// that frame).
class TqLocalScaleAnim : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> anchor;
  plat::Curve animCurve;
  bool x = false, y = false, z = false;
  bool ignoreTimeScale = false;
  bool disableOnAnimEnd = false;
  float multiplier = 1;
  bool randomStart = false;
  bool scaleByInitScale = false;
  float startDelay = 0;
  float speedMultiflier = 1;
  float startTime = 0;
  float animLength = 0;
  float endTime = 0;
  bool isStart = false;
  plat::Vec3 initScale{1.f};

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply(float v);
};

// A picture sequence on a UI image, on game time: the sprite of index
// floor(curve(animSpeed × t) × n), clamped to the list, sized to its own
// size. Nothing with an empty list or no image.
class TqImageSeqAnim : public plat::Behaviour {
 public:
  std::vector<std::shared_ptr<plat::Sprite>> spriteSeq;
  plat::Curve animCurve;
  float animSpeed = 1;
  plat::Ref<plat::Image> imgSprite;
  float startTime = 0;

  void onEnable() override;
  void update() override;
};

// A picture sequence on a sprite drawer, on game time: the sprite of index
// floor(curve(t) × n), clamped to the list. With randomStart the start moves
// later by a random part of the curve's length.
class TqSpriteSeqAnim : public plat::Behaviour {
 public:
  std::vector<std::shared_ptr<plat::Sprite>> spriteSeq;
  plat::Curve animCurve;
  bool randomStart = false;
  plat::Ref<plat::SpriteRenderer> sprite;
  float startTime = 0;

  void onEnable() override;
  void update() override;
};

// A particle emitter (own) driven on game time: its emission rate, start
// speed and start size take the raw values of their curves, each unless its
// dontUse flag is set. With reset its particles are cleared when enabled.
class TqParticleRateAnim : public plat::Behaviour {
 public:
  plat::Ref<plat::ParticleSystem> ptc;
  plat::Curve rateCrv;
  plat::Curve speedCrv;
  plat::Curve sizeCrv;
  bool reset = false;
  bool dontUseRate = true;
  bool dontUseSpeed = true;
  bool dontUseSize = true;
  float startTime = 0;

  void awake() override;
  void onEnable() override;
  void update() override;
};

// A material blink on game time. Each renderer's material is remembered when
// created and restored when enabled. MatChangeAnimStart starts the blink:
// every frame renderer i shows changeMat[i] while animatCurve(t) >= 1 and
// its remembered material otherwise; once t passes duration the remembered
// materials are restored and the blink ends, the curve rule still applying
// in that last frame (so a curve should end below 1).
class TqMatChangeAnimation : public plat::Behaviour {
 public:
  std::vector<std::shared_ptr<plat::Material>> defaultMat;
  std::vector<plat::Ref<plat::Renderer>> renderObject;
  std::vector<std::shared_ptr<plat::Material>> changeMat;
  plat::Curve animatCurve;
  float duration = 0;
  float startTime = 0;
  bool isStart = false;

  void MatChangeAnimStart();
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void restore();
};

// Scrolls the texture of a renderer's own material: every frame each
// component of the offset becomes the remainder of (offset + speed ×
// smoothed frame time) by 1, the sign kept. The offset starts at 0 when
// enabled. Nothing without a renderer.
class TqTextureTilingAnim : public plat::Behaviour {
 public:
  plat::Ref<plat::Renderer> render;
  plat::Vec2 speed{0.f};
  plat::Vec2 currentOffset{0.f};

  void onEnable() override;
  void update() override;
};

// Turns the scene's sky: takes the current sky material when enabled and
// sets its "_Rotation" to rotCurve(t) every frame, on game time.
class SkyBoxRotation : public plat::Behaviour {
 public:
  plat::Curve rotCurve;
  std::shared_ptr<plat::Material> skyboxMat;
  float startTime = 0;

  void onEnable() override;
  void update() override;
};

// Starts the legacy clip `startAnim` of the object's Animation when enabled,
// at a random time within the clip (isRandomStart) or at startTime, playing
// at `speed`. Nothing when the name is empty or the clip is unknown.
class TqAddAnimOption : public plat::Behaviour {
 public:
  std::string startAnim;
  float startTime = 0;
  bool isRandomStart = false;
  float speed = 1;

  void onEnable() override;
};
