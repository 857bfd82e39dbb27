#include "data/user_data.hpp"

#include <algorithm>
#include <limits>

#include "platform/time/clock.hpp"

namespace {

const std::vector<std::string> kBaseItems = {"aGun01",  "sGun01",   "aPistol01", "scope01",
                                             "glove01", "bullet01", "goggle01",  "license01"};

bool Contains(const UserData::ItemIdList& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void UserData::SetClamped(plat::GuardedInt& field, int32_t value, int32_t low, TqAction<int32_t>& channel) {
  field = value < low ? low : value;
  channel.doAction(field.value());
}

void UserData::RandomBattle(int32_t value) {
  SetClamped(randomBattle, value, std::numeric_limits<int32_t>::min(), OnRandomBattleChange);
}
void UserData::AdCount(int32_t value) {
  SetClamped(adCount, value, std::numeric_limits<int32_t>::min(), OnAdCountChange);
}
void UserData::Bucks(int32_t value) {
  SetClamped(bucks, value, 0, OnBucksChange);
}
void UserData::Coin(int32_t value) {
  SetClamped(coin, value, 0, OnCoinChange);
}
void UserData::License(int32_t value) {
  SetClamped(license, value, 1, OnLicenseChange);
}
void UserData::MaxVsReward(int32_t value) {
  SetClamped(maxVsReward, value, 0, OnMaxVsReward);
}

void UserData::MedalScoreAirGun(int32_t value) {
  SetClamped(medalScoreAirGun, value, 0, OnMedalScoreAirGunChange);
  OnMedalScoreChange.doAction();
}
void UserData::MedalScoreShotgun(int32_t value) {
  SetClamped(medalScoreShotgun, value, 0, OnMedalScoreShotgunChaneg);
  OnMedalScoreChange.doAction();
}
void UserData::MedalScoreAirPistol(int32_t value) {
  SetClamped(medalScoreAirPistol, value, 0, OnMedalScoreAirPistolChange);
  OnMedalScoreChange.doAction();
}

void UserData::LastRandomBattleTime(double value) {
  lastRandomBattleTime = value;
  OnLastRandomBattleTimeChange.doAction(lastRandomBattleTime);
}
void UserData::LastFreeBucksTime(double value) {
  lastFreeBucksTime = value;
  OnLastFreeBucksTimeChange.doAction(lastFreeBucksTime);
}

int32_t UserData::GetMedalScore(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return MedalScoreAirGun();
    case TqGameMode::ShotGun: return MedalScoreShotgun();
    case TqGameMode::AirPistol: return MedalScoreAirPistol();
  }
  return 0;
}

void UserData::SetMedalScore(TqGameMode gameMode, int32_t score) {
  switch (gameMode) {
    case TqGameMode::AirGun: MedalScoreAirGun(score); break;
    case TqGameMode::ShotGun: MedalScoreShotgun(score); break;
    case TqGameMode::AirPistol: MedalScoreAirPistol(score); break;
  }
}

int32_t UserData::GetRecentSeasonNum(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return recentAirgunSeasonNum;
    case TqGameMode::ShotGun: return recentShotgungunSeasonNum;
    case TqGameMode::AirPistol: return recentAirpistolSeasonNum;
  }
  return 0;
}

void UserData::SetRecentSeasonNum(TqGameMode gameMode, int32_t num) {
  switch (gameMode) {
    case TqGameMode::AirGun: recentAirgunSeasonNum = num; break;
    case TqGameMode::ShotGun: recentShotgungunSeasonNum = num; break;
    case TqGameMode::AirPistol: recentAirpistolSeasonNum = num; break;
  }
}

int32_t UserData::GetRecentStageNum(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return recentAirgunStageNum;
    case TqGameMode::ShotGun: return recentShotgunStageNum;
    case TqGameMode::AirPistol: return recentAirpistolStageNum;
  }
  return 0;
}

void UserData::SetRecentStageNum(TqGameMode gameMode, int32_t num) {
  switch (gameMode) {
    case TqGameMode::AirGun: recentAirgunStageNum = num; break;
    case TqGameMode::ShotGun: recentShotgunStageNum = num; break;
    case TqGameMode::AirPistol: recentAirpistolStageNum = num; break;
  }
}

SeasonList* UserData::GetSeasonData(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return airgunSeason.get();
    case TqGameMode::ShotGun: return shotgunSeason.get();
    case TqGameMode::AirPistol: return airpistolSeason.get();
  }
  return nullptr;
}

int32_t UserData::GetVSTotalReward(TqGameMode gameMode) const {
  switch (gameMode) {
    case TqGameMode::AirGun: return airgunVSTotalReward;
    case TqGameMode::ShotGun: return shotgunVSTotalReward;
    case TqGameMode::AirPistol: return airpistolVSTotalReward;
  }
  return 0;
}

int32_t UserData::GetFocusStage(TqGameMode gameMode, int32_t seasonNum) const {
  const SeasonList* seasons = GetSeasonData(gameMode);
  if (!seasons || seasonNum < 0 || static_cast<size_t>(seasonNum) >= seasons->size()) return 0;
  const std::shared_ptr<SeasonData>& season = (*seasons)[static_cast<size_t>(seasonNum)];
  if (!season || season->stageList.empty()) return 0;
  const StageList& stages = season->stageList;

  std::shared_ptr<StageData> focus;
  const int32_t recentStage = GetRecentStageNum(gameMode);
  if (seasonNum == GetRecentSeasonNum(gameMode) && recentStage >= 0 && static_cast<size_t>(recentStage) < stages.size())
    focus = stages[static_cast<size_t>(recentStage)];
  if (!focus) focus = StageData::GetLastPlayableData(&stages);
  if (!focus) return 0;
  return focus->stageNum + (focus != stages.back() ? 1 : 0);
}

const std::vector<std::string>& UserData::BaseItems() {
  return kBaseItems;
}

std::string UserData::BaseItemOf(TqItemType itemType) {
  switch (itemType) {
    case TqItemType::Airgun: return "aGun01";
    case TqItemType::Shotgun: return "sGun01";
    case TqItemType::Airpistol: return "aPistol01";
    case TqItemType::Scope: return "scope01";
    case TqItemType::Bullet: return "bullet01";
    case TqItemType::Goggle: return "goggle01";
    case TqItemType::Glove: return "glove01";
    case TqItemType::License: return "license01";
  }
  return "";
}

void UserData::DataInit() {
  if (!purchasedItemList) purchasedItemList = std::make_shared<ItemIdList>();
  if (purchasedItemList->empty()) *purchasedItemList = kBaseItems;
  if (!equippedItemList) equippedItemList = std::make_shared<ItemIdList>();
  if (equippedItemList->empty()) *equippedItemList = kBaseItems;

  const std::pair<std::shared_ptr<SeasonList>*, TqGameMode> careers[] = {
      {&airgunSeason, TqGameMode::AirGun},
      {&shotgunSeason, TqGameMode::ShotGun},
      {&airpistolSeason, TqGameMode::AirPistol},
  };
  for (const auto& [list, mode] : careers) {
    if (!*list) *list = std::make_shared<SeasonList>();
    if ((*list)->empty()) (*list)->push_back(std::make_shared<SeasonData>(mode, 0, true));
  }

  // Profiles from before the air pistol lack its base items.
  for (const char* id : {"aPistol01", "goggle01"}) {
    if (!Contains(*purchasedItemList, id)) {
      purchasedItemList->push_back(id);
      equippedItemList->push_back(id);
    }
  }
}

int32_t UserData::GetFlag(std::string_view id) const {
  if (!flag) return -1;
  auto it = flag->find(plat::scrambler::apply(id));
  return it == flag->end() ? -1 : it->second.value();
}

void UserData::SetFlag(std::string_view id, int32_t num) {
  if (!flag) flag = std::make_shared<FlagDict>();
  (*flag)[plat::scrambler::apply(id)] = num;
}

bool UserData::IsExistCost(const TqCost& cost) const {
  switch (cost.type) {
    case TqCostType::free: return true;
    case TqCostType::bucks: return Bucks() >= cost.amount;
    case TqCostType::coin: return Coin() >= cost.amount;
    case TqCostType::notAvailable: return false;
  }
  return false;
}

bool UserData::ConsumeCost(const TqCost& cost) {
  if (!IsExistCost(cost)) return false;
  if (cost.type == TqCostType::bucks)
    Bucks(SaturatingAdd(Bucks(), -cost.amount));
  else if (cost.type == TqCostType::coin)
    Coin(SaturatingAdd(Coin(), -cost.amount));
  return true;
}

void UserData::AddCost(const TqCost& cost) {
  AddCost(cost.type, cost.amount);
}

void UserData::AddCost(const TqCost* cost) {
  if (cost) AddCost(*cost);
}

void UserData::AddCost(TqCostType type, int32_t amount) {
  if (type == TqCostType::bucks)
    Bucks(SaturatingAdd(Bucks(), amount));
  else if (type == TqCostType::coin)
    Coin(SaturatingAdd(Coin(), amount));
}

bool UserData::CheckLastAttendanceDate() const {
  const std::optional<plat::DateTime> last = plat::clock::fromOADate(lastAttendanceDate);
  // A stored date that is not a date at all cannot hold the gift back.
  if (!last) return true;
  return (plat::clock::today() - *last).totalDays() >= 1.0;
}

void UserData::UpdateLastAttendanceDate() {
  lastAttendanceDate = plat::clock::toOADate(plat::clock::today());
}

std::string UserData::GetEquippedItemOf(TqItemType itemType) {
  if (!equippedItemList) return "";
  for (const std::string& id : *equippedItemList) {
    const ItemStatic* item = ItemStatic::Find(id);
    if (item && item->itemType == itemType) return id;
  }
  std::string base = BaseItemOf(itemType);
  if (base.empty()) return "";
  if (!purchasedItemList) purchasedItemList = std::make_shared<ItemIdList>();
  if (!Contains(*purchasedItemList, base)) purchasedItemList->push_back(base);
  // Worn already but missing from the catalogue: wearing it twice would not help.
  if (!Contains(*equippedItemList, base)) equippedItemList->push_back(base);
  return base;
}

void UserData::EquipItem(const ItemStatic& itemData) {
  const std::string worn = GetEquippedItemOf(itemData.itemType);
  if (!equippedItemList) return;
  auto it = std::find(equippedItemList->begin(), equippedItemList->end(), worn);
  if (it != equippedItemList->end()) equippedItemList->erase(it);
  equippedItemList->push_back(itemData.Id());
}

float UserData::GetEquippedItemOptionOf(ItemOption::OptionType itemOptionType) const {
  if (!equippedItemList) return 0;
  for (const std::string& id : *equippedItemList) {
    const ItemStatic* item = ItemStatic::Find(id);
    if (item && item->itemOption.optionType == itemOptionType) return item->itemOption.optionValue;
  }
  return 0;
}
