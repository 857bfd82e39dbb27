#pragma once
// BonusHitMessageUI: the marker of one bonus-round shot, placed where the
// crosshair was: every mark tab shows tab 0 for a hit and tab 1 for a miss.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TqTab;

class BonusHitMessageUI : public plat::Behaviour {
 public:
  static constexpr int32_t kHitTab = 0;
  static constexpr int32_t kMissTab = 1;

  std::vector<plat::Ref<TqTab>> markTab;

  // Places the marker at local position (x, y, z) and selects the hit or
  // the miss tab on every mark tab (empty entries are skipped).
  void Init(bool hit, float x, float y, float z);
};
