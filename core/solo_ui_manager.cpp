#include "core/solo_ui_manager.hpp"

#include "core/game_object_provider.hpp"
#include "core/tq_animate_close.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
struct SoloState {
  std::map<std::string, plat::Ref<SoloUIManager>, std::less<>> dict;
};

bool closing(const plat::GameObject& ui) {
  const TqAnimateClose* close = ui.getComponent<TqAnimateClose>();
  return close && (close->isQuit || close->isKill);
}
}  // namespace

std::map<std::string, plat::Ref<SoloUIManager>, std::less<>>& SoloUIManager::dict() {
  return plat::Engine::current().local<SoloState>().dict;
}

SoloUIManager* SoloUIManager::Find(std::string_view soloName) {
  auto& d = dict();
  auto it = d.find(soloName);
  return it == d.end() ? nullptr : it->second.get();
}

void SoloUIManager::onEnable() {
  dict()[gameObject().name()] = this;
}

void SoloUIManager::PushUI(std::string_view soloName, plat::GameObject* uiObject) {
  SoloUIManager* m = Find(soloName);
  if (!m) return;
  if (m->currentUI.get() == uiObject) return;
  plat::GameObject* current = m->currentUI.get();
  if (current && current->activeSelf() && !closing(*current)) {
    if (current->compareTag("UIInstance"))
      GameObjectProvider::KillObject(current);
    else
      GameObjectProvider::QuitObject(current);
  }
  m->currentUI = uiObject;
}

void SoloAssign::onEnable() {
  SoloUIManager::PushUI(soloName, &gameObject());
  if (SoloUIManager* m = SoloUIManager::Find(soloName)) m->OnUIIsInArea.doAction(true);
}

void SoloAssign::onDisable() {
  SoloUIManager* m = SoloUIManager::Find(soloName);
  if (m && m->currentUI.get() == &gameObject()) m->OnUIIsInArea.doAction(false);
}
