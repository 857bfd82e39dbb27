#pragma once
// An engine that has run its boot scene (the start flag is set) with the
// catalogue types registered, and helpers that make catalogue records the
// way a scene would: an object with the record component, switched on.
#include <string>
#include <vector>

#include "data/item_static.hpp"
#include "data/season_static.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {

class DataFixture : public EngineFixture {
 protected:
  void SetUp() override;

  // Creates an item record named `id` of that type and option.
  ItemStatic& makeItem(const std::string& id, TqItemType type, ItemOption option = {ItemOption::OptionType::None, 0.f});
  // A season record with a constant target-score curve.
  SeasonStatic& makeSeason(const std::string& key, TqGameMode mode, float target = 30.f);
  // The eight base items, registered and listed.
  void makeBaseItems();
};

}  // namespace tenring::testing
