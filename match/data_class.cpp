/*
 * Holds the running match and the player's profile behind one registered hub, and carries a match
 * from its start to its rewards. A start method resets gameData, the shot results notify the score
 * listeners, the condition methods tell the caller whether a round or the match is decided, and an
 * end method settles records, unlocks, rewards and achievements before it saves. They share
 * gameData and userData, so the profile must be loaded by onEnable first, and the current stage
 * and season chosen before a match begins. A separate path keeps the offset to the Pacific clock,
 * from which the attendance day is worked out.
 */
#include "match/data_class.hpp"

#include "platform/core/log.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "data/app_data.hpp"
#include "data/boost_static.hpp"
#include "data/item_static.hpp"
#include "data/season_static.hpp"
#include "data/setting_data.hpp"
#include "data/tq_const.hpp"
#include "data/tq_file_manager.hpp"
#include "match/match_services.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/math/random.hpp"
#include "platform/text/format.hpp"
#include "platform/time/clock.hpp"

namespace {

constexpr std::string_view kUserDataFile = "userData";

// Reached through the current engine's local storage, so the hub belongs to an engine and not to
// the whole process.
struct DataClassSlot {
  plat::Ref<DataClass> instance;
};
DataClassSlot& slot() {
  return plat::Engine::current().local<DataClassSlot>();
}

// Sets the two air disciplines apart from clay, because the mission length and the unit of the
// reported leaderboard total are chosen by this split.
bool IsAirDiscipline(TqGameMode mode) {
  return mode == TqGameMode::AirGun || mode == TqGameMode::AirPistol;
}

// Role names of the discipline's achievements and leaderboards; nullptr for a
// discipline outside the three.
struct DisciplineIds {
  const char* novice;
  const char* rookie;
  const char* goldMedal;
  const char* allGoldMedal;
  const char* totalScore;
  const char* medalScore;
  const char* vsScore;
};

// The tables are static, so the returned pointer stays valid. Callers test for nullptr, because a
// mode can come from a plain integer cast, as in SelectGameMode.
const DisciplineIds* IdsOf(TqGameMode mode) {
  namespace id = MatchServiceIds;
  static const DisciplineIds airgun{id::achievement_air_rifle_novice,       id::achievement_air_rifle_rookie,
                                    id::achievement_air_rifle_gold_medal,   id::achievement_air_rifle_all_gold_medal,
                                    id::leaderboard_air_rifle_score,        id::leaderboard_air_rifle_medal_score,
                                    id::leaderboard_air_rifle_vs_game_score};
  static const DisciplineIds shotgun{
      id::achievement_clay_shooting_novice,       id::achievement_clay_shooting_rookie,
      id::achievement_clay_shooting_gold_medal,   id::achievement_clay_shooting_all_gold_medal,
      id::leaderboard_clay_shooting_score,        id::leaderboard_clay_shooting_medal_score,
      id::leaderboard_clay_shooting_vs_game_scoer};
  static const DisciplineIds airpistol{
      id::achievement_air_pistol_novice,       id::achievement_air_pistol_rookie,
      id::achievement_air_pistol_gold_medal,   id::achievement_air_pistol_all_gold_medal,
      id::leaderboard_air_pistol_score,        id::leaderboard_air_pistol_medal_score,
      id::leaderboard_air_pistol_vs_game_score};
  switch (mode) {
    case TqGameMode::AirGun: return &airgun;
    case TqGameMode::ShotGun: return &shotgun;
    case TqGameMode::AirPistol: return &airpistol;
  }
  return nullptr;
}

// Points into the given profile, so that GameVSEnd can add to the total in place; nullptr for a
// mode outside the three.
plat::GuardedInt* VSTotalRewardField(UserData& user, TqGameMode mode) {
  switch (mode) {
    case TqGameMode::AirGun: return &user.airgunVSTotalReward;
    case TqGameMode::ShotGun: return &user.shotgunVSTotalReward;
    case TqGameMode::AirPistol: return &user.airpistolVSTotalReward;
  }
  return nullptr;
}

// Local now minus the Pacific clock, given the time that stands for now:
// the Pacific moment (now - 7 h, read as local time) taken to UTC.
plat::TimeSpan PacificOffset(plat::DateTime localNow, plat::DateTime reference) {
  // Example for a device at UTC+9 showing 20:00, with the same time as reference: 20:00 - 7 h =
  // 13:00, which read as local time is 04:00 UTC. The offset is 16 h, and local now minus 16 h
  // gives 04:00, the Pacific clock.
  return localNow - plat::clock::toUtc(reference.addHours(-DataClass::pacificHoursBehindUtc));
}

}  // namespace

// Gives nullptr before a hub has run awake and after the registered one is destroyed, so callers
// have to test it.
DataClass* DataClass::Instance() {
  return slot().instance.get();
}

// The first hub to wake stays registered and survives scene loads; a later one destroys its own
// object and leaves the slot alone.
void DataClass::awake() {
  DataClass* live = Instance();
  if (live && live != this) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  slot().instance = this;
  plat::Engine::current().dontDestroyOnLoad(gameObject());
}

void DataClass::onEnable() {
  // A duplicate that awake has marked for destruction must not read the profile or touch the file
  // cache.
  if (Instance() != this) return;
  userData = TqFileManager::readFileBodyT<UserData>(kUserDataFile);
  if (!userData) {
    // Neither the save files nor the shipped default could be read: play on
    // a new profile, cached as the file so that the next save writes it.
    userData = std::make_shared<UserData>();
    TqFileManager::InsertFileDataToCache(kUserDataFile,
                                         std::make_shared<TqFileData>(std::string(kUserDataFile), userData));
  }
  const plat::DateTime now = plat::clock::nowLocal();
  // With the device clock on both sides the offset follows from the device's time zone alone. It
  // stands until a time service delivers a better reference.
  timeDiffToPDT = PacificOffset(now, now);
}

// The check matters for duplicates: without it, the end of a rejected hub would unregister the
// live one.
void DataClass::onDestroy() {
  if (slot().instance.get() == this) slot().instance.reset();
}

// Needs the profile that onEnable loads. The static item and season lists are built here, so
// lookups such as the season count in GameFinalEnd depend on this having run.
void DataClass::DataInit() {
  userData->DataInit();
  // Two empty references, so both entries can be indexed before a target has been assigned.
  gameData.currentTargetObj.assign(2, plat::Ref<plat::GameObject>());
  UpdateDiffToPDTTime();
  ItemStatic::MakeList();
  SeasonStatic::MakeList();
  if (!userData->roomName.empty()) {
    if (MatchBattleService* battle = GetMatchServices().battle) battle->RemoveBattlePart(userData->roomName);
  }
}

void DataClass::SaveUserData() {
  if (!userData) return;
  userData->version = TqConst::dataVer;
  // The hub's profile is what the file holds, also after a profile was
  // put in its place (a cloud load).
  if (TqFileManager::FilePtr file = TqFileManager::GetTqFileData(kUserDataFile)) {
    // The two are compared as pointers. Changes made inside the same profile object need no
    // hand-over; the file's body is replaced only when the hub holds a different object.
    if (file->FileBodyAs<UserData>() != userData) file->FileBody(userData);
  } else {
    TqFileManager::InsertFileDataToCache(kUserDataFile,
                                         std::make_shared<TqFileData>(std::string(kUserDataFile), userData));
  }
  TqFileManager::writeCacheFile(kUserDataFile);
}

// The number is cast as it comes, so it must be a value of TqGameMode. Choosing a discipline this
// way also leaves versus play, as the game type becomes singleGame.
void DataClass::SelectGameMode(int32_t num) {
  gameData.selectedGameMode = static_cast<TqGameMode>(num);
  userData->recentGameMode = gameData.selectedGameMode;
  gameData.gameType = GameData::GameType::singleGame;
}

// Stages run in phases of ten and the last digit of the zero-based number decides: 3 and 8 are
// bonus stages (1), 9 is the final of the phase (2), the rest are qualifications (0). Stage 23
// gives 1, stage 29 gives 2, stage 24 gives 0.
int32_t DataClass::GetStageType() {
  const int32_t p = userData->GetRecentStageNum() % 10;
  if (p == 3 || p == 8) return 1;
  if (p == 9) return 2;
  return 0;
}

// The default covers the air rifle as well as a mode outside the three, so the result is 0, 1 or
// 2.
int32_t DataClass::GetGameModeNum() {
  switch (gameData.selectedGameMode) {
    case TqGameMode::AirPistol: return 2;
    case TqGameMode::ShotGun: return 1;
    default: return 0;
  }
}

void DataClass::SetNextStage() {
  const int32_t next = userData->GetRecentStageNum() + 1;
  userData->SetRecentStageNum(next);
  if (!gameData.currentSeasonData) return;
  const StageList& stages = gameData.currentSeasonData->stageList;
  // The list grows as stages are unlocked, so its size marks how far the season goes. With four
  // entries the numbers 0 to 3 exist; next = 4 is not there yet and the log calls it stage 5.
  if (next < static_cast<int32_t>(stages.size())) {
    gameData.currentStageData = stages[next];
    return;
  }
  // A graph that moves on past the open stages: the match keeps its stage.
  plat::currentLog().writeOnce(plat::LogLevel::Warning, "SetNextStage: stage " + std::to_string(next + 1) +
                                                            " of the season is not open; the stage stays as it is");
}

// Draws of 0 to 32 give 0 and 33 to 65 give 1, which is 33 values each; the remaining draws give
// 2. MakeRandomBattleData casts the result straight to TqGameMode.
int32_t DataClass::GetRandomMode() {
  const int r = plat::rnd::range(0, 100);
  if (r <= 32) return 0;
  if (r <= 65) return 1;
  return 2;
}

void DataClass::MakeRandomBattleData() {
  gameData.gameType = GameData::GameType::vsGame;
  const TqGameMode mode = static_cast<TqGameMode>(GetRandomMode());
  gameData.selectedGameMode = mode;
  userData->recentGameMode = mode;

  int32_t season = 0;
  if (const SeasonList* seasons = userData->GetSeasonData(mode)) {
    // Candidates are the seasons before the first locked one, and a missing entry counts as
    // locked. With the first lock at index 3 the draw gets the bounds 0 and 2.
    auto firstLocked = std::find_if(seasons->begin(), seasons->end(),
                                    [](const std::shared_ptr<SeasonData>& s) { return !s || !s->isPlayable; });
    if (firstLocked != seasons->end()) {
      const int k = static_cast<int>(firstLocked - seasons->begin());
      season = plat::rnd::range(0, k - 1);
    }
  }
  gameData.selectedSeason = season;
  gameData.vsPlayerData = std::make_shared<CharacterData>(true, true);
}

bool DataClass::IsRandomBattle() {
  return gameData.isRandomBattleMode;
}

void DataClass::RandomBattleEnd() {
  gameData.isRandomBattleMode = false;
}

// The winner of a staked match gets twice the stake, so a stake of 500 pays 1000; a random battle
// has its own fixed reward. A free cost of 0 means no reward: outside versus play, without the app
// data, or with an index outside the table.
TqCost DataClass::GetCurrentMatchReward() {
  if (gameData.gameType != GameData::GameType::vsGame) return TqCost(TqCostType::free, 0);
  const AppData* app = AppData::Instance();
  if (!app) return TqCost(TqCostType::free, 0);
  if (gameData.isRandomBattleMode) return app->randomBattleMatchReward;
  // The cast turns a negative index into a huge one, so the single comparison below rejects it
  // together with one past the end.
  const size_t row = static_cast<size_t>(gameData.matchRewardIndex);
  if (row >= app->matchRewardCost.size()) return TqCost(TqCostType::free, 0);
  const TqCost& stake = app->matchRewardCost[row];
  return TqCost(stake.type, stake.amount * 2);
}

// Shared by the three single-player starts. The try is counted here and not at the end, so a game
// that is broken off counts too, and GameBonusEnd already sees the current try in tryNum.
void DataClass::ResetForSingleStart() {
  gameData.lastPlayerScore = 0;
  gameData.ResetBoostLevel();
  gameData.SetupScoreList();
  gameData.currentShotCount = 0;
  gameData.lastGameBreakRecord = false;
  gameData.gameState = GameData::GameState::Ready;
  if (gameData.currentStageData) ++gameData.currentStageData->tryNum;
}

void DataClass::GameQualifyStart() {
  ResetForSingleStart();
}

void DataClass::GameBonusStart() {
  ResetForSingleStart();
  gameData.bonusGameHeart = TqConst::bonusGameDefaultHeart;
}

void DataClass::GameFinalStart() {
  ResetForSingleStart();
  // GameFinalEnd reads this flag to choose the first-gold reward, so a gold from an earlier match
  // must not linger in it.
  gameData.newGoldAcquire = false;
  gameData.bonusGameHeart = TqConst::bonusGameDefaultHeart;
}

// Unlike the single-player starts this leaves the boost levels as they are and counts no try on
// the stage.
void DataClass::GameVSStart() {
  gameData.isVSPlay = false;
  gameData.lastPlayerScore = 0;
  // While this is false, CheckGameConfirmAndRestoreCost gives the stake and the boost costs back.
  gameData.gamePlayIsConfirmed = false;
  gameData.SetupScoreList();
  gameData.currentShotCount = 0;
  gameData.lastGameBreakRecord = false;
  gameData.IsShootOffMode(false);
  gameData.newGoldAcquire = false;
  gameData.gameState = GameData::GameState::Ready;
}

// The count goes up first, because the mission check compares it with the full length of a
// qualification. The missions come last, after the score listeners have run.
void DataClass::ShotResult() {
  ++gameData.currentShotCount;
  gameData.OnScoreDataChange.doAction();
  CheckMissionClear();
}

// Bonus shots are counted and announced, but unlike ShotResult they do not run the mission check.
void DataClass::BonusShotResult() {
  ++gameData.currentShotCount;
  gameData.OnScoreDataChange.doAction();
}

// The argument is the index of the changed scoreboard, and 0 is the player's. The shot counter is
// not raised here but in GameIntermission.
void DataClass::FinalShotResult() {
  gameData.OnScoreDataFinalChange.doAction(0);
}

void DataClass::VSShotResult() {
  gameData.OnScoreDataFinalChange.doAction(0);
}

void DataClass::ClayIsTimeOut() {
  // Counts of 0 and 1 pass, so two timeouts are recorded and a third is ignored until
  // ResetNoHitCount runs.
  if (gameData.noHitCount > 1) return;
  ++gameData.noHitCount;
  if (!gameData.scoreboardList.empty()) gameData.scoreboardList[0].SetScore(0);
  const bool humanOpponent = gameData.vsPlayerData && !gameData.vsPlayerData->isBot;
  // A human opponent learns of the miss through the battle service; against a bot the local
  // scoreboard is enough.
  if (gameData.gameType == GameData::GameType::vsGame && humanOpponent) {
    if (MatchBattleService* battle = GetMatchServices().battle) battle->UpdateBattleScore(0);
  }
}

void DataClass::ResetNoHitCount() {
  gameData.noHitCount = 0;
}

// True from the last shot on: with a limit of 10, 9 > 9 is false and 10 > 9 is true. The
// discipline is read from the profile, not from gameData.
bool DataClass::QualifyShotCondition() {
  switch (userData->recentGameMode) {
    case TqGameMode::AirGun:
    case TqGameMode::AirPistol: return gameData.currentShotCount > qualifyAirShots - 1;
    case TqGameMode::ShotGun: return gameData.currentShotCount > qualifyShotgunShots - 1;
  }
  return false;
}

bool DataClass::BonusShotCondition() {
  return gameData.bonusGameHeart == 0;
}

// Tests whether the player has completed a whole number of rounds. Since 0 % round is 0 as well,
// it also holds before the first shot, so it is meant to be asked after one.
bool DataClass::FinalShotCondition() {
  if (gameData.scoreboardList.empty()) return false;
  const int32_t round = gameData.selectedGameMode == TqGameMode::ShotGun ? finalShotgunRoundShots : finalAirRoundShots;
  return gameData.scoreboardList[0].shotCount % round == 0;
}

// Works like FinalShotCondition, except that a shoot-off has its own round length, so the flag
// must be right before this is asked.
bool DataClass::VSShotCondition() {
  if (gameData.scoreboardList.empty()) return false;
  const int32_t round = gameData.isShootOffMode ? vsShootOffShots : vsRoundShots;
  return gameData.scoreboardList[0].shotCount % round == 0;
}

// Tells whether everyone still in the match has finished the round. A shotCount of -1 marks a
// shooter who is out and is passed over: with a round of 2, the counts 2, -1, 2 give true and 2,
// -1, 1 give false.
bool DataClass::IsAllPlayerShotEnd() {
  int32_t round = 0;
  if (gameData.gameType == GameData::GameType::vsGame)
    round = gameData.isShootOffMode ? vsShootOffShots : vsRoundShots;
  else
    round = gameData.selectedGameMode == TqGameMode::ShotGun ? finalShotgunRoundShots : finalAirRoundShots;
  for (const ScoreboardData& board : gameData.scoreboardList)
    if (board.shotCount >= 0 && board.shotCount < round) return false;
  return true;
}

// A qualification is won by reaching the season's target, equality included, and a bonus stage by
// scoring anything above 0. Finals give false here, since they are decided by FinalRankCondition.
bool DataClass::WinLoseCondition() {
  switch (GetStageType()) {
    case 0: {
      const SeasonStatic* season = gameData.currentSeasonStatic.get();
      if (!season) return false;
      const float target = static_cast<float>(season->GetTargetScore(userData->GetRecentStageNum()));
      return ScoreboardData::CompareTotals(gameData.GetTotalScore(), target) >= 0;
    }
    case 1: return ScoreboardData::CompareTotals(gameData.GetTotalScore(), 0) > 0;
    default: return false;
  }
}

// Puts one shooter out of the final: the lowest total among those still in. Each call marks
// another one, so it must run once per elimination, while the player at index 0 is still in.
int32_t DataClass::FinalRankCondition() {
  std::vector<ScoreboardData>& boards = gameData.scoreboardList;
  if (boards.empty()) return finalOverWithoutMedal;
  // Counted before the elimination below, so n includes the shooter who is about to go out.
  const int32_t n = static_cast<int32_t>(
      std::count_if(boards.begin(), boards.end(), [](const ScoreboardData& b) { return b.shotCount >= 0; }));

  size_t candidate = 0;
  float candidateTotal = boards[0].GetTotalScore();
  for (size_t i = 1; i < boards.size(); ++i) {
    if (boards[i].shotCount < 0) continue;
    const float total = boards[i].GetTotalScore();
    // On a tie the one who shot last goes out.
    const std::strong_ordering order = ScoreboardData::CompareTotals(total, candidateTotal);
    if (order < 0 || (order == 0 && boards[i].lastShotTime > boards[candidate].lastShotTime)) {
      candidate = i;
      candidateTotal = total;
    }
  }
  // The -1 is what later calls, and IsAllPlayerShotEnd, read as being out. With totals of 40.2,
  // 39.8 and 39.8, where the third shot last, index 2 is marked; n is 3, so the final goes on.
  boards[candidate].shotCount = -1;

  // A rival out of the last two leaves the player alone with gold; the
  // player out among the last three finishes in a medal place.
  if (candidate != 0) return n == 2 ? finalOverWithMedal : finalGoOn;
  return n <= medalPlaces ? finalOverWithMedal : finalOverWithoutMedal;
}

// Returns 1 when the player leads, 2 when the opponent does and 0 while it is undecided. With
// fewer than two scoreboards the player counts as beaten.
int32_t DataClass::VSRankCondition() {
  std::vector<ScoreboardData>& boards = gameData.scoreboardList;
  if (boards.size() < 2) return 2;
  const std::strong_ordering order =
      ScoreboardData::CompareTotals(boards[0].GetTotalScore(), boards[1].GetTotalScore());
  if (order != 0) return order > 0 ? 1 : 2;
  if (gameData.isShootOffMode) return 0;
  // Only the first tie gets here: both scores are stacked and the shoot-off begins. A further tie
  // returns above, so nothing is stacked twice.
  boards[0].StackCurrentScore();
  boards[1].StackCurrentScore();
  gameData.IsShootOffMode(true);
  return 0;
}

// Starts the next round of a final. The counts are reset before the listeners of the six boards
// are told, so that they read the fresh state.
void DataClass::GameIntermission() {
  gameData.ResetShotCount();
  for (int32_t i = 0; i < 6; ++i) gameData.OnScoreDataFinalChange.doAction(i);
  ++gameData.currentShotCount;
}

// The same steps as GameIntermission, for the two boards of a versus match.
void DataClass::GameVSIntermission() {
  gameData.ResetShotCount();
  for (int32_t i = 0; i < 2; ++i) gameData.OnScoreDataFinalChange.doAction(i);
  ++gameData.currentShotCount;
}

// Needs stageNum to be at most the list size, because a new stage is appended and its index must
// equal its number. With four entries, unlocking 4 adds index 4, while unlocking 2 just sets the
// flag of the existing stage.
void DataClass::UnlockStage(int32_t stageNum) {
  if (!gameData.currentSeasonData) return;
  StageList& stages = gameData.currentSeasonData->stageList;
  if (stageNum < static_cast<int32_t>(stages.size())) {
    if (stages[stageNum]) stages[stageNum]->isPlayable = true;
    return;
  }
  stages.push_back(std::make_shared<StageData>(userData->recentGameMode, stageNum, true));
}

// Follows the rule of UnlockStage on the profile's season list: a number equal to the size
// appends, a smaller one sets the flag.
void DataClass::UnlockSeason(int32_t seasonNum) {
  SeasonList* seasons = userData->GetSeasonData();
  if (!seasons) return;
  if (seasonNum < static_cast<int32_t>(seasons->size())) {
    if ((*seasons)[seasonNum]) (*seasons)[seasonNum]->isPlayable = true;
    return;
  }
  seasons->push_back(std::make_shared<SeasonData>(gameData.selectedGameMode, seasonNum, true));
}

// Does nothing without a game service or an id, so the end methods can report without checking
// either.
void DataClass::ReportScore(int64_t score, const char* leaderboardID) {
  MatchGameService* games = GetMatchServices().games;
  if (games && leaderboardID) games->ReportScore(score, leaderboardID);
}

void DataClass::UnlockAchievement(const char* id) {
  MatchGameService* games = GetMatchServices().games;
  if (games && id) games->UnlockAchievement(id);
}

void DataClass::GameQualifyEnd() {
  isGameEnd = true;
  gameData.gameState = GameData::GameState::Result;
  StageData* stage = gameData.currentStageData.get();
  const SeasonStatic* season = gameData.currentSeasonStatic.get();
  const int32_t stageNum = userData->GetRecentStageNum();
  if (stage && season) {
    const float target = static_cast<float>(season->GetTargetScore(stageNum));
    const float total = gameData.GetTotalScore();
    // Strictly greater, so equalling the old best is not a record.
    if (ScoreboardData::CompareTotals(total, stage->maxScore) > 0) {
      stage->maxScore = total;
      gameData.lastGameBreakRecord = true;
      // Must come after maxScore is written, since the reported total is taken from the profile's
      // season data and not from this match.
      ReportLeaderboardScore();
    }
    if (ScoreboardData::CompareTotals(total, target) >= 0) {
      userData->AddCost(TqCostType::coin, season->clearReward.amount);
      // Positions 0 to 7 open the stage after them. Position 8 does not, because the stage after
      // it is the final, which has conditions of its own: 17 opens 18, but 18 leaves 19 to
      // TryUnlockFinalStageInPhase.
      if (stageNum % 10 <= 7) UnlockStage(stageNum + 1);
    }
  }
  gameData.ResetBoostLevel();
  // Given for finishing a qualification, whether or not the target was reached.
  if (const DisciplineIds* ids = IdsOf(gameData.selectedGameMode)) UnlockAchievement(ids->novice);
  TryUnlockFinalStageInPhase();
  SaveUserData();
}

void DataClass::GameBonusEnd() {
  isGameEnd = true;
  gameData.gameState = GameData::GameState::Result;
  const int32_t stageNum = userData->GetRecentStageNum();
  if (StageData* stage = gameData.currentStageData.get()) {
    const float total = gameData.GetTotalScore();
    if (ScoreboardData::CompareTotals(total, stage->maxScore) > 0) {
      stage->maxScore = total;
      gameData.lastGameBreakRecord = true;
    }
    // No target has to be met here: finishing the bonus stage opens the next one, except at
    // position 8, before the final.
    if (stageNum % 10 <= 7) UnlockStage(stageNum + 1);
    // The start has already counted this try, so below 2 means the first. A total of 12 pays 120
    // coins then and 60 on later tries; a fraction of a coin is dropped.
    const float perPoint = stage->tryNum < 2 ? 10.f : 5.f;
    userData->AddCost(TqCostType::coin, static_cast<int32_t>(total * perPoint));
  }
  gameData.ResetBoostLevel();
  TryUnlockFinalStageInPhase();
  SaveUserData();
}

// Medal values rise with their worth, so they can be compared directly: place 1 gives medalGold,
// place 2 one less, and so on through the medal places. The place right after them gives
// medalNone, and anything else, 0 included, gives medalBelowFourth.
int32_t DataClass::MedalOfPlace(int32_t place) {
  if (place >= 1 && place <= medalPlaces) return medalGold + 1 - place;
  return place == medalPlaces + 1 ? medalNone : medalBelowFourth;
}

void DataClass::GameFinalEnd() {
  isGameEnd = true;
  gameData.gameState = GameData::GameState::Result;
  StageData* stage = gameData.currentStageData.get();
  // Without a stage there is nothing to record, unlock or reward, but the profile is saved all the
  // same.
  if (!stage) {
    gameData.ResetBoostLevel();
    SaveUserData();
    return;
  }
  if (const float total = gameData.GetTotalScore(); ScoreboardData::CompareTotals(total, stage->maxScore) > 0) {
    stage->maxScore = total;
    gameData.lastGameBreakRecord = true;
    ReportLeaderboardScore();
  }

  const int32_t medal = MedalOfPlace(gameData.GetPlayerFinalRank());
  // The stage keeps its best medal, so a worse or equal result changes nothing. The gold flag is
  // therefore raised only by the first gold on this stage.
  if (medal > stage->finalRank) {
    stage->finalRank = medal;
    if (medal == medalGold) gameData.newGoldAcquire = true;
  }
  // Without a medal the match ends here: a new record is already written and gets saved, but no
  // stage is opened and no reward paid.
  if (!gameData.newGoldAcquire && medal < medalBronze) {
    gameData.ResetBoostLevel();
    SaveUserData();
    return;
  }

  const int32_t stageNum = userData->GetRecentStageNum();
  // Any medal opens the next stage. After the last stage of a season it opens the next season
  // instead, provided the static list has one.
  if (stageNum < SeasonStatic::maxStageInSeason - 1) {
    UnlockStage(stageNum + 1);
  } else {
    const int32_t seasonNum = userData->GetRecentSeasonNum();
    if (seasonNum < static_cast<int32_t>(SeasonStatic::list().size()) - 1) UnlockSeason(seasonNum + 1);
  }

  // Turns the medal into a table row counted up from bronze: bronze is row 0 and each better medal
  // one row further. The early return above keeps this from going negative.
  const size_t medalRow = static_cast<size_t>(medal - medalBronze);
  if (const SeasonStatic* season = gameData.currentSeasonStatic.get()) {
    // The first-gold reward replaces the ordinary one for the place; the two are not added
    // together.
    if (gameData.newGoldAcquire) {
      userData->AddCost(season->firstGoldReward);
    } else if (medalRow < season->finalRankReward.size()) {
      userData->AddCost(season->finalRankReward[medalRow]);
    }
  }

  const DisciplineIds* ids = IdsOf(userData->recentGameMode);
  // Medal points are added for every medal won, also when the stage already held an equal or
  // better one.
  if (const AppData* app = AppData::Instance(); app && medalRow < app->medalScore.size()) {
    const TqGameMode mode = userData->recentGameMode;
    userData->SetMedalScore(mode, userData->GetMedalScore(mode) + app->medalScore[medalRow]);
  }
  if (ids) ReportScore(userData->GetMedalScore(userData->recentGameMode), ids->medalScore);

  if (ids) {
    if (gameData.newGoldAcquire) UnlockAchievement(ids->rookie);
    const SeasonData* current = gameData.currentSeasonData.get();
    const bool firstSeason = current && current->seasonNum == 0;
    // The limit itself is not enough: the number of golds in the first season has to exceed it.
    if (firstSeason && current->GetMedalCount(medalGold) > firstSeasonGoldsAbove) UnlockAchievement(ids->goldMedal);
    const SeasonList* seasons = userData->GetSeasonData();
    // The golds of the discipline are summed only once enough seasons are in the list; missing
    // entries are skipped.
    if (seasons && static_cast<int32_t>(seasons->size()) > hundredGoldsSeasonsAbove) {
      int32_t golds = 0;
      for (const auto& s : *seasons)
        if (s) golds += s->GetMedalCount(medalGold);
      if (golds >= hundredGolds) UnlockAchievement(ids->allGoldMedal);
    }
  }
  gameData.ResetBoostLevel();
  SaveUserData();
}

void DataClass::GameVSEnd() {
  gameData.isVSReady = false;
  gameData.gameState = GameData::GameState::Result;
  const std::vector<ScoreboardData>& boards = gameData.scoreboardList;
  // A draw or a defeat pays nothing; the steps after this block run for every result.
  if (boards.size() >= 2 && ScoreboardData::CompareTotals(boards[0].GetTotalScore(), boards[1].GetTotalScore()) > 0) {
    const TqCost reward = GetCurrentMatchReward();
    userData->AddCost(reward);
    // Random battles pay out but stay off the versus total and its leaderboard. Of the other
    // rewards just coins raise the total, since it is a single number without a currency.
    if (!gameData.isRandomBattleMode) {
      if (plat::GuardedInt* total = VSTotalRewardField(*userData, gameData.selectedGameMode)) {
        if (reward.type == TqCostType::coin) *total += reward.amount;
        if (const DisciplineIds* ids = IdsOf(gameData.selectedGameMode)) ReportScore(*total, ids->vsScore);
      }
    }
  }
  gameData.ResetBoostLevel();
  // Given for having played, not for having won.
  UnlockAchievement(gameData.isRandomBattleMode ? MatchServiceIds::achievement_random_battle
                                                : MatchServiceIds::achievement_vs_game);
  SaveUserData();
}

void DataClass::SetIsGameEnd(bool val) {
  isGameEnd = val;
}

void DataClass::ResetBoost() {
  gameData.ResetBoostLevel();
}

// Each level was a separate purchase, so level 2 gives both steps back: with costs of 100 and 200,
// level 1 refunds 100 and level 2 refunds 300. A step without an entry in the cost list is
// skipped. The result tells the caller whether there is anything to save.
bool DataClass::ResotoreBoostCost() {
  bool refunded = false;
  for (const char* id : {"zoom", "slow"}) {
    const BoostStatic* boost = BoostStatic::Find(id);
    if (!boost) continue;
    const int32_t level = gameData.GetBoostLevel(id);
    for (int32_t i = 1; i <= 2; ++i) {
      if (level < i || static_cast<size_t>(i - 1) >= boost->boostCost.size()) continue;
      userData->AddCost(boost->boostCost[i - 1]);
      refunded = true;
    }
  }
  return refunded;
}

// Gives back what was spent on a match that was never confirmed as played; once it is confirmed
// this does nothing.
void DataClass::CheckGameConfirmAndRestoreCost() {
  if (gameData.gamePlayIsConfirmed) return;
  bool refunded = ResotoreBoostCost();
  if (gameData.gameType == GameData::GameType::vsGame && !gameData.isRandomBattleMode) {
    const AppData* app = AppData::Instance();
    const size_t row = static_cast<size_t>(gameData.matchRewardIndex);
    if (app && row < app->matchRewardCost.size()) {
      // The plain stake, not the doubled amount that GetCurrentMatchReward pays to a winner.
      userData->AddCost(app->matchRewardCost[row]);
      refunded = true;
    }
  }
  if (refunded) SaveUserData();
}

// Runs after each qualification shot and works out every open mission again from the scores so
// far. A mission once cleared stays cleared, so its message appears a single time.
void DataClass::CheckMissionClear() {
  StageData* stage = gameData.currentStageData.get();
  if (!stage) return;
  const bool air = IsAirDiscipline(userData->recentGameMode);
  for (size_t i = 0; i < stage->missionList.size(); ++i) {
    // The flag list may be shorter than the mission list; a missing entry means not cleared yet.
    if (i < stage->missionClearFlag.size() && stage->missionClearFlag[i]) continue;
    const MissionData& mission = stage->missionList[i];
    bool cleared = false;
    switch (mission.missionType) {
      case MissionData::MissionType::Bullseye:
      case MissionData::MissionType::PerfectHit:
        cleared = gameData.GetPerpectShotCount() >= mission.missionValue;
        break;
      case MissionData::MissionType::SpecScore:
        // Here missionValue is the ring score asked for and missionValue2 how many such hits are
        // needed.
        cleared = gameData.GetSpedScoreCount(static_cast<float>(mission.missionValue)) >= mission.missionValue2;
        break;
      case MissionData::MissionType::TargetScore:
        // The total has to match exactly after the full number of shots, so scoring more misses
        // this mission just as scoring less does.
        cleared =
            gameData.currentShotCount >= (air ? qualifyAirShots : qualifyShotgunShots) &&
            ScoreboardData::CompareTotals(gameData.GetTotalScore(), static_cast<float>(mission.missionValue)) == 0;
        break;
      case MissionData::MissionType::ContinueShot:
        cleared = gameData.GetContinuedSpecScoreCount(1) >= mission.missionValue;
        break;
      case MissionData::MissionType::PerfectDouble:
        cleared = gameData.GetPerfectDoubleCount() >= mission.missionValue;
        break;
    }
    if (!cleared) continue;
    if (MatchPresentation* presentation = GetMatchServices().presentation) {
      const std::string text = plat::text::format("{0} <color=red>({1})</color>",
                                                  plat::Localization::get("missionClear"), static_cast<int32_t>(i + 1));
      presentation->SetImageMessage("star-big", text, "clap");
    }
    if (stage->missionClearFlag.size() <= i) stage->missionClearFlag.resize(i + 1, false);
    // Set before the listeners run, because they look at it: the paper target hides its ring once
    // the mission is cleared.
    stage->missionClearFlag[i] = true;
    OnMissionDataChange.doAction();
    // The new star may be the last one that the final of this phase asks for.
    TryUnlockFinalStageInPhase();
  }
}

// Opens the final of the current phase once the stage before it has reached its target and the
// phase has enough stars. For stage 13 the phase is 1 and base is 10: the list needs 19 entries,
// stages[18] must reach the target of stage 18, and the stars must reach finalStarLimit[1]. Then
// stage 19 is unlocked.
void DataClass::TryUnlockFinalStageInPhase() {
  const SeasonStatic* season = gameData.currentSeasonStatic.get();
  SeasonData* seasonData = gameData.currentSeasonData.get();
  if (!season || !seasonData) return;
  const int32_t phase = userData->GetRecentStageNum() / 10;
  const int32_t base = phase * 10;
  const StageList& stages = seasonData->stageList;
  const int32_t stars = StageData::GetTotalStarInMatch(&stages, phase);
  const bool bonusReached = static_cast<int32_t>(stages.size()) >= base + 9 && stages[base + 8] &&
                            ScoreboardData::CompareTotals(stages[base + 8]->maxScore,
                                                          static_cast<float>(season->GetTargetScore(base + 8))) >= 0;
  // Has to stand before the next line, which uses the phase as an index into the star limits.
  if (phase < 0 || static_cast<size_t>(phase) >= season->finalStarLimit.size()) return;
  if (stars >= season->finalStarLimit[phase] && bonusReached) UnlockStage(base + 9);
}

void DataClass::ReportLeaderboardScore() {
  const DisciplineIds* ids = IdsOf(gameData.selectedGameMode);
  if (!ids) return;
  const float value = SeasonData::GetTotalScore(userData->GetSeasonData(gameData.selectedGameMode));
  // Air totals are reported in tenths, as they read (a sum that reads 40.2
  // may be 40.1999969 in floats); clay totals are whole.
  ReportScore(
      IsAirDiscipline(gameData.selectedGameMode) ? ScoreboardData::TotalUnits(value) : static_cast<int64_t>(value),
      ids->totalScore);
}

void DataClass::UpdateDiffToPDTTime() {
  MatchTimeService* time = GetMatchServices().time;
  if (!time) {
    // No time service: the device offset stands, and the day check waits
    // for a service that never becomes ready before it uses it.
    CheckPDTDayPass();
    return;
  }
  // The answer may arrive after the hub is gone; the reference then yields nullptr and the answer
  // is dropped.
  plat::Ref<DataClass> self(this);
  time->GetWWWTime([self](bool isSuccess, plat::DateTime now) {
    if (DataClass* hub = self.get()) hub->UpdateDiffToPDTTimeExecute(isSuccess, now);
  });
}

// After a failed request the earlier offset stays in force, and the day check runs either way.
void DataClass::UpdateDiffToPDTTimeExecute(bool isSuccess, plat::DateTime now) {
  if (isSuccess) timeDiffToPDT = PacificOffset(plat::clock::nowLocal(), now);
  CheckPDTDayPass();
}

// Checks at once when the time service is ready, and otherwise leaves the check to a routine that
// waits for it.
void DataClass::CheckPDTDayPass() {
  const MatchTimeService* time = GetMatchServices().time;
  if (time && time->IsReady()) {
    CheckAndUpdatePDTDatePass();
    return;
  }
  startRoutine(WaitAndCheckPDTDatePass());
}

plat::Routine DataClass::WaitAndCheckPDTDatePass() {
  // With a stored date of 0 the routine ends at once and leaves the date as it is.
  if (userData->lastAttendanceDatePDT == 0) co_return;
  float waited = 0;
  while (true) {
    const MatchTimeService* time = GetMatchServices().time;
    // The wait is bounded: the frame times add up, and past pdtWaitSeconds the check goes ahead
    // with the offset at hand. The service is fetched anew each frame, so one registered later is
    // noticed.
    if ((time && time->IsReady()) || waited > pdtWaitSeconds) break;
    co_await plat::NextFrame{};
    waited += plat::Engine::current().deltaTime();
  }
  CheckAndUpdatePDTDatePass();
}

void DataClass::CheckAndUpdatePDTDatePass() {
  // With an offset of 16 h, 10:00 local on the 3rd is 18:00 on the 2nd in Pacific time, so the
  // date is the 2nd.
  const plat::DateTime todayPDT = (plat::clock::nowLocal() - timeDiffToPDT).date();
  const plat::DateTime last = plat::clock::fromOADate(userData->lastAttendanceDatePDT).value_or(plat::DateTime{});
  const plat::TimeSpan apart = todayPDT - last;
  // The absolute value also catches a stored date in the future, for instance after the device
  // clock was set back; the date then returns to today.
  if (std::abs(apart.days()) >= 1) userData->lastAttendanceDatePDT = plat::clock::toOADate(todayPDT);
}

// Asking also moves the attendance date on when a day has passed, so the answer should be kept and
// not fetched a second time.
bool DataClass::CheckDayPass() {
  const bool passed = userData->CheckLastAttendanceDate();
  if (passed) userData->UpdateLastAttendanceDate();
  return passed;
}

void DataClass::ResetOnPDTNewDate() {}

// The stored value counts the refusals, and 2 ends the asking. It also takes more than two plays
// since the counter was last reset.
void DataClass::CheckReview() {
  const int review = SettingData::IsReview();
  if (review != 0 && review != 1) return;
  const MatchAdCounter* ads = GetMatchServices().ads;
  if (!ads || ads->GetPlayCount() <= 2) return;
  OpenReviewPop();
}

void DataClass::OpenReviewPop() {
  MatchPresentation* presentation = GetMatchServices().presentation;
  if (!presentation) return;
  namespace loc = plat::Localization;
  MatchDialogue dialogue;
  dialogue.message = loc::get("review01") + "\n" + loc::get("reviewLike");
  dialogue.yesCaption = loc::get("review");
  dialogue.noCaption = loc::get("noThank");
  dialogue.yesSound = "pop_yes";
  dialogue.noSound = "pop_no";
  // Held as a reference, so a choice made after the hub is gone does nothing.
  plat::Ref<DataClass> self(this);
  dialogue.selectAction = [self](int32_t option) {
    if (DataClass* hub = self.get()) hub->ReviewPopSelect(option);
  };
  presentation->OpenDialogue(std::move(dialogue));
}

// Option 0 is yes and sets the value to 2 at once. Anything else adds one, so a first refusal
// leads from 0 to 1 and a second from 1 to 2, after which CheckReview stays silent.
void DataClass::ReviewPopSelect(int32_t selectOption) {
  if (selectOption == 0) {
    SettingData::IsReview(2);
    plat::App::openUrl(TqConst::reviewURL());
    return;
  }
  SettingData::IsReview(SettingData::IsReview() + 1);
  // Starts the count of plays again, so the second question does not follow right after the first.
  if (MatchAdCounter* ads = GetMatchServices().ads) ads->ResetPlayCount();
}
