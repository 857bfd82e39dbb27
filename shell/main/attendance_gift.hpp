#pragma once
// AttendanceGift: the daily gift's popup (template "attendanceGift", opened
// by GameControl::CheckAndPopAttendanceGift after the gift was granted). It
// shows the gift and offers a rewarded video that doubles it: +10 more
// bucks, the amount then reads "+20" and the offer goes.
#include <cstdint>

#include "core/tq_object.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

class AttendanceGift : public TqObject {
 public:
  static constexpr int32_t kReward = 10;
  static constexpr int32_t kDoubledReward = 20;

  plat::Ref<plat::Text> rewardText;
  plat::Ref<plat::GameObject> adBtn;

  // The amount "+10", and the video offer only while a video is ready.
  void onEnable() override;
  // The rewarded-video offer (shell/ads/reward_video_offer.hpp); a video
  // watched to the end adds kReward bucks (saved), then this screen, when
  // still there, hides the offer and reads "+20".
  void ButtonAct_AdRward();
};
