#include "bridge/runtime_actions.hpp"

#include "core/game_object_provider.hpp"
#include "match/main_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"

namespace bridge {

namespace {
plat::Result<void> needsName(const plat::fsm::FsmValue<std::string>& field, const char* name) {
  if (!field.bound() && field.literal().empty())
    return plat::Error::at(std::string("field '") + name + "'", "needs a name (or a string variable)");
  return {};
}
}  // namespace

void StartupRegistryObject::onEnter() {
  finish();
  const std::string a = value(arg);
  GameObjectProvider::StartupObject(value(objectName), a.empty() ? plat::Value{} : plat::Value(a));
}

plat::Result<void> StartupRegistryObject::errorCheck() {
  return needsName(objectName, "objectName");
}

void QuitRegistryObject::onEnter() {
  finish();
  GameObjectProvider::QuitObject(value(objectName));
}

plat::Result<void> QuitRegistryObject::errorCheck() {
  return needsName(objectName, "objectName");
}

void SendEventToFsm::onEnter() {
  finish();
  plat::fsm::StateMachine* target = toMainFsm ? GetMainStateMachine() : GameObjectProvider::GetFSM(value(fsmName));
  if (target) target->sendEvent(event);
}

plat::Result<void> SendEventToFsm::errorCheck() {
  if (event.empty()) return plat::Error::at("field 'event'", "needs an event");
  if (toMainFsm) {
    if (fsmName.given()) return plat::Error::at("field 'fsmName'", "give fsmName or toMainFsm, not both");
    return {};
  }
  return needsName(fsmName, "fsmName");
}

void LoadSceneByName::onEnter() {
  finish();
  const std::string name = value(sceneName);
  plat::Engine& e = plat::Engine::current();
  if (!e.scenes().load(name, additive ? plat::LoadMode::Additive : plat::LoadMode::Single))
    plat::logWarning(machine().definition()->describe() + ", state '" + stateName() + "': no scene named '" + name +
                     "' to load");
}

plat::Result<void> LoadSceneByName::errorCheck() {
  return needsName(sceneName, "sceneName");
}

}  // namespace bridge
