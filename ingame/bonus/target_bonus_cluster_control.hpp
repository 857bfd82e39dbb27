#pragma once
// TargetBonusClusterControl: the gallery of the bonus round. It holds two
// sets of pop-up targets with the same number of children (normal paper
// figures, and the hunting cut-outs of the shotgun discipline), shows the
// discipline's set when it becomes active, and while playing (TargetStart to
// TargetStop) checks at the intervals of checkIntervalCurve whether fewer
// than activeTargetSize targets are out of cover, and pops one more.
//
// One live cluster per engine (Instance): the one made last.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Camera;
class GameObject;
}  // namespace plat
class TargetBonusControl;

class TargetBonusClusterControl : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> normalTargetTab;
  plat::Ref<plat::GameObject> huntingTargetTab;
  std::vector<plat::Ref<TargetBonusControl>> targetBonus;  // the set in use
  float updateInterval = 1;                                // not read
  int32_t activeTargetSize = 3;                            // at most this many out of cover
  std::vector<plat::Ref<TargetBonusControl>> hideTargetList;
  float nextUpdateTime = 0;
  float startTime = 0;
  bool isPlay = false;
  // Seconds between pop checks, by the seconds since the cluster became
  // active.
  plat::Curve checkIntervalCurve = plat::Curve::constant(1.f);

  static TargetBonusClusterControl* Instance();

  void awake() override;
  void onDestroy() override;
  // With the data hub there: takes the time and the set of the discipline
  // (hunting for the shotgun). An empty targetBonus takes every child of
  // the set.
  void onEnable() override;
  void update() override;

  void TargetStart();
  void TargetStop();
  // Targets not in cover.
  int32_t GetActiveSize() const;
  // Sends "START" to up to num targets in cover, drawn at random.
  void PopTarget(int32_t num);
};

namespace BonusShot {

// The registry name of the hit and miss marker.
inline constexpr const char* kHitMessageName = "bonusHitMessage";
inline constexpr float kRayLength = 50.f;

// The bonus round's shot from `cam` toward `aimPoint`: a "bonusHitMessage"
// marker under "UIAnchor" where the aim point is on the canvas tagged
// "UICanvas" (from its centre), then the ray test. A shot that strikes a
// collider tagged "target" passes the hit through the collider's trigger
// link (the target breaks) and is worth 1. Any other shot is worth 0 and
// costs a life; with none left, "GAMEOVER" goes to the in-game machine.
float CheckHit(const plat::Camera& cam, plat::Vec3 aimPoint);

}  // namespace BonusShot
