// Interoperability with the .NET runtime's own BinaryFormatter (Mono): it
// reads our files into C# classes of the same names, and we read what it
// writes. Skipped when mcs and mono are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "data/profile_binding_stream.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/nrbf/writer.hpp"
#include "tests/data/save_test_support.hpp"

namespace tenring::testing {
namespace {

class DotnetInterop : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(TENRING_MCS) || !defined(TENRING_MONO)
    GTEST_SKIP() << "mcs and mono are not installed";
#else
    dir_ = std::filesystem::temp_directory_path() / ("tenring-dotnet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string src = TENRING_DOTNET_SOURCES;
    const std::string mcs = TENRING_MCS;
    const std::string d = dir_.string();
    ASSERT_EQ(sh(mcs + " -target:library -out:" + d + "/Tenring.Platform.dll " + src + "/platform.cs"), 0);
    ASSERT_EQ(
        sh(mcs + " -target:library -out:" + d + "/Tenring.dll -r:" + d + "/Tenring.Platform.dll " + src + "/game.cs"),
        0);
    ASSERT_EQ(sh(mcs + " -out:" + d + "/check.exe -r:" + d + "/Tenring.dll -r:" + d + "/Tenring.Platform.dll " + src +
                 "/check.cs"),
              0);
#endif
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  static int sh(const std::string& command) {
    return std::system((command + " > /dev/null 2>&1").c_str());
  }
  // Runs check.exe and gives what it printed.
  std::string check(const std::string& args) {
#ifdef TENRING_MONO
    const auto out = dir_ / "out.txt";
    EXPECT_EQ(std::system((std::string(TENRING_MONO) + " " + (dir_ / "check.exe").string() + " " + args + " > " +
                           out.string() + " 2>&1")
                              .c_str()),
              0);
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
#else
    (void)args;
    return {};
#endif
  }
  std::filesystem::path dir_;
};

TEST_F(DotnetInterop, TheRuntimeReadsOurFiles) {
  auto u = std::make_shared<UserData>();
  u->coin = 1234;
  u->bucks = 20;
  u->roomName = "ours";
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>(UserData::BaseItems());
  u->recentGameMode = TqGameMode::ShotGun;
  u->shotgunSeason = std::make_shared<SeasonList>();
  auto season = std::make_shared<SeasonData>();
  season->gameMode = TqGameMode::ShotGun;
  for (int i = 0; i < 5; ++i) {
    auto stage = std::make_shared<StageData>();
    stage->gameMode = TqGameMode::ShotGun;
    stage->stageNum = i;
    stage->maxScore = 7.5f + static_cast<float>(i);
    stage->missionList = {{MissionData::MissionType::ContinueShot, 3, 0}, {MissionData::MissionType::PerfectHit, 2, 0}};
    stage->missionClearFlag = {true, false};
    season->stageList.push_back(stage);
  }
  season->stageList[3] = nullptr;
  u->shotgunSeason->push_back(season);
  u->SetFlag("aGun03-AdFree", 1);
  const plat::Bytes stream = SaveFileFormat::Serialize(*FileOf(u));
  SaveFixture::writeFile(dir_ / "ours.bin", stream);

  const std::string out = check("read " + (dir_ / "ours.bin").string());
  EXPECT_NE(out.find("version 1.2.0 name userData control noControl written Local"), std::string::npos) << out;
  EXPECT_NE(out.find("coin 1234 bucks 20 license 0 mode ShotGun room ours"), std::string::npos) << out;
  EXPECT_NE(out.find("owned aGun01,sGun01,aPistol01,scope01,glove01,bullet01,goggle01,license01 worn null"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("stages 0 5 0"), std::string::npos) << out;
  EXPECT_NE(out.find("stage 1 score 8.5 mission ContinueShot 3 flags True,False"), std::string::npos) << out;
  EXPECT_NE(out.find("flag " + plat::scrambler::apply("aGun03-AdFree") + " = 1"), std::string::npos) << out;
}

// The profile of check.cs's LayoutProfile, with the runtime test's fixed key
// for every obscured value.
std::shared_ptr<TqFileData> layoutProfile() {
  const auto g = [](int32_t v) { return plat::GuardedInt::fromParts(0x2345671, v ^ 0x2345671); };
  const auto mission = [](MissionData::MissionType t, int32_t v, int32_t v2) { return MissionData{t, v, v2}; };
  auto u = std::make_shared<UserData>();
  u->version = 0;
  u->totalPlayTime = 5123.25;
  u->roomName = "rooms/7";
  u->randomBattle = g(3);
  u->adCount = g(0);
  u->bucks = g(55);
  u->coin = g(4321);
  u->license = g(2);
  u->maxVsReward = g(800);
  u->medalScoreAirGun = g(12);
  u->medalScoreShotgun = g(7);
  u->medalScoreAirPistol = g(1);
  u->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aGun01", "glove01"});
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>(
      UserData::ItemIdList{"aGun01", "sGun01", "aPistol01", "glove01", "scope03"});
  u->recentGameMode = TqGameMode::ShotGun;
  u->lastRandomBattleTime = 45412.5;
  u->lastFreeBucksTime = 45411.75;
  u->recentAirgunSeasonNum = 1;
  u->recentAirgunStageNum = 2;
  u->recentShotgunStageNum = 1;
  const auto stage = [](TqGameMode mode, int32_t num, float score, int32_t tries, int32_t rank, bool playable,
                        std::vector<MissionData> missions, std::vector<bool> flags) {
    auto s = std::make_shared<StageData>();
    s->gameMode = mode;
    s->stageNum = num;
    s->maxScore = score;
    s->tryNum = tries;
    s->finalRank = rank;
    s->isPlayable = playable;
    s->missionList = std::move(missions);
    s->missionClearFlag = std::move(flags);
    return s;
  };
  const auto season = [](TqGameMode mode, int32_t num, bool playable, StageList stages) {
    auto s = std::make_shared<SeasonData>();
    s->gameMode = mode;
    s->seasonNum = num;
    s->isPlayable = playable;
    s->stageList = std::move(stages);
    return s;
  };
  using MT = MissionData::MissionType;
  u->airgunSeason = std::make_shared<SeasonList>(
      SeasonList{season(TqGameMode::AirGun, 0, true,
                        {stage(TqGameMode::AirGun, 0, 98.5f, 4, 3, true,
                               {mission(MT::Bullseye, 2, 0), mission(MT::SpecScore, 7, 3)}, {true, true}),
                         nullptr, stage(TqGameMode::AirGun, 2, 0, 0, 0, true, {}, {})}),
                 season(TqGameMode::AirGun, 1, false, {})});
  u->shotgunSeason = std::make_shared<SeasonList>(SeasonList{season(
      TqGameMode::ShotGun, 0, true,
      {stage(TqGameMode::ShotGun, 0, 21.75f, 1, 1, true,
             {mission(MT::ContinueShot, 3, 0), mission(MT::PerfectDouble, 1, 0), mission(static_cast<MT>(77), 5, 6)},
             {false, true, false}),
       stage(TqGameMode::ShotGun, 1, 0, 0, 0, false, {}, {})})});
  u->airgunVSTotalReward = g(150);
  u->shotgunVSTotalReward = g(90);
  u->airpistolVSTotalReward = g(5);
  u->firstPlayTime = 45300.125;
  u->lastAttendanceDate = 45412;
  u->lastAttendanceDatePDT = 45411.625;
  u->flag = std::make_shared<UserData::FlagDict>();
  u->flag->emplace(plat::scrambler::apply("sGun02-AdFree"), g(0));
  u->flag->emplace(plat::scrambler::apply("aGun03-AdFree"), g(1));
  auto file = std::make_shared<TqFileData>(TqFileVersion{1, 2, 0, -1}, "userData", TqFileVersionControlType::append,
                                           TqFileBody(u));
  file->readTime = plat::DateTime::fromParts(2024, 5, 1, 9, 30, 0, 0, plat::DateTime::Kind::Local);
  file->writeTime = plat::DateTime::fromParts(2024, 5, 1, 10, 0, 0, 0, plat::DateTime::Kind::Utc);
  return file;
}

// Both of our writers give, byte for byte, what the runtime's BinaryFormatter
// writes for the same profile.
TEST_F(DotnetInterop, OurWritersWriteTheRuntimesBytes) {
  const std::string out = check("layout " + (dir_ / "layout.bin").string());
  const plat::Bytes runtime = SaveFixture::readFile(dir_ / "layout.bin");
  ASSERT_FALSE(runtime.empty()) << out;
  const auto file = layoutProfile();
  EXPECT_EQ(*ProfileStream::Write(*file), runtime) << "the direct writer";
  EXPECT_EQ(plat::nrbf::write(TqFileBinding::TqFileDataGraph(*file)), runtime) << "the graph writer";
  EXPECT_EQ(SaveFileFormat::Serialize(*file), runtime);
  auto back = SaveFileFormat::Deserialize<TqFileData>(runtime);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(Plain(**back), Plain(*file));
}

TEST_F(DotnetInterop, WeReadTheRuntimesFiles) {
  const std::string out = check("write " + (dir_ / "dotnet.bin").string());
  auto file = SaveFileFormat::Deserialize<TqFileData>(SaveFixture::readFile(dir_ / "dotnet.bin"));
  ASSERT_TRUE(file) << file.error().message() << "\n" << out;
  EXPECT_EQ((*file)->version, (TqFileVersion{1, 2, 0, -1}));
  EXPECT_EQ((*file)->versionControlType, TqFileVersionControlType::append);
  EXPECT_EQ((*file)->writeTime.kind, plat::DateTime::Kind::Local);
  EXPECT_EQ((*file)->writeTime, plat::DateTime::fromParts(2024, 5, 1, 10, 0, 0));
  auto u = (*file)->FileBodyAs<UserData>();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->Coin(), 4321);
  EXPECT_EQ(u->Bucks(), 55);
  EXPECT_EQ(u->License(), 2);
  EXPECT_EQ(u->roomName, "dotnet");
  EXPECT_EQ(u->recentGameMode, TqGameMode::AirPistol);
  EXPECT_EQ(*u->purchasedItemList, (UserData::ItemIdList{"aGun01", "sGun01", "scope03"}));
  EXPECT_EQ(u->GetFlag("id"), 1);
  ASSERT_TRUE(u->airpistolSeason);
  const StageData& stage = *u->airpistolSeason->at(0)->stageList.at(2);
  EXPECT_EQ(stage.maxScore, 42.5f);
  EXPECT_EQ(stage.missionList.at(0).missionType, MissionData::MissionType::SpecScore);
  EXPECT_EQ(stage.missionList.at(0).missionValue2, 3);
  EXPECT_EQ(stage.missionClearFlag, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(u->airgunSeason, nullptr);
}

}  // namespace
}  // namespace tenring::testing
