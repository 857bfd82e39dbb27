/*
 * Runs the gallery of pop-up targets and judges the shots fired at it. On enable the cluster
 * gathers one set of targets; while play is on, a timed check counts those out of cover and wakes
 * a hidden one when there are too few. Waking is only an event to the target's own machine, and
 * the count is read back from the targets, so no separate list of active ones can go stale.
 * CheckHit works independently of the cluster: it reaches a target through its trigger link, or
 * takes a life through the data hub.
 */
#include "ingame/bonus/target_bonus_cluster_control.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/prefab_provider.hpp"
#include "ingame/bonus/target_bonus_control.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/targets/trigger_link.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/space/physics.hpp"
#include "shell/hud/bonus_hit_message_ui.hpp"

namespace {

// Held in the engine's local storage, not in a plain static, so that two engines do not share a
// cluster.
struct LiveCluster {
  plat::Ref<TargetBonusClusterControl> instance;
};

LiveCluster& live() {
  return plat::Engine::current().local<LiveCluster>();
}

}  // namespace

TargetBonusClusterControl* TargetBonusClusterControl::Instance() {
  return live().instance.get();
}

void TargetBonusClusterControl::awake() {
  live().instance = this;
  hideTargetList.clear();
}

void TargetBonusClusterControl::onDestroy() {
  // The test keeps an older cluster that is destroyed late from clearing the entry of a newer one.
  if (live().instance.get() == this) live().instance = {};
}

void TargetBonusClusterControl::onEnable() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  const float now = plat::Time::time();
  startTime = now;
  nextUpdateTime = now + checkIntervalCurve.evaluate(0);
  const bool hunting = hub->gameData.selectedGameMode == TqGameMode::ShotGun;
  plat::GameObject* used = hunting ? huntingTargetTab.get() : normalTargetTab.get();
  plat::GameObject* other = hunting ? normalTargetTab.get() : huntingTargetTab.get();
  if (!used) return;
  const std::vector<plat::Transform*>& children = used->transform().children();
  // Only an empty list takes its length from the set. A list already sized to 5 uses the first 5
  // children of a set of 8, and a later enable refills the same slots.
  if (targetBonus.empty()) targetBonus.resize(children.size());
  const std::vector<plat::Transform*>* otherChildren = other ? &other->transform().children() : nullptr;
  for (size_t i = 0; i < targetBonus.size(); ++i) {
    if (otherChildren && i < otherChildren->size()) (*otherChildren)[i]->gameObject().setActive(false);
    if (i >= children.size()) {
      // Slots beyond the set's children are emptied, so no target of an earlier set stays in the
      // list; the loops over it skip empty entries.
      targetBonus[i] = {};
      continue;
    }
    plat::GameObject& child = children[i]->gameObject();
    child.setActive(true);
    targetBonus[i] = plat::Ref<TargetBonusControl>(child.getComponentInChildren<TargetBonusControl>(true));
  }
}

void TargetBonusClusterControl::update() {
  if (!isPlay) return;
  const float now = plat::Time::time();
  if (now <= nextUpdateTime) return;
  // The next check is set before counting, so one that pops nothing also waits a full interval. It
  // counts from now: with a constant 1, a check at 10.02 leads to 11.02, and a slow frame causes
  // no burst of catch-up pops.
  nextUpdateTime = now + checkIntervalCurve.evaluate(now - startTime);
  if (GetActiveSize() < activeTargetSize) PopTarget(1);
}

void TargetBonusClusterControl::TargetStart() {
  isPlay = true;
  const float now = plat::Time::time();
  // A fresh interval begins, so nothing pops at once. The curve is still read by the time since
  // enabling: a start 4 seconds later reads it at 4.
  nextUpdateTime = now + checkIntervalCurve.evaluate(now - startTime);
}

void TargetBonusClusterControl::TargetStop() {
  isPlay = false;
}

int32_t TargetBonusClusterControl::GetActiveSize() const {
  int32_t n = 0;
  for (const plat::Ref<TargetBonusControl>& t : targetBonus)
    if (const TargetBonusControl* target = t.get(); target && target->IsActiveTarget()) ++n;
  return n;
}

void TargetBonusClusterControl::PopTarget(int32_t num) {
  hideTargetList.clear();
  for (const plat::Ref<TargetBonusControl>& t : targetBonus)
    if (TargetBonusControl* target = t.get(); target && target->targetState == TargetBonusControl::TargetState::Hide)
      hideTargetList.push_back(t);
  // A generator of its own for the shuffle, seeded from the game's.
  plat::Random random(static_cast<uint64_t>(plat::rnd::range(0, std::numeric_limits<int>::max())));
  std::vector<std::pair<int, plat::Ref<TargetBonusControl>>> keyed;
  keyed.reserve(hideTargetList.size());
  // Each hidden target gets a random key and sorting by key makes the shuffle; equal keys keep
  // their list order.
  for (const plat::Ref<TargetBonusControl>& t : hideTargetList)
    keyed.emplace_back(random.range(0, std::numeric_limits<int>::max()), t);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) hideTargetList[i] = keyed[i].second;
  // Raising num to 0 before the cast matters, because -1 as a size would be huge and wake every
  // hidden target. Asking for 5 with 3 hidden wakes 3.
  const size_t count = std::min(hideTargetList.size(), static_cast<size_t>(std::max(num, 0)));
  for (size_t i = 0; i < count; ++i)
    if (TargetBonusControl* target = hideTargetList[i].get(); target && target->fsm) target->fsm->sendEvent("START");
}

namespace BonusShot {

namespace {

void ShowMessage(bool hit, plat::Vec2 at) {
  plat::GameObject* made = PrefabProvider::InstancePrefab(kHitMessageName, plat::Value{}, "UIAnchor");
  if (!made) return;
  if (BonusHitMessageUI* ui = made->getComponent<BonusHitMessageUI>()) ui->Init(hit, at.x, at.y, 0);
}

// Viewport coordinates run from 0 to 1 from a corner, and the marker wants an offset from the
// centre. On a 1920 by 1080 canvas, (0.75, 0.5) becomes (480, 0). Without a canvas the size is 0
// and the result is the centre.
plat::Vec2 CanvasPosition(const plat::Camera& cam, plat::Vec3 aimPoint) {
  const plat::Vec3 v = cam.worldToViewportPoint(aimPoint);
  plat::Vec2 size{0, 0};
  if (plat::GameObject* canvas = plat::Engine::current().findWithTag("UICanvas"))
    if (plat::RectTransform* rect = canvas->rectTransform()) size = {rect->rect().width, rect->rect().height};
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

}  // namespace

float CheckHit(const plat::Camera& cam, plat::Vec3 aimPoint) {
  const plat::Vec3 from = cam.gameObject().transform().position();
  const plat::Vec2 at = CanvasPosition(cam, aimPoint);
  const std::optional<plat::RaycastHit> hit = plat::Physics::raycast(from, aimPoint - from, kRayLength);
  plat::GameObject* struck = hit && hit->collider ? &hit->collider->gameObject() : nullptr;
  // Striking anything without the target tag falls through to the miss below, just like striking
  // nothing.
  if (struck && struck->tag() == SubGameControl::kTargetTag) {
    ShowMessage(true, at);
    // The point does not depend on the link: a tagged collider without one still returns 1.
    if (TriggerLink* link = struck->getComponent<TriggerLink>()) link->PassHit();
    return 1;
  }
  ShowMessage(false, at);
  DataClass* hub = DataClass::Instance();
  if (!hub) return 0;
  GameData& data = hub->gameData;
  // The count stops at 0. A miss with 1 life left stores 0, and the test that follows then ends
  // the round.
  data.BonusGameHeart(std::max(0, data.BonusGameHeart() - 1));
  if (data.BonusGameHeart() <= 0)
    if (SubGameControl* control = SubGameControl::Instance(); control && control->fsm)
      control->fsm->sendEvent("GAMEOVER");
  return 0;
}

}  // namespace BonusShot
