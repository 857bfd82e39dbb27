#include "shell/ads/reward_video_offer.hpp"

#include <memory>
#include <string>
#include <utility>

#include "core/game_object_provider.hpp"
#include "match/data_class.hpp"
#include "online/ads/ads_controller.hpp"
#include "shell/dialogs/toaster_message.hpp"

namespace RewardVideoOffer {

namespace {

void toast(const std::string& text) {
  if (ToasterMessage* toaster = ToasterMessage::Instance()) toaster->SetSimpleMessage(text, "");
}

}  // namespace

bool Show(std::function<void()> grant) {
  if (!ADSController::IsVideoReady()) {
    toast(kNotReadyText);
    return false;
  }
  GameObjectProvider::StartupObject(kLoadingName);
  // The ad layer answers once per showing; the guard keeps a reward from
  // being granted twice should an answer ever come again.
  auto answered = std::make_shared<bool>(false);
  ADSController::ShowVideo([grant = std::move(grant), answered](bool rewarded) {
    if (*answered) return;
    *answered = true;
    GameObjectProvider::QuitObject(kLoadingName);
    if (!rewarded) {
      toast(kFailedText);
      return;
    }
    if (grant) grant();
    if (DataClass* data = DataClass::Instance()) data->SaveUserData();
  });
  return true;
}

}  // namespace RewardVideoOffer
