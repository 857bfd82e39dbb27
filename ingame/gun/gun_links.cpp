/*
 * Looks up the current engine's slots on every call and tests the one it needs before calling it,
 * so a slot may be filled, replaced or emptied between calls without the callers noticing.
 */
#include "ingame/gun/gun_links.hpp"

#include "platform/core/engine.hpp"

GunLinks& GunLinks::get() {
  return plat::Engine::current().local<GunLinks>();
}

namespace GunLink {

std::string InGameState() {
  auto& l = GunLinks::get();
  return l.inGameState ? l.inGameState() : std::string();
}

void SendInGameEvent(std::string_view event) {
  if (auto& f = GunLinks::get().sendInGameEvent) f(event);
}

void GameFire() {
  if (auto& f = GunLinks::get().gameFire) f();
}

void TargetAirSTOP() {
  if (auto& f = GunLinks::get().targetAirStop) f();
}

void ClayStopFire() {
  if (auto& f = GunLinks::get().clayStopFire) f();
}

void TimeLimitReload() {
  if (auto& f = GunLinks::get().timeLimitReload) f();
}

}  // namespace GunLink
