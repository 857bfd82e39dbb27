#pragma once
// The online fixture with the advertising of each engine on the scripted
// SDK, and the ad unit ids written to the scratch assets' config/ads.json.
#include <memory>
#include <string>

#include "online/ads/ad_handler.hpp"
#include "online/ads/ad_state.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "tests/online/online_fixture.hpp"

namespace ads_testing {

inline constexpr const char* kBannerId = "unit.android.banner";
inline constexpr const char* kInterstitialId = "unit.android.interstitial";
inline constexpr const char* kRewardId = "unit.android.reward";

// The eight ids, each "unit.<platform>.<kind>".
inline std::string adConfigText() {
  return R"({"androidAppId": "unit.android.app", "iosAppId": "unit.ios.app",
    "androidBannerId": "unit.android.banner", "iosBannerId": "unit.ios.banner",
    "androidInterstitialId": "unit.android.interstitial", "iosInterstitialId": "unit.ios.interstitial",
    "androidRewardVideoId": "unit.android.reward", "iosRewardVideoId": "unit.ios.reward"})";
}

class AdsFixture : public online_testing::OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    writeAsset("config/ads.json", adConfigText());
  }
  void engineMade(plat::Engine& engine) override {
    auto sdk = std::make_unique<plat::ads::ScriptedAdSdk>(engine);
    sdk_ = sdk.get();
    plat::ads::setSdk(std::move(sdk));
  }

  plat::ads::ScriptedAdSdk& sdk() { return *sdk_; }

  // An AdHandler as the boot scene makes it; nothing has run yet.
  AdHandler& makeHandler() { return make<AdHandler>("adHandler"); }
  // An AdHandler past its start-up: initialised, with both preloads
  // answered (by default they fill), and the SDK's record cleared.
  AdHandler& readyHandler() {
    AdHandler& h = makeHandler();
    stepSeconds(1);
    sdk().clearCalls();
    return h;
  }

 private:
  plat::ads::ScriptedAdSdk* sdk_ = nullptr;
};

}  // namespace ads_testing
