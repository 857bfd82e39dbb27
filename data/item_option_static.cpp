#include "data/item_option_static.hpp"

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
struct OptionTable {
  ItemOptionStatic::Dict dict;
};
ItemOptionStatic::Dict& optionDict() {
  return plat::Engine::current().local<OptionTable>().dict;
}
}  // namespace

ItemOptionStatic::Dict& ItemOptionStatic::dict() {
  return optionDict();
}

ItemOptionStatic* ItemOptionStatic::Find(ItemOption::OptionType type) {
  auto it = optionDict().find(type);
  return it == optionDict().end() ? nullptr : it->second;
}

void ItemOptionStatic::awake() {
  catalogue_detail::Register(optionDict(), optionType, this);
}

void ItemOptionStatic::onEnable() {
  gameObject().setActive(false);
}

void ItemOptionStatic::onDestroy() {
  catalogue_detail::Unregister(optionDict(), this);
}
