#pragma once
// The "not enough" dialog: the sound "failed", then for coins or bucks the
// common dialog under the overlay layer that leads to the credit shop (the
// registry object "creditShop", started with "coin" or "bucks").
#include "data/tq_cost.hpp"

namespace NotEnoughCredit {

inline constexpr const char* kCreditShopName = "creditShop";
inline constexpr const char* kOverlayTag = "UIAnchorOver";

void PopNotEnoughDlg(TqCostType costType);
inline void PopNotEnoughDlg(const TqCost& cost) {
  PopNotEnoughDlg(cost.type);
}

}  // namespace NotEnoughCredit
