#pragma once
// State-machine graphs: the data a machine is made from, read from
// assets/fsm/<name>.fsm.json or written inline in scene data.
//
// {
//   "name": "door",                        optional; the file name otherwise
//   "start": "closed",                     optional; the first state otherwise
//   "variables": {"opened": {"type": "int", "value": 0},
//                 "target": {"type": "object", "value": {"ref": "Root/Lamp"}},
//                 "reward": {"type": "record", "recordType": "TqCost"}},
//   "globalTransitions": {"RESET": "closed"},
//   "states": [
//     {"name": "closed", "transitions": {"OPEN": "open"}},
//     {"name": "open",
//      "actions": [{"type": "Wait", "seconds": {"var": "delay"}, "event": "CLOSE"}],
//      "transitions": {"CLOSE": "closed", "BACK": "<previous>"}}
//   ]
// }
//
// The target "<previous>" goes back to the state the machine was in before
// the active one.
//
// Variable types: bool, int, float, string, object, record. Object values are
// references resolved like the other references of the file that holds the
// machine (for a machine given its graph by code: paths from the root of the
// machine's own object, or "/Root/Child" from a root of a loaded scene).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/result/result.hpp"
#include "platform/fsm/variables.hpp"

namespace plat::fsm {

struct ActionType;

struct ActionDef {
  const ActionType* type = nullptr;
  nlohmann::json fields;  // the entry as written, "type" included
};

struct StateDef {
  std::string name;
  std::vector<ActionDef> actions;
  std::map<std::string, int, std::less<>> transitions;  // event -> state index (or kPreviousState)
};

// The transition target written "<previous>": back to the state the machine
// was in before the active one (nothing when there is none).
inline constexpr const char* kPreviousStateName = "<previous>";
inline constexpr int kPreviousState = -2;

struct VariableDef {
  std::string name;
  VarType type = VarType::Bool;
  std::string recordType;
  nlohmann::json value;  // null for the zero value
};

struct Graph {
  std::string name;
  std::string file;  // where it was read from; empty for an inline graph
  int start = 0;
  std::vector<StateDef> states;
  std::map<std::string, int, std::less<>> globalTransitions;
  std::vector<VariableDef> variables;

  // -1 when there is no such state.
  int stateIndex(std::string_view name) const;
  // "<file>: graph 'name'" or "graph 'name' (inline)", the start of its load errors.
  std::string describe() const;
};

// Checks the structure of a graph: keys, states, transitions, variables and
// action types with their field names (field values are read when a machine
// is made from the graph). Action types must be registered first. An error
// names the graph, the state, the action and the field.
Result<std::shared_ptr<const Graph>> parseGraph(const nlohmann::json& doc, std::string name, std::string file);
// Reads assets/fsm/<name>.fsm.json of the current engine, once per engine
// (a failure is remembered too).
Result<std::shared_ptr<const Graph>> loadGraph(std::string_view name);
// Forgets the graphs read so far, so that the next load reads the files again.
void clearGraphCache();

}  // namespace plat::fsm
