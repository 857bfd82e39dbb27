#pragma once
// The one option an equipment item may carry. Readers take the value of the
// first worn item whose option has their type (UserData::GetEquippedItemOptionOf),
// so no two item types may carry the same option type.
#include <cstdint>

struct ItemOption {
  // Who reads each value v (a fraction: 0.15 means 15 %):
  //   TimeScale    air-rifle aim time (1 + v) × 5 s
  //   barrelScale  shotgun hit area and aim circle × (1 + v)
  //   Stability    breathing sway × (1 − v), in every gun style
  //   Zoom         no reader
  //   slowScale    clays fly at (1 − v) of their speed
  //   TimeScale2   air-pistol aim time (1 + v) × 5 s
  //   Zoom2        the pistol zoom narrows by 2 × v degrees
  enum class OptionType : int32_t {
    None = 0,
    TimeScale = 1,
    barrelScale = 2,
    Stability = 3,
    Zoom = 4,
    slowScale = 5,
    TimeScale2 = 6,
    Zoom2 = 7,
  };

  OptionType optionType = OptionType::None;
  float optionValue = 0;

  friend bool operator==(const ItemOption&, const ItemOption&) = default;
};

bool IsKnownOptionType(ItemOption::OptionType type);
// The enumerator's name ("TimeScale"); "" for any other value.
const char* OptionTypeName(ItemOption::OptionType type);
