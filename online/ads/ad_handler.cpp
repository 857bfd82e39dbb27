#include "online/ads/ad_handler.hpp"

#include <utility>

#include "data/start_flag_state.hpp"
#include "online/ads/ad_counters.hpp"
#include "online/ads/ad_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

struct Live {
  plat::Ref<AdHandler> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

}  // namespace

AdHandler* AdHandler::Instance() {
  return live().instance.get();
}

void AdHandler::awake() {
  AdHandler* current = Instance();
  if ((current && current != this) || !StartFlagState::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
  SetMatchAdCounter(&counter_);
}

void AdHandler::start() {
  if (Instance() != this) return;
  // The SDK may answer after this component is gone.
  plat::ads::sdk().initialize([self = plat::Ref<AdHandler>(this)] {
    AdHandler* handler = self.get();
    if (!handler) return;
    handler->isInit = true;
    handler->PreloadingBanner();
  });
}

void AdHandler::onDestroy() {
  if (Instance() != this) return;
  live().instance.reset();
  if (GetMatchServices().ads == &counter_) SetMatchAdCounter(nullptr);
}

void AdHandler::PreloadingBanner() {
  if (!isInit) return;
  startRoutine(Preloading());
}

plat::Routine AdHandler::Preloading() {
  co_await plat::WaitRealSeconds{kPreloadingWait};
  RequestInterstitial();
  co_await plat::WaitRealSeconds{kPreloadingWait};
  RequestRewardVideo();
}

void AdHandler::RequestBanner() {
  DestroyBannerAd();
  const AdState* ids = AdState::Instance();
  if (!ids) return;
  bannerView = plat::ads::sdk().createTopBanner(ids->androidBannerId);
}

void AdHandler::HideBanner() {
  DestroyBannerAd();
}

void AdHandler::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
}

bool AdHandler::IsInterReady() const {
  return interstitial && interstitial->canShow();
}

bool AdHandler::IsReady() const {
  return rewardedAd && rewardedAd->canShow();
}

void AdHandler::RequestInterstitial() {
  if (IsInterReady() || loadedInter || interShowing_) return;
  const AdState* ids = AdState::Instance();
  if (!ids) return;
  DestroyInterstitial();
  loadedInter = true;
  plat::ads::sdk().loadInterstitial(
      ids->androidInterstitialId,
      [self = plat::Ref<AdHandler>(this)](plat::Result<std::unique_ptr<plat::ads::Interstitial>> loaded) {
        if (AdHandler* handler = self.get()) handler->OnInterstitialLoaded(std::move(loaded));
      });
}

void AdHandler::RequestRewardVideo() {
  if (IsReady() || loadedRewad || rewardShowing_) return;
  const AdState* ids = AdState::Instance();
  if (!ids) return;
  DestroyRewardVideo();
  loadedRewad = true;
  plat::ads::sdk().loadRewarded(
      ids->androidRewardVideoId,
      [self = plat::Ref<AdHandler>(this)](plat::Result<std::unique_ptr<plat::ads::Rewarded>> loaded) {
        if (AdHandler* handler = self.get()) handler->OnRewardedLoaded(std::move(loaded));
      });
}

void AdHandler::OnInterstitialLoaded(plat::Result<std::unique_ptr<plat::ads::Interstitial>> loaded) {
  loadedInter = false;
  std::unique_ptr<plat::ads::Interstitial> ad = loaded ? std::move(loaded).value() : nullptr;
  if (!ad) {
    ++interstCount;
    if (interstCount <= kMaxRetries) RequestInterstitial();
    return;
  }
  interstCount = 0;
  interstitial = std::move(ad);
}

void AdHandler::OnRewardedLoaded(plat::Result<std::unique_ptr<plat::ads::Rewarded>> loaded) {
  loadedRewad = false;
  std::unique_ptr<plat::ads::Rewarded> ad = loaded ? std::move(loaded).value() : nullptr;
  if (!ad) {
    ++rewardCount;
    if (rewardCount <= kMaxRetries) RequestRewardVideo();
    return;
  }
  rewardCount = 0;
  rewardedAd = std::move(ad);
}

void AdHandler::ShowInterstitial(Callback callback) {
  if (!IsInterReady()) {
    if (callback) callback(false);
    return;
  }
  // The ad belongs to this component, so its signal never outlives it.
  interShowing_ = true;
  interstitial->onClosed.connect([this] {
    interShowing_ = false;
    RequestInterstitial();
  });
  interstitial->show();
  if (callback) callback(true);
}

void AdHandler::ShowRewardVideo(Callback handler) {
  if (!IsReady()) {
    if (handler) handler(false);
    return;
  }
  rewardAction = std::move(handler);
  rewardSuccess = false;
  rewardShowing_ = true;
  rewardedAd->onClosed.connect([this] { OnRewardClosed(); });
  rewardedAd->show([this](double amount) { OnRewardEarned(amount); });
}

void AdHandler::OnRewardEarned(double amount) {
  if (amount <= 0) return;
  rewardSuccess = true;
  // Without an active object no routine runs; the reward is not held back.
  if (!startRoutine(DelayedRewardSuccess()).running()) RewardSuccess();
}

plat::Routine AdHandler::DelayedRewardSuccess() {
  co_await plat::WaitRealSeconds{kRewardWait};
  RewardSuccess();
}

void AdHandler::OnRewardClosed() {
  rewardShowing_ = false;
  // An earned reward is reported by the delayed RewardSuccess.
  if (rewardSuccess) return;
  Callback action = std::exchange(rewardAction, nullptr);
  if (action) action(false);
  RequestRewardVideo();
}

void AdHandler::RewardSuccess() {
  Callback action = std::exchange(rewardAction, nullptr);
  if (action) action(rewardSuccess);
  RequestRewardVideo();
}

void AdHandler::DestroyInterstitial() {
  interShowing_ = false;
  if (!interstitial) return;
  interstitial->destroy();
  interstitial.reset();
}

void AdHandler::DestroyRewardVideo() {
  rewardShowing_ = false;
  if (!rewardedAd) return;
  rewardedAd->destroy();
  rewardedAd.reset();
}

int32_t AdHandler::PlayCounter::GetPlayCount() const {
  return AdCounters::current().playCount;
}

void AdHandler::PlayCounter::ResetPlayCount() {
  AdCounters::current().playCount = 0;
}
