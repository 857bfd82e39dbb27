#pragma once
// The stage introductions shown before a qualification and a final, read
// from the profile's recent stage and the season's record when they become
// active. Their start button sends "START" to the in-game machine (scene
// data).
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Image;
class Sprite;
class Text;
}  // namespace plat
class TqCostControl;
class TqTab;

class StartInfoUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> titleText;
  plat::Ref<plat::Text> stageNumText;
  plat::Ref<plat::Text> targetScoreText;
  plat::Ref<plat::Text> rewardNumText;
  plat::Ref<plat::Image> gameModeImage;
  std::shared_ptr<plat::Sprite> airgunGameSprite;
  std::shared_ptr<plat::Sprite> shotgunGameSprite;
  std::shared_ptr<plat::Sprite> airpistolGameSprite;

  void onEnable() override;
  void UpdateUI();
};

class StartInfoFinalUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> titleText;
  plat::Ref<plat::Text> stageNumText;
  plat::Ref<TqTab> goldRewardTab;                    // 1 once this final's gold was won
  std::vector<plat::Ref<TqCostControl>> rewardCost;  // third, second, first place
  plat::Ref<TqCostControl> firstGoldRewardCost;
  std::vector<plat::Ref<plat::Text>> medalScoreText;  // 3

  void onEnable() override;
  void UpdateUI();
};
