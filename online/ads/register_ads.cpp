#include "online/ads/register_ads.hpp"

#include "online/ads/ad_handler.hpp"
#include "online/ads/ads_controller.hpp"
#include "online/ads/banner_top_ui.hpp"
#include "platform/core/registry.hpp"

void registerAdTypes() {
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<AdHandler>("AdHandler")
      .method("PreloadingBanner", &AdHandler::PreloadingBanner)
      .method("RequestBanner", &AdHandler::RequestBanner)
      .method("ShowBanner", &AdHandler::ShowBanner)
      .method("HideBanner", &AdHandler::HideBanner)
      .method("DestroyBannerAd", &AdHandler::DestroyBannerAd)
      .method("RequestInterstitial", &AdHandler::RequestInterstitial)
      .method("IsInterReady", &AdHandler::IsInterReady)
      .method("RequestRewardVideo", &AdHandler::RequestRewardVideo)
      .method("IsReady", &AdHandler::IsReady)
      .method("RewardSuccess", &AdHandler::RewardSuccess)
      .method("DestroyInterstitial", &AdHandler::DestroyInterstitial)
      .method("DestroyRewardVideo", &AdHandler::DestroyRewardVideo)
      .staticMethod("IsVideoReady", &ADSController::IsVideoReady)
      .staticMethod("EndGameShowAds", &ADSController::EndGameShowAds)
      .staticMethod("RequestEndGameAds", &ADSController::RequestEndGameAds);

  reg.component<BannerTopUI>("BannerTopUI");
}
