/*
 * Passes an object's enabling and disabling on to other objects, reached by registry name or by
 * direct reference. Names are handled in list order and empty ones skipped.
 */
#include "shell/widgets/tq_links.hpp"

#include <string_view>

#include "core/game_object_provider.hpp"
#include "platform/core/game_object.hpp"

void TqToggleLink::onEnable() {
  for (const std::string& name : linkedObj)
    if (!name.empty()) GameObjectProvider::StartupObject(std::string_view(name));
}

void TqToggleLink::onDisable() {
  for (const std::string& name : linkedObj)
    if (!name.empty()) GameObjectProvider::QuitObject(std::string_view(name));
}

void TqSimpleEnable::onEnable() {
  if (onEnableExec) Exec();
}

void TqSimpleEnable::onDisable() {
  if (onDiableExec) Exec();
}

// Both hooks apply the same enableTarget, so with both flags set, disabling repeats what enabling
// did and does not undo it.
void TqSimpleEnable::Exec() {
  for (const std::string& name : targetString) {
    if (name.empty()) continue;
    if (enableTarget)
      GameObjectProvider::StartupObject(std::string_view(name));
    else
      GameObjectProvider::QuitObject(std::string_view(name));
  }
  // A copy: activating a target may run hooks that change the list.
  const std::vector<plat::Ref<plat::GameObject>> targets = targetList;
  for (const plat::Ref<plat::GameObject>& target : targets)
    if (plat::GameObject* g = target.get()) g->setActive(enableTarget);
}
