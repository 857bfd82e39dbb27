#pragma once
// AppData: the authored tuning of the application (VS fees and rewards,
// medal points, button colours, figure and target templates, per-language
// fonts). Every value comes from the scene data; one live instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/tq_cost.hpp"
#include "data/tq_game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Font;
class GameObject;
}  // namespace plat

// One language's font settings. A scale or spacing of 0 or less means "not
// set"; the font may be missing.
struct LocalData {
  std::string localCode;
  std::shared_ptr<plat::Font> font;
  float defaultFontScale = 0;
  float defaultLineSpacing = 0;
};

class AppData : public plat::Behaviour {
 public:
  // Template objects (inactive scene objects that are copied) of the shooter
  // in third-person view and of the first-person rig, per discipline.
  plat::Ref<plat::GameObject> charAirgun, charShotgun, charAirpistol;
  plat::Ref<plat::GameObject> char1stAirgun, char1stShotgun, char1stAirpistol;
  plat::Color airgunSeasonBtnColor{1, 1, 1, 1}, shotgunSeasonBtnColor{1, 1, 1, 1}, airpistolSeasonBtnColor{1, 1, 1, 1};
  plat::Color airgunStageBtnColor{1, 1, 1, 1}, shotgunStageBtnColor{1, 1, 1, 1}, airpistolStageBtnColor{1, 1, 1, 1};
  // The paper target (air rifle and air pistol) and the camera rig.
  plat::Ref<plat::GameObject> targetAirgun;
  plat::Ref<plat::GameObject> camControlPrefab;
  // Authored but not read: the seasons carry the rewards actually paid.
  std::vector<TqCost> finalRankReward;
  TqCost firstGoldReward;
  // VS entry fee by reward tier; a win pays twice the amount.
  std::vector<TqCost> matchRewardCost;
  TqCost randomBattleMatchReward;
  TqCost randomBattleCost;
  std::vector<TqCost> vsRewardUnlockCost;
  // Medal points: [0] bronze, [1] silver, [2] gold.
  std::vector<int32_t> medalScore;
  std::vector<LocalData> localData;

  // The live instance, or nullptr.
  static AppData* Instance();

  // A second instance destroys its own object.
  void awake() override;
  void onDestroy() override;

  // Coins per point of a bonus stage: 10 on the first try (tryCount below
  // 2), 5 afterwards.
  int GetRewardForBonusStage(int tryCount) const;
  // The discipline's colour; grey (0.5, 0.5, 0.5, 1) for any other value.
  plat::Color GetSeasonBtnColor(TqGameMode gameMode) const;
  plat::Color GetStageBtnColor(TqGameMode gameMode) const;
  // The discipline's templates; nullptr for any other value or a template
  // that was not set (or no longer exists).
  plat::GameObject* GetCharObj(TqGameMode gameMode) const;
  plat::GameObject* GetChar1stObj(TqGameMode gameMode) const;
  // The first entry for the language code; nullptr when there is none.
  const LocalData* GetLocalData(std::string_view localCode) const;
};
