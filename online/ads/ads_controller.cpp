#include "online/ads/ads_controller.hpp"

#include <utility>

#include "data/tq_const.hpp"
#include "online/ads/ad_counters.hpp"
#include "online/ads/ad_handler.hpp"

int32_t& ADSController::playCount() {
  return AdCounters::current().playCount;
}

int32_t& ADSController::showCount() {
  return AdCounters::current().showCount;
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
