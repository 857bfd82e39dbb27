/*
 * Drives the whole screen from one selection: the item type, its catalogue list, the page and the
 * item on that page. A tab or arrow calls moveOut to free the entering anchor, then ChangePage
 * stores the selection and UpdateUI redraws everything from it, including the new model. The
 * purchase and wear handlers check the live profile again instead of relying on which buttons are
 * visible, change it, and then call UpdateUI. The profile hub is fetched at each use and may be
 * null, in which case nothing counts as owned or worn and those handlers do nothing.
 */
#include "shell/shop/shop_ui.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/sprite_provider.hpp"
#include "core/tq_resources.hpp"
#include "core/transform_extension.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/counters/item_option_ui.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/shop/not_enough_credit.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

// Has to equal the main machine's state name, as ShopBack::Back compares against it.
constexpr const char* kShopState = "shop";

// The types whose remembered page onEnable resets. A type left out here would keep its page from
// the last time the shop was open.
constexpr TqItemType kAllTypes[] = {TqItemType::Airgun, TqItemType::Shotgun, TqItemType::Scope,     TqItemType::Bullet,
                                    TqItemType::Glove,  TqItemType::License, TqItemType::Airpistol, TqItemType::Goggle};

// The clamp keeps the number to two digits, so the name fits the buffer: 7 gives "license-07" and
// 120 gives "license-99".
std::string licenseSprite(int32_t num) {
  char name[16];
  std::snprintf(name, sizeof name, "license-%02d", static_cast<int>(std::clamp(num, 0, 99)));
  return name;
}

// Licences count from 0 in the data and from 1 on screen: a limit of 2 is shown as 3.
std::string licenseRequire(int32_t limit) {
  return plat::text::format(screens::localized("licenseRequire"), limit + 1);
}

// The companion's sprite and localization key, "" for none.
const char* companionKey(TqItemType type) {
  // The key names the type the button leads to, not the one on show: on the Airgun page it is
  // "scope". The pairs have to agree with ShopUI::Companion, which does the actual switch.
  switch (type) {
    case TqItemType::Airgun: return "scope";
    case TqItemType::Shotgun: return "bullet";
    case TqItemType::Airpistol: return "goggle";
    case TqItemType::Scope: return "aGun";
    case TqItemType::Bullet: return "sGun";
    case TqItemType::Goggle: return "airPistol";
    default: return "";
  }
}

// A gun and its companion light the same tab, so switching between them leaves the highlight where
// it is. The -1 after the switch is for a value outside the enum.
int32_t highlightOf(TqItemType type) {
  switch (type) {
    case TqItemType::Airgun:
    case TqItemType::Scope: return 0;
    case TqItemType::Airpistol:
    case TqItemType::Goggle: return 1;
    case TqItemType::Shotgun:
    case TqItemType::Bullet: return 2;
    case TqItemType::Glove: return 3;
    case TqItemType::License: return 4;
  }
  return -1;
}

bool contains(const std::shared_ptr<UserData::ItemIdList>& list, const std::string& id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

// Works on a copy of the child list, and skips children already marked, because a destroyed object
// can still be among the children until its removal is carried out.
void clearChildren(plat::GameObject* anchor) {
  if (!anchor) return;
  const std::vector<plat::Transform*> children = anchor->transform().children();
  for (plat::Transform* child : children)
    if (!child->gameObject().destroyRequested()) plat::Engine::current().destroy(child->gameObject());
}

}  // namespace

// --- ShopUI -----------------------------------------------------------------

std::string ShopUI::AdFreeFlag(const std::string& itemId) {
  // Both the code that sets the flag and the code that reads it build the key here; changing the
  // suffix would orphan flags already stored in profiles.
  return itemId + "-AdFree";
}

TqItemType ShopUI::Companion(TqItemType type) {
  switch (type) {
    case TqItemType::Airgun: return TqItemType::Scope;
    case TqItemType::Scope: return TqItemType::Airgun;
    case TqItemType::Shotgun: return TqItemType::Bullet;
    case TqItemType::Bullet: return TqItemType::Shotgun;
    case TqItemType::Airpistol: return TqItemType::Goggle;
    case TqItemType::Goggle: return TqItemType::Airpistol;
    default: return type;
  }
}

// Only stores the type. The list, page and item stay as they were until ChangeTab runs, as it does
// when the shop is next enabled.
void ShopUI::set_currentItemType(int32_t type) {
  const auto t = static_cast<TqItemType>(type);
  if (IsKnownItemType(t)) currentItemType = t;
}

void ShopUI::onEnable() {
  // Forgetting the pages makes each type open on the item worn at that moment; from then on a tab
  // returns to the page last viewed in it.
  for (TqItemType t : kAllTypes) selectPageDict[t] = kNotChosen;
  ChangeTab(currentItemType);
}

// Empties both anchors, so no model is left over to be moved onto the stage when the shop opens
// again.
void ShopUI::onDisable() {
  clearChildren(showcaseAnchor.size() > 0 ? showcaseAnchor[0].get() : nullptr);
  clearChildren(showcaseAnchor.size() > 1 ? showcaseAnchor[1].get() : nullptr);
}

bool ShopUI::owned(const std::string& id) const {
  DataClass* hub = screens::liveHub();
  return hub && contains(hub->userData->purchasedItemList, id);
}

bool ShopUI::worn(const std::string& id) const {
  DataClass* hub = screens::liveHub();
  return hub && contains(hub->userData->equippedItemList, id);
}

// Judged by the offer's loading object being active. It holds back a purchase or a second video
// while one is running.
bool ShopUI::videoPlaying() const {
  plat::GameObject* loading = GameObjectProvider::GetObject(RewardVideoOffer::kLoadingName);
  return loading && loading->activeInHierarchy();
}

void ShopUI::ChangeTab(TqItemType itemType) {
  ItemStatic::List* list = ItemStatic::GetList(itemType);
  // A type without a list leaves the present tab untouched.
  if (!list) return;
  currentItemType = itemType;
  itemList = list;
  int32_t page = 0;
  auto it = selectPageDict.find(itemType);
  // First visit since opening: looks for the worn item and falls back to page 0 when nothing
  // matches. If an id occurs twice, the later page wins.
  if (it == selectPageDict.end() || it->second == kNotChosen) {
    DataClass* hub = screens::liveHub();
    const std::string wornId = hub ? hub->userData->GetEquippedItemOf(itemType) : std::string();
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i] && (*list)[i]->Id() == wornId) page = static_cast<int32_t>(i);
  } else {
    // Keeps a remembered page inside the list: page 5 of a list of 4 becomes 3, and an empty list
    // gives 0, for which ChangePage then finds no item.
    page = std::clamp(it->second, 0, std::max<int32_t>(0, static_cast<int32_t>(list->size()) - 1));
  }
  // Must come before ChangePage, whose UpdateUI clears the entering anchor and would destroy the
  // old model before it could leave.
  moveOut("up");
  ChangePage(page);
}

void ShopUI::ChangePage(int32_t page) {
  currentPage = page;
  selectPageDict[currentItemType] = page;
  // itemData points into the catalogue and isn't owned here. A page outside the list, or an empty
  // slot in it, gives null and an empty itemName, which UpdateUI draws as no item.
  itemData =
      itemList && page >= 0 && page < static_cast<int32_t>(itemList->size()) ? (*itemList)[size_t(page)] : nullptr;
  itemName = itemData ? itemData->Id() : std::string();
  UpdateUI();
}

void ShopUI::moveOut(const char* clip) {
  plat::GameObject* leaving = showcaseAnchor.size() > 0 ? showcaseAnchor[0].get() : nullptr;
  plat::GameObject* entering = showcaseAnchor.size() > 1 ? showcaseAnchor[1].get() : nullptr;
  if (leaving && entering) {
    // A model still leaving from an earlier tap is dropped first, so quick taps don't pile models
    // up on this anchor.
    clearChildren(leaving);
    // Reparenting changes the anchor's own child list, hence the copy. Passing false keeps each
    // model's local placement, so it takes its position from the new anchor.
    const std::vector<plat::Transform*> models = entering->transform().children();
    for (plat::Transform* child : models)
      if (!child->gameObject().destroyRequested()) child->setParent(&leaving->transform(), false);
  }
  if (plat::Animator* a = showcaseAnimator.get()) a->play(clip);
}

// Runs on every UpdateUI, so the model is also rebuilt after a purchase or a change of language,
// not just on a new page. The card steps in when the item has no prefab path or the prefab could
// not be made.
void ShopUI::fillShowcase() {
  plat::GameObject* entering = showcaseAnchor.size() > 1 ? showcaseAnchor[1].get() : nullptr;
  plat::GameObject* made = nullptr;
  if (entering && itemData && !itemData->showcasePrefabPath.empty()) {
    clearChildren(entering);
    made = TransformExtension::FillObjectFromResource(entering->transform(), itemData->showcasePrefabPath, false);
  }
  plat::Image* card = cardImage.get();
  if (!card) return;
  // An item without a model of its own shows its picture on the card.
  std::shared_ptr<plat::Sprite> picture;
  // A licence's picture follows its page number, other items' their id. With no picture found, the
  // card is hidden.
  if (!made && itemData)
    picture = SpriteProvider::GetSprite(itemData->itemType == TqItemType::License ? licenseSprite(currentPage)
                                                                                  : std::string(itemName));
  card->sprite = picture;
  card->gameObject().setActive(picture != nullptr);
}

void ShopUI::showCompanion() {
  plat::GameObject* button = otherButton.get();
  const char* key = companionKey(currentItemType);
  if (button) button->setActive(*key != '\0');
  if (!*key) return;
  if (plat::Image* i = otherButtonImage.get()) {
    // The kind pictures by name, else from the built-in pictures.
    std::shared_ptr<plat::Sprite> picture = SpriteProvider::GetSprite(key);
    if (!picture)
      if (auto loaded = TqResources::Load<plat::Sprite>(std::string("ui/") + key); loaded) picture = *loaded;
    i->sprite = picture;
  }
  if (plat::Text* t = otherButtonText.get()) t->text = screens::localized(key);
}

void ShopUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  const bool isWorn = itemData && worn(itemName);
  const bool isOwned = itemData && owned(itemName);
  if (plat::Text* t = itemNameText.get()) t->text = itemData ? screens::localized(itemData->itemName) : "";
  if (plat::GameObject* mark = equippedMark.get()) mark->setActive(isWorn);

  fillShowcase();
  // Without a list this is -1, so the next button stays disabled; with 4 items it is 3, and page 3
  // has no next.
  const int32_t last = itemList ? static_cast<int32_t>(itemList->size()) - 1 : -1;
  if (plat::Button* b = prevButton.get()) b->setInteractable(currentPage > 0);
  if (plat::Button* b = nextButton.get()) b->setInteractable(currentPage < last);

  // With no hub the licence counts as 0, so anything with a higher limit shows as locked. A player
  // at licence 1 viewing an item with limit 2 sees the badge "license-02" and a text formatted
  // with 3.
  const int32_t licence = hub ? hub->userData->License() : 0;
  const bool locked = itemData && licence < itemData->limitLicense;
  if (plat::GameObject* lock = licenseLock.get()) lock->setActive(locked);
  if (locked) {
    if (plat::Image* i = licenseLockImage.get())
      i->sprite = SpriteProvider::GetSprite(licenseSprite(itemData->limitLicense));
    if (plat::Text* t = licenseLockText.get()) t->text = licenseRequire(itemData->limitLicense);
  }

  if (ItemOptionUI* option = itemOptionUI.get()) option->Init(itemData ? itemData->itemOption : ItemOption{});
  showCompanion();

  // The tab with number -1 stands for no action. An owned licence that isn't worn gets it, since
  // there is no wearing an older licence again. An item worn through the free offer but not bought
  // still gets 0, so it can be bought.
  int32_t action = -1;
  if (itemData) {
    if (isOwned && isWorn)
      action = 2;
    else if (isOwned)
      action = itemData->itemType == TqItemType::License ? -1 : 1;
    else
      action = 0;
  }
  if (TqTab* tab = actionTab.get()) tab->TabSelect(action);
  if (action == 0)
    if (TqCostControl* c = costControl.get()) c->Cost(itemData->cost);

  // Independent of the action tab: a page can offer buying and the free route together. A worn
  // item shows neither free button; otherwise a flag above 0 turns the video offer into free
  // wearing.
  int32_t free = -1;
  if (itemData && itemData->isAdFreeAvailable && !isWorn)
    free = hub && hub->userData->GetFlag(AdFreeFlag(itemName)) > 0 ? 1 : 0;
  if (TqTab* tab = freeTab.get()) tab->TabSelect(free);
  if (TqTab* tab = typeTab.get()) tab->TabSelect(highlightOf(currentItemType));
}

void ShopUI::OnLocalize() {
  UpdateUI();
}

void ShopUI::TabSelect_Airgun() {
  ChangeTab(TqItemType::Airgun);
}
void ShopUI::TabSelect_Shotgun() {
  ChangeTab(TqItemType::Shotgun);
}
void ShopUI::TabSelect_AirPistol() {
  ChangeTab(TqItemType::Airpistol);
}
void ShopUI::TabSelect_Glove() {
  ChangeTab(TqItemType::Glove);
}
void ShopUI::TabSelect_License() {
  ChangeTab(TqItemType::License);
}
void ShopUI::TabSelect_Other() {
  // Gloves and licences are their own companion, so for them nothing moves.
  const TqItemType other = Companion(currentItemType);
  if (other != currentItemType) ChangeTab(other);
}

void ShopUI::ButtonAct_Next() {
  // The bounds are tested before moveOut; otherwise a tap on the last page would clear the stage
  // with no new page to fill it.
  if (!itemList || currentPage + 1 >= static_cast<int32_t>(itemList->size())) return;
  moveOut("right");
  ChangePage(currentPage + 1);
}

void ShopUI::ButtonAct_Prev() {
  if (!itemList || currentPage <= 0) return;
  moveOut("left");
  ChangePage(currentPage - 1);
}

void ShopUI::ButtonAct_BuyItem() {
  DataClass* hub = screens::liveHub();
  if (!hub || !itemData || videoPlaying()) return;
  UserData& user = *hub->userData;
  // Items of cost type free are not sold here, and an owned item can't be paid for twice.
  if (itemData->cost.type == TqCostType::free || owned(itemName)) return;
  if (user.License() < itemData->limitLicense) {
    if (ToasterMessage* toaster = ToasterMessage::Instance())
      toaster->SetSimpleMessage(licenseRequire(itemData->limitLicense), {});
    return;
  }
  // Payment comes after every other refusal, so a locked or already owned item is never charged.
  if (!user.ConsumeCost(itemData->cost)) {
    NotEnoughCredit::PopNotEnoughDlg(itemData->cost);
    return;
  }
  TqUtility::soundPopAtOrigin("buy");
  if (user.purchasedItemList) user.purchasedItemList->push_back(itemName);
  user.EquipItem(*itemData);
  // Once bought, the item no longer needs its free-use flag.
  if (user.GetFlag(AdFreeFlag(itemName)) > 0) user.SetFlag(AdFreeFlag(itemName), 0);
  // The page is the licence number, and the licence only rises: buying page 2 while holding
  // licence 3 leaves 3.
  if (itemData->itemType == TqItemType::License && user.License() < currentPage) user.License(currentPage);
  UpdateUI();
  // Saved last, so that the payment, the item, what is worn, the flag and the licence go into the
  // same save.
  hub->SaveUserData();
}

void ShopUI::ButtonAct_EquipItem() {
  DataClass* hub = screens::liveHub();
  if (!hub || !itemData || !owned(itemName) || worn(itemName)) return;
  hub->userData->EquipItem(*itemData);
  UpdateUI();
}

void ShopUI::ButtonAct_AdFreeGet() {
  DataClass* hub = screens::liveHub();
  if (!hub || !itemData || !itemData->isAdFreeAvailable || owned(itemName) || videoPlaying()) return;
  // The answer may come when the shop is gone or on another page, so the callback keeps a checked
  // reference and the id, not the raw pointer or the current item.
  plat::Ref<ShopUI> self(this);
  const std::string id = itemName;
  RewardVideoOffer::Show([self, id] {
    DataClass* live = screens::liveHub();
    ItemStatic* item = ItemStatic::Find(id);
    if (!live || !item) return;
    // The reward goes to the item the video was started for, even if the shop has closed
    // meanwhile; only the redraw needs the shop.
    live->userData->SetFlag(AdFreeFlag(id), 1);
    live->userData->EquipItem(*item);
    if (ShopUI* shop = self.get()) shop->UpdateUI();
  });
}

void ShopUI::ButtonAct_EquipAdFreeItem() {
  DataClass* hub = screens::liveHub();
  // The flag from a finished video is what permits this; ownership isn't asked for.
  if (!hub || !itemData || hub->userData->GetFlag(AdFreeFlag(itemName)) <= 0) return;
  hub->userData->EquipItem(*itemData);
  UpdateUI();
}

void ShopUI::ButtonAct_Back() {
  ShopBack::Back();
}

void ShopUI::DisableDisappearItem() {
  clearChildren(showcaseAnchor.size() > 0 ? showcaseAnchor[0].get() : nullptr);
}

// --- ShopShowcaseUI, BottomMenuShopUI -----------------------------------------

void ShopShowcaseUI::DisableDisappearItem() {
  if (ShopUI* shop = shopUI.get()) shop->DisableDisappearItem();
}

void BottomMenuShopUI::ButtonAct_Back() {
  ShopBack::Back();
}

// Shared by the shop's back button and the bottom bar's. Does nothing without a main state
// machine.
void ShopBack::Back() {
  plat::fsm::StateMachine* fsm = GetMainStateMachine();
  if (!fsm) return;
  if (fsm->activeStateName() == kShopState)
    fsm->gotoPreviousState();
  else
    fsm->sendEvent("BACK");
}
