#pragma once
// The desktop's advertising: no network and no tracking. Loads succeed after
// a short delay (unless offline or unlucky with the fill rate), and a shown
// ad is a house card that a backend or the UI draws from currentCard(),
// timed on real time (a paused game does not stop it):
//   interstitial: may be skipped after skipAfterSeconds, ends by itself
//     after interstitialSeconds;
//   rewarded video: may be closed at any time, forfeiting the reward; watched
//     for rewardedSeconds it earns rewardAmount, then closes.
// One card is on show at a time. The SDK must not outlive its engine.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_handle.hpp"
#include "platform/ads/ad_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/math/random.hpp"

namespace plat::ads {

struct LocalAdSettings {
  double loadSeconds = 0.5;
  double skipAfterSeconds = 2;
  double interstitialSeconds = 5;
  double rewardedSeconds = 5;
  double rewardAmount = 1;
  // The share of loads that find an ad: 1 always, 0 never.
  double fillRate = 1;
};

struct AdCard {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  double secondsShown = 0;
  double lengthSeconds = 0;
  bool skippable = false;
};

class LocalAdSdk final : public Sdk {
 public:
  explicit LocalAdSdk(Engine& engine = Engine::current(), LocalAdSettings settings = {});
  ~LocalAdSdk() override;
  LocalAdSdk(const LocalAdSdk&) = delete;
  LocalAdSdk& operator=(const LocalAdSdk&) = delete;

  LocalAdSettings& settings() { return settings_; }
  // Offline, every load fails (checked when the load completes).
  void setOffline(bool offline) { offline_ = offline; }
  bool isInitialized() const { return initialized_; }

  // The card on show, if any.
  std::optional<AdCard> currentCard() const;
  // The player closes the card. False when there is none or it may not be
  // closed yet. Its onClosed comes from the frame loop, not from this call.
  bool skipCurrent();
  // The unit id of the banner on show: the most recently loaded one alive.
  std::optional<std::string> topBanner() const;

  // Called by its ads as they are destroyed (see detail::AdHandle).
  void adDestroyed(AdKind kind, const void* ad, const std::string& unitId);

  void initialize(std::function<void()> onComplete) override;
  std::unique_ptr<Banner> createTopBanner(std::string unitId) override;
  void loadInterstitial(std::string unitId, InterstitialDone done) override;
  void loadRewarded(std::string unitId, RewardedDone done) override;

 private:
  class Clock final : public EngineSystem {
   public:
    explicit Clock(LocalAdSdk& sdk) : sdk_(sdk) {}
    void update(float) override { sdk_.tick(); }

   private:
    LocalAdSdk& sdk_;
  };
  struct Task {
    double due;
    uint64_t order;
    std::function<void()> run;
  };
  struct Showing {
    AdKind kind;
    std::string unitId;
    double startedAt;
    const void* owner;
    std::function<void(bool watchedToEnd)> finish;
  };

  void schedule(double delaySeconds, std::function<void()> fn);
  // An interstitial or a rewarded video (`Made`), after the load delay.
  template <class Made, class Done>
  void loadFullScreen(std::string unitId, Done done);
  Result<void> drawLoad();
  double now() const { return engine_.realtimeAsDouble(); }
  void tick();
  void startCard(AdKind kind, std::string unitId, const void* owner, std::function<void(bool)> finish);
  void dropCard(const void* owner);
  void endCard(bool watchedToEnd);
  double cardLength(AdKind kind) const;

  Engine& engine_;
  LocalAdSettings settings_;
  Clock clock_{*this};
  std::shared_ptr<detail::SdkLink<LocalAdSdk>> link_;
  Random random_{0x61647321};
  bool offline_ = false;
  bool initialized_ = false;
  std::vector<Task> tasks_;
  uint64_t nextOrder_ = 0;
  std::optional<Showing> showing_;
  std::vector<detail::AdHandle<Banner, LocalAdSdk>*> banners_;  // alive, oldest first

  // The interstitials and rewarded videos it makes.
  template <class Ad>
  class LocalFullScreen;
  class LocalInterstitial;
  class LocalRewarded;
};

}  // namespace plat::ads
