#include "platform/fsm/action_registry.hpp"

#include "platform/core/log.hpp"
#include "platform/fsm/state_machine.hpp"

namespace plat::fsm {

const ActionField* ActionType::findField(std::string_view field) const {
  for (const ActionField& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

ActionRegistry& ActionRegistry::instance() {
  static ActionRegistry r;
  return r;
}

ActionType& ActionRegistry::addType(std::string name, std::function<std::unique_ptr<Action>()> make) {
  if (types_.count(name)) {
    logFatal("action type '" + name + "' is registered twice");
  }
  auto t = std::make_unique<ActionType>();
  t->name = name;
  t->make = std::move(make);
  ActionType& ref = *t;
  types_.emplace(std::move(name), std::move(t));
  return ref;
}

const ActionType* ActionRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ActionRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : types_) out.push_back(n);
  return out;
}

Variables& Action::variables() const {
  return machine_->variables();
}

GameObject* Action::owner() const {
  return machine_->loading() ? nullptr : &machine_->gameObject();
}

void Action::sendEvent(std::string_view event) const {
  machine_->sendEvent(event);
}

const Graph& Action::graph() const {
  return *machine_->graphOfActions();
}

Result<void> Action::checkEventKnown(std::string_view event) const {
  if (event.empty()) return {};
  const Graph& g = graph();
  if (g.globalTransitions.count(event)) return {};
  for (const StateDef& s : g.states)
    if (s.transitions.count(event)) return {};
  return Error::because("no transition of the graph answers the event '" + std::string(event) + "'");
}

const std::string& Action::typeName() const {
  return type_->name;
}

}  // namespace plat::fsm
