#include "online/ads/ads_controller.hpp"

#include <utility>

#include "data/tq_const.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/core/engine.hpp"

namespace {

struct Counters {
  int32_t playCount = 0;
  int32_t showCount = 0;
};
Counters& counters() {
  return plat::Engine::current().local<Counters>();
}

}  // namespace

int32_t& ADSController::playCount() {
  return counters().playCount;
}

int32_t& ADSController::showCount() {
  return counters().showCount;
}

bool ADSController::IsVideoReady() {
  AdHandler* handler = AdHandler::Instance();
  return handler && handler->IsReady();
}

void ADSController::ShowVideo(std::function<void(bool)> callback) {
  if (!IsVideoReady()) {
    if (callback) callback(false);
    return;
  }
  AdHandler::Instance()->ShowRewardVideo([callback = std::move(callback)](bool success) {
    if (callback) callback(success);
  });
}

void ADSController::EndGameShowAds() {
  ++playCount();
  ++showCount();
  if (showCount() < TqConst::interstitialInterval) return;
  AdHandler* handler = AdHandler::Instance();
  if (!handler) return;
  handler->ShowInterstitial([](bool shown) {
    if (shown) showCount() = 0;
  });
}

void ADSController::RequestEndGameAds() {
  if (AdHandler* handler = AdHandler::Instance()) handler->PreloadingBanner();
}
