/*
 * Flies a clay, keeps its place in the match state's slots and ends it by a hit or a fall. start
 * draws the speed, works out the scale factors and takes the slot, so InitClay and pairNumber must
 * be set before it runs. update then moves the clay until it drops below height 0. Both endings
 * set gone_ and give up the slot before the object is destroyed.
 */
#include "ingame/clays/target_clay_move.hpp"

#include <algorithm>

#include "core/game_object_provider.hpp"
#include "data/boost_static.hpp"
#include "data/item_option.hpp"
#include "data/user_data.hpp"
#include "ingame/clays/target_launcher_control.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"

namespace {

constexpr const char* kInGameMachine = "InGame";

// Looks the machine up by name first and falls back on the one held by SubGameControl; the result
// can be null, so callers check it.
plat::fsm::StateMachine* InGameMachine() {
  if (plat::fsm::StateMachine* m = GameObjectProvider::GetFSM(kInGameMachine)) return m;
  SubGameControl* control = SubGameControl::Instance();
  return control ? control->fsm.get() : nullptr;
}

}  // namespace

float TargetClayMove::LevelSpeedOf(int32_t season) {
  switch (season) {
    case 0: return 0.85f;
    case 1: return 0.9f;
    case 2: return 0.95f;
    default: return 1.f;
  }
}

// Without a hub this counts as season 0, giving 0.85.
float TargetClayMove::GetLevelSpeed() const {
  DataClass* hub = DataClass::Instance();
  return LevelSpeedOf(hub ? hub->gameData.selectedSeason : 0);
}

void TargetClayMove::InitClay(int32_t slot, float up) {
  id = slot;
  upSpeed = up;
}

void TargetClayMove::start() {
  tf = &transform();
  speed = plat::rnd::range(kMinSpeed, kMaxSpeed);
  levSpeed = GetLevelSpeed();
  gravity = 0;
  itemSpeed = 1;
  boostSpeed = 1;
  float zoom = 0;
  if (DataClass* hub = DataClass::Instance()) {
    // The item option is a fraction taken from 1, so 0.2 gives 0.8, while the boost below is a
    // percentage, so 20 gives 0.8 as well.
    if (hub->userData) itemSpeed = 1 - hub->userData->GetEquippedItemOptionOf(ItemOption::OptionType::slowScale);
    const float slow = BoostStatic::ValueAtLevel("slow", hub->gameData.GetBoostLevel("slow"));
    if (slow > 0) boostSpeed = (100 - slow) * 0.01f;
    zoom = BoostStatic::ValueAtLevel("zoom", hub->gameData.GetBoostLevel("zoom"));
  }
  // A zoom of 25 scales the body to 1.25; a value of 0 or less leaves it at 1.
  if (plat::Transform* body = transform().find(kBodyName))
    body->setLocalScale(plat::Vec3(zoom > 0 ? (zoom + 100) * 0.01f : 1.f));
  takeSlot();
}

void TargetClayMove::takeSlot() {
  DataClass* hub = DataClass::Instance();
  if (!hub || id < 0 || id > 1) return;
  // A clay of a pair that was cut short does not take the new pair's slot.
  TargetLauncherControl* launcher = TargetLauncherControl::Instance();
  if (pairNumber >= 0 && launcher && launcher->PairNumber() != pairNumber) return;
  auto& slots = hub->gameData.currentTargetObj;
  if (slots.size() < 2) slots.resize(2);
  slots[static_cast<size_t>(id)] = &gameObject();
}

// The slot may already belong to a clay of a newer pair, so it is emptied just when it still holds
// this object.
bool TargetClayMove::leaveSlot() {
  DataClass* hub = DataClass::Instance();
  if (!hub || id < 0) return false;
  auto& slots = hub->gameData.currentTargetObj;
  if (static_cast<size_t>(id) >= slots.size() || slots[static_cast<size_t>(id)].get() != &gameObject()) return false;
  slots[static_cast<size_t>(id)].reset();
  return true;
}

float TargetClayMove::GravityCalc() {
  // The scale enters here and once more when update moves the clay, so gravity counts by its
  // square and forward speed once. At scale 0.5 the clay thus follows nearly the same path in
  // twice the time.
  gravity += plat::Engine::current().deltaTime() * kGravity * SpeedScale();
  return gravity;
}

void TargetClayMove::update() {
  if (gone_) return;
  plat::Transform& t = transform();
  const float dt = plat::Engine::current().deltaTime();
  const float k = SpeedScale();
  t.translate(t.forward() * (speed * dt * k), plat::Space::World);
  const float g = GravityCalc();
  t.translate(t.up() * ((upSpeed + g) * dt * k), plat::Space::World);
  if (t.position().y >= 0) return;
  gone_ = true;
  // A clay that no longer held its slot is destroyed without an event, so a leftover from an
  // earlier pair cannot end the current shot.
  if (leaveSlot()) {
    DataClass* hub = DataClass::Instance();
    const auto& slots = hub->gameData.currentTargetObj;
    // This clay's slot is already empty here, so the test really asks about the other one.
    const bool bothGone = std::none_of(slots.begin(), slots.end(), [](const auto& s) { return s.get() != nullptr; });
    if (plat::fsm::StateMachine* machine = InGameMachine())
      if (machine->activeStateName() != kSecondShotState || bothGone) machine->sendEvent(kLostEvent);
  }
  plat::Engine::current().destroy(gameObject());
}

void TargetClayMove::HitTarget() {
  if (gone_) return;
  // Stops a second hit, or a fall in a later update, from ending the clay twice.
  gone_ = true;
  leaveSlot();
  if (breakPtc.valid()) (void)plat::instantiate(breakPtc, transform().position(), transform().rotation());
  plat::Engine::current().destroy(gameObject());
}
