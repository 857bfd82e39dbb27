#pragma once
// Prices, fees and rewards: a currency type and an amount. Paying and
// crediting live in UserData (ConsumeCost, AddCost).
#include <cstdint>
#include <string>

// The names of bucks and coin are also their currency pictures' names.
enum class TqCostType : int32_t { bucks = 0, coin = 1, free = 200, notAvailable = 201 };

bool IsKnownCostType(TqCostType type);
// "bucks", "coin", "free", "notAvailable"; "" for any other value.
const char* CostTypeName(TqCostType type);

struct TqCost {
  TqCostType type = TqCostType::bucks;
  int32_t amount = 0;

  TqCost() = default;
  TqCost(TqCostType cType, int32_t amt) : type(cType), amount(amt) {}

  // The same type at (1 - p) × amount, rounded up; p is the discount as a
  // fraction (0.25 of 10 gives 8).
  TqCost GetSaleCost(float p) const;

  friend bool operator==(const TqCost&, const TqCost&) = default;
};

// A cost whose amount is kept as the decimal text of a 64-bit float.
// addBase, powBase and maxAmount are stored and carried along; nothing
// reads them.
struct TqDoubleCost {
  TqCostType type = TqCostType::bucks;
  std::string amountS;
  double addBase = 0;
  double powBase = 0;
  double maxAmount = 0;

  TqDoubleCost() = default;
  TqDoubleCost(TqCostType cType, double amt);

  // The amount parsed from amountS in the device's number format; 0 when it
  // does not parse.
  double Amount() const;
  // Stores the value's shortest round-trip text in the same format.
  void Amount(double value);
};

// A level and an amount; stored with the data, not used by any operation.
struct TqLevIncrease {
  int32_t lev = 0;
  float amount = 0;
};
