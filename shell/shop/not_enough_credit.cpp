/*
 * Answers a purchase the player can't pay for: a sound first, then a dialog whose first button
 * starts the credit shop on the currency that was short. The dialog is built from a prefab, and
 * nothing is kept here once it is shown.
 */
#include "shell/shop/not_enough_credit.hpp"

#include <string>

#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/value.hpp"
#include "platform/render/sprite.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/dialogs/dialog_services.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/screens/screen_common.hpp"

namespace NotEnoughCredit {

void PopNotEnoughDlg(TqCostType costType) {
  TqUtility::soundPopAtOrigin("failed");
  // The sound has already played for every cost type; the other types have no message or shop page
  // to lead to.
  if (costType != TqCostType::coin && costType != TqCostType::bucks) return;
  const bool coin = costType == TqCostType::coin;
  const std::string key = coin ? "notEnoughCoin" : "notEnoughBucks";
  plat::GameObject* copy = PrefabProvider::InstancePrefab(kCommonDialogTemplate, plat::Value{}, kOverlayTag);
  Dialogue* dlg = copy ? copy->getComponent<Dialogue>() : nullptr;
  if (!dlg) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "no dialog template named '" + std::string(kCommonDialogTemplate) + "'");
    return;
  }
  const std::string message = screens::localized(key);
  const std::string arg = coin ? "coin" : "bucks";
  // Option 0 is "buy"; other answers start nothing. The callback holds its own copy of arg, so it
  // doesn't depend on this function's locals.
  dlg->Init(message, SpriteProvider::GetSprite(coin ? "coin" : "bucks"), message, screens::localized("buy"),
            screens::localized("cancel"), [arg](int32_t option) {
              if (option == 0) GameObjectProvider::StartupObject(kCreditShopName, plat::Value(arg));
            });
}

}  // namespace NotEnoughCredit
