#include "match/field_spec.hpp"

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/value.hpp"

namespace {
// Every live instance in the order they were made: when the in-game
// scene's one goes with its scene, the main scene's is the instance again.
struct FieldSpecSlot {
  std::vector<plat::Ref<FieldSpec>> made;
};
FieldSpecSlot& slot() {
  return plat::Engine::current().local<FieldSpecSlot>();
}
}  // namespace

FieldSpec* FieldSpec::Instance() {
  auto& made = slot().made;
  while (!made.empty() && !made.back()) made.pop_back();
  return made.empty() ? nullptr : made.back().get();
}

void FieldSpec::awake() {
  slot().made.emplace_back(this);
}

void FieldSpec::onDestroy() {
  std::erase_if(slot().made, [this](const plat::Ref<FieldSpec>& r) { return !r || r.get() == this; });
}

void FieldSpec::ActiveFieldCam(int32_t camNum) {
  plat::GameObject* tabObject = camAnimTab.get();
  if (!tabObject) return;
  const plat::Value arg(camNum);
  const std::span<const plat::Value> args(&arg, 1);
  for (const auto& component : tabObject->components()) {
    const plat::TypeInfo* type = component->typeInfo();
    const plat::MethodInfo* select = type ? type->findMethod("TabSelect") : nullptr;
    if (!select || !plat::checkArguments(*select, args)) continue;
    (void)plat::invokeChecked(*select, component.get(), args);
    return;
  }
}
