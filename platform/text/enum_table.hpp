#pragma once
// Names of an enumeration's values, for texts and data files that spell
// values by name (Enum.ToString and Enum.Parse in the game's runtime).
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::text {

class EnumTable {
 public:
  // The table copies the names. When two names share a value, name() gives
  // the first listed; value() knows both.
  EnumTable(std::initializer_list<std::pair<int, std::string_view>> entries);

  // The name of `value`; nullopt when it has none. The view lives as long as the table.
  std::optional<std::string_view> name(int value) const;
  // The value named exactly `name` (case-sensitive); nullopt when none is.
  std::optional<int> value(std::string_view name) const;
  // The name, or the number as decimal text when the value is unnamed.
  std::string nameOr(int value) const;

 private:
  std::vector<std::pair<int, std::string>> entries_;
};

}  // namespace plat::text
