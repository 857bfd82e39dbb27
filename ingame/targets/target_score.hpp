#pragma once
// TargetScore: the scoring face of the paper target. It knows the centre of
// the rings and a point on the outer scoring edge (the scoring radius R), and
// turns the world point where a shot struck the face into its ring score,
// leaving an impact marker there and plotting the hit for the in-game bars.
//
// The score is decimal, 0.0 to 10.9, a tenth of a point per hundredth of R:
// with d the distance from the centre in hundredths of R (only x and y
// count: the face stands upright, facing the shooter), the score is
// 11 - 0.1 * trunc(d), at most 10.9 and never below 0. Integer scoring (the
// qualifications) floors that value on the score record, so integer score s
// covers [(10 - s) / 10 + 0.01, (11 - s) / 10 + 0.01) R; the face picture is
// drawn by the same rule.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class TargetScore : public plat::Behaviour {
 public:
  // Markers used in turn, one per shot; the seventh shot reuses the first.
  static constexpr int32_t usedImpactPoints = 6;
  // How far a marker stands in front of the paper, along its own forward axis.
  static constexpr float impactPointLift = 0.002f;

  std::vector<plat::Ref<plat::GameObject>> ImpactPoints;
  int32_t ImpactPointCount = 0;  // index of the next marker
  // [0] the centre of the rings, [1] a point on the outer scoring edge.
  std::vector<plat::Ref<plat::Transform>> scoreObjs;
  float socreDistances = 0;  // the scoring radius R, world units

  // Empties the match's plot of hits (making it when missing), hides every
  // marker and starts again at the first. Also measures R, so that a face
  // placed without a target controller scores too.
  void start() override;

  // R = the distance between scoreObjs[0] and scoreObjs[1]; left as it was
  // when either is missing.
  void SetTarget();
  // The ring score of a hit at the world point (x, y, z), with its marker and
  // plot. A face without a centre or with no radius scores 0 and leaves no
  // trace.
  float GetScore(float x, float y, float z);

  // The score of a hit `hundredths` hundredths of R from the centre.
  static float RingScore(float hundredths);
};
