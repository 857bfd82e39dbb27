/*
 * Gives the entries of a list a selected or an unselected look. The base class drives the pass: it
 * recounts through the virtual GetTabLength, then calls the per-entry hooks, which the variants
 * override to change active state, colour, sprite, scale or a marker's place. Entries whose
 * reference yields null are passed over. TqTabGroupSelect is no tab itself and forwards one number
 * to several of them.
 */
#include "shell/widgets/tq_tab.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace {

template <class List>
int32_t lengthOf(const List& list) {
  return static_cast<int32_t>(list.size());
}

// The entry at num, or nullptr when num is out of range or the entry is gone.
template <class T>
T* entry(const std::vector<plat::Ref<T>>& list, int32_t num) {
  if (num < 0 || num >= lengthOf(list)) return nullptr;
  return list[static_cast<size_t>(num)].get();
}

// Gives the address of the list's slot, not the sprite, so null means out of range and nothing
// else. A slot in range that holds an empty pointer is still assigned by the callers. The address
// is valid only until the list is resized.
const std::shared_ptr<plat::Sprite>* entry(const std::vector<std::shared_ptr<plat::Sprite>>& list, int32_t num) {
  if (num < 0 || num >= lengthOf(list)) return nullptr;
  return &list[static_cast<size_t>(num)];
}

}  // namespace

int32_t TqTab::GetTabLength() {
  tabLength = 0;
  return tabLength;
}

plat::GameObject* TqTab::GetCurrentTabObject() {
  return nullptr;
}

void TqTab::OutOfRange() {}
void TqTab::ActivateEntity(int32_t /*num*/) {}
void TqTab::DeactivateEntity(int32_t /*num*/) {}

void TqTab::TabSelect(int32_t num) {
  GetTabLength();
  currentTabs = num;
  // With three entries, num 5 runs OutOfRange and then deactivates 0, 1 and 2; num 1 deactivates
  // 0, activates 1 and deactivates 2, strictly in list order.
  if (!InRange(num)) OutOfRange();
  // The count is read once: an entry's hook that changes the list does not
  // change this pass.
  const int32_t count = tabLength;
  for (int32_t i = 0; i < count; ++i) {
    if (i == num)
      ActivateEntity(i);
    else
      DeactivateEntity(i);
  }
}

void TqTab::TabAllActive() {
  GetTabLength();
  const int32_t count = tabLength;
  for (int32_t i = 0; i < count; ++i) ActivateEntity(i);
  // Set after the pass, unlike in TabSelect, so hooks running during it still see the earlier
  // selection.
  currentTabs = kAllActive;
}

void TqTab::awake() {
  GetTabLength();
  if (startType == StartType::InitWithAwake) TabSelect(firstTabs);
}

void TqTab::onEnable() {
  // Every enabling returns to firstTabs, so a tab chosen before the object was disabled is not
  // kept.
  if (startType == StartType::InitWithOnEnable) TabSelect(firstTabs);
}

int32_t TqTabSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

plat::GameObject* TqTabSelect::GetCurrentTabObject() {
  // currentTabs may be kAllActive (-2) or past the end; the bounds test in entry turns both into
  // null.
  return entry(tabs, currentTabs);
}

void TqTabSelect::ActivateEntity(int32_t num) {
  if (plat::GameObject* g = entry(tabs, num)) g->setActive(true);
}

void TqTabSelect::DeactivateEntity(int32_t num) {
  if (plat::GameObject* g = entry(tabs, num)) g->setActive(false);
}

int32_t TqTabColorSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabColorSelect::ActivateEntity(int32_t num) {
  if (plat::Graphic* g = entry(tabs, num)) g->color = activeColor;
}

void TqTabColorSelect::DeactivateEntity(int32_t num) {
  if (plat::Graphic* g = entry(tabs, num)) g->color = deactieColor;
}

int32_t TqTabTextColorSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabTextColorSelect::ActivateEntity(int32_t num) {
  if (plat::Text* t = entry(tabs, num)) t->color = activeColor;
}

void TqTabTextColorSelect::DeactivateEntity(int32_t num) {
  if (plat::Text* t = entry(tabs, num)) t->color = deactieColor;
}

int32_t TqTabImageSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabImageSelect::ActivateEntity(int32_t num) {
  if (plat::Image* i = entry(tabs, num)) i->sprite = activeSprite;
}

void TqTabImageSelect::DeactivateEntity(int32_t num) {
  if (plat::Image* i = entry(tabs, num)) i->sprite = deactieSprite;
}

int32_t TqTabImageAssign::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

// One image serves all entries, so unselected ones must not write to it. After TabAllActive it
// keeps the picture of the last entry, which was assigned last.
void TqTabImageAssign::ActivateEntity(int32_t num) {
  plat::Image* target = targetImage.get();
  const std::shared_ptr<plat::Sprite>* picture = entry(tabs, num);
  if (!target || !picture) return;
  target->sprite = *picture;
  // Must follow the assignment, because the size is taken from the sprite the image now holds.
  if (makeNativeSize) target->setNativeSize();
}

int32_t TqTabSpriteSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabSpriteSelect::ActivateEntity(int32_t num) {
  plat::Image* target = targetSprite.get();
  const std::shared_ptr<plat::Sprite>* picture = entry(tabs, num);
  if (target && picture) target->sprite = *picture;
}

int32_t TqTabScaleSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabScaleSelect::ActivateEntity(int32_t num) {
  ScaleTo(num, activateScle);
}

void TqTabScaleSelect::DeactivateEntity(int32_t num) {
  ScaleTo(num, deactivateScale);
}

void TqTabScaleSelect::ScaleTo(int32_t num, plat::Vec3 scale) {
  plat::GameObject* g = entry(tabs, num);
  if (!g) return;
  plat::Transform& t = g->transform();
  if (!animateSelect) {
    t.setLocalScale(scale);
    return;
  }
  // Without this, a quick change of tabs would leave two tweens pulling the same scale towards
  // different values.
  plat::Tween::killAll(t);
  plat::Tween::scale(t, scale, kAnimTime).ease(plat::Tween::Ease::InOutSine);
}

int32_t TqTabPosSelect::GetTabLength() {
  tabLength = lengthOf(tabs);
  return tabLength;
}

void TqTabPosSelect::OutOfRange() {
  if (plat::GameObject* marker = selectObj.get()) marker->setActive(false);
}

void TqTabPosSelect::ActivateEntity(int32_t num) {
  plat::GameObject* marker = selectObj.get();
  plat::GameObject* g = entry(tabs, num);
  if (!marker || !g) return;
  // An earlier out-of-range selection may have hidden the marker.
  marker->setActive(true);
  plat::Transform& m = marker->transform();
  // In local mode the entry's local position becomes the marker's own, so the two line up only if
  // their parents share the same space. An entry at (10, 0, 0) with offset (0, 5, 0) gives (10, 5,
  // 0).
  const plat::Vec3 to = (isWorldCood ? g->transform().position() : g->transform().localPosition()) + posOffset;
  if (!animateSelect) {
    if (isWorldCood)
      m.setPosition(to);
    else
      m.setLocalPosition(to);
    return;
  }
  plat::Tween::killAll(m);
  plat::Tween::Handle h = isWorldCood ? plat::Tween::move(m, to, kAnimTime) : plat::Tween::moveLocal(m, to, kAnimTime);
  h.ease(plat::Tween::Ease::InOutSine);
}

void TqTabGroupSelect::TabSelect(int32_t num) {
  // A copy: a group's hooks may change the list.
  const std::vector<plat::Ref<TqTab>> groups = tabGroup;
  // The number is checked against each group's own length: 3 selects an entry in a group of five,
  // while a group of two runs OutOfRange.
  for (const plat::Ref<TqTab>& group : groups)
    if (TqTab* t = group.get()) t->TabSelect(num);
}

void TqTabGroupSelect::awake() {
  if (startType == TqTab::StartType::InitWithAwake) TabSelect(firstTabs);
}

void TqTabGroupSelect::onEnable() {
  if (startType == TqTab::StartType::InitWithOnEnable) TabSelect(firstTabs);
}
