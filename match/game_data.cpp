#include "match/game_data.hpp"

#include <algorithm>

#include "match/data_class.hpp"

const std::vector<std::string>& GameData::finalAirgunNames() {
  static const std::vector<std::string> names{"PLAYER", "KEDI", "JAMES", "SIMSON", "STEVE", "CHALES"};
  return names;
}

const std::vector<std::string>& GameData::finalShotgunNames() {
  static const std::vector<std::string> names{"YOU", "KEDI", "JAMES", "SIMSON", "STEVE", "CHALES"};
  return names;
}

const std::vector<std::string>& GameData::vsNames() {
  static const std::vector<std::string> names{"YOU", "KEDI"};
  return names;
}

void GameData::IsShootOffMode(bool value) {
  isShootOffMode = value;
  OnShootOffModeChange.doAction(isShootOffMode);
}

void GameData::BonusGameHeart(int32_t value) {
  bonusGameHeart = std::max(value, 0);
  OnBonusGameHeartChange.doAction(bonusGameHeart);
}

void GameData::MatchRewardIndex(int32_t value) {
  matchRewardIndex = std::clamp(value, 0, 3);
  OnMatchRewardIndexChange.doAction(matchRewardIndex);
}

void GameData::SetBoostLevel(const std::string& boostId, int32_t level) {
  if (!boostLevel) boostLevel = std::make_unique<BoostLevelMap>();
  (*boostLevel)[boostId] = level;
  OnBoostLevelChange.doAction(boostId, level);
}

int32_t GameData::GetBoostLevel(std::string_view boostId) const {
  if (!boostLevel) return 0;
  auto it = boostLevel->find(boostId);
  return it == boostLevel->end() ? 0 : it->second;
}

void GameData::ResetBoostLevel() {
  if (!boostLevel) return;
  gamePlayIsConfirmed = false;
  boostLevel->clear();
  OnBoostLevelChange.doAction(std::string("zoom"), 0);
  OnBoostLevelChange.doAction(std::string("slow"), 0);
}

void GameData::SetupScoreList() {
  if (gameType == GameType::vsGame) {
    scoreboardList = MakeScoreboardList(2, selectedGameMode, 2, vsNames());
    return;
  }
  DataClass* hub = DataClass::Instance();
  const bool final = hub && hub->GetStageType() == 2;
  if (selectedGameMode == TqGameMode::ShotGun) {
    scoreboardList = final ? MakeScoreboardList(6, TqGameMode::ShotGun, 1, finalShotgunNames())
                           : MakeScoreboardList(1, TqGameMode::ShotGun, 0, {});
    return;
  }
  scoreboardList = final ? MakeScoreboardList(6, selectedGameMode, 1, finalAirgunNames())
                         : MakeScoreboardList(1, selectedGameMode, 0, {});
  if (!airGunTargetPosition) airGunTargetPosition = std::make_shared<std::vector<plat::Vec2>>();
  airGunTargetPosition->clear();
}

std::vector<ScoreboardData> GameData::MakeScoreboardList(int32_t count, TqGameMode gameMode, int32_t scoreType,
                                                         const std::vector<std::string>& playerName) {
  std::vector<ScoreboardData> list;
  list.reserve(std::max(count, 0));
  for (int32_t i = 0; i < count; ++i)
    list.emplace_back(gameMode, scoreType, static_cast<size_t>(i) < playerName.size() ? playerName[i] : std::string());
  return list;
}

void GameData::SetPlayerScore(float score) {
  lastPlayerScore = score;
  if (!scoreboardList.empty()) scoreboardList[0].SetScore(score);
}

void GameData::SetRivalScore(float score, int32_t rivalNum) {
  if (rivalNum < 0 || static_cast<size_t>(rivalNum) >= scoreboardList.size()) return;
  if (selectedGameMode == TqGameMode::ShotGun) score = std::clamp(score, 0.f, 2.f);
  scoreboardList[rivalNum].SetScore(score);
  OnScoreDataFinalChange.doAction(rivalNum);
}

void GameData::ResetShotCount() {
  for (ScoreboardData& board : scoreboardList)
    if (board.shotCount > 0) board.StackCurrentScore();
}

float GameData::GetTotalScore() const {
  const ScoreboardData* b = PlayerBoard();
  return b ? b->GetTotalScore() : 0.f;
}

int32_t GameData::GetPerpectShotCount() const {
  const ScoreboardData* b = PlayerBoard();
  return b ? b->GetPerfectShotCount() : 0;
}

int32_t GameData::GetSpedScoreCount(float specScore) const {
  const ScoreboardData* b = PlayerBoard();
  return b ? b->GetSpecScoreCount(specScore) : 0;
}

int32_t GameData::GetContinuedSpecScoreCount(float specScore) const {
  const ScoreboardData* b = PlayerBoard();
  return b ? b->GetContinuedSpecScoreCount(specScore) : 0;
}

int32_t GameData::GetPerfectDoubleCount() const {
  const ScoreboardData* b = PlayerBoard();
  return b ? b->GetPerfectDoubleCount() : 0;
}

int32_t GameData::GetPlayerFinalRank() const {
  const int32_t n = static_cast<int32_t>(std::count_if(scoreboardList.begin(), scoreboardList.end(),
                                                       [](const ScoreboardData& b) { return b.shotCount >= 0; }));
  if (n >= 2) return n + 1;
  const bool playerOut = scoreboardList.empty() || scoreboardList[0].shotCount < 0;
  return playerOut ? 2 : 1;
}
