#include "data/item_static.hpp"

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

struct ItemCatalogue {
  ItemStatic::Dict dict;
  ItemStatic::List list, airgunList, shotgunList, airPistolList, scopeList, bulletList, goggleList, gloveList,
      licenseList;
};
ItemCatalogue& catalogue() {
  return plat::Engine::current().local<ItemCatalogue>();
}

}  // namespace

bool IsKnownOptionType(ItemOption::OptionType type) {
  const auto v = static_cast<int32_t>(type);
  return v >= 0 && v <= 7;
}

const char* OptionTypeName(ItemOption::OptionType type) {
  using T = ItemOption::OptionType;
  switch (type) {
    case T::None: return "None";
    case T::TimeScale: return "TimeScale";
    case T::barrelScale: return "barrelScale";
    case T::Stability: return "Stability";
    case T::Zoom: return "Zoom";
    case T::slowScale: return "slowScale";
    case T::TimeScale2: return "TimeScale2";
    case T::Zoom2: return "Zoom2";
  }
  return "";
}

bool IsKnownItemType(TqItemType type) {
  return *ItemTypeName(type) != '\0';
}

const char* ItemTypeName(TqItemType type) {
  switch (type) {
    case TqItemType::Airgun: return "Airgun";
    case TqItemType::Shotgun: return "Shotgun";
    case TqItemType::Airpistol: return "Airpistol";
    case TqItemType::Scope: return "Scope";
    case TqItemType::Bullet: return "Bullet";
    case TqItemType::Goggle: return "Goggle";
    case TqItemType::Glove: return "Glove";
    case TqItemType::License: return "License";
  }
  return "";
}

ItemStatic::Dict& ItemStatic::dict() {
  return catalogue().dict;
}
ItemStatic::List& ItemStatic::list() {
  return catalogue().list;
}
ItemStatic::List& ItemStatic::airgunList() {
  return catalogue().airgunList;
}
ItemStatic::List& ItemStatic::shotgunList() {
  return catalogue().shotgunList;
}
ItemStatic::List& ItemStatic::airPistolList() {
  return catalogue().airPistolList;
}
ItemStatic::List& ItemStatic::scopeList() {
  return catalogue().scopeList;
}
ItemStatic::List& ItemStatic::bulletList() {
  return catalogue().bulletList;
}
ItemStatic::List& ItemStatic::goggleList() {
  return catalogue().goggleList;
}
ItemStatic::List& ItemStatic::gloveList() {
  return catalogue().gloveList;
}
ItemStatic::List& ItemStatic::licenseList() {
  return catalogue().licenseList;
}

void ItemStatic::MakeList() {
  ItemCatalogue& c = catalogue();
  c.list = catalogue_detail::SortedRecords(c.dict, [](const ItemStatic&) { return true; });
  for (TqItemType type : {TqItemType::Airgun, TqItemType::Shotgun, TqItemType::Airpistol, TqItemType::Scope,
                          TqItemType::Bullet, TqItemType::Goggle, TqItemType::Glove, TqItemType::License}) {
    *GetList(type) =
        catalogue_detail::SortedRecords(c.dict, [type](const ItemStatic& r) { return r.itemType == type; });
  }
}

ItemStatic::List* ItemStatic::GetList(TqItemType itemType) {
  ItemCatalogue& c = catalogue();
  switch (itemType) {
    case TqItemType::Airgun: return &c.airgunList;
    case TqItemType::Shotgun: return &c.shotgunList;
    case TqItemType::Airpistol: return &c.airPistolList;
    case TqItemType::Scope: return &c.scopeList;
    case TqItemType::Bullet: return &c.bulletList;
    case TqItemType::Goggle: return &c.goggleList;
    case TqItemType::Glove: return &c.gloveList;
    case TqItemType::License: return &c.licenseList;
  }
  return nullptr;
}

ItemStatic* ItemStatic::Find(std::string_view id) {
  ItemCatalogue& c = catalogue();
  auto it = c.dict.find(id);
  return it == c.dict.end() ? nullptr : it->second;
}

const std::string& ItemStatic::Id() const {
  return key_.empty() ? name() : key_;
}

void ItemStatic::awake() {
  if (catalogue_detail::Register(catalogue().dict, name(), this)) key_ = name();
}

void ItemStatic::onEnable() {
  gameObject().setActive(false);
}

void ItemStatic::onDestroy() {
  ItemCatalogue& c = catalogue();
  catalogue_detail::Unregister(c.dict, this, c.list, c.airgunList, c.shotgunList, c.airPistolList, c.scopeList,
                               c.bulletList, c.goggleList, c.gloveList, c.licenseList);
}
