/*
 * Throws clays in pairs and keeps the match state's slots in step with them. InitTarget must run
 * first, since Fire needs the pads it finds. StartFire launches FireRoutine, which picks a pad,
 * opens a new pair number, resets the slots and calls Fire twice with waits between. A clay enters
 * its slot itself later, using the id and pair number Fire gave it.
 */
#include "ingame/clays/target_launcher_control.hpp"

#include "ingame/clays/target_clay_move.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"

namespace {

struct LiveLauncher {
  plat::Ref<TargetLauncherControl> instance;
};

LiveLauncher& live() {
  return plat::Engine::current().local<LiveLauncher>();
}

}  // namespace

TargetLauncherControl* TargetLauncherControl::Instance() {
  return live().instance.get();
}

void TargetLauncherControl::awake() {
  live().instance = this;
}

void TargetLauncherControl::onDestroy() {
  if (live().instance.get() == this) live().instance.reset();
}

void TargetLauncherControl::InitTarget() {
  plat::Engine& engine = plat::Engine::current();
  // Starts from two empty entries, so a pad whose tag is not found stays empty and Fire returns
  // nullptr for it.
  padObj.assign(2, plat::Ref<plat::Transform>());
  for (size_t i = 0; i < 2; ++i)
    if (plat::GameObject* pad = engine.findWithTag(kPadTags[i])) padObj[i] = &pad->transform();
  minPos = 0;
  maxPos = GetLevelPosition();
}

int32_t TargetLauncherControl::GetLevelPosition() const {
  DataClass* hub = DataClass::Instance();
  if (!hub) return 2;
  const GameData& game = hub->gameData;
  if (game.isRandomBattleMode) return 9;
  switch (game.selectedSeason) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 5;
    case 3: return 7;
    default: return 9;
  }
}

int32_t TargetLauncherControl::PadForNextPair() const {
  DataClass* hub = DataClass::Instance();
  if (!hub) return 0;
  const GameData& game = hub->gameData;
  int32_t n = game.currentShotCount;
  const bool board = game.gameType == GameData::GameType::vsGame || (hub->userData && hub->GetStageType() == 2);
  // On a board the shot count comes from the first scoreboard entry instead of the match's own
  // counter.
  if (board && !game.scoreboardList.empty()) n = game.scoreboardList[0].shotCount;
  if (n < 0) n = 0;
  // Shots 0 and 1 give pad 0, shots 2 and 3 give pad 1, and shot 4 gives pad 0 again.
  return (n / 2) % 2;
}

void TargetLauncherControl::StartFire(int32_t /*count*/) {
  // Ends a pair still in progress, so that two routines never throw into the same slots.
  stopRoutine(routine_);
  routine_ = startRoutine(FireRoutine());
}

void TargetLauncherControl::StopFire() {
  stopAllRoutines();
}

plat::Routine TargetLauncherControl::FireRoutine() {
  const int32_t pad = PadForNextPair();
  // Raised before the slots are reset, so a clay of the last pair that has not yet started finds
  // its number out of date and takes no slot.
  ++pairNumber_;
  if (DataClass* hub = DataClass::Instance()) {
    // The pad stands in for the pair until its first clay flies; a clay of
    // the last pair still in the air no longer holds a slot.
    auto& slots = hub->gameData.currentTargetObj;
    slots.assign(2, plat::Ref<plat::GameObject>());
    if (static_cast<size_t>(pad) < padObj.size())
      if (plat::Transform* p = padObj[static_cast<size_t>(pad)].get()) slots[0] = &p->gameObject();
  }
  co_await plat::WaitSeconds{kFirstClayDelay};
  Fire(pad, 0);
  co_await plat::WaitSeconds{kSecondClayDelay};
  Fire(pad, 1);
}

plat::GameObject* TargetLauncherControl::Fire(int32_t count, int32_t id) {
  if (count < 0 || static_cast<size_t>(count) >= padObj.size() || !clayPref.valid()) return nullptr;
  plat::Transform* pad = padObj[static_cast<size_t>(count)].get();
  if (!pad) return nullptr;
  // With equal bounds there is nothing to draw, so minPos is used directly.
  const int32_t h = maxPos > minPos ? plat::rnd::range(minPos, maxPos) : minPos;
  const plat::Vec3 at = pad->position() + plat::Vec3(0, static_cast<float>(h), 0);
  // Keeps just the pad's heading: its tilt must not bend the flight, which follows the clay's own
  // forward and up axes.
  const plat::Quat yaw = plat::math::euler({0, pad->eulerAngles().y, 0});
  auto made = plat::instantiate(clayPref, at, yaw);
  if (!made) return nullptr;
  plat::GameObject* clayObj = *made;
  // Low throws tilt the visible body like the pad, while the root object that steers the flight
  // stays level.
  if (h <= 2)
    if (plat::Transform* body = clayObj->transform().find(TargetClayMove::kBodyName))
      body->setRotation(pad->rotation());
  if (TargetClayMove* clayMove = clayObj->getComponent<TargetClayMove>()) {
    clayMove->pairNumber = pairNumber_;
    // A higher start gets less lift: height 0 leaves at 11, height 3 at 8.
    clayMove->InitClay(id, kTopUpSpeed - static_cast<float>(h));
  }
  return clayObj;
}
