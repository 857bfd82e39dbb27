#include "shell/scenes/scene_guards.hpp"

#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/scene.hpp"

void JumpTo0Scene::awake() {
  if (!StartFlagState::isStart()) plat::Engine::current().scenes().load(0);
}

void BackToQuit::update() {
  plat::Engine& engine = plat::Engine::current();
  if (engine.input().backKeyDown() && !engine.scenes().isLoading()) plat::App::quit();
}

void LoadingEvent::onEnable() {
  if (DataClass* hub = DataClass::Instance()) hub->gameData.isLoadingPage = true;
}

void LoadingEvent::onDisable() {
  if (DataClass* hub = DataClass::Instance()) hub->gameData.isLoadingPage = false;
}

namespace {
struct TransitionSlot {
  plat::Ref<SceneTransition> instance;
};
TransitionSlot& transitionSlot() {
  return plat::Engine::current().local<TransitionSlot>();
}
}  // namespace

SceneTransition* SceneTransition::Instance() {
  return transitionSlot().instance.get();
}

void SceneTransition::awake() {
  transitionSlot().instance = this;
}

void SceneTransition::start() {
  TurnOff();
}

void SceneTransition::onDestroy() {
  if (transitionSlot().instance.get() == this) transitionSlot().instance.reset();
}

void SceneTransition::TurnOn() {
  gameObject().setActive(true);
  if (plat::GameObject* o = activeObj.get()) o->setActive(true);
}

void SceneTransition::TurnOff() {
  gameObject().setActive(false);
  if (plat::GameObject* o = activeObj.get()) o->setActive(false);
}
