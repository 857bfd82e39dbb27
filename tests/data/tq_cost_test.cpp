#include <gtest/gtest.h>

#include "data/tq_cost.hpp"

namespace {

TEST(TqCost, DefaultIsZeroBucks) {
  TqCost c;
  EXPECT_EQ(c.type, TqCostType::bucks);
  EXPECT_EQ(c.amount, 0);
}

TEST(TqCost, SaleCostRoundsUpAndKeepsType) {
  struct Case {
    TqCost cost;
    float discount;
    int32_t expected;
  } cases[] = {
      {{TqCostType::coin, 10}, 0.25f, 8},                                      // 7.5 rounded up
      {{TqCostType::coin, 100}, 0.5f, 50}, {{TqCostType::bucks, 3}, 0.1f, 3},  // 2.7 rounded up
      {{TqCostType::bucks, 7}, 0.f, 7},    {{TqCostType::coin, 9}, 1.f, 0},
  };
  for (const Case& c : cases) {
    TqCost sale = c.cost.GetSaleCost(c.discount);
    EXPECT_EQ(sale.amount, c.expected) << c.cost.amount << " at " << c.discount;
    EXPECT_EQ(sale.type, c.cost.type);
  }
}

TEST(TqDoubleCost, AmountRoundTripsThroughItsText) {
  TqDoubleCost c(TqCostType::coin, 1234.5);
  EXPECT_EQ(c.amountS, "1234.5");
  EXPECT_DOUBLE_EQ(c.Amount(), 1234.5);
  c.Amount(0.1);
  EXPECT_EQ(c.amountS, "0.1");
  EXPECT_DOUBLE_EQ(c.Amount(), 0.1);
}

TEST(TqDoubleCost, TextThatDoesNotParseReadsZero) {
  TqDoubleCost c;
  c.amountS = "lots";
  EXPECT_EQ(c.Amount(), 0.0);
  c.amountS = "";
  EXPECT_EQ(c.Amount(), 0.0);
}

}  // namespace
