#include "tests/data/save_test_support.hpp"

#include <fstream>
#include <limits>
#include <random>

#include "data/profile_binding_json.hpp"
#include "data/tq_file_manager.hpp"
#include "platform/crypto/guarded_int.hpp"

namespace tenring::testing {

std::shared_ptr<UserData> MakeCareer(int seasons, int stages, uint32_t seed) {
  std::mt19937 rng(seed);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto u = std::make_shared<UserData>();
  u->totalPlayTime = pick(0, 1000000) / 7.0;
  u->roomName = seed % 2 ? "" : "rooms/airgun/" + std::to_string(seed);
  u->coin = pick(0, 500000);
  u->bucks = pick(0, 5000);
  u->license = pick(0, 4);
  u->randomBattle = pick(0, 3);
  u->adCount = pick(0, 7);
  u->maxVsReward = pick(0, 3);
  u->medalScoreAirGun = pick(0, 9999);
  u->medalScoreShotgun = pick(0, 9999);
  u->medalScoreAirPistol = pick(0, 9999);
  u->airgunVSTotalReward = pick(0, 100000);
  u->shotgunVSTotalReward = pick(0, 100000);
  u->airpistolVSTotalReward = pick(0, 100000);
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>(UserData::BaseItems());
  u->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::BaseItems());
  const int guns = pick(2, 6);
  for (int i = 2; i <= guns; ++i) u->purchasedItemList->push_back("aGun0" + std::to_string(i));
  u->recentGameMode = static_cast<TqGameMode>(pick(0, 2));
  u->lastRandomBattleTime = 45000 + pick(0, 100000) / 1000.0;
  u->lastFreeBucksTime = 45000 + pick(0, 100000) / 1000.0;
  u->recentAirgunSeasonNum = pick(0, seasons);
  u->recentShotgunStageNum = pick(0, stages);
  u->firstPlayTime = 44000.25;
  u->lastAttendanceDate = 45123;
  u->lastAttendanceDatePDT = 45122;
  u->SetFlag("aGun03-AdFree", pick(0, 1));
  u->SetFlag("scope04-AdFree", pick(0, 1));
  const TqGameMode modes[] = {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol};
  std::shared_ptr<SeasonList>* careers[] = {&u->airgunSeason, &u->shotgunSeason, &u->airpistolSeason};
  for (int m = 0; m < 3; ++m) {
    *careers[m] = std::make_shared<SeasonList>();
    for (int s = 0; s < seasons; ++s) {
      auto season = std::make_shared<SeasonData>();
      season->gameMode = modes[m];
      season->seasonNum = s;
      season->isPlayable = pick(0, 3) > 0;
      for (int t = 0; t < stages; ++t) {
        auto stage = std::make_shared<StageData>();
        stage->gameMode = modes[m];
        stage->stageNum = t;
        stage->maxScore = static_cast<float>(pick(0, 1090)) / 10.f;
        stage->missionList = StageData::GenerateMissions(modes[m], t);
        for (std::size_t k = 0; k < stage->missionList.size(); ++k) stage->missionClearFlag.push_back(pick(0, 1) == 1);
        stage->tryNum = pick(0, 40);
        stage->finalRank = t % 10 == 9 ? pick(0, 3) : 0;
        stage->isPlayable = true;
        season->stageList.push_back(std::move(stage));
      }
      (*careers[m])->push_back(std::move(season));
    }
  }
  return u;
}

std::shared_ptr<UserData> MakeOddProfile() {
  auto u = MakeCareer(2, 3, 7);
  u->version = std::numeric_limits<int32_t>::min();
  u->totalPlayTime = -0.0;
  u->roomName = "salle \xC3\xA0 Z\xC3\xBCrich \xE2\x80\x94 \xF0\x9F\x8E\xAF";
  u->coin = std::numeric_limits<int32_t>::max();
  u->bucks = 0;
  u->adCount = -1;
  u->equippedItemList = nullptr;
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>();
  u->recentGameMode = static_cast<TqGameMode>(7);
  u->lastFreeBucksTime = 1e300;
  u->shotgunSeason = nullptr;
  u->airpistolSeason = std::make_shared<SeasonList>();
  (*u->airgunSeason)[1]->stageList[1] = nullptr;  // a damaged entry
  u->airgunSeason->push_back(nullptr);
  (*u->airgunSeason)[0]->stageList[0]->missionList.clear();
  (*u->airgunSeason)[0]->stageList[0]->missionClearFlag.clear();
  (*u->airgunSeason)[0]->stageList[2]->missionList[0].missionType = static_cast<MissionData::MissionType>(99);
  u->flag->emplace("not hex", plat::GuardedInt(5));
  u->flag->emplace("8b00", plat::GuardedInt(6));  // unscrambles to bytes that are not UTF-8
  u->flag->emplace("", plat::GuardedInt(-7));
  return u;
}

std::shared_ptr<UserData> MakeBareProfile() {
  return std::make_shared<UserData>();
}

nlohmann::json Plain(const UserData& user) {
  return ProfileJson::FromUserData(user);
}
nlohmann::json Plain(const TqFileData& file) {
  return ProfileJson::FromTqFileData(file);
}

std::shared_ptr<TqFileData> FileOf(std::shared_ptr<UserData> user, const std::string& name) {
  auto f = std::make_shared<TqFileData>(TqFileVersion{1, 2, 0, -1}, name, TqFileVersionControlType::noControl,
                                        TqFileBody(std::move(user)));
  f->readTime = plat::DateTime::fromParts(2024, 5, 1, 10, 0, 0, 0, plat::DateTime::Kind::Local);
  f->writeTime = plat::DateTime::fromParts(2024, 5, 1, 10, 30, 15, 250, plat::DateTime::Kind::Local);
  return f;
}

std::filesystem::path SaveFixture::current() const {
  return dataDir() / "userData.bytes";
}
std::filesystem::path SaveFixture::backup() const {
  return dataDir() / "userData_backup.bytes";
}
std::filesystem::path SaveFixture::copy() const {
  return dataDir() / "userData_copy.bytes";
}

void SaveFixture::writeSave(const std::filesystem::path& path, std::shared_ptr<UserData> user) {
  ASSERT_TRUE(TqFileManager::writeTqFileData(path, *FileOf(std::move(user))));
}

plat::Bytes SaveFixture::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return plat::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void SaveFixture::writeFile(const std::filesystem::path& path, const plat::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int SaveFixture::coinsIn(const std::filesystem::path& path) {
  auto file = TqFileManager::readTqFileData(path);
  if (!file) return -1;
  auto user = (*file)->FileBodyAs<UserData>();
  return user ? user->Coin() : -1;
}

}  // namespace tenring::testing
