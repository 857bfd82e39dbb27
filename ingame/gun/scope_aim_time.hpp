#pragma once
// ScopeAimTime: the aim-time gauge of the rifle scope and of the pistol's
// crosshair. StartAim gives the shot (TimeScale, or TimeScale2 for the
// pistol, + 1) x 5 seconds, stretched by the slow boost; the gauge shows a
// quarter turn per 5 seconds. When the time runs out the shot is fired
// where the aim is, once (TimeOver). aimView, when set, is the scope's view
// (its camera's picture, the reticle and the gauge): shown from StartAim
// until the shot, the cancel (StopAim) or the time-out, hidden otherwise.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class CircleGauge;
class TqTab;
namespace plat {
class GameObject;
class Image;
class Transform;
}  // namespace plat

class ScopeAimTime : public plat::Behaviour {
 public:
  static constexpr float kSecondsPerQuarter = 5;
  static constexpr float kTrackingShowDelay = 1;

  plat::Ref<CircleGauge> gauge;                   // fill: time left; colour amount: time used
  plat::Ref<plat::GameObject> targetTrackingObj;  // shown from 1 s into the aim
  plat::Ref<plat::Transform> fullGaugePin;        // needle at the full time
  plat::Ref<plat::Image> fullGaugeBack;           // the full time
  plat::Ref<TqTab> infoTab;                       // 0 aiming, 1 timed out
  plat::Ref<plat::GameObject> aimView;            // shown while aiming; may be empty
  float gaugeTime = 0;
  float gaugeFullTime = 0;
  bool isAim = false;

  // The full time of a shot for the worn items and the bought slow boost.
  static float FullTime(bool pistol);
  // 1 - gaugeTime / gaugeFullTime: how far the colour has moved from the
  // start colour to the end colour.
  float ColorAmount() const;

  void StartAim();
  void StopAim();
  void TimeOver();

  void onEnable() override;
  void update() override;

 private:
  float showIn_ = -1;  // seconds until targetTrackingObj shows; < 0 none
};
