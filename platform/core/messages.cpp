#include "platform/core/messages.hpp"

#include <cassert>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/small_list.hpp"

namespace plat {

int sendMessage(GameObject& object, std::string_view method, const Value& arg, Receiver receiver) {
  if (!object.activeInHierarchy()) return 0;
  const bool hasArg = !std::holds_alternative<std::monostate>(arg);
  const std::span<const Value> args = hasArg ? std::span<const Value>(&arg, 1) : std::span<const Value>();
  // The receivers are chosen before any is called, as a call may add or
  // remove components. Most objects have one receiver or none.
  struct Target {
    Ref<Component> component;
    const MethodInfo* method = nullptr;
  };
  SmallList<Target, 4> targets;
  for (auto& owned : object.components()) {
    Component* c = owned.get();
    if (c->destroyRequested() || !c->typeInfo()) continue;
    const MethodInfo* m = c->typeInfo()->findMethod(method);
    // An operation with one parameter also takes a message sent without an
    // argument only when they agree; anything else is not a receiver.
    if (!m || !checkArguments(*m, args)) continue;
    targets.push_back({Ref<Component>(c), m});
  }
  int called = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    Component* c = t.component.get();
    if (!c || c->destroyRequested()) continue;
    t.method->invoke(c, args);
    ++called;
  }
  if (called == 0 && receiver == Receiver::Required) {
    logError("message '" + std::string(method) + "' has no receiver on '" + object.name() + "'");
    assert(false && "message has no receiver");
  }
  return called;
}

int broadcastMessage(GameObject& object, std::string_view method, const Value& arg) {
  if (!object.activeInHierarchy()) return 0;
  std::vector<Ref<GameObject>> all;
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    all.emplace_back(&t->gameObject());
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  int n = 0;
  for (auto& r : all)
    if (GameObject* g = r.get()) n += sendMessage(*g, method, arg);
  return n;
}

int broadcastMessageToAll(std::string_view method, const Value& arg) {
  std::vector<Ref<GameObject>> all;
  Engine::current().forEachObject(false, [&](GameObject& g) {
    all.emplace_back(&g);
    return true;
  });
  int n = 0;
  for (auto& r : all)
    if (GameObject* g = r.get()) n += sendMessage(*g, method, arg);
  return n;
}

}  // namespace plat
