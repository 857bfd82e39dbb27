// Whole matches played through the match rules on a headless engine at 60
// frames a second: a final against the five simulated rivals (the air-rifle
// rival simulator, re-activated for every round as the flow does) and an
// air-rifle qualification. Time per match; "frame" is the time per frame.
//
// The profile is saved at every match end. The plain benchmarks save into
// memory, so that they measure the rules and the save's encoding; the OnDisk
// one writes the real files, with their flushes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/support/bench_engine.hpp"
#include "data/app_data.hpp"
#include "data/boost_static.hpp"
#include "data/season_static.hpp"
#include "data/start_flag_state.hpp"
#include "data/tq_file_manager.hpp"
#include "match/data_class.hpp"
#include "match/register_types.hpp"
#include "match/simulation_airgun_rival.hpp"
#include "match/simulation_register.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/curve.hpp"
#include "platform/storage/file_system.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Files kept in memory: writes cost the copy, not the device.
class MemoryFileSystem final : public plat::storage::FileSystem {
 public:
  plat::Result<plat::Bytes> readAll(const std::filesystem::path& path) override {
    auto it = files_.find(path);
    if (it == files_.end()) return plat::Error::at(path.string(), "no such file");
    return it->second;
  }
  plat::Result<void> writeAll(const std::filesystem::path& path, plat::ByteView data) override {
    files_[path] = plat::Bytes(data.begin(), data.end());
    return {};
  }
  plat::Result<void> remove(const std::filesystem::path& path) override {
    files_.erase(path);
    return {};
  }
  plat::Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    auto it = files_.find(from);
    if (it == files_.end()) return plat::Error::at(from.string(), "no such file");
    files_[to] = std::move(it->second);
    files_.erase(from);
    return {};
  }
  bool exists(const std::filesystem::path& path) override { return files_.count(path) != 0; }
  plat::Result<void> createDirectories(const std::filesystem::path&) override { return {}; }

 private:
  std::map<std::filesystem::path, plat::Bytes> files_;
};

// A headless engine with the catalogue a match reads and the data hub.
class MatchWorld {
 public:
  explicit MatchWorld(bool onDisk)
      : bench_(tenring::bench::BenchEngine::repositoryAssets()), engine_(&bench_.engine()) {
    registerMatchTypes();
    registerSimulationTypes();
    StartFlagState::isStart(true);
    if (!onDisk) TqFileManager::useFileSystem(&memory_);

    plat::GameObject& season = engine_->createObject("airgunSeason01");
    season.setActive(false);
    auto* s = season.addComponent<SeasonStatic>();
    s->gameMode = TqGameMode::AirGun;
    s->targetScoreCurve = plat::Curve::constant(50);
    s->finalStarLimit.assign(10, 3);
    s->finalRankReward = {TqCost(TqCostType::coin, 100), TqCost(TqCostType::coin, 200), TqCost(TqCostType::coin, 300)};
    s->firstGoldReward = TqCost(TqCostType::bucks, 30);
    s->clearReward = TqCost(TqCostType::coin, 40);
    season.setActive(true);
    plat::GameObject& app = engine_->createObject("AppData");
    app.setActive(false);
    app.addComponent<AppData>()->medalScore = {1, 3, 5};
    app.setActive(true);

    hub_ = engine_->createObject("DataClass").addComponent<DataClass>();
    hub_->DataInit();

    simulator_ = &engine_->createObject("simulation-airgunRival");
    simulator_->setActive(false);
    simulator_->addComponent<SimulationAirgunRival>();
  }
  ~MatchWorld() { TqFileManager::useFileSystem(nullptr); }

  // Chooses the stage as the selection screens do.
  void Select(int32_t stageNum) {
    hub_->SelectGameMode(static_cast<int32_t>(TqGameMode::AirGun));
    std::shared_ptr<SeasonData> season = (*hub_->userData->GetSeasonData())[0];
    while (static_cast<int32_t>(season->stageList.size()) <= stageNum)
      season->stageList.push_back(
          std::make_shared<StageData>(TqGameMode::AirGun, static_cast<int32_t>(season->stageList.size()), true));
    hub_->userData->SetRecentStageNum(stageNum);
    GameData& game = hub_->gameData;
    game.currentSeasonStatic = SeasonStatic::GetSeasonStatic(TqGameMode::AirGun, 0);
    game.currentSeasonData = season;
    game.currentStageData = season->stageList[stageNum];
  }

  // The player aims for 1.5 s and fires; waits in between run frame by frame.
  void PlayerShot(float score) {
    Frames(90);
    hub_->gameData.gamePlayIsConfirmed = true;
    hub_->gameData.SetPlayerScore(score);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
    frames_ += n;
  }

  // A final: rounds of two shots, the rivals on their own clock. False when
  // a round never completes (the rivals stopped shooting).
  bool PlayFinal() {
    Select(9);
    hub_->GameFinalStart();
    while (true) {
      simulator_->setActive(true);
      for (int shot = 0; shot < 2; ++shot) {
        PlayerShot(10.4f);
        hub_->FinalShotResult();
      }
      for (int wait = 0; !(hub_->FinalShotCondition() && hub_->IsAllPlayerShotEnd()); ++wait) {
        if (wait > 60 * 20) return false;
        Frames(1);
      }
      simulator_->setActive(false);
      if (hub_->FinalRankCondition() != 0) break;
      hub_->GameIntermission();
    }
    hub_->GameFinalEnd();
    return true;
  }

  void PlayQualification() {
    Select(0);
    hub_->GameQualifyStart();
    do {
      PlayerShot(9.6f);
      hub_->ShotResult();
    } while (!hub_->QualifyShotCondition());
    hub_->WinLoseCondition();
    hub_->GameQualifyEnd();
  }

  int64_t frames() const { return frames_; }

 private:
  MemoryFileSystem memory_;
  tenring::bench::BenchEngine bench_;
  plat::Engine* engine_;
  DataClass* hub_ = nullptr;
  plat::GameObject* simulator_ = nullptr;
  int64_t frames_ = 0;
};

void Report(benchmark::State& state, const MatchWorld& world) {
  const double frames = static_cast<double>(world.frames());
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WholeFinal(benchmark::State& state) {
  MatchWorld world(false);
  for (auto _ : state)
    if (!world.PlayFinal()) state.SkipWithError("a round of the final never completed");
  Report(state, world);
}
BENCHMARK(BM_WholeFinal)->Unit(benchmark::kMillisecond);

void BM_WholeFinalOnDisk(benchmark::State& state) {
  MatchWorld world(true);
  for (auto _ : state)
    if (!world.PlayFinal()) state.SkipWithError("a round of the final never completed");
  Report(state, world);
}
BENCHMARK(BM_WholeFinalOnDisk)->Unit(benchmark::kMillisecond);

void BM_WholeQualification(benchmark::State& state) {
  MatchWorld world(false);
  for (auto _ : state) world.PlayQualification();
  Report(state, world);
}
BENCHMARK(BM_WholeQualification)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
