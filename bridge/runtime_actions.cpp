/*
 * Actions that start or quit registered objects, send events to other machines and load, unload or
 * activate scenes. Each does its work on entry and most finish at once; LoadSceneByName alone
 * stays active, polling its load from onUpdate. The errorCheck methods test literal names when the
 * graph loads, while a name bound to a variable is known only at run time, where a scene that
 * cannot be found gives a warning and the graph carries on.
 */
#include "bridge/runtime_actions.hpp"

#include <algorithm>

#include "core/game_object_provider.hpp"
#include "match/main_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"

namespace bridge {

namespace {
// A bound field passes even if its variable is empty, since the value is read only when the action
// runs.
plat::Result<void> needsName(const plat::fsm::FsmValue<std::string>& field, const char* name) {
  if (!field.bound() && field.literal().empty())
    return plat::Error::at(std::string("field '") + name + "'", "needs a name (or a string variable)");
  return {};
}

// A literal scene name must be one of the build list.
plat::Result<void> checkSceneName(const plat::fsm::FsmValue<std::string>& field) {
  // Tested first so that an empty name is reported as missing rather than as a scene named ''.
  if (plat::Result<void> named = needsName(field, "sceneName"); !named) return named;
  if (field.bound()) return {};
  const auto& list = plat::Engine::current().scenes().buildList();
  if (std::find(list.begin(), list.end(), field.literal()) == list.end())
    return plat::Error::at("field 'sceneName'", "no scene '" + field.literal() + "' in the build list");
  return {};
}

// "<graph>, state 's': <what>", logged once per text.
void warnOnce(const plat::fsm::Action& a, const std::string& what) {
  // The text includes graph and state, so re-entering a state does not repeat the warning, while
  // the same problem in another state is still logged.
  plat::currentLog().writeOnce(plat::LogLevel::Warning,
                               a.machine().definition()->describe() + ", state '" + a.stateName() + "': " + what);
}
}  // namespace

void StartupRegistryObject::onEnter() {
  // The action is marked finished before the event or the started object can move the machine on.
  finish();
  const std::string name = value(objectName);
  // The object is looked up only when there is an event to send instead. Without missingEvent an
  // unknown name goes straight to StartupObject.
  if (!missingEvent.empty() && !GameObjectProvider::GetObject(name)) {
    warnOnce(*this, "there is no screen '" + name + "' in this build yet; going back");
    machine().sendEvent(missingEvent);
    return;
  }
  const std::string a = value(arg);
  // An empty argument is passed as an empty Value, not as an empty string.
  GameObjectProvider::StartupObject(name, a.empty() ? plat::Value{} : plat::Value(a));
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
  const std::string name = value(sceneName);
  plat::LoadOptions options;
  options.mode = additive ? plat::LoadMode::Additive : plat::LoadMode::Single;
  options.makeActive = makeActive;
  load_ = plat::Engine::current().scenes().queueLoad(name, options);
  // Without a load handle the action ends here through fail(), which warns, sends failEvent if
  // there is one and finishes.
  if (!load_)
    fail(failEvent.empty() ? "no scene named '" + name + "' to load"
                           : "there is no scene '" + name + "' in this build yet; going back");
}

void LoadSceneByName::onUpdate() {
  if (load_ && !load_->isDone()) return;
  // The error has to be read before reset() lets go of the handle.
  const bool failed = load_ && load_->error();
  load_.reset();
  // The scene loader has logged why.
  if (failed && !failEvent.empty()) machine().sendEvent(failEvent);
  finish();
}

void LoadSceneByName::fail(const std::string& why) {
  warnOnce(*this, why);
  if (!failEvent.empty()) machine().sendEvent(failEvent);
  finish();
}

void LoadSceneByName::onExit() {
  // Leaving the state in mid-load drops the handle, so a later entry does not poll an old load.
  load_.reset();
}

plat::Result<void> LoadSceneByName::errorCheck() {
  if (makeActive && !additive)
    return plat::Error::at("field 'makeActive'", "only an additive load can make its scene active");
  // With failEvent set, a scene outside the build list is an expected case handled at run time, so
  // only the name itself is required.
  if (!failEvent.empty()) return needsName(sceneName, "sceneName");
  return checkSceneName(sceneName);
}

void UnloadScene::onEnter() {
  finish();
  const std::string name = value(sceneName);
  // A scene that is not loaded is worth a warning but sends no event; the action has already
  // finished.
  if (!plat::Engine::current().scenes().unload(name)) warnOnce(*this, "no scene '" + name + "' loaded to unload");
}

plat::Result<void> UnloadScene::errorCheck() {
  return checkSceneName(sceneName);
}

void UnloadAddedScenes::onEnter() {
  finish();
  const std::string name = value(sceneName);
  if (!plat::Engine::current().scenes().unloadAdded(name))
    warnOnce(*this, "no scene '" + name + "' loaded whose added scenes to unload");
}

plat::Result<void> UnloadAddedScenes::errorCheck() {
  return checkSceneName(sceneName);
}

void SetActiveScene::onEnter() {
  finish();
  const std::string name = value(sceneName);
  if (!plat::Engine::current().scenes().setActiveScene(name))
    warnOnce(*this, "no scene '" + name + "' loaded to make active");
}

plat::Result<void> SetActiveScene::errorCheck() {
  return checkSceneName(sceneName);
}

}  // namespace bridge
