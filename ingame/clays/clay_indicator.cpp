/*
 * Follows the clays in play and drives one edge mark for each index. A ClayPoint adds its object
 * through SetClay when enabled and takes it out through RemoveClay when disabled, reaching the
 * overlay through Instance. The clay lists run in parallel, and a clay's index in them also picks
 * its mark, so they must grow and shrink together. From those lists update places or hides the
 * marks.
 */
#include "ingame/clays/clay_indicator.hpp"

#include <algorithm>

#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/space/camera.hpp"

namespace {

struct LiveIndicator {
  plat::Ref<ClayIndicator> instance;
};

LiveIndicator& live() {
  return plat::Engine::current().local<LiveIndicator>();
}

}  // namespace

ClayIndicator* ClayIndicator::Instance() {
  return live().instance.get();
}

void ClayIndicator::awake() {
  live().instance = this;
}

// The check matters when a newer overlay has already taken the place: the old one's end must not
// clear it.
void ClayIndicator::onDestroy() {
  if (live().instance.get() == this) live().instance.reset();
}

void ClayIndicator::findCanvas() {
  if (canvas) return;
  if (plat::GameObject* c = plat::Engine::current().findWithTag(kCanvasTag)) canvas = c->rectTransform();
}

void ClayIndicator::onEnable() {
  findCanvas();
  for (size_t i = 0; i < indicatorObj.size(); ++i) show(i, false);
}

void ClayIndicator::show(size_t i, bool on) {
  if (i >= indicatorObj.size()) return;
  if (plat::GameObject* o = indicatorObj[i].get(); o && o->activeSelf() != on) o->setActive(on);
}

bool ClayIndicator::CanvasX(plat::Transform& t, float& x, float& y) const {
  DataClass* hub = DataClass::Instance();
  plat::Camera* cam = hub ? hub->gameData.mainCam.get() : nullptr;
  plat::RectTransform* c = canvas.get();
  if (!cam || !c) return false;
  const plat::Rect r = c->rect();
  const plat::Vec3 v = cam->worldToViewportPoint(t.position());
  // Shifts the origin to the canvas centre: on a canvas 1920 wide a viewport x of 0.5 gives 0, and
  // 1.25 gives 1440, which is 480 past the right edge at 960.
  x = v.x * r.width - r.width * 0.5f;
  y = v.y * r.height - r.height * 0.5f;
  return true;
}

void ClayIndicator::SetClay(plat::GameObject* obj) {
  if (!obj) return;
  // A clay registered twice would take up two marks.
  for (const auto& c : clay)
    if (c.get() == obj) return;
  findCanvas();
  float x = 0, y = 0;
  const bool placed = CanvasX(obj->transform(), x, y);
  clay.emplace_back(obj);
  clayTransform.emplace_back(&obj->transform());
  claySide.push_back(placed && x > 0 ? 1 : 0);
}

void ClayIndicator::RemoveClay(plat::GameObject* obj) {
  // Erasing at the same index keeps the lists aligned; later clays move down one and take over the
  // mark before theirs.
  for (size_t i = 0; i < clay.size(); ++i) {
    if (clay[i].get() != obj) continue;
    clay.erase(clay.begin() + static_cast<std::ptrdiff_t>(i));
    clayTransform.erase(clayTransform.begin() + static_cast<std::ptrdiff_t>(i));
    claySide.erase(claySide.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void ClayIndicator::update() {
  plat::RectTransform* c = canvas.get();
  const float w = c ? c->rect().width : 0;
  size_t i = 0;
  for (; i < clayTransform.size() && i < indicatorObj.size(); ++i) {
    plat::Transform* t = clayTransform[i].get();
    float x = 0, y = 0;
    // Just the sideways position decides, so a clay above the screen but within its width gets no
    // mark.
    if (!t || !CanvasX(*t, x, y) || (-w / 2 < x && x < w / 2)) {
      show(i, false);
      continue;
    }
    show(i, true);
    const plat::Vec3 flip = x < 0 ? plat::Vec3(-1, 1, 1) : plat::Vec3(1, 1, 1);
    if (i < indicator.size())
      if (plat::RectTransform* mark = indicator[i].get()) {
        mark->setLocalScale(flip);
        mark->setAnchoredPosition({x > 0 ? w / 2 : -w / 2, y});
      }
    if (i < indicatorDir.size())
      if (plat::RectTransform* arrow = indicatorDir[i].get()) arrow->setLocalScale(flip);
  }
  // Carries on from the index where the loop above stopped, hiding the marks that have no clay.
  for (; i < indicatorObj.size(); ++i) show(i, false);
}

void ClayPoint::onEnable() {
  if (ClayIndicator* overlay = ClayIndicator::Instance()) overlay->SetClay(&gameObject());
}

void ClayPoint::onDisable() {
  if (ClayIndicator* overlay = ClayIndicator::Instance()) overlay->RemoveClay(&gameObject());
}
