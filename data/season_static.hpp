#pragma once
// The season catalogue: one SeasonStatic per season and discipline, an inert
// scene object keyed by its name. Air-rifle keys are "airgunSeason" + the
// season number + 1 in two digits ("airgunSeason01" is season 0): the menu
// venue looks them up by that name. Keys of one discipline must sort in
// season order, since a discipline's list is ascending by key and its index
// is the season number.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/tq_cost.hpp"
#include "data/tq_game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/math/curve.hpp"

// Registration and lifetime: see catalogue_record.hpp.
class SeasonStatic : public plat::Behaviour {
 public:
  using Dict = std::map<std::string, SeasonStatic*, std::less<>>;
  using List = std::vector<SeasonStatic*>;

  // Stage numbering: 100 stages in matches of 10; position 3 and 8 are bonus
  // stages, 9 the final, the rest qualification rounds.
  static constexpr int32_t maxStageInSeason = 100;
  static constexpr int32_t matchSize = 10;

  TqGameMode gameMode = TqGameMode::AirGun;
  std::string showcaseSpriteName;       // season button and unlock dialog picture
  std::string backgroundSceneName;      // venue scene
  plat::Curve targetScoreCurve;         // stage number -> target score
  std::vector<int32_t> finalStarLimit;  // by match number: stars that open its final (10 entries)
  std::vector<TqCost> finalRankReward;  // [0] third place, [1] second, [2] first
  TqCost firstGoldReward;               // instead of the first-place reward, the first gold of a final
  TqCost clearReward;                   // its amount goes to coins on every qualification reaching its target
  TqCost unlockCost;                    // price of buying the season

  static Dict& dict();
  static List& list();
  static List& airgunList();
  static List& shotgunList();
  static List& airpistolList();

  // Rebuilds list (ascending by key) and each discipline's list.
  static void MakeList();
  // The discipline's list; nullptr for another discipline.
  static List* GetList(TqGameMode gameMode);
  // Element seasonNum of the discipline's list; nullptr for another
  // discipline or a number outside the list.
  static SeasonStatic* GetSeasonStatic(TqGameMode gameMode, int32_t seasonNum);
  // The record registered under `key`, or nullptr.
  static SeasonStatic* Find(std::string_view key);

  // 0 at positions 3, 8 and 9 (stageNum mod 10); elsewhere the curve at
  // stageNum, rounded down and clamped to 0..60.
  int32_t GetTargetScore(int32_t stageNum) const;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
