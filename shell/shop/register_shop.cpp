/*
 * Makes the equipment shop's three components known to the type registry: the shop itself, the
 * showcase that forwards the end of its clips to it, and the bottom bar with its back button.
 * Scene data wires the references and calls the handlers through the string names given here, so
 * those names have to match the data.
 */
#include "shell/shop/register_shop.hpp"

#include "data/catalogue_codecs.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/item_option_ui.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/shop/shop_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerShopTypes(plat::TypeRegistry& reg) {
  // Only what a scene sets or calls is listed. itemList, currentPage, itemData, itemName and
  // selectPageDict are left out because onEnable works them out anew through ChangeTab.
  // currentItemType is reachable both as a field and through its accessor pair; the setter drops
  // values that are no known item type.
  reg.component<ShopUI>("ShopUI")
      .field("currentItemType", &ShopUI::currentItemType)
      .field("itemNameText", &ShopUI::itemNameText)
      .field("equippedMark", &ShopUI::equippedMark)
      .field("showcaseAnchor", &ShopUI::showcaseAnchor)
      .field("cardImage", &ShopUI::cardImage)
      .field("showcaseAnimator", &ShopUI::showcaseAnimator)
      .field("prevButton", &ShopUI::prevButton)
      .field("nextButton", &ShopUI::nextButton)
      .field("licenseLock", &ShopUI::licenseLock)
      .field("licenseLockImage", &ShopUI::licenseLockImage)
      .field("licenseLockText", &ShopUI::licenseLockText)
      .field("itemOptionUI", &ShopUI::itemOptionUI)
      .field("otherButton", &ShopUI::otherButton)
      .field("otherButtonImage", &ShopUI::otherButtonImage)
      .field("otherButtonText", &ShopUI::otherButtonText)
      .field("actionTab", &ShopUI::actionTab)
      .field("costControl", &ShopUI::costControl)
      .field("freeTab", &ShopUI::freeTab)
      .field("typeTab", &ShopUI::typeTab)
      .method("get_currentItemType", &ShopUI::get_currentItemType)
      .method("set_currentItemType", &ShopUI::set_currentItemType)
      .method("UpdateUI", &ShopUI::UpdateUI)
      .method("OnLocalize", &ShopUI::OnLocalize)
      .method("TabSelect_Airgun", &ShopUI::TabSelect_Airgun)
      .method("TabSelect_Shotgun", &ShopUI::TabSelect_Shotgun)
      .method("TabSelect_AirPistol", &ShopUI::TabSelect_AirPistol)
      .method("TabSelect_Glove", &ShopUI::TabSelect_Glove)
      .method("TabSelect_License", &ShopUI::TabSelect_License)
      .method("TabSelect_Other", &ShopUI::TabSelect_Other)
      .method("ButtonAct_Next", &ShopUI::ButtonAct_Next)
      .method("ButtonAct_Prev", &ShopUI::ButtonAct_Prev)
      .method("ButtonAct_BuyItem", &ShopUI::ButtonAct_BuyItem)
      .method("ButtonAct_EquipItem", &ShopUI::ButtonAct_EquipItem)
      .method("ButtonAct_AdFreeGet", &ShopUI::ButtonAct_AdFreeGet)
      .method("ButtonAct_EquipAdFreeItem", &ShopUI::ButtonAct_EquipAdFreeItem)
      .method("ButtonAct_Back", &ShopUI::ButtonAct_Back)
      .method("DisableDisappearItem", &ShopUI::DisableDisappearItem);
  // The clips call DisableDisappearItem on this component, and shopUI is the link that carries the
  // call on to the shop; without it the call does nothing.
  reg.component<ShopShowcaseUI>("ShopShowcaseUI")
      .field("shopUI", &ShopShowcaseUI::shopUI)
      .method("DisableDisappearItem", &ShopShowcaseUI::DisableDisappearItem);
  // Has no reference to the shop, since going back works on the main state machine alone.
  reg.component<BottomMenuShopUI>("BottomMenuShopUI").method("ButtonAct_Back", &BottomMenuShopUI::ButtonAct_Back);
}
