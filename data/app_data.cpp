#include "data/app_data.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

struct Live {
  plat::Ref<AppData> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

constexpr plat::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

AppData* AppData::Instance() {
  return live().instance.get();
}

void AppData::awake() {
  AppData* current = Instance();
  if (current && current != this) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
}

void AppData::onDestroy() {
  if (Instance() == this) live().instance.reset();
}

int AppData::GetRewardForBonusStage(int tryCount) const {
  return tryCount < 2 ? 10 : 5;
}

plat::Color AppData::GetSeasonBtnColor(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return airgunSeasonBtnColor;
    case TqGameMode::ShotGun: return shotgunSeasonBtnColor;
    case TqGameMode::AirPistol: return airpistolSeasonBtnColor;
  }
  return kGrey;
}

plat::Color AppData::GetStageBtnColor(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return airgunStageBtnColor;
    case TqGameMode::ShotGun: return shotgunStageBtnColor;
    case TqGameMode::AirPistol: return airpistolStageBtnColor;
  }
  return kGrey;
}

plat::GameObject* AppData::GetCharObj(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return charAirgun.get();
    case TqGameMode::ShotGun: return charShotgun.get();
    case TqGameMode::AirPistol: return charAirpistol.get();
  }
  return nullptr;
}

plat::GameObject* AppData::GetChar1stObj(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return char1stAirgun.get();
    case TqGameMode::ShotGun: return char1stShotgun.get();
    case TqGameMode::AirPistol: return char1stAirpistol.get();
  }
  return nullptr;
}

const LocalData* AppData::GetLocalData(std::string_view localCode) const {
  for (const LocalData& d : localData)
    if (d.localCode == localCode) return &d;
  return nullptr;
}
