#pragma once
// ScoreboardData: one shooter's shots in a match and all score arithmetic of
// the game (totals, perfect shots, mission counts). Boards are made by
// GameData::SetupScoreList at every match start and live for that match.
//
// Recorded values: paper shots 0.0 to 10.9, clay shots 0 (miss), 1 (hit) or
// 2 (perfect), bonus shots 0 or 1. How a value counts depends on the
// discipline and the board's score kind:
//
//   discipline          kind 0 (integer)   kind 1 (decimal)   kind 2 (raw)
//   air rifle, pistol   rounded down       as recorded        as recorded
//   shotgun             clamped to 0..1    clamped to 0..1    as recorded
//
// A discipline outside the three counts every shot as 0 and has no perfect
// shots.
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tq_game_mode.hpp"

class ScoreboardData {
 public:
  // Recorded value at or above which a shot is perfect.
  static constexpr float airgunPerfectScore = 10.5f;
  static constexpr float shotgunPerfectScore = 2.0f;
  static constexpr float airpistolPerfectScore = 10.5f;
  // Shots of a round that count while the main flow is in a VS state.
  static constexpr int32_t vsCountedShots = 6;

  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t scoreType = 0;  // 0 integer, 1 decimal, 2 raw
  std::string playerName;
  std::vector<float> scoreList;  // this round's recorded values, in order
  int32_t shotCount = 0;         // shots since the last fold; -1 once eliminated
  float lastShotTime = 0;        // game time of the last recorded shot
  float storedScore = 0;         // total of the rounds folded so far

  ScoreboardData(TqGameMode gameMode, int32_t scoreType, std::string playerName);

  // Appends a value, stamps it with the engine's game time and counts it.
  void SetScore(float score);

  // The counted value of shot i with the board's kind, or with `type`; 0
  // when i is outside the list or the discipline is unknown.
  float GetProperScore(int32_t i) const;
  float GetProperScore(int32_t i, int32_t type) const;
  static float ConvertProperScoreAirgun(float score, int32_t type);
  static float ConvertProperScoreShotgun(float score, int32_t type);

  // The counted values of this round, rounded to one decimal (as the text
  // "0.#" reads back), plus storedScore. While the main state machine is in
  // "airgunVS" or "shotgunVS" only the first six shots count.
  float GetTotalScore() const;
  float GetTotalScore(int32_t type) const;

  // Totals are shown with one decimal, and every rule that compares a total
  // (with another total, a target or a record) decides as the player reads
  // them: in whole tenths. Two totals that read the same are level even when
  // their float sums differ in the last bits (20.3 + 19.9 and 20.2 + 20.0
  // both read 40.2). The stored values keep their float sums.
  static constexpr int32_t totalUnitsPerPoint = 10;
  static int64_t TotalUnits(float total);
  static std::strong_ordering CompareTotals(float a, float b);

  // Folds this round into storedScore and starts an empty round (count 0).
  void StackCurrentScore();

  int32_t GetPerfectShotCount() const;
  bool IsPerfectShot(int32_t i) const;
  // Shots whose counted value equals specScore.
  int32_t GetSpecScoreCount(float specScore) const;
  // The longest run of consecutive shots whose counted value equals specScore.
  int32_t GetContinuedSpecScoreCount(float specScore) const;
  // Shots taken in pairs (0-1, 2-3, ...; a lone last shot is ignored): the
  // pairs whose two recorded values are both above 0.
  int32_t GetPerfectDoubleCount() const;

 private:
  float PerfectThreshold() const;
};
