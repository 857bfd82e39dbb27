#pragma once
// TqCostControl: shows a price: the amount (or "FREE", or "-") and the
// currency's picture from the sprite provider ("bucks" or "coin").
#include <cstdint>
#include <string>

#include "data/tq_cost.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Image;
class Text;
}  // namespace plat

class TqCostControl : public plat::Behaviour {
 public:
  // The currency picture; its object is shown and hidden with it.
  plat::Ref<plat::Image> costType;
  plat::Ref<plat::Text> amountText;
  // Amounts above it are abbreviated; 0 or less for never.
  int32_t shortingLimit = 0;
  // Put before an amount written in full.
  std::string prefixString;
  // What was shown last.
  TqCost cost;
  TqDoubleCost costDouble;

  const TqCost& Cost() const { return cost; }
  // free: "FREE" for a positive amount, else nothing, and no picture.
  // notAvailable: "-" and no picture. bucks, coin: the amount abbreviated
  // (TqUtility::intToSimple, capitals) above shortingLimit, else
  // prefixString and the plain amount; the currency's picture, sized to the
  // sprite unless the image keeps its aspect. Any other type only stores.
  void Cost(const TqCost& value);
  const TqDoubleCost& CostDouble() const { return costDouble; }
  // As Cost, except that free shows nothing and the full form is
  // prefixString and DoubleExtension::SizedString(amount, 3).
  void CostDouble(const TqDoubleCost& value);

 private:
  void showText(const std::string& text);
  void hidePicture();
  void showPicture(TqCostType type);
};
