#pragma once
// State-machine actions over the registry of named objects and the scene
// loader. Each runs once on entry and finishes (a scene load when the scene
// has loaded).
//
// A scene named by a literal must be in the build list: another name is a
// load error of the graph. A name taken from a variable is checked when the
// action runs; a scene that is not there then is logged (once per text) and
// the action finishes.
//
// Screens and match scenes that a build does not have yet: with
// missingEvent (StartupRegistryObject) or failEvent (LoadSceneByName) set, a
// missing screen or scene is named in one logged line and the event is sent,
// so the graph can lead the player back; such a load may name a scene the
// build list does not have.
#include <memory>
#include <string>

#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace plat {
class AsyncLoad;
}

namespace bridge {

// Starts up the registry objects named objectName, with arg when it is not
// empty (GameObjectProvider::StartupObject). With missingEvent, a name the
// registry does not know sends that event.
class StartupRegistryObject : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> objectName;
  plat::fsm::FsmValue<std::string> arg;
  std::string missingEvent;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

// Quits the registry objects named objectName (GameObjectProvider::QuitObject).
class QuitRegistryObject : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> objectName;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

// Sends `event` to another machine: the main machine with toMainFsm, else
// the machine registered under fsmName (GameObjectProvider::GetFSM). A
// machine that is not there gets nothing.
class SendEventToFsm : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> fsmName;
  bool toMainFsm = false;
  std::string event;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

// Loads the scene sceneName at the start of the next frame, added to the
// loaded scenes unless `additive` is off, and with makeActive (additive
// only) made the active scene. Finishes once the load has completed or been
// refused (the loader logs why).
class LoadSceneByName : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> sceneName;
  bool additive = true;
  bool makeActive = false;
  std::string failEvent;
  void onEnter() override;
  void onUpdate() override;
  void onExit() override;
  plat::Result<void> errorCheck() override;

 private:
  void fail(const std::string& why);
  std::shared_ptr<plat::AsyncLoad> load_;
};

// Unloads the scene sceneName and the scenes it added (its venues) at the
// start of the next frame.
class UnloadScene : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> sceneName;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

// Unloads only the scenes that sceneName added (the menu's venue while a
// match runs), keeping sceneName itself.
class UnloadAddedScenes : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> sceneName;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

// Makes the loaded scene sceneName the active scene.
class SetActiveScene : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> sceneName;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

}  // namespace bridge
