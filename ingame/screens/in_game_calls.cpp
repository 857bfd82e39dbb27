/*
 * Passes requests from the in-game screens to handlers held by the current engine. Setting a
 * handler replaces the previous one, and an empty function clears it, after which a request writes
 * just a warning.
 */
#include "ingame/screens/in_game_calls.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {
struct CallSlots {
  InGameCalls::TimeOverCall timeOver;
  InGameCalls::PauseCall pause;
};
// Slots are looked up per call, so a handler installed under one engine is not seen under another.
CallSlots& slots() {
  return plat::Engine::current().local<CallSlots>();
}
void missing(const char* what) {
  plat::currentLog().writeOnce(plat::LogLevel::Warning, std::string("no in-game controller for ") + what);
}
}  // namespace

namespace InGameCalls {

void SetTimeOverCall(TimeOverCall call) {
  slots().timeOver = std::move(call);
}

void SetPauseCall(PauseCall call) {
  slots().pause = std::move(call);
}

void TimeOver(bool fireShot) {
  if (const TimeOverCall& call = slots().timeOver)
    call(fireShot);
  else
    missing("the shot time limit");
}

void PopInGamePause(bool isPop) {
  if (const PauseCall& call = slots().pause)
    call(isPop);
  else
    missing("the pause screen");
}

}  // namespace InGameCalls
