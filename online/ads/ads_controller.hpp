#pragma once
// ADSController: the front that screens, the main controller and the state
// machines use for advertising, over AdHandler.Instance() (without one,
// nothing is ready and nothing is shown). Its two counters start at 0 with
// the engine and are never stored.
#include <cstdint>
#include <functional>

class ADSController {
 public:
  // Games ended since the app started. The review prompt of the match rules
  // reads it and resets it to 0 (through the match layer's ad counter).
  static int32_t& playCount();
  // Games ended since the last interstitial was shown.
  static int32_t& showCount();

  // A rewarded video is ready.
  static bool IsVideoReady();
  // Ready: AdHandler::ShowRewardVideo, its answer passed on to `callback`.
  // Not ready: `callback` gets false before this returns. A screen shows its
  // "loading" overlay around the call and grants the reward only on true.
  static void ShowVideo(std::function<void(bool)> callback);
  // The end-of-game interstitial: counts the game; from the
  // TqConst::interstitialInterval-th game since the last interstitial on,
  // shows one if it is ready (and then starts counting again).
  static void EndGameShowAds();
  // Preloads the interstitial and the video (AdHandler::PreloadingBanner).
  static void RequestEndGameAds();
};
