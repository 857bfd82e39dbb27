/*
 * Keeps an object's transform, sibling place or lifetime in a wanted state. The per-frame
 * components compute their result anew on each update, from another object's transform, from set
 * values, or from state recorded in awake or on enabling, such as a starting rotation or a ring of
 * past positions. TqPersist acts once, in awake, and either destroys its object or keeps it.
 */
#include "shell/visual/followers.hpp"

#include "data/start_flag_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

void TqLinkPosition::update() {
  if (plat::GameObject* a = anchorObj.get()) transform().setPosition(a->transform().position());
}

void TqLinkRotation::update() {
  if (plat::GameObject* a = anchorObj.get()) transform().setRotation(a->transform().rotation());
}

void TqWorldRotFix::onEnable() {
  transform().setEulerAngles(rot);
}

void TqWorldRotFix::update() {
  transform().setEulerAngles(rot);
}

void TqWorldScaleFix::awake() {
  worldScale = transform().lossyScale();
}

void TqWorldScaleFix::update() {
  const plat::Vec3 now = transform().lossyScale();
  if (glm::distance(now, worldScale) <= tolerence) return;
  plat::Vec3 local = transform().localScale();
  // Multiplying by wanted over measured cancels the drift: wanted 1, measured 2 and local 1 give a
  // local scale of 0.5.
  for (int i = 0; i < 3; ++i)
    if (now[i] != 0) local[i] *= worldScale[i] / now[i];
  transform().setLocalScale(local);
}

void TqLocalScaleFix::update() {
  transform().setLocalScale(transform().localScale());
}

void TqRotateToForward::resetRing() {
  oldPos.assign(static_cast<size_t>(ring()), transform().position());
  readPoint = 0;
}

void TqRotateToForward::awake() {
  resetRing();
}

void TqRotateToForward::onEnable() {
  resetRing();
}

void TqRotateToForward::update() {
  const int n = ring();
  // frameCount can change while running, and the slot arithmetic below relies on a ring of exactly
  // n entries, so another length starts the history over.
  if (static_cast<int>(oldPos.size()) != n) resetRing();
  const plat::Vec3 p = transform().position();
  // With n = 5 and readPoint 7, from is 3, the slot written four updates ago; up to readPoint 4
  // slot 0 is read. The read precedes the write below, so n = 1 yields the previous update's
  // position.
  const int from = readPoint - n + 1;
  const plat::Vec3 q = oldPos[static_cast<size_t>((from > 0 ? from : 0) % n)];
  // 2p - q carries the last displacement on past p: along one axis, q = 1 and p = 3 give 5.
  if (plat::Transform* anchor = rotAnchor.get()) anchor->lookAt(2.f * p - q, upward);
  oldPos[static_cast<size_t>(readPoint % n)] = p;
  ++readPoint;
}

void TqFlipObject::awake() {
  originalRot = transform().eulerAngles();
}

void TqFlipObject::update() {
  const float c = transform().position()[static_cast<int>(testAxis)];
  // Starting from the recorded angles each time keeps the half turn from adding up over frames.
  plat::Vec3 angles = originalRot;
  if ((c > offset && isGreater) || (c < offset && !isGreater)) angles[static_cast<int>(flipAxis)] += 180.f;
  transform().setEulerAngles(angles);
}

void TqSiblingControl::Apply() {
  int index = siblingIndex;
  if (fromLast) {
    const plat::Transform* parent = transform().parent();
    const plat::Scene* scene = gameObject().scene();
    const int count = parent ? parent->childCount() : scene ? static_cast<int>(scene->roots().size()) : 0;
    // count includes this object, so among five siblings a siblingIndex of 1 gives 4, the last
    // place.
    index = count - siblingIndex;
  }
  transform().setSiblingIndex(index);
}

plat::Routine TqSiblingControl::applyAtEndOfFrame() {
  co_await plat::WaitEndOfFrame{};
  Apply();
}

void TqSiblingControl::onEnable() {
  if (immediatly)
    Apply();
  else if (!everyFrame)
    startRoutine(applyAtEndOfFrame());
}

void TqSiblingControl::update() {
  if (everyFrame) Apply();
}

void TqPersist::awake() {
  plat::Engine& engine = plat::Engine::current();
  // This check returns first, so an object removed here is neither compared by tag nor kept.
  if (!StartFlagState::isStart() && killInNotStartScene) {
    engine.destroy(gameObject());
    return;
  }
  if (removeThisIfSameTagExist) {
    // Another active carrier of the tag decides; the search passes over
    // copies already on their way out, so of several arriving together the
    // last one stays.
    bool another = false;
    for (plat::GameObject* o : engine.findAllWithTag(gameObject().tag()))
      if (o != &gameObject()) another = true;
    if (another) {
      engine.destroy(gameObject());
      return;
    }
  }
  engine.dontDestroyOnLoad(gameObject());
}
