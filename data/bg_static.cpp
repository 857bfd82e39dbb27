#include "data/bg_static.hpp"

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {
struct BgCatalogue {
  BgStatic::Dict dict;
  BgStatic::List list;
};
BgCatalogue& catalogue() {
  return plat::Engine::current().local<BgCatalogue>();
}
}  // namespace

BgStatic::Dict& BgStatic::dict() {
  return catalogue().dict;
}
BgStatic::List& BgStatic::list() {
  return catalogue().list;
}

void BgStatic::MakeList() {
  catalogue().list = catalogue_detail::SortedRecords(catalogue().dict, [](const BgStatic&) { return true; });
}

BgStatic* BgStatic::Find(std::string_view key) {
  auto it = catalogue().dict.find(key);
  return it == catalogue().dict.end() ? nullptr : it->second;
}

void BgStatic::awake() {
  catalogue_detail::Register(catalogue().dict, name(), this);
}

void BgStatic::onEnable() {
  gameObject().setActive(false);
}

void BgStatic::onDestroy() {
  catalogue_detail::Unregister(catalogue().dict, this, catalogue().list);
}
