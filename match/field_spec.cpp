#include "match/field_spec.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/value.hpp"

namespace {
struct FieldSpecSlot {
  plat::Ref<FieldSpec> instance;
};
FieldSpecSlot& slot() {
  return plat::Engine::current().local<FieldSpecSlot>();
}
}  // namespace

FieldSpec* FieldSpec::Instance() {
  return slot().instance.get();
}

void FieldSpec::awake() {
  slot().instance = this;
}

void FieldSpec::onDestroy() {
  if (slot().instance.get() == this) slot().instance.reset();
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
