#pragma once
// The state-machine actions that call operations of the game's controllers
// by name: the main controller "GameControl", the in-game controller
// "SubGameControl" and the data hub "DataClass". The controller is found by
// its registered type name and its operations are called through the type
// registry, so an action needs nothing of the controller's code.
//
// The target is the controller's live instance: for DataClass its Instance;
// for the other two (singletons that destroy a second copy of themselves)
// the one live component of that type in the loaded scenes. Without one, the
// first active object of that type the engine finds. A resolution is kept
// while that instance lives; once it is gone (a scene change replaced the
// controller) the next call resolves again.
//
// Validation (errorCheck, when the graph loads) checks the operation against
// the registered type: its name, the argument count and types and the
// result. validate() gives the text of that check ("" when valid).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/value.hpp"
#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace plat {
class Component;
class GameObject;
}  // namespace plat

namespace bridge {

// The live controller of registered type `typeName`, as described above;
// nullptr when there is none.
plat::Component* FindController(std::string_view typeName);

class PMCallAction : public plat::fsm::Action {
 public:
  // Settings.
  plat::Ref<plat::GameObject> behaviour;  // kept for the authoring tools; unused
  plat::fsm::FsmValue<std::string> methodName;
  std::vector<plat::fsm::VarRef> parameters;

  // Run-time caches.
  plat::Ref<plat::Component> cachedBehaviour;
  const plat::TypeInfo* cachedType = nullptr;
  const plat::MethodInfo* cachedMethodInfo = nullptr;
  std::vector<const plat::TypeInfo*> cachedParameterInfo;
  std::vector<plat::Value> parametersArray;
  std::string errorString;

  // Resolution: true when the target and the operation are cached; else
  // the reason is appended to errorString and the action finished.
  bool DoCache();
  // One call, resolving first when the live instance changed.
  void DoMethodCall();
  // The validation text; "" when the action is valid.
  std::string validate();
  plat::Result<void> errorCheck() override;

  // Calls made, for tests and tools.
  int calls() const { return calls_; }

 protected:
  explicit PMCallAction(const char* target) : target_(target) {}
  // Runs one call with a fresh argument list (the entry and exit hooks).
  void freshCall();
  virtual void handleResult(const plat::Value& result) = 0;
  // The result check of validation; "" when it fits.
  virtual std::string checkResult(const plat::MethodInfo& m) = 0;
  // The field a result that does not fit is reported on.
  virtual const char* resultField() const { return "methodName"; }
  // Load checks of the event fields.
  virtual plat::Result<void> checkEvents() { return {}; }

 private:
  // Validation with the field it concerns: {field, text}.
  std::pair<std::string, std::string> check();
  bool live() const;
  const char* target_;
  int calls_ = 0;
};

// A plain call whose result goes to `storeResult` ("none" when it names no
// variable).
class PMStoreCall : public PMCallAction {
 public:
  plat::fsm::VarRef storeResult;

 protected:
  using PMCallAction::PMCallAction;
  void handleResult(const plat::Value& result) override;
  std::string checkResult(const plat::MethodInfo& m) override;
  const char* resultField() const override { return "storeResult"; }
};

// Calls once on entry, or with actionInStateExit once when the state is left.
class PMExitTimedCall : public PMStoreCall {
 public:
  bool actionInStateExit = false;
  void onEnter() override;
  void onExit() override;

 protected:
  using PMStoreCall::PMStoreCall;
};

class PMGameControl : public PMExitTimedCall {
 public:
  PMGameControl() : PMExitTimedCall("GameControl") {}
};

class PMSubGameControl : public PMExitTimedCall {
 public:
  PMSubGameControl() : PMExitTimedCall("SubGameControl") {}
};

// Calls on entry and, with everyFrame, every frame while the state is active.
template <class Base>
class PMEveryFrame : public Base {
 public:
  bool everyFrame = false;
  void onEnter() override {
    this->freshCall();
    if (!everyFrame) this->finish();
  }
  void onUpdate() override { this->freshCall(); }

 protected:
  using Base::Base;
};

class PMDataClass : public PMEveryFrame<PMStoreCall> {
 public:
  PMDataClass() : PMEveryFrame("DataClass") {}
};

// Sends trueEvent or falseEvent to its own machine by a bool result.
class PMBoolTestCall : public PMCallAction {
 public:
  std::string trueEvent, falseEvent;

 protected:
  using PMCallAction::PMCallAction;
  void handleResult(const plat::Value& result) override;
  std::string checkResult(const plat::MethodInfo& m) override;
  plat::Result<void> checkEvents() override;
};

// Sends sendEvent[i] for every compareTo[i] equal to an int result, in list
// order.
class PMIntTestCall : public PMCallAction {
 public:
  std::vector<int32_t> compareTo;
  std::vector<std::string> sendEvent;

 protected:
  using PMCallAction::PMCallAction;
  void handleResult(const plat::Value& result) override;
  std::string checkResult(const plat::MethodInfo& m) override;
  plat::Result<void> checkEvents() override;
};

class PMGameControlBoolTest : public PMEveryFrame<PMBoolTestCall> {
 public:
  PMGameControlBoolTest() : PMEveryFrame("GameControl") {}
};
class PMDataClassBoolTest : public PMEveryFrame<PMBoolTestCall> {
 public:
  PMDataClassBoolTest() : PMEveryFrame("DataClass") {}
};
class PMGameControlIntTest : public PMEveryFrame<PMIntTestCall> {
 public:
  PMGameControlIntTest() : PMEveryFrame("GameControl") {}
};
class PMDataClassIntTest : public PMEveryFrame<PMIntTestCall> {
 public:
  PMDataClassIntTest() : PMEveryFrame("DataClass") {}
};

}  // namespace bridge
