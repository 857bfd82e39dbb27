#pragma once
// The state-machine component: runs a graph (graph.hpp) on a scene object and
// is known by that object's name.
//
// When events are handled:
// - An event sent while the machine is idle (from a button, another machine,
//   a game operation, an action's onUpdate) is handled at once: the
//   transition, with the exit of the old state and the entry of the new one,
//   is over when sendEvent returns.
// - An event sent while the machine is entering or leaving a state (from an
//   action's onEnter or onExit, or from anything they call) is queued. The
//   queue is handled once that entry is over, in the order the events were
//   sent, each against the state the machine is in by then; events queued by
//   those entries join the end of the queue.
// - gotoPreviousState() and setState() are queued and handled the same way.
// - An event that neither the active state nor the global transitions name
//   is ignored. A transition to the active state leaves and re-enters it.
// - Loop guard: more than kMaxTransitionsPerRun transitions while handling one
//   queue (from the first event until the queue is empty) is an error,
//   reported once (one printed line, also kept in lastError()); the
//   transition that broke the limit is not made and the rest of the queue is
//   dropped. The machine stays in the state it reached and takes events again
//   as usual.
// - When every action of the active state has finished (at once for a state
//   without actions), the machine sends itself "FINISHED", once per entry; a
//   "FINISHED" queued by an entry is dropped if the machine has left that
//   state before it is handled.
//
// Life: the machine enters its start state in its start hook (before its
// first update). Events it gets while active and enabled before that are
// queued and handled after that first entry; events sent while it is
// inactive or disabled are ignored. With resetOnDisable (the default),
// disabling the machine (or deactivating its object) leaves the active state
// (its actions' onExit run) and enabling it again enters the start state
// anew; variables keep their values. Without it the machine keeps its state
// and resumes there.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/action.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/variables.hpp"

namespace plat::fsm {

class StateMachine;

// The scene field "graph": a graph name (assets/fsm/<name>.fsm.json) or an
// inline graph object. Reading it makes the machine's actions and variables;
// references in the graph are resolved with the other references of the
// file, and a bad graph is a load error of that file.
class GraphField {
 public:
  explicit GraphField(StateMachine& owner) : owner_(&owner) {}
  GraphField(const GraphField&) = delete;
  GraphField& operator=(const GraphField&) = delete;

 private:
  friend struct plat::FieldCodec<GraphField>;
  StateMachine* owner_;
};

class StateMachine : public Behaviour {
 public:
  static constexpr int kMaxTransitionsPerRun = 100;

  StateMachine();
  ~StateMachine() override;

  // Scene fields.
  GraphField graph{*this};
  bool resetOnDisable = true;

  // Gives the machine a graph by code: assets/fsm/<name>.fsm.json, or one
  // already parsed. On a load error the machine has no graph. A machine that
  // has started leaves its state and enters the new graph's start state;
  // variables take the new graph's initial values. The machine must be on an
  // object; not to be called from its own actions.
  Result<void> setGraph(std::string_view name);
  Result<void> setGraph(std::shared_ptr<const Graph> graph);
  // Null until the machine has a graph.
  const Graph* definition() const { return graph_.get(); }

  void sendEvent(std::string_view event);
  // "" before the first entry and after a stop.
  const std::string& activeStateName() const;
  // The state left last; "" when there is none.
  const std::string& previousStateName() const;
  // A transition back to the previous state; ignored when there is none.
  void gotoPreviousState();
  // For tests and tools: a transition to the named state, queued like an
  // event. A machine that has not entered a state yet starts there instead
  // of in its start state. False for an unknown state, or when the machine
  // has no graph or is not active and enabled.
  bool setState(std::string_view state);

  Variables& variables() { return *variables_; }
  const Variables& variables() const { return *variables_; }

  // The machine has entered a state and not been stopped since.
  bool running() const { return running_; }
  // Handling events (entering or leaving a state): events now are queued.
  bool busy() const { return busy_; }
  // The last loop-guard report; "" when none.
  const std::string& lastError() const { return lastError_; }
  // The actions of a state, for tools and tests; empty for an unknown state.
  std::vector<Action*> actionsOf(std::string_view state) const;

  // The scene operations "sendEvent" and "gotoPreviousState" (register_types.cpp).
  void sendEventNamed(const std::string& event) { sendEvent(event); }

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

  // Internal: makes the variables and actions of `graph`, reading the action
  // fields with `session` (references are queued in it). Runs each action's
  // errorCheck. False with session.error set (the machine then has no graph).
  bool build(std::shared_ptr<const Graph> graph, LoadSession& session);
  // Internal: true while build() runs (Action::owner() is then null).
  bool loading() const { return loading_; }
  // Internal: the graph the actions were made from, or are being made from
  // while build() runs; nullptr otherwise.
  const Graph* graphOfActions() const { return loading_ ? building_ : graph_.get(); }

 private:
  struct Request {
    enum Kind { Event, Finished, Previous, Goto } kind;
    std::string event;
    int state = -1;
    uint64_t epoch = 0;
  };
  struct RuntimeState {
    const StateDef* def = nullptr;
    std::vector<std::unique_ptr<Action>> actions;
  };

  void clearGraph();
  void begin(int state);
  void enqueue(Request r);
  void process();
  int resolve(const Request& r) const;
  void switchTo(int state);
  bool allFinished(int state) const;
  void stop();
  void doStop();
  void reportLoop(const Request& r);

  std::shared_ptr<const Graph> graph_;
  std::vector<RuntimeState> states_;
  std::unique_ptr<Variables> variables_;
  std::deque<Request> queue_;
  int active_ = -1;
  int previous_ = -1;
  uint64_t epoch_ = 0;
  bool finishedSent_ = false;
  bool started_ = false;
  bool running_ = false;
  bool busy_ = false;
  bool updating_ = false;
  bool stopPending_ = false;
  bool loading_ = false;
  const Graph* building_ = nullptr;
  std::string lastError_;
};

// The machine on the object of that name in the loaded scenes: an active and
// enabled one first, else any; nullptr when none.
StateMachine* findMachine(std::string_view objectName);

// Makes the actions of a graph on a machine of its own, without an object,
// to check field values and each action's errorCheck (references are not
// resolved). The first error, if any.
Result<void> checkGraph(std::shared_ptr<const Graph> graph);

}  // namespace plat::fsm

namespace plat {
template <>
struct FieldCodec<fsm::GraphField> {
  static bool read(fsm::GraphField& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
