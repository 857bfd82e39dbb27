// The child of the kill test (save_kill.hpp): save_kill_child FOLDER FROM
// loads the profile from FOLDER as the game does, then saves it again and
// again with the coins FROM, FROM+1, ..., printing each value on its own
// line once its save has completed. It runs until it is killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/tq_file_manager.hpp"
#include "data/user_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/storage/folder_lock.hpp"
#include "tests/support/save_kill/save_kill.hpp"

namespace {

// Plain unbuffered writes: a report must leave the process before the next
// save starts, whenever the kill comes.
void report(long long value) {
  const std::string line = std::to_string(value) + "\n";
  (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

// A profile of a realistic size: a season of a hundred stages in each
// discipline.
std::shared_ptr<SeasonList> career(TqGameMode mode) {
  auto seasons = std::make_shared<SeasonList>();
  auto season = std::make_shared<SeasonData>();
  season->gameMode = mode;
  for (int i = 0; i < 100; ++i) {
    auto stage = std::make_shared<StageData>();
    stage->gameMode = mode;
    stage->stageNum = i;
    stage->maxScore = 90.5f + static_cast<float>(i % 10);
    stage->missionList.assign(3, MissionData{});
    stage->missionClearFlag = {true, i % 2 == 0, false};
    stage->isPlayable = true;
    season->stageList.push_back(stage);
  }
  seasons->push_back(season);
  return seasons;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_kill_child FOLDER FROM\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  long long value = std::atoll(argv[2]);
  // The lock of the killed child before this one must never block.
  auto lock = plat::storage::FolderLock::acquire(folder);
  if (!lock) {
    std::fprintf(stderr, "save_kill_child: %s\n", lock.error().message().c_str());
    return 1;
  }
  plat::EngineOptions options;
  options.dataDir = folder;
  options.configDir = folder;
  options.seed = 1;
  plat::Engine engine(options);
  tenring::testing::useKillTestCipher();

  auto user = TqFileManager::readFileBodyT<UserData>("userData");
  if (!user) {
    user = std::make_shared<UserData>();
    user->airgunSeason = career(TqGameMode::AirGun);
    user->shotgunSeason = career(TqGameMode::ShotGun);
    user->airpistolSeason = career(TqGameMode::AirPistol);
    TqFileManager::InsertFileDataToCache("userData", std::make_shared<TqFileData>("userData", user));
  }
  report(-1);  // started
  for (;; ++value) {
    user->Coin(static_cast<int32_t>(value));
    if (TqFileManager::writeCacheFileChecked("userData")) report(value);
  }
}
