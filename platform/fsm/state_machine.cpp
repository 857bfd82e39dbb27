#include "platform/fsm/state_machine.hpp"

#include <cassert>

#include "platform/core/engine.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/core/log.hpp"
#include "platform/core/template.hpp"
#include "platform/fsm/action_registry.hpp"

namespace plat::fsm {

namespace {
const std::string kNone;
const std::string kFinished = "FINISHED";

bool readInitial(Variables& vars, const VariableDef& vd, const Graph& g, LoadSession& s) {
  if (vd.value.is_null()) return true;
  switch (vd.type) {
    case VarType::Bool: return vars.set(vd.name, vd.value.get<bool>());
    case VarType::Int: return vars.set(vd.name, static_cast<int32_t>(vd.value.get<int64_t>()));
    case VarType::Float: return vars.set(vd.name, vd.value.get<float>());
    case VarType::String: return vars.set(vd.name, vd.value.get<std::string>());
    case VarType::Object: {
      LoadContext w;
      w.file = g.describe() + ", variable '" + vd.name + "'";
      return FieldCodec<Ref<GameObject>>::read(*vars.objectSlot(vd.name), vd.value, s, w);
    }
    case VarType::Record: return true;
  }
  return true;
}

void collectPaths(GameObject& g, const std::string& parentPath, loader::BuiltObjects& built) {
  std::string path = parentPath.empty() ? g.name() : parentPath + "/" + g.name();
  built.byPath.emplace(path, &g);
  for (Transform* c : g.transform().children()) collectPaths(c->gameObject(), path, built);
}
}  // namespace

StateMachine::StateMachine() : variables_(std::make_unique<Variables>()) {}

StateMachine::~StateMachine() = default;

void StateMachine::clearGraph() {
  graph_.reset();
  states_.clear();
  variables_ = std::make_unique<Variables>();
  queue_.clear();
  active_ = previous_ = -1;
}

bool StateMachine::build(std::shared_ptr<const Graph> g, LoadSession& s) {
  assert(!busy_ && !updating_ && "a machine's graph cannot change from its own actions");
  assert(g && "build needs a graph");
  clearGraph();
  loading_ = true;
  building_ = g.get();
  auto failed = [&] {
    loading_ = false;
    building_ = nullptr;
    clearGraph();
    return false;
  };
  for (const VariableDef& vd : g->variables) {
    variables_->declare(vd.name, vd.type, vd.recordType);
    if (!readInitial(*variables_, vd, *g, s)) return failed();
  }
  std::vector<RuntimeState> states(g->states.size());
  for (size_t i = 0; i < g->states.size(); ++i) {
    const StateDef& def = g->states[i];
    states[i].def = &def;
    for (size_t a = 0; a < def.actions.size(); ++a) {
      const ActionDef& ad = def.actions[a];
      std::unique_ptr<Action> action = ad.type->make();
      action->machine_ = this;
      action->type_ = ad.type;
      action->stateName_ = &def.name;
      action->index_ = static_cast<int>(a);
      action->reset();
      LoadContext where;
      where.file =
          g->describe() + ", state '" + def.name + "', action " + std::to_string(a) + " '" + ad.type->name + "'";
      for (auto& [key, value] : ad.fields.items()) {
        if (key == "type") continue;
        const ActionField* f = ad.type->findField(key);
        assert(f && "parseGraph checks the field names");
        LoadContext at = where;
        at.field = key;
        if (!f->read(*action, value, s, at)) return failed();
      }
      for (const ActionField& f : ad.type->fields) {
        if (Result<void> fit = f.check(*action, *variables_); !fit) {
          LoadContext at = where;
          at.field = f.name;
          s.fail(std::move(fit).error().in(at.place()));
          return failed();
        }
      }
      if (Result<void> checked = action->errorCheck(); !checked) {
        s.fail(std::move(checked).error().in(where.place()));
        return failed();
      }
      states[i].actions.push_back(std::move(action));
    }
  }
  loading_ = false;
  building_ = nullptr;
  graph_ = std::move(g);
  states_ = std::move(states);
  return true;
}

Result<void> StateMachine::setGraph(std::string_view name) {
  auto g = loadGraph(name);
  if (!g) {
    if (running_) doStop();
    clearGraph();
    return std::move(g).error();
  }
  return setGraph(std::move(g).value());
}

Result<void> StateMachine::setGraph(std::shared_ptr<const Graph> g) {
  assert(!busy_ && !updating_ && "a machine's graph cannot change from its own actions");
  if (running_) doStop();
  if (!g) {
    clearGraph();
    return Error::because("no graph");
  }
  LoadSession session;
  if (!build(std::move(g), session)) return std::move(*session.error);
  loader::BuiltObjects built;
  collectPaths(transform().root()->gameObject(), "", built);
  if (!loader::resolve(session, built)) {
    clearGraph();
    return std::move(*session.error);
  }
  if (started_ && isActiveAndEnabled()) begin(graph_->start);
  return {};
}

const std::string& StateMachine::activeStateName() const {
  return active_ >= 0 ? states_[static_cast<size_t>(active_)].def->name : kNone;
}

const std::string& StateMachine::previousStateName() const {
  return previous_ >= 0 ? states_[static_cast<size_t>(previous_)].def->name : kNone;
}

std::vector<Action*> StateMachine::actionsOf(std::string_view state) const {
  std::vector<Action*> out;
  if (!graph_) return out;
  int i = graph_->stateIndex(state);
  if (i < 0) return out;
  for (auto& a : states_[static_cast<size_t>(i)].actions) out.push_back(a.get());
  return out;
}

void StateMachine::sendEvent(std::string_view event) {
  if (!graph_ || !isActiveAndEnabled()) return;
  enqueue(Request{Request::Event, std::string(event)});
}

void StateMachine::gotoPreviousState() {
  if (!graph_ || !isActiveAndEnabled()) return;
  enqueue(Request{Request::Previous, {}});
}

bool StateMachine::setState(std::string_view state) {
  if (!graph_ || !isActiveAndEnabled()) return false;
  int i = graph_->stateIndex(state);
  if (i < 0) return false;
  if (!running_) {
    begin(i);
  } else {
    enqueue(Request{Request::Goto, {}, i});
  }
  return true;
}

void StateMachine::start() {
  started_ = true;
  if (!running_ && graph_) begin(graph_->start);
}

void StateMachine::onEnable() {
  if (stopPending_) {
    // Disabled and enabled again within one entry: carry on as if neither happened.
    stopPending_ = false;
    return;
  }
  if (started_ && !running_ && graph_ && !busy_) begin(graph_->start);
}

void StateMachine::onDisable() {
  if (resetOnDisable) stop();
}

void StateMachine::begin(int state) {
  running_ = true;
  active_ = previous_ = -1;
  // Events that arrived before the first entry wait behind it.
  queue_.push_front(Request{Request::Goto, {}, state});
  if (!busy_) process();
}

void StateMachine::enqueue(Request r) {
  queue_.push_back(std::move(r));
  if (running_ && !busy_) process();
}

void StateMachine::process() {
  busy_ = true;
  int transitions = 0;
  while (!queue_.empty() && !stopPending_) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    int target = resolve(r);
    if (target < 0) continue;
    if (++transitions > kMaxTransitionsPerRun) {
      reportLoop(r);
      queue_.clear();
      break;
    }
    switchTo(target);
  }
  busy_ = false;
  if (stopPending_) {
    stopPending_ = false;
    doStop();
  }
}

int StateMachine::resolve(const Request& r) const {
  switch (r.kind) {
    case Request::Goto: return r.state;
    case Request::Previous: return previous_;
    case Request::Finished:
      if (r.epoch != epoch_) return -1;
      [[fallthrough]];
    case Request::Event: {
      const std::string& event = r.kind == Request::Finished ? kFinished : r.event;
      auto target = [this](int index) { return index == kPreviousState ? previous_ : index; };
      if (active_ >= 0) {
        const auto& own = states_[static_cast<size_t>(active_)].def->transitions;
        if (auto it = own.find(event); it != own.end()) return target(it->second);
      }
      if (auto it = graph_->globalTransitions.find(event); it != graph_->globalTransitions.end())
        return target(it->second);
      return -1;
    }
  }
  return -1;
}

void StateMachine::switchTo(int state) {
  if (active_ >= 0) {
    for (auto& a : states_[static_cast<size_t>(active_)].actions) a->onExit();
    previous_ = active_;
  }
  active_ = state;
  ++epoch_;
  finishedSent_ = false;
  auto& actions = states_[static_cast<size_t>(state)].actions;
  for (auto& a : actions) a->finished_ = false;
  for (auto& a : actions) a->onEnter();
  if (allFinished(state)) {
    finishedSent_ = true;
    queue_.push_back(Request{Request::Finished, {}, -1, epoch_});
  }
}

bool StateMachine::allFinished(int state) const {
  for (auto& a : states_[static_cast<size_t>(state)].actions)
    if (!a->finished_) return false;
  return true;
}

void StateMachine::update() {
  if (!running_ || active_ < 0 || busy_) return;
  const uint64_t epoch = epoch_;
  auto& actions = states_[static_cast<size_t>(active_)].actions;
  updating_ = true;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]->finished_) continue;
    actions[i]->onUpdate();
    // An event handled at once from onUpdate ends this state's frame.
    if (epoch_ != epoch || !running_) {
      updating_ = false;
      return;
    }
  }
  updating_ = false;
  if (!finishedSent_ && allFinished(active_)) {
    finishedSent_ = true;
    enqueue(Request{Request::Event, kFinished});
  }
}

void StateMachine::stop() {
  if (!running_) {
    queue_.clear();
    return;
  }
  if (busy_) {
    stopPending_ = true;
    return;
  }
  doStop();
}

void StateMachine::doStop() {
  running_ = false;
  if (active_ >= 0) {
    busy_ = true;
    for (auto& a : states_[static_cast<size_t>(active_)].actions) a->onExit();
    busy_ = false;
  }
  queue_.clear();
  active_ = previous_ = -1;
}

void StateMachine::reportLoop(const Request& r) {
  std::string on;
  switch (r.kind) {
    case Request::Event: on = "event '" + r.event + "'"; break;
    case Request::Finished: on = "event 'FINISHED'"; break;
    case Request::Previous: on = "a return to the previous state"; break;
    case Request::Goto: on = "a jump to a state"; break;
  }
  lastError_ = "state machine '" + gameObject().name() + "' (graph '" + graph_->name + "'): more than " +
               std::to_string(kMaxTransitionsPerRun) + " transitions in one run, stopped in state '" +
               activeStateName() + "' before " + on + "; " + std::to_string(queue_.size()) +
               " queued request(s) dropped";
  logError(lastError_);
}

StateMachine* findMachine(std::string_view objectName) {
  StateMachine* any = nullptr;
  StateMachine* live = nullptr;
  Engine::current().forEachObject(true, [&](GameObject& g) {
    if (g.name() != objectName) return true;
    if (auto* m = g.getComponent<StateMachine>()) {
      if (!any) any = m;
      if (m->isActiveAndEnabled()) live = m;
    }
    return live == nullptr;
  });
  return live ? live : any;
}

Result<void> checkGraph(std::shared_ptr<const Graph> graph) {
  if (!graph) return Error::because("no graph");
  StateMachine probe;
  LoadSession session;
  if (!probe.build(std::move(graph), session)) return std::move(*session.error);
  return {};
}

}  // namespace plat::fsm

namespace plat {

bool FieldCodec<fsm::GraphField>::read(fsm::GraphField& out, const nlohmann::json& j, LoadSession& s,
                                       const LoadContext& w) {
  Result<std::shared_ptr<const fsm::Graph>> g =
      Error::because("expected a graph name or an inline graph {\"states\": [...]}");
  if (j.is_string()) {
    g = fsm::loadGraph(j.get<std::string>());
  } else if (j.is_object()) {
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "inline";
    g = fsm::parseGraph(j, name, {});
  }
  if (!g) return s.fail(std::move(g).error().in(w.place()));
  LoadSession inner;
  if (!out.owner_->build(std::move(g).value(), inner)) return s.fail(std::move(*inner.error).in(w.place()));
  // An unresolved reference then names the scene's place as well as the graph's.
  const std::string outer = w.place() + ": ";
  for (PendingRef& r : inner.refs) {
    r.where.file = outer + r.where.file;
    s.refs.push_back(std::move(r));
  }
  return true;
}

}  // namespace plat
