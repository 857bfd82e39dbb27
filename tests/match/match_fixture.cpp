/*
 * Builds a small, repeatable match world for the tests and plays whole games in it. SetUp fixes
 * the clock, the zone and the random seed, then installs a recorder in place of the outside
 * services, creates the catalogue records and starts the hub, in that order, because the hub makes
 * its first requests while starting. SelectStage and SelectVS put the shared game data into a
 * chosen state, and the Play functions then drive the hub through its calls in game order,
 * checking the shot and round conditions on the way. Rebuild gives a table-driven test a fresh
 * world for each case.
 */
#include "tests/match/match_fixture.hpp"

#include <algorithm>
#include <filesystem>

#include "data/start_flag_state.hpp"
#include "data/tq_file_manager.hpp"
#include "match/register_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/random.hpp"
#include "platform/time/clock.hpp"

namespace tenring::testing {

// Searches from the newest report back, so a board reported twice gives its latest score. -1 means
// that nothing was reported, and tests compare against it for that purpose.
int64_t RecordingServices::ScoreOf(const std::string& board) const {
  for (auto it = scores.rbegin(); it != scores.rend(); ++it)
    if (it->first == board) return it->second;
  return -1;
}

bool RecordingServices::Unlocked(const std::string& id) const {
  return std::find(achievements.begin(), achievements.end(), id) != achievements.end();
}

// Leaves timeRequests, ready and playCount as they are. Rebuild resets the first two itself; a
// test that depends on the play counter sets it.
void RecordingServices::Clear() {
  scores.clear();
  achievements.clear();
  battleScores.clear();
  removedRooms.clear();
  dialogues.clear();
  toasts.clear();
}

void MatchFixture::SetUp() {
  EngineFixture::SetUp();
  // Seoul time, nine hours ahead of UTC, at a fixed moment.
  plat::clock::setTestUtcOffset(plat::TimeSpan::fromHours(9));
  SetClock(plat::DateTime::fromParts(2024, 3, 10, 3, 0, 0, 0, plat::DateTime::Kind::Utc));
  registerMatchTypes();
  StartFlagState::isStart(true);
  // Makes random draws repeat from run to run. Rebuild does not seed again.
  plat::rnd::seed(7);
  InstallServices();
  MakeCatalogue();
  MakeHub();
}

void MatchFixture::TearDown() {
  // The engine goes down first, while the test clock is still in place; the real clock and zone
  // come back last so that they do not leak into the next test.
  EngineFixture::TearDown();
  plat::clock::setTestClock(std::nullopt);
  plat::clock::setTestUtcOffset(std::nullopt);
}

// Starts over with an empty profile but keeps the clock and zone a test has set. References to the
// old hub, stages or records must not be used afterwards.
void MatchFixture::Rebuild() {
  restartEngine();
  // The save files of the previous run would be read back by the new hub.
  std::filesystem::remove_all(dataDir());
  std::filesystem::create_directories(dataDir());
  StartFlagState::isStart(true);
  services_.Clear();
  services_.ready = true;
  // Has to come before MakeHub, whose DataInit sends a new time request; clearing later would lose
  // it.
  services_.timeRequests.clear();
  InstallServices();
  MakeCatalogue();
  MakeHub();
}

// One recorder plays all five parts, so a test finds every kind of report in one place.
void MatchFixture::InstallServices() {
  SetMatchGameService(&services_);
  SetMatchBattleService(&services_);
  SetMatchTimeService(&services_);
  SetMatchAdCounter(&services_);
  SetMatchPresentation(&services_);
}

void MatchFixture::RemoveServices() {
  SetMatchGameService(nullptr);
  SetMatchBattleService(nullptr);
  SetMatchTimeService(nullptr);
  SetMatchAdCounter(nullptr);
  SetMatchPresentation(nullptr);
}

void MatchFixture::SetClock(plat::DateTime utc) {
  plat::clock::setTestClock(utc);
}

namespace {
template <class T>
T& MakeRecord(plat::Engine& engine, const std::string& name, const std::function<void(T&)>& fill) {
  plat::GameObject& g = engine.createObject(name);
  g.setActive(false);
  T* record = g.addComponent<T>();
  fill(*record);
  g.setActive(true);
  return *record;
}

void FillSeason(SeasonStatic& s, TqGameMode mode, float target) {
  s.gameMode = mode;
  s.targetScoreCurve = plat::Curve::constant(target);
  s.finalStarLimit.assign(10, Tuning::starLimit);
  // Ordered from bronze to gold: index 0 pays third place and index 2 first place. A first gold
  // pays firstGoldReward instead.
  s.finalRankReward = {TqCost(TqCostType::coin, Tuning::rankReward[0]), TqCost(TqCostType::coin, Tuning::rankReward[1]),
                       TqCost(TqCostType::coin, Tuning::rankReward[2])};
  s.firstGoldReward = TqCost(TqCostType::bucks, Tuning::firstGold);
  // The amount goes to coins whatever the type says.
  s.clearReward = TqCost(TqCostType::bucks, Tuning::clearReward);
}
}  // namespace

void MatchFixture::MakeCatalogue(int airgunSeasons) {
  for (int i = 0; i < airgunSeasons; ++i) {
    // Counts from one: i = 0 gives airgunSeason01.
    const std::string key = "airgunSeason0" + std::to_string(i + 1);
    MakeRecord<SeasonStatic>(engine(), key,
                             [](SeasonStatic& s) { FillSeason(s, TqGameMode::AirGun, Tuning::airTarget); });
  }
  MakeRecord<SeasonStatic>(engine(), "shotgunSeason01",
                           [](SeasonStatic& s) { FillSeason(s, TqGameMode::ShotGun, Tuning::shotgunTarget); });
  MakeRecord<SeasonStatic>(engine(), "airpistolSeason01",
                           [](SeasonStatic& s) { FillSeason(s, TqGameMode::AirPistol, Tuning::airTarget); });
  MakeRecord<BoostStatic>(engine(), "zoom", [](BoostStatic& b) {
    // The index is the level already owned, so the first entry buys level 1 and the second level
    // 2, as BuyBoost does.
    b.boostCost = {TqCost(TqCostType::bucks, Tuning::zoomCost[0]), TqCost(TqCostType::bucks, Tuning::zoomCost[1])};
  });
  MakeRecord<BoostStatic>(engine(), "slow", [](BoostStatic& b) {
    b.boostCost = {TqCost(TqCostType::bucks, Tuning::slowCost[0]), TqCost(TqCostType::bucks, Tuning::slowCost[1])};
  });
  MakeRecord<AppData>(engine(), "AppData", [](AppData& a) {
    for (int32_t amount : Tuning::stake) a.matchRewardCost.emplace_back(TqCostType::coin, amount);
    a.randomBattleMatchReward = TqCost(TqCostType::coin, Tuning::randomBattleReward);
    a.medalScore.assign(std::begin(Tuning::medalPoints), std::end(Tuning::medalPoints));
  });
}

void MatchFixture::MakeHub() {
  plat::GameObject& g = engine().createObject("DataClass");
  hub_ = g.addComponent<DataClass>();
  // A hub left over from before would make the new one give way, and the tests would then drive a
  // hub that is not the active one.
  ASSERT_EQ(DataClass::Instance(), hub_);
  hub_->DataInit();
  // Set after DataInit, which reads a saved profile back and would replace the amounts.
  user().Coin(Tuning::startCoins);
  user().Bucks(Tuning::startBucks);
}

StageData& MatchFixture::SelectStage(TqGameMode mode, int32_t seasonNum, int32_t stageNum) {
  hub().SelectGameMode(static_cast<int32_t>(mode));
  SeasonList& seasons = *user().GetSeasonData(mode);
  // Fills the gaps up to the wanted number and leaves existing entries untouched, as the stage
  // loop below does. In an empty season, asking for stage 9 adds stages 0 to 9, all open and with
  // no missions cleared.
  while (static_cast<int32_t>(seasons.size()) <= seasonNum)
    seasons.push_back(std::make_shared<SeasonData>(mode, static_cast<int32_t>(seasons.size()), true));
  std::shared_ptr<SeasonData> season = seasons[seasonNum];
  season->isPlayable = true;
  while (static_cast<int32_t>(season->stageList.size()) <= stageNum) {
    auto stage = std::make_shared<StageData>();
    stage->gameMode = mode;
    stage->stageNum = static_cast<int32_t>(season->stageList.size());
    stage->missionClearFlag.assign(3, false);
    stage->isPlayable = true;
    season->stageList.push_back(stage);
  }
  user().SetRecentSeasonNum(mode, seasonNum);
  user().SetRecentStageNum(mode, stageNum);
  game().selectedSeason = seasonNum;
  // May be empty: a season number without a catalogue entry can still be played, but has no season
  // rewards.
  game().currentSeasonStatic = SeasonStatic::GetSeasonStatic(mode, seasonNum);
  game().currentSeasonData = season;
  game().currentStageData = season->stageList[stageNum];
  return *season->stageList[stageNum];
}

void MatchFixture::SelectVS(TqGameMode mode, int32_t rewardIndex, bool isBot) {
  hub().SelectGameMode(static_cast<int32_t>(mode));
  game().gameType = GameData::GameType::vsGame;
  game().selectedSeason = 0;
  game().vsPlayerData = std::make_shared<CharacterData>(isBot, isBot);
  game().MatchRewardIndex(rewardIndex);
  game().isVSPlay = true;
  // Pays the stake as entering a match would, so later coin checks start from the reduced amount.
  ASSERT_TRUE(user().ConsumeCost(AppData::Instance()->matchRewardCost[rewardIndex]));
}

void MatchFixture::BuyBoost(const std::string& id) {
  const int32_t level = game().GetBoostLevel(id);
  // Paid before the level is raised; if the coins or bucks fall short, the helper returns with the
  // level unchanged. The level must be below 2, since only two prices exist.
  ASSERT_TRUE(user().ConsumeCost(BoostStatic::Find(id)->boostCost[level]));
  game().SetBoostLevel(id, level + 1);
}

void MatchFixture::Aim() {
  game().gameState = GameData::GameState::Play;
  game().gamePlayIsConfirmed = true;
}

void MatchFixture::PlayerShot(float score) {
  // Three steps before aiming and five while aiming, so game time passes between shots. A clay
  // that times out in PlayQualification takes the same eight steps.
  step(3);
  Aim();
  step(5);
  game().SetPlayerScore(score);
}

bool MatchFixture::PlayQualification(const std::vector<float>& shots) {
  hub().GameQualifyStart();
  const bool clays = game().selectedGameMode == TqGameMode::ShotGun;
  for (size_t i = 0; i < shots.size(); ++i) {
    // Clays come in pairs, so the count starts afresh at shots 0, 2, 4 and so on. A score of 0
    // stands for a clay that got away and takes the time-out path instead of a shot.
    if (clays && i % 2 == 0) hub().ResetNoHitCount();
    if (clays && shots[i] == 0) {
      step(8);
      hub().ClayIsTimeOut();
    } else {
      PlayerShot(shots[i]);
    }
    hub().ShotResult();
    const bool over = hub().QualifyShotCondition();
    // The list must be exactly as long as the round: with six shots the condition has to turn true
    // after the sixth, neither sooner nor later.
    EXPECT_EQ(over, i + 1 == shots.size()) << "after shot " << i + 1;
    if (over) break;
  }
  const bool won = hub().WinLoseCondition();
  hub().GameQualifyEnd();
  return won;
}

bool MatchFixture::PlayBonus(const std::vector<float>& shots) {
  hub().GameBonusStart();
  for (float shot : shots) {
    PlayerShot(shot);
    // The heart is taken here, before the hub judges the shot, so that BonusShotCondition sees the
    // loss at once and may end the round before the list runs out.
    if (shot == 0) game().BonusGameHeart(game().BonusGameHeart() - 1);
    hub().BonusShotResult();
    if (hub().BonusShotCondition()) break;
  }
  const bool won = hub().WinLoseCondition();
  hub().GameBonusEnd();
  return won;
}

std::vector<int32_t> MatchFixture::PlayFinal(const std::function<float(int32_t, int32_t)>& playerShot,
                                             const std::function<float(int32_t, int32_t, int32_t)>& rivalShot,
                                             const std::function<bool(int32_t, int32_t)>& rivalsFirst) {
  hub().GameFinalStart();
  const int32_t roundShots = game().selectedGameMode == TqGameMode::ShotGun ? 4 : 2;
  std::vector<int32_t> results;
  for (int32_t round = 0; round < 10; ++round) {
    for (int32_t slot = 0; slot < roundShots; ++slot) {
      // Runs twice per slot, before and after the player, and each rival still in shoots in just
      // one of the two. If only rival 2 goes first, the order is 2, player, 1, 3, 4, 5. A negative
      // shotCount marks a board already out.
      auto rivals = [&](bool beforePlayer) {
        for (int32_t rival = 1; rival < 6; ++rival) {
          const bool first = rivalsFirst && rivalsFirst(rival, round);
          if (first != beforePlayer || game().scoreboardList[rival].shotCount < 0) continue;
          // Spaces the shots in time; the tie-break by the last shot needs to tell them apart.
          step(2);
          game().SetRivalScore(rivalShot(rival, round, slot), rival);
        }
      };
      rivals(true);
      PlayerShot(playerShot(round, slot));
      hub().FinalShotResult();
      EXPECT_EQ(hub().FinalShotCondition(), slot == roundShots - 1) << "round " << round << " shot " << slot;
      EXPECT_FALSE(hub().IsAllPlayerShotEnd() && slot < roundShots - 1);
      rivals(false);
    }
    EXPECT_TRUE(hub().FinalShotCondition() && hub().IsAllPlayerShotEnd()) << "round " << round;
    const int32_t result = hub().FinalRankCondition();
    results.push_back(result);
    // 0 means another round, 1 a medal place and 2 that the player is out. The intermission is
    // skipped after the deciding round, so a five-round final counts four.
    if (result != 0) break;
    hub().GameIntermission();
  }
  hub().GameFinalEnd();
  return results;
}

// Both tables need the same shape, because the rival's score is looked up with the player's round
// and slot. The rival answers four steps after each player shot, so the round is complete only
// after the inner loop.
std::vector<int32_t> MatchFixture::PlayVS(const std::vector<std::vector<float>>& player,
                                          const std::vector<std::vector<float>>& rival) {
  hub().GameVSStart();
  std::vector<int32_t> results;
  for (size_t round = 0; round < player.size(); ++round) {
    const size_t shots = player[round].size();
    for (size_t slot = 0; slot < shots; ++slot) {
      PlayerShot(player[round][slot]);
      hub().VSShotResult();
      EXPECT_EQ(hub().VSShotCondition(), slot + 1 == shots) << "round " << round << " shot " << slot;
      step(4);
      game().SetRivalScore(rival[round][slot], 1);
    }
    EXPECT_TRUE(hub().IsAllPlayerShotEnd()) << "round " << round;
    const int32_t result = hub().VSRankCondition();
    results.push_back(result);
    if (result != 0) break;
    hub().GameVSIntermission();
  }
  hub().GameVSEnd();
  if (hub().IsRandomBattle()) hub().RandomBattleEnd();
  return results;
}

// Reads the profile from disk, apart from the live one, so a test can tell what was really saved.
// A missing or unreadable file and a file holding something else both record a failure and return
// null, which callers must check.
std::shared_ptr<UserData> MatchFixture::SavedProfile() {
  auto body = TqFileManager::readTqFileBody(TqFileManager::currentFilePath("userData"));
  if (!body) {
    ADD_FAILURE() << "no saved profile: " << body.error().message();
    return nullptr;
  }
  const auto* profile = std::get_if<std::shared_ptr<UserData>>(&*body);
  if (!profile) {
    ADD_FAILURE() << "the saved file does not hold a profile";
    return nullptr;
  }
  return *profile;
}

}  // namespace tenring::testing
