#pragma once
// The actions every graph can use. Their data names and fields are listed in
// register_types.cpp; an event field left empty sends nothing.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/value.hpp"
#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace plat {
class GameObject;
class Component;
struct ComponentType;
}  // namespace plat

namespace plat::fsm {

// Waits `seconds` of game time (which stands still at time scale 0) or, with
// realTime, of real time, counted from the entry; then finishes and sends
// `event`. The duration is read on entry.
class Wait : public Action {
 public:
  FsmValue<float> seconds{1.f};
  bool realTime = false;
  std::string event;

  void onEnter() override;
  void onUpdate() override;

 private:
  void done();
  double startedAt_ = 0;
  float duration_ = 0;
};

// Sends `event` to this machine, or to the machine on the object named
// `machine`, at once (on entry) or after `delay` seconds (game or real time).
// A delayed event not yet sent when the state is left is never sent.
class SendEvent : public Action {
 public:
  std::string event;
  FsmValue<std::string> machine;
  FsmValue<float> delay{0.f};
  bool realTime = false;

  void onEnter() override;
  void onUpdate() override;
  Result<void> errorCheck() override;

 private:
  void fire();
  double startedAt_ = 0;
  float delay_ = 0;
};

// Sets `variable` to `value` on entry, and every frame with everyFrame.
template <class T>
class SetVariable : public Action {
 public:
  FsmVar<T> variable;
  FsmValue<T> value;
  bool everyFrame = false;

  void onEnter() override {
    apply();
    if (!everyFrame) finish();
  }
  void onUpdate() override { apply(); }
  Result<void> errorCheck() override {
    if (variable.none()) return Error::because("needs a variable");
    return {};
  }

 private:
  void apply() { variable.set(variables(), Action::value(value)); }
};
using SetBool = SetVariable<bool>;
using SetInt = SetVariable<int32_t>;
using SetFloat = SetVariable<float>;
using SetString = SetVariable<std::string>;
using SetObject = SetVariable<Ref<GameObject>>;

// Tests that send an event by their result on entry and, with everyFrame,
// again every frame while the state is active (they then never finish).
class TestAction : public Action {
 public:
  bool everyFrame = false;
  void onEnter() override;
  void onUpdate() override;

 protected:
  // The event for the current values; "" for none.
  virtual const std::string& pick() = 0;
};

class BoolTest : public TestAction {
 public:
  FsmValue<bool> value;
  std::string trueEvent, falseEvent;

 protected:
  const std::string& pick() override;
};

class IntCompare : public TestAction {
 public:
  FsmValue<int32_t> a, b;
  std::string equal, less, greater;

 protected:
  const std::string& pick() override;
};

// Equal when |a - b| <= tolerance.
class FloatCompare : public TestAction {
 public:
  FsmValue<float> a, b;
  FsmValue<float> tolerance{0.f};
  std::string equal, less, greater;

 protected:
  const std::string& pick() override;
};

class StringCompare : public TestAction {
 public:
  FsmValue<std::string> a, b;
  std::string equal, notEqual;

 protected:
  const std::string& pick() override;
};

// Activates or deactivates `object` (a reference or an object variable), or
// the object at `path` ("Root/Child", from a root of a loaded scene, inactive
// objects included), or else the machine's own object. With resetOnExit the
// opposite is set when the state is left.
class ActivateObject : public Action {
 public:
  FsmValue<Ref<GameObject>> object;
  std::string path;
  FsmValue<bool> activate{true};
  bool resetOnExit = false;

  void onEnter() override;
  void onExit() override;
  Result<void> errorCheck() override;

 private:
  GameObject* target() const;
  Ref<GameObject> touched_;
  bool setTo_ = true;
};

// Destroys `object` (a reference or an object variable; an empty variable
// destroys nothing) or the object at `path`, with everything below it, at
// the end of the frame. One of the two is required.
class DestroyObject : public Action {
 public:
  FsmValue<Ref<GameObject>> object;
  std::string path;

  void onEnter() override;
  Result<void> errorCheck() override;
};

// Calls the operation `method` (a literal or a string variable) of the first
// component of registered type `component` on `object` (a reference or an
// object variable; the machine's own object when not given), with
// `arguments` (literals or variables, in order), and stores the result in
// `storeResult` (a variable; none when empty). On entry, and every frame with
// everyFrame. Validation (errorCheck) goes through the type registry and
// plat::checkArguments: an unknown type or operation, a wrong argument count
// or type, or a result the variable cannot hold is a load error. At run time
// a missing object, component or operation makes the call do nothing; the
// reason is kept in lastError().
class CallMethod : public Action {
 public:
  std::string component;
  FsmValue<Ref<GameObject>> object;
  FsmValue<std::string> method;
  std::vector<FsmArg> arguments;
  VarRef storeResult;
  bool everyFrame = false;

  void onEnter() override;
  void onUpdate() override;
  Result<void> errorCheck() override;

  const std::string& lastError() const { return lastError_; }
  // Calls made, for tests and tools.
  int calls() const { return calls_; }

 private:
  void call();
  Value sampleArgument(size_t i, const MethodInfo& m);
  std::string lastError_;
  int calls_ = 0;
  // Names the declared type of a record variable in validation messages.
  TypeInfo recordPlaceholder_;
};

}  // namespace plat::fsm
