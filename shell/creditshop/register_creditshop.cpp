/*
 * Binds string names to members of the two credit shop components, so that data and callers that
 * know only the strings can reach them. The strings are the contract: a C++ member can be renamed
 * freely, but a changed string no longer matches whatever uses it.
 */
#include "shell/creditshop/register_creditshop.hpp"

#include "core/tq_animate_close.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/creditshop/credit_shop_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerCreditShopTypes(plat::TypeRegistry& reg) {
  // Unlike registerDialogTypes, this function has no once guard; the caller passes the registry
  // and decides when it runs.
  reg.component<CreditShopUI, TqAnimateClose>("CreditShopUI")
      .field("currentTab", &CreditShopUI::currentTab)
      .field("menuTab", &CreditShopUI::menuTab)
      .field("pageTab", &CreditShopUI::pageTab)
      .field("freeBucksCountText", &CreditShopUI::freeBucksCountText)
      .field("freeBucksRewardText", &CreditShopUI::freeBucksRewardText)
      .method("ButtonAct_Tab", &CreditShopUI::ButtonAct_Tab)
      .method("ButtonAct_GetCoins", &CreditShopUI::ButtonAct_GetCoins)
      .method("ButtonAct_GetFreeAdBucks", &CreditShopUI::ButtonAct_GetFreeAdBucks)
      .method("UpdateFreeBucksText", &CreditShopUI::UpdateFreeBucksText)
      .method("OnLocalize", &CreditShopUI::OnLocalize);
  reg.component<FreeAdBucksTimerUI>("FreeAdBucksTimerUI")
      .field("timerText", &FreeAdBucksTimerUI::timerText)
      .field("gauge", &FreeAdBucksTimerUI::gauge)
      .field("stateTab", &FreeAdBucksTimerUI::stateTab)
      .method("GetRemainTime", &FreeAdBucksTimerUI::GetRemainTime);
}
