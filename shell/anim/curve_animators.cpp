/*
 * Turns the time since a recorded start into a curve value and writes the result to a colour,
 * transform, picture, emitter, material or sky. awake fills empty references or remembers
 * originals, onEnable sets the start, and update relies on both. The material blink takes its
 * start from an explicit call instead, the texture scroll adds up frame steps without a curve, and
 * the clip starter does its work once in onEnable.
 */
#include "shell/anim/curve_animators.hpp"

#include <cmath>

#include "platform/anim/animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/math/random.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/anim/anim_clock.hpp"

using tq_anim::Blend;
using tq_anim::Now;
using tq_anim::Weight;

namespace {

// A random part of the curve's length, for the random starts.
float RandomOffset(const plat::Curve& c) {
  return plat::rnd::range(0.f, c.length());
}

}  // namespace

template <class Drawer>
void TqCurveColorAnim<Drawer>::awake() {
  if (!drawer()) drawer() = getComponent<Drawer>();
}
template <class Drawer>
void TqCurveColorAnim<Drawer>::onEnable() {
  // Only the start is taken here; the element keeps its old colour until the next update, unless
  // OnRefresh is called.
  startTime = Now(onRealTime());
}
template <class Drawer>
void TqCurveColorAnim<Drawer>::OnRefresh() {
  startTime = Now(onRealTime());
  apply();
}
template <class Drawer>
void TqCurveColorAnim<Drawer>::update() {
  apply();
}
template <class Drawer>
void TqCurveColorAnim<Drawer>::apply() {
  if (Drawer* d = drawer().get())
    d->color = Blend(startColor, endColor, Weight(animCurve, Now(onRealTime()) - startTime));
}

// The member bodies live in this file and the header declares these instances extern, so a new
// Drawer type needs a line in both places or it will not link.
template class TqCurveColorAnim<plat::Image>;
template class TqCurveColorAnim<plat::SpriteRenderer>;
template class TqCurveColorAnim<plat::Text>;

void TqLocalPosAnim::awake() {
  if (!targetObject) targetObject = &transform();
}
void TqLocalPosAnim::onEnable() {
  startTime = Now(false);
  // Writes pos1 whatever the curve says: if the curve starts at 0.5, the next update jumps to the
  // midpoint.
  if (plat::Transform* t = targetObject.get()) t->setLocalPosition(pos1);
}
void TqLocalPosAnim::update() {
  if (plat::Transform* t = targetObject.get())
    t->setLocalPosition(Blend(pos1, pos2, Weight(animCurve, Now(false) - startTime)));
}

void TqAnchorPositionAnim::awake() {
  if (!targetObject) targetObject = &transform();
}
void TqAnchorPositionAnim::onEnable() {
  startTime = Now(false);
  // Goes through the curve, so the starting place is the blend at curve(0), which is pos1 only
  // when that value is 0 or less.
  apply(0);
}
void TqAnchorPositionAnim::update() {
  apply(Now(false) - startTime);
}
void TqAnchorPositionAnim::apply(float t) {
  plat::Transform* target = targetObject.get();
  // The isRect test is what makes the cast below valid.
  if (!target || !target->isRect()) return;
  static_cast<plat::RectTransform*>(target)->setAnchoredPosition3D(Blend(pos1, pos2, Weight(animCurve, t)));
}

void TqAlphaWaveAnim::onEnable() {
  startTime = Now(false);
  intervalTimer = startTime + interval;
}
void TqAlphaWaveAnim::update() {
  const float now = Now(false);
  if (!(now > intervalTimer)) return;
  // Counted from now, not from the missed due time, so a late frame shifts the schedule without
  // catching up: interval 0.1 and a frame at 0.13 make the next one due after 0.23.
  intervalTimer = now + interval;
  const float n = static_cast<float>(spriteArray.size());
  for (size_t i = 0; i < spriteArray.size(); ++i) {
    plat::Image* image = spriteArray[i].get();
    if (!image) continue;
    // Each image reads the curve a little ahead of the one before: with 4 images the offsets are
    // 0, 0.25, 0.5 and 0.75.
    const float t = (now - startTime) * animSpeed + static_cast<float>(i) / n;
    image->color = Blend(downColor, upColor, Weight(alphaCurve, t));
  }
}

void TqLocalRotAnim::awake() {
  if (!anchor) anchor = &transform();
}
void TqLocalRotAnim::onEnable() {
  startTime = Now(ignoreTimeScale);
  // The start may now lie ahead of the clock, so update first reads the curve at negative times.
  if (randomStart) startTime += RandomOffset(animCurve);
  apply(animCurve.evaluate(0));
}
void TqLocalRotAnim::update() {
  apply(animCurve.evaluate(Now(ignoreTimeScale) - startTime));
}
void TqLocalRotAnim::apply(float v) {
  plat::Transform* t = anchor.get();
  if (!t) return;
  plat::Vec3 e = t->localEulerAngles();
  if (x) e.x = v;
  if (y) e.y = v;
  if (z) e.z = v;
  t->setLocalEulerAngles(e);
}

void TqLocalScaleAnim::awake() {
  if (!anchor) anchor = &transform();
  // Fixed once here, so later changes to the curve or startDelay do not move the end: length 2 and
  // delay 0.5 give 2.5.
  animLength = animCurve.length() + startDelay;
  // Must be read before onEnable writes a scale; enabling again then still multiplies the original
  // scale, not an animated one.
  if (plat::Transform* t = anchor.get()) initScale = t->localScale();
}
void TqLocalScaleAnim::onEnable() {
  isStart = true;
  const float now = Now(ignoreTimeScale);
  startTime = now + (randomStart ? RandomOffset(animCurve) : 0.f) + startDelay;
  apply(animCurve.evaluate(0) * multiplier);
  // Counts from enabling and takes in neither the random offset nor speedMultiflier: enabled at 10
  // with animLength 2.5, it is 12.5.
  endTime = now + animLength;
}
void TqLocalScaleAnim::update() {
  if (!isStart) return;
  const float now = Now(ignoreTimeScale);
  if (disableOnAnimEnd && now > endTime) {
    isStart = false;
    setEnabled(false);
  }
  apply(animCurve.evaluate(speedMultiflier * (now - startTime)) * multiplier);
}
void TqLocalScaleAnim::apply(float v) {
  plat::Transform* t = anchor.get();
  if (!t) return;
  plat::Vec3 s = t->localScale();
  const plat::Vec3 factor = scaleByInitScale ? initScale : plat::Vec3(1.f);
  if (x) s.x = v * factor.x;
  if (y) s.y = v * factor.y;
  if (z) s.z = v * factor.z;
  t->setLocalScale(s);
}

void TqImageSeqAnim::onEnable() {
  startTime = Now(false);
}
void TqImageSeqAnim::update() {
  plat::Image* image = imgSprite.get();
  // The empty test also keeps SequenceIndex's rule that n is above 0.
  if (!image || spriteSeq.empty()) return;
  const float v = animCurve.evaluate(animSpeed * (Now(false) - startTime));
  // With 4 sprites a value of 0.6 gives floor(2.4) = 2, and a value of 1 gives 4, clamped to 3.
  image->sprite = spriteSeq[static_cast<size_t>(tq_anim::SequenceIndex(v, static_cast<int>(spriteSeq.size())))];
  // Comes after the sprite change so that the size follows the new picture.
  image->setNativeSize();
}

void TqSpriteSeqAnim::onEnable() {
  startTime = Now(false);
  if (randomStart) startTime += RandomOffset(animCurve);
}
void TqSpriteSeqAnim::update() {
  plat::SpriteRenderer* drawer = sprite.get();
  if (!drawer || spriteSeq.empty()) return;
  const float v = animCurve.evaluate(Now(false) - startTime);
  drawer->sprite = spriteSeq[static_cast<size_t>(tq_anim::SequenceIndex(v, static_cast<int>(spriteSeq.size())))];
}

void TqParticleRateAnim::awake() {
  if (!ptc) ptc = getComponent<plat::ParticleSystem>();
}
void TqParticleRateAnim::onEnable() {
  startTime = Now(false);
  if (plat::ParticleSystem* p = ptc.get(); p && reset) p->clear();
}
void TqParticleRateAnim::update() {
  plat::ParticleSystem* p = ptc.get();
  if (!p) return;
  const float t = Now(false) - startTime;
  if (!dontUseRate) p->setEmissionRate(rateCrv.evaluate(t));
  if (!dontUseSpeed) p->setStartSpeed(speedCrv.evaluate(t));
  if (!dontUseSize) p->setStartSize(sizeCrv.evaluate(t));
}

void TqMatChangeAnimation::awake() {
  defaultMat.clear();
  // An empty reference still adds a null entry, which keeps defaultMat[i] paired with
  // renderObject[i].
  for (const auto& r : renderObject) defaultMat.push_back(r ? r->sharedMaterial() : nullptr);
}
void TqMatChangeAnimation::onEnable() {
  restore();
}
void TqMatChangeAnimation::MatChangeAnimStart() {
  startTime = Now(false);
  isStart = true;
}
void TqMatChangeAnimation::update() {
  if (!isStart) return;
  const float t = Now(false) - startTime;
  if (t > duration) {
    restore();
    isStart = false;
  }
  const bool changed = animatCurve.evaluate(t) >= 1;
  for (size_t i = 0; i < renderObject.size(); ++i) {
    plat::Renderer* r = renderObject[i].get();
    if (!r) continue;
    if (changed) {
      // A renderer with no entry in a shorter changeMat keeps the material it has.
      if (i < changeMat.size()) r->setSharedMaterial(changeMat[i]);
    } else if (i < defaultMat.size()) {
      r->setSharedMaterial(defaultMat[i]);
    }
  }
}
void TqMatChangeAnimation::restore() {
  for (size_t i = 0; i < renderObject.size() && i < defaultMat.size(); ++i)
    if (plat::Renderer* r = renderObject[i].get()) r->setSharedMaterial(defaultMat[i]);
}

void TqTextureTilingAnim::onEnable() {
  currentOffset = plat::Vec2(0.f);
}
void TqTextureTilingAnim::update() {
  plat::Renderer* r = render.get();
  if (!r) return;
  const plat::Vec2 moved = currentOffset + speed * tq_anim::SmoothStep();
  // Drops whole tiles so the offset stays between -1 and 1 and keeps its float precision over long
  // runs: 1.05 becomes 0.05, -1.05 becomes -0.05.
  currentOffset = {std::fmod(moved.x, 1.f), std::fmod(moved.y, 1.f)};
  r->material().setTextureOffset(plat::kMainTexProperty, currentOffset);
}

void SkyBoxRotation::onEnable() {
  // Taken at each enabling; a sky set later is not followed until the component is enabled again.
  skyboxMat = plat::RenderSettings::skybox();
  startTime = Now(false);
}
void SkyBoxRotation::update() {
  if (skyboxMat) skyboxMat->setFloat(plat::kRotationProperty, rotCurve.evaluate(Now(false) - startTime));
}

void TqAddAnimOption::onEnable() {
  if (startAnim.empty()) return;
  plat::Animation* anim = getComponent<plat::Animation>();
  if (!anim) return;
  plat::AnimationState* state = anim->state(startAnim);
  if (!state) return;
  // startTime is a position within the clip here, not a clock reading. Time and speed are set
  // before play so that the clip begins with them.
  state->setTime(isRandomStart ? plat::rnd::range(0.f, state->length()) : startTime);
  state->setSpeed(speed);
  anim->play(startAnim);
}
