#pragma once
// TargetLauncherControl: the clay launcher of the shotgun scene. Each pair
// (a double) is thrown from one of the two pads (the objects tagged "pad_1"
// and "pad_2"), which alternate every pair: the pad object first stands in
// the first clay slot of the match state (the gun turns toward it), then
// clay 0 flies 0.5 s later and clay 1 0.4 s after that, each from a height
// drawn from minPos..maxPos - 1 above the pad. Later seasons throw from a
// wider range of heights.
//
// One live launcher per engine (Instance): the one made last.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/template.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class TargetLauncherControl : public plat::Behaviour {
 public:
  static constexpr const char* kPadTags[2] = {"pad_1", "pad_2"};
  // The waits of a pair: before the first clay, and between the two.
  static constexpr float kFirstClayDelay = 0.5f;
  static constexpr float kSecondClayDelay = 0.4f;
  // The upward speed of a clay thrown from height 0.
  static constexpr float kTopUpSpeed = 11.f;

  std::vector<plat::Ref<plat::Transform>> padObj;  // 2 pads, found by tag in InitTarget
  plat::Template clayPref;
  int32_t minPos = 0;
  int32_t maxPos = 2;  // exclusive

  static TargetLauncherControl* Instance();

  // Finds the pads by tag and sets the launch heights for the match.
  void InitTarget();
  // Starts the routine that throws one pair (count is not used).
  void StartFire(int32_t count);
  // Stops every routine of the launcher: a pair in progress is not completed.
  void StopFire();
  // Throws one clay from pad `count` into slot `id`; the clay, or nullptr
  // without that pad or a clay template.
  plat::GameObject* Fire(int32_t count, int32_t id);
  // The bound of the launch heights: 9 in a random battle, else by season
  // (2, 3, 5, 7 for seasons 0 to 3, then 9).
  int32_t GetLevelPosition() const;
  // The pad of the pair about to be thrown: pads alternate every two shots.
  int32_t PadForNextPair() const;
  // Counts the pairs thrown; a clay remembers the pair it belongs to, so
  // that one still flying when the next pair starts does not count for it.
  int32_t PairNumber() const { return pairNumber_; }

  void awake() override;
  void onDestroy() override;

 private:
  plat::Routine FireRoutine();
  plat::RoutineHandle routine_;
  int32_t pairNumber_ = 0;
};
