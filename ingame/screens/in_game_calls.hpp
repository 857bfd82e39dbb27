#pragma once
// What the in-game screens ask of the in-game controller, which the
// controller installs in each engine it runs on. Without an installed call
// the request does nothing (logged once), so a screen shown on its own
// (a gallery, a test) never acts on a match that is not there.
#include <functional>

#include "data/tq_game_mode.hpp"

namespace InGameCalls {

// The per-shot time ran out: the controller sends "AIMSTART" to its machine
// and, for the air rifle and air pistol (fireShot), fires the shot.
using TimeOverCall = std::function<void(bool fireShot)>;
// The pause button and the back key of the HUD: PopInGamePause(isPop).
using PauseCall = std::function<void(bool isPop)>;

void SetTimeOverCall(TimeOverCall call);
void SetPauseCall(PauseCall call);

void TimeOver(bool fireShot);
void PopInGamePause(bool isPop);

}  // namespace InGameCalls
