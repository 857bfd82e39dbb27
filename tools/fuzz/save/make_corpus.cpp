// Writes the seed corpus of fuzz_save: real save files and cloud-form
// profiles made by the game's own writer from a few profiles (bare, a small
// career, one with nulls and odd values, a body of hash tables), each under
// every path of the target (see fuzz_save.cpp). Usage: fuzz_save_seeds <directory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/save_file_format.hpp"

namespace {

std::shared_ptr<UserData> career(int seasons, int stages, bool odd) {
  auto u = std::make_shared<UserData>();
  u->coin = odd ? std::numeric_limits<int32_t>::max() : 1500;
  u->bucks = 20;
  u->roomName = odd ? "\xC3\xA0 \xF0\x9F\x8E\xAF" : "rooms/1";
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>(UserData::BaseItems());
  if (!odd) u->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::BaseItems());
  u->flag = std::make_shared<UserData::FlagDict>();
  u->SetFlag("aGun03-AdFree", 1);
  if (odd) u->flag->emplace("zz", plat::GuardedInt(-1));
  const TqGameMode modes[] = {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol};
  std::shared_ptr<SeasonList>* lists[] = {&u->airgunSeason, &u->shotgunSeason, &u->airpistolSeason};
  for (int m = 0; m < (odd ? 2 : 3); ++m) {
    *lists[m] = std::make_shared<SeasonList>();
    for (int s = 0; s < seasons; ++s) {
      auto season = std::make_shared<SeasonData>();
      season->gameMode = modes[m];
      season->seasonNum = s;
      season->isPlayable = true;
      for (int t = 0; t < stages; ++t) {
        auto stage = std::make_shared<StageData>();
        stage->gameMode = modes[m];
        stage->stageNum = t;
        stage->maxScore = 30.5f + static_cast<float>(t);
        stage->missionList = {{MissionData::MissionType::Bullseye, 2, 0},
                              {MissionData::MissionType::SpecScore, 7, 3},
                              {MissionData::MissionType::TargetScore, 60, 0}};
        stage->missionClearFlag = {true, false, t % 2 == 0};
        stage->tryNum = t;
        stage->isPlayable = true;
        season->stageList.push_back(odd && t == 1 ? nullptr : stage);
      }
      (*lists[m])->push_back(std::move(season));
    }
  }
  return u;
}

void put(const std::filesystem::path& file, uint8_t mode, const plat::Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.put(static_cast<char>(mode));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const SaveCipher cipher = *SaveCipher::FromText("fuzz-key", "fuzz-iv!");

  auto table = std::make_shared<TqHashtable>();
  table->set(plat::nrbf::Node("a"), plat::nrbf::Node(int32_t{1}));
  table->set(plat::nrbf::Node(int32_t{2}), plat::nrbf::Node("two"));
  auto tables = std::make_shared<TqHashtableDictionary>();
  tables->set("x", table);
  tables->set("y", nullptr);

  const std::vector<std::pair<std::string, TqFileBody>> bodies = {
      {"bare", std::make_shared<UserData>()},
      {"career", career(2, 4, false)},
      {"odd", career(1, 3, true)},
      {"table", table},
      {"tables", tables},
      {"empty", std::monostate{}},
  };
  int n = 0;
  for (const auto& [name, body] : bodies) {
    TqFileData file(TqFileVersion{1, 2, 0, -1}, "userData", TqFileVersionControlType::append, body);
    file.writeTime = plat::DateTime::fromParts(2024, 5, 1, 10, 0, 0, 0, plat::DateTime::Kind::Local);
    const plat::Bytes stream = SaveFileFormat::Serialize(file);
    put(dir / (name + "-file"), 0, stream);
    put(dir / (name + "-cipher-path"), 2, stream);
    put(dir / (name + "-encrypted"), 3, SaveFileFormat::Encrypt(stream, cipher));
    if (auto user = file.FileBodyAs<UserData>()) put(dir / (name + "-cloud"), 1, SaveFileFormat::Serialize(*user));
    n += 4;
  }
  std::printf("fuzz_save_seeds: wrote %d seeds to %s\n", n, dir.c_str());
  return 0;
}
