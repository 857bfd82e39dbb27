#pragma once
// The equipment shop: the catalogue of one item type at a time, a page per
// item in catalogue order, shown as a turning model on the showcase with its
// name, worn mark, licence lock, option and price; buying (paid through the
// profile and saved at once), wearing, and the free use of some items after
// a rewarded video watched to the end.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/item_static.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace plat
class ItemOptionUI;
class TqCostControl;
class TqTab;

class ShopUI : public plat::Behaviour {
 public:
  // The page of a type not shown since the shop opened.
  static constexpr int32_t kNotChosen = -1;

  TqItemType currentItemType = TqItemType::Airgun;
  plat::Ref<plat::Text> itemNameText;
  plat::Ref<plat::GameObject> equippedMark;
  // [0] the model leaving the stage, [1] the model entering.
  std::vector<plat::Ref<plat::GameObject>> showcaseAnchor;
  // Shown instead of a model for an item that has none (the licences: their
  // badge "license-NN" by page).
  plat::Ref<plat::Image> cardImage;
  plat::Ref<plat::Animator> showcaseAnimator;
  plat::Ref<plat::Button> prevButton;
  plat::Ref<plat::Button> nextButton;
  plat::Ref<plat::GameObject> licenseLock;
  plat::Ref<plat::Image> licenseLockImage;
  plat::Ref<plat::Text> licenseLockText;
  plat::Ref<ItemOptionUI> itemOptionUI;
  plat::Ref<plat::GameObject> otherButton;
  plat::Ref<plat::Image> otherButtonImage;
  plat::Ref<plat::Text> otherButtonText;
  // 0 buy (with the price), 1 wear, 2 worn.
  plat::Ref<TqTab> actionTab;
  plat::Ref<TqCostControl> costControl;
  // 0 get free (video), 1 wear free.
  plat::Ref<TqTab> freeTab;
  // 0 rifle / scope, 1 pistol / goggle, 2 shotgun / shells, 3 glove, 4 licence.
  plat::Ref<TqTab> typeTab;

  const ItemStatic::List* itemList = nullptr;
  int32_t currentPage = 0;
  ItemStatic* itemData = nullptr;
  std::string itemName;
  std::map<TqItemType, int32_t> selectPageDict;

  void onEnable() override;
  void onDisable() override;

  void ChangeTab(TqItemType itemType);
  void ChangePage(int32_t page);
  void UpdateUI();
  void OnLocalize();

  void TabSelect_Airgun();
  void TabSelect_Shotgun();
  void TabSelect_AirPistol();
  void TabSelect_Glove();
  void TabSelect_License();
  void TabSelect_Other();
  void ButtonAct_Next();
  void ButtonAct_Prev();
  void ButtonAct_BuyItem();
  void ButtonAct_EquipItem();
  void ButtonAct_AdFreeGet();
  void ButtonAct_EquipAdFreeItem();
  void ButtonAct_Back();
  void DisableDisappearItem();

  int32_t get_currentItemType() const { return static_cast<int32_t>(currentItemType); }
  void set_currentItemType(int32_t type);

  // The flag that marks an item worn for free after a video.
  static std::string AdFreeFlag(const std::string& itemId);
  // The companion of a gun (and back); the same type for the others.
  static TqItemType Companion(TqItemType itemType);

 private:
  bool owned(const std::string& id) const;
  bool worn(const std::string& id) const;
  // Moves the model on the stage to the leaving anchor and plays a clip.
  void moveOut(const char* clip);
  void fillShowcase();
  void showCompanion();
  bool videoPlaying() const;
};

// The shop's showcase: its clips end by calling DisableDisappearItem here.
class ShopShowcaseUI : public plat::Behaviour {
 public:
  plat::Ref<ShopUI> shopUI;
  void DisableDisappearItem();
};

// The shop's own bottom bar: its back button.
class BottomMenuShopUI : public plat::Behaviour {
 public:
  void ButtonAct_Back();
};

namespace ShopBack {
// The main machine back from "shop" to the state before it, otherwise "BACK".
void Back();
}  // namespace ShopBack
