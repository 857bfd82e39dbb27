#pragma once
// The advertising layer: a banner at the top of the screen, interstitials
// and rewarded videos, each loaded for an ad unit id.
//
// Every callback and signal comes on the main thread from the frame loop,
// never inside the call that caused it. After destroy() (or the object's
// destruction) an ad emits nothing more. Callbacks of an Sdk destroyed
// before they came are dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result/result.hpp"
#include "platform/core/signal.hpp"

namespace plat::ads {

enum class AdKind { Banner, Interstitial, Rewarded };

// Loads itself when created; shown at the top of the screen while it lives.
class Banner {
 public:
  virtual ~Banner() = default;
  virtual bool isLoaded() const = 0;
  virtual void destroy() = 0;
  Signal<> onLoaded;
  // Why the banner could not be loaded ("no fill: ...").
  Signal<const Error&> onFailed;
};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  // Loaded, not yet shown, not destroyed, and nothing else on show.
  virtual bool canShow() const = 0;
  // Shows it once; does nothing when canShow() is false.
  virtual void show() = 0;
  virtual void destroy() = 0;
  // The player closed it, or it ended.
  Signal<> onClosed;
};

class Rewarded {
 public:
  virtual ~Rewarded() = default;
  virtual bool canShow() const = 0;
  // Shows it once; does nothing when canShow() is false. When the video is
  // watched to the end, `onEarned` gets the reward amount, then onClosed
  // follows; a video closed early emits only onClosed.
  virtual void show(std::function<void(double amount)> onEarned) = 0;
  virtual void destroy() = 0;
  Signal<> onClosed;
};

class Sdk {
 public:
  using InterstitialDone = std::function<void(Result<std::unique_ptr<Interstitial>>)>;
  using RewardedDone = std::function<void(Result<std::unique_ptr<Rewarded>>)>;

  virtual ~Sdk() = default;
  virtual void initialize(std::function<void()> onComplete) = 0;
  // A banner of the standard size at the top of the screen; it starts
  // loading at once and reports through its signals.
  virtual std::unique_ptr<Banner> createTopBanner(std::string unitId) = 0;
  // Answers with the ad, or why none was loaded.
  virtual void loadInterstitial(std::string unitId, InterstitialDone done) = 0;
  virtual void loadRewarded(std::string unitId, RewardedDone done) = 0;
};

// The SDK of the current engine: a LocalAdSdk until another is set.
Sdk& sdk();
void setSdk(std::unique_ptr<Sdk> sdk);

}  // namespace plat::ads
