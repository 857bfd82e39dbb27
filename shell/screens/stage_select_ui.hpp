#pragma once
// The stage grid of a season: ten slots per page (one match), each of the
// kind its position gives: qualification (with its mission stars), bonus
// (positions 3 and 8) and final (position 9, opened by the stars gathered
// in its match).
#include <cstdint>
#include <memory>
#include <vector>

#include "data/season_data.hpp"
#include "data/tq_game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace plat
class TqTab;
class StageSlotUI;

class StageSelectUI : public plat::Behaviour {
 public:
  static constexpr int32_t kLastMatch = 9;

  TqGameMode gameMode = TqGameMode::AirGun;
  std::vector<plat::Ref<StageSlotUI>> stageSlot;
  plat::Ref<plat::Text> matchNumText;
  plat::Ref<plat::Button> prevButton;
  plat::Ref<plat::Button> nextButton;

  StageList currentStageList;
  int32_t currentMatchNum = 0;

  // Opens on the page of the focus stage.
  void onEnable() override;
  void OnLocalize();
  void Refresh();
  void ButtonAct_Next();
  void ButtonAct_Prev();
};

class StageSlotUI : public plat::Behaviour {
 public:
  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t stageNum = 0;
  std::shared_ptr<StageData> stageData;  // null beyond the season's list

  void Init(TqGameMode mode, int32_t num);
  bool IsOpen() const;
  virtual void UpdateUI() {}
  // An open stage: the selection into the profile and the match state, then
  // "SELECT_STAGE".
  virtual void ButtonAct_Select();
};

class StageQualifySlotUI : public StageSlotUI {
 public:
  plat::Ref<TqTab> infoTab;
  plat::Ref<plat::Image> buttonImage;
  plat::Ref<plat::Text> stageNumText;
  std::vector<plat::Ref<plat::GameObject>> missionStarObj;

  void UpdateUI() override;
};

class StageBonusSlotUI : public StageSlotUI {
 public:
  plat::Ref<TqTab> infoTab;
  plat::Ref<plat::Image> buttonImage;

  void UpdateUI() override;
};

class StageFinalSlotUI : public StageSlotUI {
 public:
  plat::Ref<TqTab> infoTab;
  plat::Ref<plat::Text> starGatherText;
  plat::Ref<plat::Image> buttonImage;
  plat::Ref<TqTab> medalTab;  // 0 none, 1 bronze, 2 silver, 3 gold

  void UpdateUI() override;
  // Stars still missing: the plain dialog with the big star.
  void ButtonAct_Select() override;
};
