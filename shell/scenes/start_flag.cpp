/*
 * Holds no state of its own: reads and writes go straight to StartFlagState, so awake must test
 * the flag before it sets it.
 */
#include "shell/scenes/start_flag.hpp"

#include "data/start_flag_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

bool StartFlag::isStart() {
  return StartFlagState::isStart();
}

void StartFlag::isStart(bool value) {
  StartFlagState::isStart(value);
}

void StartFlag::awake() {
  if (isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  isStart(true);
}

void StartFlag::onApplicationQuit() {
  isStart(false);
}
