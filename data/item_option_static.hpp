#pragma once
// The picture and description of each option type, one record per type,
// registered by its optionType (first one wins; see catalogue_record.hpp).
#include <map>
#include <string>

#include "data/item_option.hpp"
#include "platform/core/component.hpp"

class ItemOptionStatic : public plat::Behaviour {
 public:
  using Dict = std::map<ItemOption::OptionType, ItemOptionStatic*>;

  ItemOption::OptionType optionType = ItemOption::OptionType::None;
  std::string showcaseSprite;  // sprite name of the option's picture
  std::string descString;      // localization key of its description

  static Dict& dict();
  // The record of `type`, or nullptr.
  static ItemOptionStatic* Find(ItemOption::OptionType type);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
