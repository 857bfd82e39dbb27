#pragma once
// The in-match boosts, one record per boost keyed by its object name; the
// game reads "slow" and "zoom". Level L (1 or more) uses boostValue[L - 1];
// boostCost[L] is the price from level L to L + 1, so the top level is
// boostCost.size(). Registration and lifetime: see catalogue_record.hpp.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/tq_cost.hpp"
#include "platform/core/component.hpp"

class BoostStatic : public plat::Behaviour {
 public:
  using Dict = std::map<std::string, BoostStatic*, std::less<>>;
  using List = std::vector<BoostStatic*>;

  std::string itemId;           // the key, copied from the object name at registration; not persisted
  std::string boostIcon;        // sprite name of its picture
  std::string boostDescString;  // localization key of the description
  bool isPercentage = false;    // values are shown as percentages
  std::vector<int32_t> boostValue;
  std::vector<TqCost> boostCost;

  static Dict& dict();
  static List& list();
  // Rebuilds list, ascending by key.
  static void MakeList();
  static BoostStatic* Find(std::string_view key);
  // The value of boost `key` at `level`: boostValue[level - 1], the top
  // value beyond the top level, 0 at level 0 or without the record.
  static float ValueAtLevel(std::string_view key, int32_t level);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
