/*
 * Binds the names used in graph and scene data to the C++ classes and their settings. Actions go
 * to the state-machine action registry and buttons to the type registry as components.
 * registerBridgeTypes adds this layer after the ones it builds on, and registerGameTypes runs
 * every layer from the platform up to the bridge. The quoted names are what data refers to, so
 * renaming a member is harmless while renaming its string breaks existing data.
 */
#include "bridge/register_types.hpp"

#include "bridge/fsm_actions.hpp"
#include "bridge/fsm_buttons.hpp"
#include "bridge/runtime_actions.hpp"
#include "bridge/spawn_actions.hpp"
#include "core/register_types.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/settings_register_types.hpp"
#include "ingame/register_types.hpp"
#include "match/register_types.hpp"
#include "match/simulation_register.hpp"
#include "online/register_types.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/action_registry.hpp"
#include "platform/fsm/register_types.hpp"
#include "platform/fsm/state_machine.hpp"
#include "shell/register_types.hpp"

namespace {

using namespace bridge;
using plat::fsm::registerAction;

// Registers the three settings that every PMCallAction has and returns the builder, so that the
// caller can chain the fields of its own class. T is the concrete action, which reaches these
// members by inheritance.
template <class T>
plat::fsm::ActionBuilder<T> callFields(const char* name) {
  return registerAction<T>(name)
      .field("behaviour", &T::behaviour)
      .field("methodName", &T::methodName)
      .field("parameters", &T::parameters);
}

// Only settings are listed. The caches, errorString and the call counter are run-time state and
// stay out of the data.
void registerCallActions() {
  callFields<PMGameControl>("PMGameControl")
      .field("storeResult", &PMGameControl::storeResult)
      .field("actionInStateExit", &PMGameControl::actionInStateExit);
  callFields<PMSubGameControl>("PMSubGameControl")
      .field("storeResult", &PMSubGameControl::storeResult)
      .field("actionInStateExit", &PMSubGameControl::actionInStateExit);
  // PMDataClass has everyFrame where the two controllers above have actionInStateExit, because it
  // derives from PMEveryFrame and not from PMExitTimedCall.
  callFields<PMDataClass>("PMDataClass")
      .field("storeResult", &PMDataClass::storeResult)
      .field("everyFrame", &PMDataClass::everyFrame);
  // The test actions turn the result into events and have no storeResult to register.
  callFields<PMGameControlBoolTest>("PMGameControlBoolTest")
      .field("trueEvent", &PMGameControlBoolTest::trueEvent)
      .field("falseEvent", &PMGameControlBoolTest::falseEvent)
      .field("everyFrame", &PMGameControlBoolTest::everyFrame);
  callFields<PMDataClassBoolTest>("PMDataClassBoolTest")
      .field("trueEvent", &PMDataClassBoolTest::trueEvent)
      .field("falseEvent", &PMDataClassBoolTest::falseEvent)
      .field("everyFrame", &PMDataClassBoolTest::everyFrame);
  // compareTo and sendEvent are matched by index, and a graph whose lists differ in length is
  // refused at load.
  callFields<PMGameControlIntTest>("PMGameControlIntTest")
      .field("compareTo", &PMGameControlIntTest::compareTo)
      .field("sendEvent", &PMGameControlIntTest::sendEvent)
      .field("everyFrame", &PMGameControlIntTest::everyFrame);
  callFields<PMDataClassIntTest>("PMDataClassIntTest")
      .field("compareTo", &PMDataClassIntTest::compareTo)
      .field("sendEvent", &PMDataClassIntTest::sendEvent)
      .field("everyFrame", &PMDataClassIntTest::everyFrame);
}

// A setting left out of this list cannot be given by a graph, so a new member of one of these
// actions needs its own field line here.
void registerOtherActions() {
  registerAction<PMInstance>("PMInstance")
      .field("actionInStateExit", &PMInstance::actionInStateExit)
      .field("parents", &PMInstance::parents)
      .field("objs", &PMInstance::objs)
      .field("variable", &PMInstance::variable);
  registerAction<PLInstance>("PLInstance")
      .field("actionInStateExit", &PLInstance::actionInStateExit)
      .field("poolName", &PLInstance::poolName)
      .field("objs", &PLInstance::objs)
      .field("parent", &PLInstance::parent)
      .field("variable", &PLInstance::variable);
  // missingEvent is optional. When it is set, an unregistered object name sends that event instead
  // of reaching StartupObject.
  registerAction<StartupRegistryObject>("StartupRegistryObject")
      .field("objectName", &StartupRegistryObject::objectName)
      .field("arg", &StartupRegistryObject::arg)
      .field("missingEvent", &StartupRegistryObject::missingEvent);
  registerAction<QuitRegistryObject>("QuitRegistryObject").field("objectName", &QuitRegistryObject::objectName);
  // fsmName and toMainFsm exclude each other; SendEventToFsm::errorCheck refuses a graph that
  // gives both.
  registerAction<SendEventToFsm>("SendEventToFsm")
      .field("fsmName", &SendEventToFsm::fsmName)
      .field("toMainFsm", &SendEventToFsm::toMainFsm)
      .field("event", &SendEventToFsm::event);
  // failEvent also relaxes the load check: with it set, the scene need not be in the build list.
  registerAction<LoadSceneByName>("LoadSceneByName")
      .field("sceneName", &LoadSceneByName::sceneName)
      .field("additive", &LoadSceneByName::additive)
      .field("makeActive", &LoadSceneByName::makeActive)
      .field("failEvent", &LoadSceneByName::failEvent);
  registerAction<UnloadScene>("UnloadScene").field("sceneName", &UnloadScene::sceneName);
  registerAction<UnloadAddedScenes>("UnloadAddedScenes").field("sceneName", &UnloadAddedScenes::sceneName);
  registerAction<SetActiveScene>("SetActiveScene").field("sceneName", &SetActiveScene::sceneName);
}

// Each button names TqButtonToAction as its base type. That class belongs to the shell, whose
// types registerBridgeTypes registers before calling this.
void registerButtons(plat::TypeRegistry& reg) {
  reg.component<ButtonToMainFsm, TqButtonToAction>("ButtonToMainFsm").field("eventName", &ButtonToMainFsm::eventName);
  reg.component<ButtonToSubFsm, TqButtonToAction>("ButtonToSubFsm").field("eventName", &ButtonToSubFsm::eventName);
  reg.component<PMButtonToBack, TqButtonToAction>("PMButtonToBack");
  reg.component<PMButtonToStringVar, TqButtonToAction>("PMButtonToStringVar")
      .field("fsmObjName", &PMButtonToStringVar::fsmObjName)
      .field("varName", &PMButtonToStringVar::varName)
      .field("varValue", &PMButtonToStringVar::varValue);
  // Either target may be left out: fsmObj refers to a machine directly, fsmObjName goes through
  // the provider's names.
  reg.component<TqButtonToEvent, TqButtonToAction>("TqButtonToEvent")
      .field("fsmObj", &TqButtonToEvent::fsmObj)
      .field("fsmObjName", &TqButtonToEvent::fsmObjName)
      .field("eventName", &TqButtonToEvent::eventName);
}

}  // namespace

void registerBridgeTypes() {
  // Only the address matters, as the identity of this registration; the value is never read. It
  // must be static so that the address stays the same from call to call.
  static const int key = 0;
  plat::registerFsmTypes();
  registerShellTypes();
  registerMatchTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  // Lets the bridge's own registrations through once. The three calls above come before this test
  // and so run on every call, which means they must tolerate being repeated.
  if (!reg.once(&key)) return;
  registerCallActions();
  registerOtherActions();
  registerButtons(reg);
}

// Goes from the lowest layer to the highest, with the bridge last. The shell and match
// registrations run again inside registerBridgeTypes, so each of them has to accept a second call.
void registerGameTypes() {
  plat::registerPlatformTypes();
  registerCoreKitTypes();
  registerCatalogueTypes();
  registerSettingsTypes();
  registerShellTypes();
  registerMatchTypes();
  registerSimulationTypes();
  registerOnlineTypes();
  registerInGameTypes();
  registerBridgeTypes();
}
