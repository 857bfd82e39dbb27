#pragma once
// AdHandler: the game's one owner of the advertising SDK's ads (the
// engine's plat::ads::sdk(); on the desktop the local house ads): the top
// banner, one interstitial and one rewarded video kept loaded in advance,
// and whether the video on show earned its reward. Screens reach it through
// ADSController; the unit ids are AdState's Android ones.
//
// Loads answer on later frames. A failed load is tried again at once, at
// most four times in a row; after that every failure is final until a load
// succeeds (interstCount / rewardCount count the failures in a row). Nothing
// is logged or shown to the player from here.
//
// The rewarded video: the handler given to ShowRewardVideo is called at
// most once per showing: with true half a second (real time) after the SDK
// reported an earned reward of more than 0, or with false when the video
// closes without one (or when no video is ready, at once). The next video
// is requested after either.
#include <cstdint>
#include <functional>
#include <memory>

#include "match/match_services.hpp"
#include "platform/ads/ad_sdk.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class AdHandler : public plat::Behaviour {
 public:
  using Callback = std::function<void(bool)>;

  // Real-time waits of the preloading, and from the earned reward to the
  // handler.
  static constexpr float kPreloadingWait = 0.3f;
  static constexpr float kRewardWait = 0.5f;
  // Immediate retries of a failed load.
  static constexpr int32_t kMaxRetries = 4;

  bool isInit = false;  // the SDK reported its initialisation complete
  std::unique_ptr<plat::ads::Banner> bannerView;
  std::unique_ptr<plat::ads::Interstitial> interstitial;
  int32_t interstCount = 0;  // failed interstitial loads in a row
  std::unique_ptr<plat::ads::Rewarded> rewardedAd;
  int32_t rewardCount = 0;     // failed rewarded loads in a row
  bool rewardSuccess = false;  // the video on show earned its reward
  bool loadedInter = false;    // an interstitial load is in flight
  bool loadedRewad = false;    // a rewarded video load is in flight
  Callback rewardAction;       // the handler of the video on show

  // The live instance, or nullptr.
  static AdHandler* Instance();

  // A second instance, or one made before the boot scene ran, destroys its
  // own object. Otherwise this becomes Instance and fills the match layer's
  // ad counter slot (ADSController.playCount).
  void awake() override;
  // Initialises the SDK; when it reports completion, isInit becomes true
  // and PreloadingBanner runs.
  void start() override;
  void onDestroy() override;

  // Only once initialised: 0.3 s later RequestInterstitial, 0.3 s after
  // that RequestRewardVideo. (It preloads the full-screen ads, not the
  // banner.)
  void PreloadingBanner();

  // Destroys the banner on show and creates a new top banner, which loads
  // itself.
  void RequestBanner();
  void ShowBanner() { RequestBanner(); }
  // Destroy the banner, if there is one.
  void HideBanner();
  void DestroyBannerAd();

  // Nothing while an interstitial is ready, on show, or a load is in
  // flight; otherwise destroys the old interstitial and loads a new one.
  // (The one on show is replaced once it closes: destroying it would take
  // it off the screen.)
  void RequestInterstitial();
  bool IsInterReady() const;
  // The same for the rewarded video.
  void RequestRewardVideo();
  bool IsReady() const;

  // Ready: shows the interstitial, calls `callback` with true at once and
  // requests a new one when it closes. Not ready: `callback` gets false at
  // once. The callback may be empty.
  void ShowInterstitial(Callback callback);
  // Ready: keeps `handler` as rewardAction, clears rewardSuccess and shows
  // the video. Not ready: `handler` gets false at once. May be empty.
  void ShowRewardVideo(Callback handler);
  // Calls rewardAction (once; it is cleared) with rewardSuccess, then
  // RequestRewardVideo.
  void RewardSuccess();

  void DestroyInterstitial();
  void DestroyRewardVideo();

 private:
  // The match rules' side of ADSController.playCount.
  class PlayCounter final : public MatchAdCounter {
   public:
    int32_t GetPlayCount() const override;
    void ResetPlayCount() override;
  };

  plat::Routine Preloading();
  plat::Routine DelayedRewardSuccess();
  void OnInterstitialLoaded(plat::Result<std::unique_ptr<plat::ads::Interstitial>> loaded);
  void OnRewardedLoaded(plat::Result<std::unique_ptr<plat::ads::Rewarded>> loaded);
  void OnRewardEarned(double amount);
  void OnRewardClosed();

  PlayCounter counter_;
  // Shown and not closed yet.
  bool interShowing_ = false;
  bool rewardShowing_ = false;
};
