#pragma once
// The base of state-machine actions: what a state runs when it is entered,
// every frame while it is active, and when it is left.
#include <string>
#include <string_view>

#include "platform/fsm/fsm_value.hpp"
#include "platform/fsm/variables.hpp"

namespace plat {
class GameObject;
}

namespace plat::fsm {

class StateMachine;
struct ActionType;
struct Graph;

// Each machine owns its own action objects, made from its graph when the
// graph is loaded; their fields are read from the graph file. Hooks:
//   reset()      sets the fresh values of the fields, once, right after the
//                action is made and before the file's values are applied;
//   errorCheck() checks the settings once the fields are read: an error is
//                a load error of the graph. It runs before the
//                machine is placed on its object, so it may use the fields,
//                variables() and the type registry, never owner();
//   onEnter()    the state is entered (actions in list order);
//   onUpdate()   every frame while the state is active and the action has not
//                finished; an action that finishes in onEnter gets none;
//   onExit()     the state is left (every action of the state).
// Events sent from onEnter or onExit are queued and handled once the entry
// (or the exit and the entry that follows it) is over; see StateMachine.
class Action {
 public:
  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  virtual ~Action() = default;

  virtual void reset() {}
  virtual void onEnter() {}
  virtual void onUpdate() {}
  virtual void onExit() {}
  virtual Result<void> errorCheck() { return {}; }

  // Stops onUpdate for the rest of this entry. When every action of the
  // active state has finished, the machine sends itself "FINISHED".
  void finish() { finished_ = true; }
  bool finished() const { return finished_; }

  StateMachine& machine() const { return *machine_; }
  Variables& variables() const;
  // The machine's object; nullptr while the graph is being loaded.
  GameObject* owner() const;
  // Sends an event to this action's own machine.
  void sendEvent(std::string_view event) const;
  // The graph the action was made from; also while it is being loaded, so
  // that errorCheck may look at the states and transitions.
  const Graph& graph() const;
  // For errorCheck: whether some transition of the graph (of any state, or a
  // global one) answers `event`, else why. An empty event sends nothing and
  // passes.
  Result<void> checkEventKnown(std::string_view event) const;
  // The field's literal or its bound variable's current value.
  template <class T>
  T value(const FsmValue<T>& field) const {
    return field.get(variables());
  }

  // The name the action type was registered under, and the state holding it.
  const std::string& typeName() const;
  const std::string& stateName() const { return *stateName_; }
  int index() const { return index_; }

 private:
  friend class StateMachine;
  StateMachine* machine_ = nullptr;
  const ActionType* type_ = nullptr;
  const std::string* stateName_ = nullptr;
  int index_ = 0;
  bool finished_ = false;
};

}  // namespace plat::fsm
