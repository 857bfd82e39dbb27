#include "core/tq_object.hpp"

#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
constexpr float kKillDelay = 0.001f;
}

void TqKillGameObject(plat::GameObject& obj) {
  plat::Engine& engine = plat::Engine::current();
  if (engine.timeScale() > 0)
    engine.destroy(obj, kKillDelay);
  else
    engine.destroy(obj);
}

void TqObject::Startup() {
  setEnabled(true);
  gameObject().setActive(true);
}

void TqObject::Startup(const plat::Value& /*arg*/) {
  Startup();
}

void TqObject::Quit() {
  if (isQuitUsingCoroutine)
    startRoutine(QuitCoroutine());
  else
    gameObject().setActive(false);
}

void TqObject::Kill() {
  TqKillGameObject(gameObject());
}

plat::Routine TqObject::StartupCoroutine() {
  co_await plat::WaitEndOfFrame{};
  gameObject().setActive(false);
}

plat::Routine TqObject::QuitCoroutine() {
  co_await plat::WaitEndOfFrame{};
  gameObject().setActive(false);
}

void TqObject::Message(const std::string& /*msg*/) {}
void TqObject::Pause() {}
void TqObject::Resume() {}
plat::Value TqObject::GetValue(const std::string& /*arg*/) {
  return {};
}

void TqSimpleObject::Startup() {
  gameObject().setActive(true);
  if (auto* animation = getComponent<plat::Animation>()) animation->play();
}

void TqSimpleObject::Quit() {
  gameObject().setActive(false);
}

void TqObjectTurn::TurnOff() {
  gameObject().setActive(false);
}
