#include "data/boost_static.hpp"

#include <algorithm>

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
struct BoostCatalogue {
  BoostStatic::Dict dict;
  BoostStatic::List list;
};
BoostCatalogue& catalogue() {
  return plat::Engine::current().local<BoostCatalogue>();
}
}  // namespace

BoostStatic::Dict& BoostStatic::dict() {
  return catalogue().dict;
}
BoostStatic::List& BoostStatic::list() {
  return catalogue().list;
}

void BoostStatic::MakeList() {
  catalogue().list = catalogue_detail::SortedRecords(catalogue().dict, [](const BoostStatic&) { return true; });
}

float BoostStatic::ValueAtLevel(std::string_view key, int32_t level) {
  const BoostStatic* boost = Find(key);
  if (level <= 0 || !boost || boost->boostValue.empty()) return 0;
  const size_t i = std::min(static_cast<size_t>(level), boost->boostValue.size()) - 1;
  return static_cast<float>(boost->boostValue[i]);
}

BoostStatic* BoostStatic::Find(std::string_view key) {
  auto it = catalogue().dict.find(key);
  return it == catalogue().dict.end() ? nullptr : it->second;
}

void BoostStatic::awake() {
  if (!StartFlagState::isStart()) return;
  itemId = name();
  catalogue_detail::Register(catalogue().dict, itemId, this);
}

void BoostStatic::onEnable() {
  gameObject().setActive(false);
}

void BoostStatic::onDestroy() {
  catalogue_detail::Unregister(catalogue().dict, this, catalogue().list);
}
