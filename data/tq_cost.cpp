#include "data/tq_cost.hpp"

#include <cmath>

#include "platform/text/format.hpp"
#include "platform/text/parse.hpp"

bool IsKnownCostType(TqCostType type) {
  return type == TqCostType::bucks || type == TqCostType::coin || type == TqCostType::free ||
         type == TqCostType::notAvailable;
}

const char* CostTypeName(TqCostType type) {
  switch (type) {
    case TqCostType::bucks: return "bucks";
    case TqCostType::coin: return "coin";
    case TqCostType::free: return "free";
    case TqCostType::notAvailable: return "notAvailable";
  }
  return "";
}

TqCost TqCost::GetSaleCost(float p) const {
  // Single precision, as the game computes it: 0.75f * 10 is exactly 7.5.
  const float discounted = (1.f - p) * static_cast<float>(amount);
  return TqCost(type, static_cast<int32_t>(std::ceil(discounted)));
}

TqDoubleCost::TqDoubleCost(TqCostType cType, double amt) : type(cType) {
  Amount(amt);
}

double TqDoubleCost::Amount() const {
  return plat::text::parseDouble(amountS).value_or(0.0);
}

void TqDoubleCost::Amount(double value) {
  amountS = plat::text::defaultText(value);
}
