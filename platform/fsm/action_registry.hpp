#pragma once
// The registry of action types: how each is made and which fields a graph
// file may set on it. A name registered twice is an error.
//
//   registerAction<Wait>("Wait").field("seconds", &Wait::seconds).field("event", &Wait::event);
//
// Field types are those of field_codecs.hpp plus FsmValue<T>, FsmVar<T>,
// VarRef and FsmArg (fsm_value.hpp); a FieldCodec specialisation adds more.
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/registry.hpp"
#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace plat::fsm {

struct ActionField {
  std::string name;
  // Reads the JSON value into the action; false with session.error set.
  std::function<bool(Action&, const nlohmann::json&, LoadSession&, const LoadContext&)> read;
  // After loading: whether the variables the field names fit, else why.
  std::function<Result<void>(const Action&, const Variables&)> check;
};

struct ActionType {
  std::string name;
  std::function<std::unique_ptr<Action>()> make;
  std::vector<ActionField> fields;
  const ActionField* findField(std::string_view field) const;
};

template <class T>
class ActionBuilder;

class ActionRegistry {
 public:
  static ActionRegistry& instance();

  template <class T>
  ActionBuilder<T> add(std::string name);
  const ActionType* find(std::string_view name) const;
  std::vector<std::string> names() const;

  // Asserts (and stops the program) when the name is taken.
  ActionType& addType(std::string name, std::function<std::unique_ptr<Action>()> make);

 private:
  std::map<std::string, std::unique_ptr<ActionType>, std::less<>> types_;
};

template <class T>
class ActionBuilder {
 public:
  explicit ActionBuilder(ActionType& t) : type_(t) {}
  // The member may belong to a base class of T.
  template <class F, class C>
  ActionBuilder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "a field of the action type or of one of its bases");
    assert(!type_.findField(name) && "action field registered twice");
    type_.fields.push_back(
        ActionField{name,
                    [member](Action& a, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
                      return FieldCodec<F>::read(static_cast<T&>(a).*member, j, s, w);
                    },
                    [member](const Action& a, const Variables& vars) {
                      return detail::VarCheck<F>::check(static_cast<const T&>(a).*member, vars);
                    }});
    return *this;
  }
  ActionType& type() { return type_; }

 private:
  ActionType& type_;
};

template <class T>
ActionBuilder<T> ActionRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Action, T> && std::is_default_constructible_v<T>,
                "an action type derives from Action and can be made without arguments");
  return ActionBuilder<T>(addType(std::move(name), [] { return std::make_unique<T>(); }));
}

template <class T>
ActionBuilder<T> registerAction(std::string name) {
  return ActionRegistry::instance().add<T>(std::move(name));
}

}  // namespace plat::fsm
