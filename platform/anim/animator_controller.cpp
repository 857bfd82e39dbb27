#include "platform/anim/animator_controller.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

namespace plat {

using nlohmann::json;

int animatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

WrapMode AnimatorState::wrapMode() const {
  WrapMode clipMode = clip ? clip->wrapMode : WrapMode::Once;
  if (!loop) return clip && clip->loops(clipMode) ? clipMode : WrapMode::ClampForever;
  if (*loop) return clipMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
  return WrapMode::ClampForever;
}

bool AnimatorState::loops() const {
  WrapMode m = wrapMode();
  return m == WrapMode::Loop || m == WrapMode::PingPong;
}

float AnimatorState::clipLength() const {
  return clip && clip->length > 0 ? clip->length : 1.f;
}

int AnimatorLayer::findState(int h) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].shortNameHash == h) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::findState(std::string_view n) const {
  return findState(animatorHash(n));
}

int AnimatorController::findParameter(int h) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == h) return static_cast<int>(i);
  return -1;
}

namespace {

// Reading state shared by the steps: the first error wins.
struct Reader {
  std::optional<Error> error;
  bool fail(const std::string& where, const std::string& why) { return fail(Error::at(where, why)); }
  bool fail(Error e) {
    if (!error) error = std::move(e);
    return false;
  }
  bool onlyKeys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
    for (auto& [k, v] : j.items())
      if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
        return fail(where, "unknown field \"" + k + "\"");
    return true;
  }
  bool name(const json& j, const char* key, const std::string& where, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
      return fail(where, std::string("needs a \"") + key + "\" text");
    out = it->get<std::string>();
    return true;
  }
  bool number(const json& j, const char* key, const std::string& where, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<float>()))
      return fail(where, std::string("\"") + key + "\" must be a number");
    out = it->get<float>();
    return true;
  }
  bool flag(const json& j, const char* key, const std::string& where, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return fail(where, std::string("\"") + key + "\" must be true or false");
    out = it->get<bool>();
    return true;
  }
};

bool readParameter(Reader& r, const json& p, size_t i, AnimatorParameter& out) {
  const std::string where = "parameter " + std::to_string(i);
  if (!p.is_object()) return r.fail(where, "expected an object");
  if (!r.onlyKeys(p, {"name", "type", "default"}, where) || !r.name(p, "name", where, out.name)) return false;
  const std::string named = "parameter '" + out.name + "'";
  std::string type;
  if (!r.name(p, "type", named, type)) return false;
  out.hash = animatorHash(out.name);
  auto def = p.find("default");
  if (type == "trigger") {
    out.type = AnimatorParameterType::Trigger;
    if (def != p.end()) return r.fail(named, "a trigger has no default");
  } else if (type == "bool") {
    out.type = AnimatorParameterType::Bool;
    if (def != p.end() && !def->is_boolean()) return r.fail(named, "the default of a bool must be true or false");
    if (def != p.end()) out.defaultBool = def->get<bool>();
  } else if (type == "int") {
    out.type = AnimatorParameterType::Int;
    if (def != p.end() && !def->is_number_integer())
      return r.fail(named, "the default of an int must be a whole number");
    if (def != p.end()) out.defaultInt = def->get<int>();
  } else if (type == "float") {
    out.type = AnimatorParameterType::Float;
    if (def != p.end() && !def->is_number()) return r.fail(named, "the default of a float must be a number");
    if (def != p.end()) out.defaultFloat = def->get<float>();
  } else {
    return r.fail(named, "\"type\" must be \"trigger\", \"bool\", \"int\" or \"float\"");
  }
  return true;
}

bool readCondition(Reader& r, const AnimatorController& c, const json& j, const std::string& where,
                   AnimatorCondition& out) {
  if (!j.is_object()) return r.fail(where, "expected an object");
  if (!r.onlyKeys(j, {"param", "op", "value"}, where)) return false;
  std::string param;
  if (!r.name(j, "param", where, param)) return false;
  out.parameter = c.findParameter(animatorHash(param));
  if (out.parameter < 0) return r.fail(where, "no parameter named '" + param + "'");
  const AnimatorParameter& p = c.parameters[static_cast<size_t>(out.parameter)];
  auto op = j.find("op");
  auto value = j.find("value");
  switch (p.type) {
    case AnimatorParameterType::Trigger:
      if (op != j.end() || value != j.end()) return r.fail(where, "a trigger condition takes no \"op\" or \"value\"");
      out.mode = ConditionMode::If;
      return true;
    case AnimatorParameterType::Bool:
      if (op != j.end()) return r.fail(where, "a bool condition takes a \"value\" and no \"op\"");
      if (value == j.end() || !value->is_boolean())
        return r.fail(where, "a bool condition needs \"value\": true or false");
      out.mode = value->get<bool>() ? ConditionMode::If : ConditionMode::IfNot;
      return true;
    case AnimatorParameterType::Int:
    case AnimatorParameterType::Float: {
      const bool isInt = p.type == AnimatorParameterType::Int;
      if (value == j.end() || !(isInt ? value->is_number_integer() : value->is_number()))
        return r.fail(where, isInt ? "needs a whole-number \"value\"" : "needs a number \"value\"");
      out.threshold = value->get<float>();
      std::string o = op != j.end() && op->is_string() ? op->get<std::string>() : "";
      if (o == ">")
        out.mode = ConditionMode::Greater;
      else if (o == "<")
        out.mode = ConditionMode::Less;
      else if (isInt && o == "==")
        out.mode = ConditionMode::Equals;
      else if (isInt && o == "!=")
        out.mode = ConditionMode::NotEqual;
      else
        return r.fail(where, isInt ? "\"op\" must be \">\", \"<\", \"==\" or \"!=\"" : "\"op\" must be \">\" or \"<\"");
      return true;
    }
  }
  return true;
}

bool readState(Reader& r, const json& j, const std::string& layerWhere, const ClipResolver& clips, AnimatorState& out) {
  if (!j.is_object()) return r.fail(layerWhere, "a state must be an object");
  if (!r.name(j, "name", layerWhere + ", state", out.name)) return false;
  const std::string where = layerWhere + ", state '" + out.name + "'";
  if (out.name == "Any") return r.fail(where, "\"Any\" names every state in transitions and cannot be a state");
  if (!r.onlyKeys(j, {"name", "clip", "speed", "loop"}, where) || !r.number(j, "speed", where, out.speed)) return false;
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) return r.fail(where, "\"loop\" must be true or false");
    out.loop = it->get<bool>();
  }
  if (auto it = j.find("clip"); it != j.end()) {
    if (it->is_string()) {
      const std::string path = it->get<std::string>();
      Result<std::shared_ptr<AnimationClip>> clip =
          clips ? clips(path) : Result<std::shared_ptr<AnimationClip>>(nullptr);
      if (!clip) return r.fail(std::move(clip).error().in(where));
      if (!*clip) return r.fail(where, "clip '" + path + "' not found");
      out.clip = std::move(clip).value();
    } else if (it->is_object()) {
      Result<std::shared_ptr<AnimationClip>> clip = parseClip(*it);
      if (!clip) return r.fail(std::move(clip).error().in(where + ", clip"));
      out.clip = std::move(clip).value();
    } else if (!it->is_null()) {
      return r.fail(where, "\"clip\" must be a clip path or a clip description");
    }
  }
  return true;
}

bool readTransition(Reader& r, const AnimatorController& c, const AnimatorLayer& layer, const json& j,
                    const std::string& where, AnimatorTransition& out) {
  if (!j.is_object()) return r.fail(where, "expected an object");
  if (!r.onlyKeys(j,
                  {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"},
                  where))
    return false;
  std::string from, to;
  if (!r.name(j, "from", where, from) || !r.name(j, "to", where, to)) return false;
  const std::string named = where + " (" + from + " -> " + to + ")";
  if (from == "Any") {
    out.from = AnimatorTransition::kAnyState;
  } else if ((out.from = layer.findState(from)) < 0) {
    return r.fail(named, "no state named '" + from + "'");
  }
  if ((out.to = layer.findState(to)) < 0) return r.fail(named, "no state named '" + to + "'");
  out.hasExitTime = j.contains("exitTime");
  if (!r.flag(j, "hasExitTime", named, out.hasExitTime) || !r.number(j, "exitTime", named, out.exitTime) ||
      !r.number(j, "duration", named, out.duration) || !r.number(j, "offset", named, out.offset) ||
      !r.flag(j, "canTransitionToSelf", named, out.canTransitionToSelf))
    return false;
  if (out.duration < 0) return r.fail(named, "\"duration\" cannot be negative");
  if (out.exitTime < 0) return r.fail(named, "\"exitTime\" cannot be negative");
  if (auto it = j.find("conditions"); it != j.end()) {
    if (!it->is_array()) return r.fail(named, "\"conditions\" must be a list");
    out.conditions.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!readCondition(r, c, (*it)[i], named + ", condition " + std::to_string(i), out.conditions[i])) return false;
  }
  if (out.conditions.empty() && !out.hasExitTime)
    return r.fail(named, "needs conditions or an exit time, or it would fire at once and for ever");
  return true;
}

bool readLayer(Reader& r, AnimatorController& c, const json& j, size_t index, const ClipResolver& clips,
               AnimatorLayer& out) {
  std::string where = "layer " + std::to_string(index);
  if (!j.is_object()) return r.fail(where, "expected an object");
  if (!r.onlyKeys(j, {"name", "weight", "defaultState", "states", "transitions"}, where)) return false;
  out.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
  if (j.contains("name") && !r.name(j, "name", where, out.name)) return false;
  where = "layer '" + out.name + "'";
  out.hash = animatorHash(out.name);
  if (!r.number(j, "weight", where, out.weight)) return false;
  auto states = j.find("states");
  if (states == j.end() || !states->is_array() || states->empty())
    return r.fail(where, "needs a list of \"states\", at least one");
  out.states.resize(states->size());
  for (size_t i = 0; i < states->size(); ++i) {
    AnimatorState& s = out.states[i];
    if (!readState(r, (*states)[i], where, clips, s)) return false;
    s.shortNameHash = animatorHash(s.name);
    s.fullPathHash = animatorHash(out.name + "." + s.name);
    for (size_t k = 0; k < i; ++k)
      if (out.states[k].shortNameHash == s.shortNameHash)
        return r.fail(where, "states '" + out.states[k].name + "' and '" + s.name + "' have the same name hash");
  }
  if (auto it = j.find("defaultState"); it != j.end()) {
    if (!it->is_string() || (out.defaultState = out.findState(it->get<std::string>())) < 0)
      return r.fail(where, "\"defaultState\" must name one of its states");
  }
  if (auto it = j.find("transitions"); it != j.end()) {
    if (!it->is_array()) return r.fail(where, "\"transitions\" must be a list");
    out.transitions.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!readTransition(r, c, out, (*it)[i], where + ", transition " + std::to_string(i), out.transitions[i]))
        return false;
  }
  return true;
}

}  // namespace

Result<std::shared_ptr<AnimatorController>> parseController(const json& j, const ClipResolver& clips) {
  Reader r;
  if (!j.is_object()) return Error::because("a controller must be an object");
  if (!r.onlyKeys(j, {"parameters", "layers"}, "controller")) return std::move(*r.error);
  auto c = std::make_shared<AnimatorController>();
  if (auto it = j.find("parameters"); it != j.end()) {
    if (!it->is_array()) return Error::because("\"parameters\" must be a list");
    c->parameters.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      if (!readParameter(r, (*it)[i], i, c->parameters[i])) return std::move(*r.error);
      for (size_t k = 0; k < i; ++k)
        if (c->parameters[k].hash == c->parameters[i].hash)
          return Error::because("parameters '" + c->parameters[k].name + "' and '" + c->parameters[i].name +
                                "' have the same name hash");
    }
  }
  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_array() || layers->empty())
    return Error::because("needs a list of \"layers\", at least one");
  c->layers.resize(layers->size());
  for (size_t i = 0; i < layers->size(); ++i)
    if (!readLayer(r, *c, (*layers)[i], i, clips, c->layers[i])) return std::move(*r.error);
  return c;
}

}  // namespace plat
