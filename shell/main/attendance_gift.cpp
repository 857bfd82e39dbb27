#include "shell/main/attendance_gift.hpp"

#include <string>

#include "match/data_class.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"

namespace {

std::string amountText(int32_t amount) {
  return "+" + std::to_string(amount);
}

}  // namespace

void AttendanceGift::onEnable() {
  if (plat::Text* t = rewardText.get()) t->text = amountText(kReward);
  if (plat::GameObject* btn = adBtn.get()) btn->setActive(ADSController::IsVideoReady());
}

void AttendanceGift::ButtonAct_AdRward() {
  plat::Ref<AttendanceGift> self(this);
  RewardVideoOffer::Show([self] {
    // The bucks were earned even when the popup has gone meanwhile.
    if (DataClass* hub = DataClass::Instance(); hub && hub->userData)
      hub->userData->Bucks(hub->userData->Bucks() + kReward);
    AttendanceGift* gift = self.get();
    if (!gift) return;
    if (plat::GameObject* btn = gift->adBtn.get()) btn->setActive(false);
    if (plat::Text* t = gift->rewardText.get()) t->text = amountText(kDoubledReward);
  });
}
