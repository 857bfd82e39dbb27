#include "match/scoreboard_data.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/main_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/text/format.hpp"
#include "platform/text/parse.hpp"

ScoreboardData::ScoreboardData(TqGameMode mode, int32_t type, std::string name)
    : gameMode(mode), scoreType(type), playerName(std::move(name)) {}

void ScoreboardData::SetScore(float score) {
  scoreList.push_back(score);
  lastShotTime = plat::Engine::current().time();
  ++shotCount;
}

float ScoreboardData::GetProperScore(int32_t i) const {
  return GetProperScore(i, scoreType);
}

float ScoreboardData::GetProperScore(int32_t i, int32_t type) const {
  if (i < 0 || static_cast<size_t>(i) >= scoreList.size()) return 0;
  switch (gameMode) {
    case TqGameMode::AirGun:
    case TqGameMode::AirPistol: return ConvertProperScoreAirgun(scoreList[i], type);
    case TqGameMode::ShotGun: return ConvertProperScoreShotgun(scoreList[i], type);
  }
  return 0;
}

float ScoreboardData::ConvertProperScoreAirgun(float score, int32_t type) {
  return type == 0 ? std::floor(score) : score;
}

float ScoreboardData::ConvertProperScoreShotgun(float score, int32_t type) {
  return type == 2 ? score : std::clamp(score, 0.f, 1.f);
}

float ScoreboardData::GetTotalScore() const {
  return GetTotalScore(scoreType);
}

float ScoreboardData::GetTotalScore(int32_t type) const {
  int32_t n = static_cast<int32_t>(scoreList.size());
  if (n > vsCountedShots) {
    const std::string state = GetMainStateName();
    if (state == "shotgunVS" || state == "airgunVS") n = vsCountedShots;
  }
  float sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += GetProperScore(i, type);
  // The total is shown and compared as its one-decimal text, so it is kept
  // exactly as that text reads back (ties between shooters depend on it).
  const std::string text = plat::text::format("{0:0.#}", sum);
  const float rounded = plat::text::parseFloat(text).value_or(sum);
  return rounded + storedScore;
}

int64_t ScoreboardData::TotalUnits(float total) {
  if (!std::isfinite(total)) return 0;
  return std::llround(static_cast<double>(total) * totalUnitsPerPoint);
}

std::strong_ordering ScoreboardData::CompareTotals(float a, float b) {
  return TotalUnits(a) <=> TotalUnits(b);
}

void ScoreboardData::StackCurrentScore() {
  shotCount = 0;
  storedScore = GetTotalScore();
  scoreList.clear();
}

float ScoreboardData::PerfectThreshold() const {
  switch (gameMode) {
    case TqGameMode::AirGun: return airgunPerfectScore;
    case TqGameMode::ShotGun: return shotgunPerfectScore;
    case TqGameMode::AirPistol: return airpistolPerfectScore;
  }
  return INFINITY;
}

int32_t ScoreboardData::GetPerfectShotCount() const {
  const float threshold = PerfectThreshold();
  return static_cast<int32_t>(
      std::count_if(scoreList.begin(), scoreList.end(), [&](float v) { return v >= threshold; }));
}

bool ScoreboardData::IsPerfectShot(int32_t i) const {
  if (i < 0 || static_cast<size_t>(i) >= scoreList.size()) return false;
  return scoreList[i] >= PerfectThreshold();
}

int32_t ScoreboardData::GetSpecScoreCount(float specScore) const {
  int32_t count = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(scoreList.size()); ++i)
    if (GetProperScore(i) == specScore) ++count;
  return count;
}

int32_t ScoreboardData::GetContinuedSpecScoreCount(float specScore) const {
  int32_t best = 0, run = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(scoreList.size()); ++i) {
    run = GetProperScore(i) == specScore ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

int32_t ScoreboardData::GetPerfectDoubleCount() const {
  int32_t count = 0;
  for (size_t i = 0; i + 1 < scoreList.size(); i += 2)
    if (scoreList[i] > 0 && scoreList[i + 1] > 0) ++count;
  return count;
}
