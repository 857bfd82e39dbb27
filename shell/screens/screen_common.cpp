/*
 * Shared helpers that let the selection screens reach text, the main state machine, the data hub
 * and a plain dialog. What is missing is dealt with here: a missing machine or template is logged
 * once and the call dropped, and a hub without a profile comes back as null, so callers have one
 * pointer to test.
 */
#include "shell/screens/screen_common.hpp"

#include "core/prefab_provider.hpp"
#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sprite.hpp"
#include "shell/dialogs/dialog_services.hpp"
#include "shell/dialogs/dialogue.hpp"

namespace screens {

std::string localized(std::string_view key) {
  std::string text = plat::Localization::get(key);
  return text.empty() ? std::string(key) : text;
}

void sendMainEvent(std::string_view event) {
  if (plat::fsm::StateMachine* fsm = GetMainStateMachine()) {
    fsm->sendEvent(event);
    return;
  }
  plat::currentLog().writeOnce(plat::LogLevel::Warning,
                               "no main state machine for the event '" + std::string(event) + "'");
}

DataClass* liveHub() {
  // The start flag is tested first, so the hub instance is not even asked for before start-up.
  if (!StartFlagState::isStart()) return nullptr;
  DataClass* hub = DataClass::Instance();
  return hub && hub->userData ? hub : nullptr;
}

void openPlainDialog(std::shared_ptr<plat::Sprite> icon, const std::string& message) {
  plat::GameObject* copy = PrefabProvider::InstancePrefab(kCommonDialogTemplate, plat::Value{}, kScreenLayerTag);
  if (!copy) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "no dialog template named '" + std::string(kCommonDialogTemplate) + "'");
    return;
  }
  // The null handler means no caller learns of the answer.
  if (Dialogue* d = copy->getComponent<Dialogue>())
    d->Init("", std::move(icon), message, localized("yes"), "", nullptr);
}

}  // namespace screens
