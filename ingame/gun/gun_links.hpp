#pragma once
// The calls that gun handling makes into the in-game controller, the clay
// launcher and the time-limit display. Each goes through one slot of the
// engine-local GunLinks; an empty slot does nothing (and the state reads as
// ""), so until the controller fills them a press starts no aim and no shot
// is taken.
#include <functional>
#include <string>
#include <string_view>

struct GunLinks {
  // The in-game machine's active state name.
  std::function<std::string()> inGameState;
  // Sends an event ("AIMSTART", "RELOAD") to the in-game machine.
  std::function<void(std::string_view)> sendInGameEvent;
  // The shot, where the aim is now (the controller's GameFire).
  std::function<void()> gameFire;
  // The aim-time gauge stops after a cancelled shot (TargetAirSTOP).
  std::function<void()> targetAirStop;
  // The clay launcher stops after a cancelled shotgun shot (StopFire).
  std::function<void()> clayStopFire;
  // The time-limit display is told that the shot was reloaded (isReload).
  std::function<void()> timeLimitReload;

  // The slots of the current engine.
  static GunLinks& get();
};

namespace GunLink {
std::string InGameState();
void SendInGameEvent(std::string_view event);
void GameFire();
void TargetAirSTOP();
void ClayStopFire();
void TimeLimitReload();
}  // namespace GunLink
