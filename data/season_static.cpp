#include "data/season_static.hpp"

#include <algorithm>
#include <cmath>

#include "data/catalogue_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

struct SeasonCatalogue {
  SeasonStatic::Dict dict;
  SeasonStatic::List list, airgunList, shotgunList, airpistolList;
};
SeasonCatalogue& catalogue() {
  return plat::Engine::current().local<SeasonCatalogue>();
}

}  // namespace

SeasonStatic::Dict& SeasonStatic::dict() {
  return catalogue().dict;
}
SeasonStatic::List& SeasonStatic::list() {
  return catalogue().list;
}
SeasonStatic::List& SeasonStatic::airgunList() {
  return catalogue().airgunList;
}
SeasonStatic::List& SeasonStatic::shotgunList() {
  return catalogue().shotgunList;
}
SeasonStatic::List& SeasonStatic::airpistolList() {
  return catalogue().airpistolList;
}

void SeasonStatic::MakeList() {
  SeasonCatalogue& c = catalogue();
  c.list = catalogue_detail::SortedRecords(c.dict, [](const SeasonStatic&) { return true; });
  for (TqGameMode mode : {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol})
    *GetList(mode) =
        catalogue_detail::SortedRecords(c.dict, [mode](const SeasonStatic& r) { return r.gameMode == mode; });
}

SeasonStatic::List* SeasonStatic::GetList(TqGameMode gameMode) {
  SeasonCatalogue& c = catalogue();
  switch (gameMode) {
    case TqGameMode::AirGun: return &c.airgunList;
    case TqGameMode::ShotGun: return &c.shotgunList;
    case TqGameMode::AirPistol: return &c.airpistolList;
  }
  return nullptr;
}

SeasonStatic* SeasonStatic::GetSeasonStatic(TqGameMode gameMode, int32_t seasonNum) {
  List* l = GetList(gameMode);
  if (!l || seasonNum < 0 || static_cast<size_t>(seasonNum) >= l->size()) return nullptr;
  return (*l)[static_cast<size_t>(seasonNum)];
}

SeasonStatic* SeasonStatic::Find(std::string_view key) {
  SeasonCatalogue& c = catalogue();
  auto it = c.dict.find(key);
  return it == c.dict.end() ? nullptr : it->second;
}

int32_t SeasonStatic::GetTargetScore(int32_t stageNum) const {
  const int32_t position = stageNum % matchSize;
  if (position == 3 || position > 7) return 0;
  const float value = std::floor(targetScoreCurve.evaluate(static_cast<float>(stageNum)));
  // Clamped as a float first, so that a curve far outside the range (or not
  // a number) cannot overflow the conversion.
  if (!(value > 0.f)) return 0;
  return static_cast<int32_t>(std::min(value, 60.f));
}

void SeasonStatic::awake() {
  catalogue_detail::Register(catalogue().dict, name(), this);
}

void SeasonStatic::onEnable() {
  gameObject().setActive(false);
}

void SeasonStatic::onDestroy() {
  SeasonCatalogue& c = catalogue();
  catalogue_detail::Unregister(c.dict, this, c.list, c.airgunList, c.shotgunList, c.airpistolList);
}
