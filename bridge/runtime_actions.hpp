#pragma once
// State-machine actions over the registry of named objects and the scene
// loader. Each runs once on entry and finishes.
#include <string>

#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace bridge {

// Starts up the registry objects named objectName, with arg when it is not
// empty (GameObjectProvider::StartupObject).
class StartupRegistryObject : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> objectName;
  plat::fsm::FsmValue<std::string> arg;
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
// loaded scenes unless `additive` is off. A scene the build list does not
// have is logged and nothing is loaded.
class LoadSceneByName : public plat::fsm::Action {
 public:
  plat::fsm::FsmValue<std::string> sceneName;
  bool additive = true;
  void onEnter() override;
  plat::Result<void> errorCheck() override;
};

}  // namespace bridge
