#pragma once
// The bars shown while shooting: the last shot with the marks of the latest
// hits near the centre, the stage name with the missions, the shot number.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace plat
class StageData;
class TqCostControl;

// The last shot's value and up to three marks of the latest hits inside the
// 8 ring, placed on a drawing of the centre whose 8 ring ends at lineOf8Point.
class AirgunTopStateUI : public plat::Behaviour {
 public:
  static constexpr float kRingOf8 = 0.2f;  // scoring radii from the centre to the 8 ring
  static constexpr size_t kMaxMarkers = 3;

  plat::Ref<plat::Transform> areaAnchor;
  plat::Ref<plat::GameObject> markerObj;  // template of a mark
  plat::Color markerPrevColor{1, 1, 1, 0.6f};
  plat::Color markerCurrentColor{1, 0.27f, 0.27f, 1};
  plat::Ref<plat::Transform> lineOf8Point;
  plat::Ref<plat::Text> scoreText;
  float lengthOf8 = 0;

  // Empties the area and measures lengthOf8.
  void start() override;
  void onEnable() override;
  void UpdateUI();
  // Closes the bar through the registry.
  void QuitMarker();

  size_t markerCount() const { return markers_.size(); }

 private:
  void clearArea();
  bool measured_ = false;
  std::vector<plat::Ref<plat::GameObject>> markers_;  // oldest first
};

class BottomInGameUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> stageNumText;
  plat::Ref<plat::GameObject> missionSlotAnchor;
  plat::Ref<plat::GameObject> rewardCostAnchor;
  plat::Ref<TqCostControl> rewardCost;
  // The match boosts' buttons: hidden in a bonus stage, where a boost
  // changes nothing (pop-up targets neither scale nor slow). May be empty.
  plat::Ref<plat::GameObject> boostAnchor;

  void onEnable() override;
  void UpdateUI();
  // The pause button and the back key: the controller toggles the pause
  // screen.
  void ButtonAct_Pause();
  void BackEvent();
};

class MissionInfoUI : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Text>> missionText;
  std::vector<plat::Ref<plat::Image>> missionStarMark;
  std::shared_ptr<StageData> stageData;

  void onEnable() override;
  void onDisable() override;
  void OnMissionDataChange();

 private:
  bool listening_ = false;
};

// "SHOT 3": the number of the coming shot, redrawn after each counted shot.
class QualifyStepUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> shotCountText;

  void onEnable() override;
  void onDisable() override;
  virtual int32_t ComingShot() const;
  void UpdateUI();
  void OnFinalChange(int32_t index);

 private:
  bool listening_ = false;
};

class FinalStepUI : public QualifyStepUI {
 public:
  int32_t ComingShot() const override;
};
