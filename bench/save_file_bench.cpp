// The cost of a save and of a load of a whole career (three disciplines, ten
// seasons each, a hundred stages each with their missions): object graph
// and stream, the DES pass alone over the same bytes, and both together. The
// aim is that a save or a load is bounded by the cipher, not by our code:
// serialising and deserialising should each cost under half the cipher pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/save_file_format.hpp"
#include "data/tq_file_data.hpp"
#include "data/user_data.hpp"

namespace {

// Builds 3 careers of 10 seasons with 100 stages, so 3,000 stages and 9,000 missions. The values
// depend on nothing but the loop indices, so every run measures the same data.
std::shared_ptr<UserData> fullCareer() {
  auto user = std::make_shared<UserData>();
  user->coin = 123456;
  user->bucks = 789;
  user->license = 3;
  user->purchasedItemList = std::make_shared<UserData::ItemIdList>();
  user->equippedItemList = std::make_shared<UserData::ItemIdList>();
  // Six grades of seven kinds, 42 ids in all, from aGun01 to glove06.
  for (int i = 1; i <= 6; ++i) {
    for (const char* kind : {"aGun0", "sGun0", "aPistol0", "scope0", "bullet0", "goggle0", "glove0"})
      user->purchasedItemList->push_back(kind + std::to_string(i));
  }
  *user->equippedItemList = {"aGun06",   "sGun06",   "aPistol06", "scope06",
                             "bullet06", "goggle06", "glove06",   "license05"};
  user->flag = std::make_shared<UserData::FlagDict>();
  user->SetFlag("aGun03-AdFree", 0);
  user->SetFlag("scope04-AdFree", 1);
  const TqGameMode modes[] = {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol};
  // Runs parallel to modes: index m picks both the mode and the member that receives its list. The
  // entries are pointers to the members, so the assignment in the loop lands in the user itself.
  std::shared_ptr<SeasonList>* careers[] = {&user->airgunSeason, &user->shotgunSeason, &user->airpistolSeason};
  for (int m = 0; m < 3; ++m) {
    *careers[m] = std::make_shared<SeasonList>();
    for (int s = 0; s < 10; ++s) {
      auto season = std::make_shared<SeasonData>();
      season->gameMode = modes[m];
      season->seasonNum = s;
      season->isPlayable = true;
      for (int t = 0; t < 100; ++t) {
        auto stage = std::make_shared<StageData>();
        stage->gameMode = modes[m];
        stage->stageNum = t;
        // Cycles through 17 scores from 40.5 to 56.5, so neighbouring stages differ: stage 20 gets
        // 43.5.
        stage->maxScore = 40.5f + static_cast<float>(t % 17);
        using T = MissionData::MissionType;
        // Index 1 is the shotgun career, which has mission kinds of its own. The other two careers
        // share the second set.
        stage->missionList =
            m == 1 ? std::vector<MissionData>{{T::ContinueShot, 3, 0}, {T::PerfectDouble, 2, 0}, {T::PerfectHit, 4, 0}}
                   : std::vector<MissionData>{{T::Bullseye, 2, 0}, {T::SpecScore, 7, 3}, {T::TargetScore, 60, 0}};
        // As many flags as the stage has missions: the first is set, the second on even stages,
        // the third not at all.
        stage->missionClearFlag = {true, t % 2 == 0, false};
        stage->tryNum = 1 + t % 5;
        // The last stage of every ten (9, 19, up to 99) carries a final rank, the rest 0.
        stage->finalRank = t % 10 == 9 ? 3 : 0;
        stage->isPlayable = true;
        season->stageList.push_back(std::move(stage));
      }
      (*careers[m])->push_back(std::move(season));
    }
  }
  return user;
}

// Members are initialised in the order of their declaration, and the later ones read the earlier:
// plain needs file, and encrypted needs both plain and cipher. Keep that order when adding or
// moving a member.
struct Fixture {
  TqFileData file{"userData", TqFileBody(fullCareer())};
  // Any key serves: DES costs the same for every key.
  SaveCipher cipher = *SaveCipher::FromText("bench-k1", "bench-iv");
  plat::Bytes plain = SaveFileFormat::Serialize(file);
  plat::Bytes encrypted = SaveFileFormat::Encrypt(plain, cipher);
};

// Built on the first call and kept for the whole process. Each benchmark fetches it before its
// loop, which keeps the building out of the timings, and being const it gives them all the same
// input.
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

// The bytes are those of one iteration. The total for the rate is that size times the number of
// iterations.
void report(benchmark::State& state, std::size_t bytes) {
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Goes from the object graph to encrypted bytes in one call. The rate counts the encrypted size,
// as the load below does.
void BM_Save_SerializeAndEncrypt(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::EncryptAndSerialize(f.file, f.cipher));
  report(state, f.encrypted.size());
}

void BM_Load_DecryptAndDeserialize(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    auto file = SaveFileFormat::DecryptAndDeserialize<TqFileData>(f.encrypted, f.cipher);
    if (!file) state.SkipWithError(file.error().message().c_str());
    benchmark::DoNotOptimize(file);
  }
  report(state, f.encrypted.size());
}

// Leaves out the cipher, so its rate counts the plain stream's bytes.
void BM_Serialize(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Serialize(f.file));
  report(state, f.plain.size());
}

void BM_Deserialize(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Deserialize<TqFileData>(f.plain));
  report(state, f.plain.size());
}

// Starts from the stream already serialised in the fixture, so no graph is walked here.
void BM_CipherEncrypt(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Encrypt(f.plain, f.cipher));
  report(state, f.plain.size());
}

void BM_CipherDecrypt(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Decrypt(f.encrypted, f.cipher));
  report(state, f.encrypted.size());
}

// To check the aim, set BM_Serialize against BM_CipherEncrypt and BM_Deserialize against
// BM_CipherDecrypt. They share one fixture and one unit, so the times compare directly.
BENCHMARK(BM_Save_SerializeAndEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_DecryptAndDeserialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CipherEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CipherDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
