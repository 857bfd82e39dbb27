#include "data/item_option_static.hpp"

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
plat::EngineLocal<ItemOptionStatic::Dict> optionDict;
}  // namespace

ItemOptionStatic::Dict& ItemOptionStatic::dict() {
  return optionDict.get();
}

ItemOptionStatic* ItemOptionStatic::Find(ItemOption::OptionType type) {
  auto it = optionDict->find(type);
  return it == optionDict->end() ? nullptr : it->second;
}

void ItemOptionStatic::awake() {
  catalogue_detail::Register(optionDict.get(), optionType, this);
}

void ItemOptionStatic::onEnable() {
  gameObject().setActive(false);
}

void ItemOptionStatic::onDestroy() {
  catalogue_detail::Unregister(optionDict.get(), this);
}
