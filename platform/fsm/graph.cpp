#include "platform/fsm/graph.hpp"

#include <limits>
#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/fsm/action_registry.hpp"

namespace plat::fsm {

namespace {

// The first fault the steps met.
struct GraphError {
  std::optional<Error> error;
  bool fail(const std::string& where, std::string_view why) {
    if (!error) error = Error::at(where, std::string(why));
    return false;
  }
};

bool checkKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
               GraphError& err) {
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    for (std::string_view a : allowed) ok = ok || a == k;
    if (!ok) return err.fail(where + ", key '" + k + "'", "unknown key");
  }
  return true;
}

bool readTransitions(const nlohmann::json& j, const Graph& g, std::map<std::string, int, std::less<>>& out,
                     const std::string& where, GraphError& err) {
  if (!j.is_object()) return err.fail(where, "expected {\"EVENT\": \"state\", ...}");
  for (auto& [event, target] : j.items()) {
    if (!target.is_string()) return err.fail(where + ", event '" + event + "'", "expected a state name");
    int index =
        target.get<std::string>() == kPreviousStateName ? kPreviousState : g.stateIndex(target.get<std::string>());
    if (index == -1)
      return err.fail(where + ", event '" + event + "'", "no state named '" + target.get<std::string>() + "'");
    out.emplace(event, index);
  }
  return true;
}

bool checkValue(VarType type, const nlohmann::json& v, const std::string& where, GraphError& err) {
  if (v.is_null()) return true;
  switch (type) {
    case VarType::Bool:
      if (!v.is_boolean()) return err.fail(where, "expected true or false");
      return true;
    case VarType::Int:
      if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
          v.get<int64_t>() > std::numeric_limits<int32_t>::max())
        return err.fail(where, "expected a whole number in the 32-bit range");
      return true;
    case VarType::Float:
      if (!v.is_number()) return err.fail(where, "expected a number");
      return true;
    case VarType::String:
      if (!v.is_string()) return err.fail(where, "expected a text");
      return true;
    case VarType::Object:
      // Read (and resolved) when a machine is made, as references are.
      return true;
    case VarType::Record: return err.fail(where, "a record variable starts empty; give no value");
  }
  return true;
}

// The steps of parseGraph, in the order it takes them. Each reports the
// first fault through `err` and returns false.

bool readGraphName(const nlohmann::json& doc, Graph& g, GraphError& err) {
  if (!doc.contains("name")) return true;
  if (!doc["name"].is_string()) return err.fail(g.describe() + ", key 'name'", "expected a text");
  g.name = doc["name"].get<std::string>();
  return true;
}

// Names first, so that transitions may point forward.
bool readStateNames(const nlohmann::json& states, Graph& g, const std::string& where, GraphError& err) {
  for (size_t i = 0; i < states.size(); ++i) {
    const auto& s = states[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      return err.fail(where + ", state " + std::to_string(i), "a state needs a \"name\"");
    std::string n = s["name"].get<std::string>();
    if (g.stateIndex(n) >= 0) return err.fail(where + ", state '" + n + "'", "a second state of that name");
    g.states.push_back(StateDef{n, {}, {}});
  }
  return true;
}

// An action entry: a registered type and only the fields that type has.
bool readAction(const nlohmann::json& ad, StateDef& def, const std::string& at, GraphError& err) {
  if (!ad.is_object() || !ad.contains("type") || !ad["type"].is_string())
    return err.fail(at, "an action needs a \"type\"");
  const std::string typeName = ad["type"].get<std::string>();
  const std::string where = at + " '" + typeName + "'";
  const ActionType* type = ActionRegistry::instance().find(typeName);
  if (!type) return err.fail(where, "unknown action type");
  for (auto& [k, v] : ad.items()) {
    if (k != "type" && !type->findField(k)) return err.fail(where + ", field '" + k + "'", "unknown field");
  }
  def.actions.push_back(ActionDef{type, ad});
  return true;
}

bool readStateBody(const nlohmann::json& s, const Graph& g, StateDef& def, const std::string& where, GraphError& err) {
  const std::string at = where + ", state '" + def.name + "'";
  if (!checkKeys(s, {"name", "actions", "transitions"}, at, err)) return false;
  if (s.contains("transitions") && !readTransitions(s["transitions"], g, def.transitions, at, err)) return false;
  if (!s.contains("actions")) return true;
  const auto& actions = s["actions"];
  if (!actions.is_array()) return err.fail(at + ", key 'actions'", "expected a list");
  for (size_t a = 0; a < actions.size(); ++a)
    if (!readAction(actions[a], def, at + ", action " + std::to_string(a), err)) return false;
  return true;
}

bool readStates(const nlohmann::json& doc, Graph& g, const std::string& where, GraphError& err) {
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    return err.fail(where, "expected \"states\": a list of at least one state");
  const auto& states = doc["states"];
  if (!readStateNames(states, g, where, err)) return false;
  for (size_t i = 0; i < states.size(); ++i)
    if (!readStateBody(states[i], g, g.states[i], where, err)) return false;
  return true;
}

bool readStart(const nlohmann::json& doc, Graph& g, const std::string& where, GraphError& err) {
  if (!doc.contains("start")) return true;
  if (!doc["start"].is_string()) return err.fail(where + ", key 'start'", "expected a state name");
  g.start = g.stateIndex(doc["start"].get<std::string>());
  if (g.start < 0) return err.fail(where + ", key 'start'", "no state named '" + doc["start"].get<std::string>() + "'");
  return true;
}

bool readGlobalTransitions(const nlohmann::json& doc, Graph& g, const std::string& where, GraphError& err) {
  if (!doc.contains("globalTransitions")) return true;
  return readTransitions(doc["globalTransitions"], g, g.globalTransitions, where + ", globalTransitions", err);
}

bool readVariable(const std::string& n, const nlohmann::json& vd, Graph& g, const std::string& where, GraphError& err) {
  const std::string at = where + ", variable '" + n + "'";
  if (!vd.is_object() || !vd.contains("type") || !vd["type"].is_string())
    return err.fail(at, "expected {\"type\": \"bool|int|float|string|object|record\", \"value\": ...}");
  if (!checkKeys(vd, {"type", "value", "recordType"}, at, err)) return false;
  auto type = varTypeFromName(vd["type"].get<std::string>());
  if (!type) return err.fail(at, "unknown variable type '" + vd["type"].get<std::string>() + "'");
  VariableDef def{n, *type, {}, vd.contains("value") ? vd["value"] : nlohmann::json()};
  if (vd.contains("recordType")) {
    if (*type != VarType::Record || !vd["recordType"].is_string())
      return err.fail(at + ", key 'recordType'", "a record variable's type name, as a text");
    def.recordType = vd["recordType"].get<std::string>();
  }
  if (!checkValue(*type, def.value, at + ", key 'value'", err)) return false;
  g.variables.push_back(std::move(def));
  return true;
}

bool readVariables(const nlohmann::json& doc, Graph& g, const std::string& where, GraphError& err) {
  if (!doc.contains("variables")) return true;
  const auto& vars = doc["variables"];
  if (!vars.is_object())
    return err.fail(where + ", key 'variables'", "expected {\"name\": {\"type\": ..., \"value\": ...}, ...}");
  for (auto& [n, vd] : vars.items())
    if (!readVariable(n, vd, g, where, err)) return false;
  return true;
}

}  // namespace

int Graph::stateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

std::string Graph::describe() const {
  if (file.empty()) return "graph '" + name + "' (inline)";
  return file + ": graph '" + name + "'";
}

Result<std::shared_ptr<const Graph>> parseGraph(const nlohmann::json& doc, std::string name, std::string file) {
  auto g = std::make_shared<Graph>();
  g->file = std::move(file);
  g->name = std::move(name);
  GraphError err;
  if (!doc.is_object()) return Error::at(g->describe(), "a graph must be a JSON object");
  if (!readGraphName(doc, *g, err)) return std::move(*err.error);
  const std::string where = g->describe();
  if (!checkKeys(doc, {"name", "start", "variables", "globalTransitions", "states"}, where, err) ||
      !readStates(doc, *g, where, err) || !readStart(doc, *g, where, err) ||
      !readGlobalTransitions(doc, *g, where, err) || !readVariables(doc, *g, where, err))
    return std::move(*err.error);
  return std::shared_ptr<const Graph>(std::move(g));
}

namespace {
struct Cache {
  std::map<std::string, Result<std::shared_ptr<const Graph>>, std::less<>> graphs;
};
Cache& graphCache() {
  return Engine::current().local<Cache>();
}
}  // namespace

Result<std::shared_ptr<const Graph>> loadGraph(std::string_view name) {
  Cache& cache = graphCache();
  auto it = cache.graphs.find(name);
  if (it == cache.graphs.end()) {
    const auto file = Engine::current().options().assetDir / "fsm" / (std::string(name) + ".fsm.json");
    const std::string place = file.string() + ": graph '" + std::string(name) + "'";
    Result<nlohmann::json> doc = readJsonFile(file);
    // A file that cannot be read or parsed is named with the graph it held.
    Result<std::shared_ptr<const Graph>> graph =
        doc ? parseGraph(*doc, std::string(name), file.string()) : Error::at(place, doc.error().why, doc.error().kind);
    it = cache.graphs.emplace(std::string(name), std::move(graph)).first;
  }
  return it->second;
}

void clearGraphCache() {
  graphCache().graphs.clear();
}

}  // namespace plat::fsm
