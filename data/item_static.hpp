#pragma once
// The equipment catalogue: one ItemStatic per item, an inert scene object
// whose name is the item id ("aGun01", "scope03"...). Ids of one type must
// sort in shop order: the lists are ascending by id (ordinal comparison).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_option.hpp"
#include "data/tq_cost.hpp"
#include "platform/core/component.hpp"

enum class TqItemType : int32_t {
  Airgun = 0,
  Shotgun = 1,
  Airpistol = 2,
  Scope = 10,
  Bullet = 11,
  Goggle = 12,
  Glove = 20,
  License = 30,
};

bool IsKnownItemType(TqItemType type);
// The enumerator's name ("Airgun"); "" for any other value.
const char* ItemTypeName(TqItemType type);

// Registration and lifetime: see catalogue_record.hpp. The game loads the
// item's models by path, so the direct object references the authoring tool
// keeps beside the paths are not part of the record.
class ItemStatic : public plat::Behaviour {
 public:
  using Dict = std::map<std::string, ItemStatic*, std::less<>>;
  using List = std::vector<ItemStatic*>;

  TqItemType itemType = TqItemType::Airgun;
  std::string itemName;  // localization key of the display name
  ItemOption itemOption;
  std::string playablePrefabPath;   // model in play (gun body, bullet)
  std::string playablePrefab2Path;  // second model in play (the shotgun barrel, with "firePoint")
  std::string playableMatPath;      // material in play (gloves)
  std::string showcasePrefabPath;   // model in the shop
  int32_t limitLicense = 0;         // licence level needed to buy it
  TqCost cost;                      // notAvailable: cannot be bought
  bool isAdFreeAvailable = false;   // may be worn after a rewarded video

  // Engine-wide state, fresh for every Engine.
  static Dict& dict();
  static List& list();
  static List& airgunList();
  static List& shotgunList();
  static List& airPistolList();
  static List& scopeList();
  static List& bulletList();
  static List& goggleList();
  static List& gloveList();
  static List& licenseList();

  // Rebuilds list (every record ascending by id) and the eight type lists.
  static void MakeList();
  // The list of that type; nullptr for a value outside the eight types.
  static List* GetList(TqItemType itemType);
  // The record registered under `id`, or nullptr.
  static ItemStatic* Find(std::string_view id);

  // The item id: the key it registered under, else its object's name.
  const std::string& Id() const;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  std::string key_;
};
