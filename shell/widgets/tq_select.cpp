/*
 * Turns an index into a placement and puts a target object there, in one step or by a tween.
 * Select recounts the list, records the index and hands over to one of two virtual methods. The
 * subclasses look the index up and stop the target's running tweens before writing to its
 * transform, so an older animation cannot pull it away again.
 */
#include "shell/widgets/tq_select.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/tween.hpp"

namespace {

// Null covers both an index outside the list and an entry whose reference yields nothing, so
// callers need one test. With three entries, 0 to 2 are looked up, while -1 and 3 give null.
plat::Transform* placement(const std::vector<plat::Ref<plat::Transform>>& list, int32_t num) {
  if (num < 0 || num >= static_cast<int32_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(num)].get();
}

}  // namespace

int32_t TqSelect::GetSelectLength() {
  selectLength = 0;
  return selectLength;
}

void TqSelect::ActivateSelect(int32_t /*num*/) {}

void TqSelect::ActivateSelectImmediatley(int32_t num) {
  ActivateSelect(num);
}

void TqSelect::Select(int32_t num, bool isAnimation) {
  GetSelectLength();
  // Stored unclamped and before any lookup, so currentSelect can hold an index that has no
  // placement.
  currentSelect = num;
  if (isAnimation)
    ActivateSelect(num);
  else
    ActivateSelectImmediatley(num);
}

void TqSelect::awake() {
  GetSelectLength();
}

void TqSelect::onEnable() {
  if (!dontInit) Select(firstSelect, false);
}

int32_t TqSelectPosition::GetSelectLength() {
  selectLength = static_cast<int32_t>(posSelect.size());
  return selectLength;
}

void TqSelectPosition::ActivateSelectImmediatley(int32_t num) {
  plat::GameObject* moved = target.get();
  if (!moved) return;
  plat::Transform* to = placement(posSelect, num);
  if (!to) {
    moved->setActive(false);
    return;
  }
  moved->setActive(true);
  plat::Transform& t = moved->transform();
  plat::Tween::killAll(t);
  if (isLocal)
    t.setLocalPosition(to->localPosition());
  else
    t.setPosition(to->position());
}

void TqSelectPosition::ActivateSelect(int32_t num) {
  plat::GameObject* moved = target.get();
  if (!moved) return;
  plat::Transform* to = placement(posSelect, num);
  // A hidden target is placed at once, since a glide from its old position would start from a
  // place nobody saw. A missing placement takes the same path, which hides the target.
  if (!to || !moved->activeSelf()) {
    ActivateSelectImmediatley(num);
    return;
  }
  plat::Transform& t = moved->transform();
  plat::Tween::killAll(t);
  plat::Tween::Handle h = isLocal ? plat::Tween::moveLocal(t, to->localPosition(), animTime)
                                  : plat::Tween::move(t, to->position(), animTime);
  h.ease(easeType);
}

int32_t TqSelectRotate::GetSelectLength() {
  selectLength = static_cast<int32_t>(rotSelect.size());
  return selectLength;
}

void TqSelectRotate::ActivateSelectImmediatley(int32_t num) {
  plat::GameObject* turned = target.get();
  plat::Transform* to = placement(rotSelect, num);
  if (!turned || !to) return;
  plat::Transform& t = turned->transform();
  plat::Tween::killAll(t);
  if (isLocal)
    t.setLocalRotation(to->localRotation());
  else
    t.setRotation(to->rotation());
}

void TqSelectRotate::ActivateSelect(int32_t num) {
  plat::GameObject* turned = target.get();
  plat::Transform* to = placement(rotSelect, num);
  if (!turned || !to) return;
  plat::Transform& t = turned->transform();
  plat::Tween::killAll(t);
  plat::Tween::Handle h = isLocal ? plat::Tween::rotateLocal(t, to->localEulerAngles(), animTime)
                                  : plat::Tween::rotate(t, to->eulerAngles(), animTime);
  h.ease(easeType);
}
