#include "platform/text/enum_table.hpp"

#include <algorithm>

namespace plat::text {

EnumTable::EnumTable(std::initializer_list<std::pair<int, std::string_view>> entries) {
  entries_.reserve(entries.size());
  for (const auto& [value, name] : entries) entries_.emplace_back(value, std::string(name));
}

std::optional<std::string_view> EnumTable::name(int value) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == value; });
  if (it == entries_.end()) return std::nullopt;
  return std::string_view(it->second);
}

std::optional<int> EnumTable::value(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.second == name; });
  if (it == entries_.end()) return std::nullopt;
  return it->first;
}

std::string EnumTable::nameOr(int value) const {
  if (auto found = name(value)) return std::string(*found);
  return std::to_string(value);
}

}  // namespace plat::text
