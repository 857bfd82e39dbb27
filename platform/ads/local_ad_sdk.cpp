#include "platform/ads/local_ad_sdk.hpp"

#include <algorithm>

namespace plat::ads {

using LocalBanner = detail::BannerHandle<LocalAdSdk>;

// An interstitial or a rewarded video: a house card shown once, while no
// other card is on show.
template <class Ad>
class LocalAdSdk::LocalFullScreen : public detail::AdHandle<Ad, LocalAdSdk> {
 public:
  using detail::AdHandle<Ad, LocalAdSdk>::AdHandle;
  bool canShow() const override { return this->showable() && !this->sdk()->showing_; }

 protected:
  void present(std::function<void(double)> onEarned) {
    if (!canShow()) return;
    this->markShown();
    LocalAdSdk& sdk = *this->sdk();
    sdk.startCard(this->kind(), this->unitId(), this->address(),
                  [finish = this->closer(std::move(onEarned)), amount = sdk.settings_.rewardAmount](bool watched) {
                    finish(watched, amount);
                  });
  }
};

class LocalAdSdk::LocalInterstitial final : public LocalFullScreen<Interstitial> {
 public:
  LocalInterstitial(std::shared_ptr<detail::SdkLink<LocalAdSdk>> link, std::string unitId)
      : LocalFullScreen(std::move(link), AdKind::Interstitial, std::move(unitId)) {}
  void show() override { present(nullptr); }
};

class LocalAdSdk::LocalRewarded final : public LocalFullScreen<Rewarded> {
 public:
  LocalRewarded(std::shared_ptr<detail::SdkLink<LocalAdSdk>> link, std::string unitId)
      : LocalFullScreen(std::move(link), AdKind::Rewarded, std::move(unitId)) {}
  void show(std::function<void(double)> onEarned) override { present(std::move(onEarned)); }
};

LocalAdSdk::LocalAdSdk(Engine& engine, LocalAdSettings settings)
    : engine_(engine), settings_(settings), link_(std::make_shared<detail::SdkLink<LocalAdSdk>>()) {
  link_->sdk = this;
  engine_.addSystem(&clock_);
}

LocalAdSdk::~LocalAdSdk() {
  link_->sdk = nullptr;
  engine_.removeSystem(&clock_);
}

void LocalAdSdk::schedule(double delaySeconds, std::function<void()> fn) {
  tasks_.push_back({now() + delaySeconds, nextOrder_++, std::move(fn)});
}

Result<void> LocalAdSdk::drawLoad() {
  if (offline_) return Error::because("offline: no ad could be fetched");
  const double fill = settings_.fillRate;
  if (fill >= 1) return {};
  if (fill <= 0 || random_.value() >= fill) return Error::because("no fill: no ad is available for this unit");
  return {};
}

void LocalAdSdk::initialize(std::function<void()> onComplete) {
  schedule(0, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) onComplete();
  });
}

std::unique_ptr<Banner> LocalAdSdk::createTopBanner(std::string unitId) {
  auto banner = std::make_unique<LocalBanner>(link_, std::move(unitId));
  banners_.push_back(banner.get());
  schedule(settings_.loadSeconds, [this, raw = banner.get(), alive = banner->token()] {
    if (alive.lock()) LocalBanner::finishLoad(raw, alive, drawLoad());
  });
  return banner;
}

void LocalAdSdk::adDestroyed(AdKind kind, const void* ad, const std::string&) {
  if (kind == AdKind::Banner)
    std::erase_if(banners_, [&](const void* b) { return b == ad; });
  else
    dropCard(ad);
}

template <class Made, class Done>
void LocalAdSdk::loadFullScreen(std::string unitId, Done done) {
  schedule(settings_.loadSeconds, [this, unitId = std::move(unitId), done = std::move(done)] {
    Result<void> loaded = drawLoad();
    if (!done) return;
    if (!loaded) return done(std::move(loaded).error());
    done(std::make_unique<Made>(link_, unitId));
  });
}

void LocalAdSdk::loadInterstitial(std::string unitId, InterstitialDone done) {
  loadFullScreen<LocalInterstitial>(std::move(unitId), std::move(done));
}

void LocalAdSdk::loadRewarded(std::string unitId, RewardedDone done) {
  loadFullScreen<LocalRewarded>(std::move(unitId), std::move(done));
}

double LocalAdSdk::cardLength(AdKind kind) const {
  return kind == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
}

std::optional<AdCard> LocalAdSdk::currentCard() const {
  if (!showing_) return std::nullopt;
  AdCard card;
  card.kind = showing_->kind;
  card.unitId = showing_->unitId;
  card.secondsShown = now() - showing_->startedAt;
  card.lengthSeconds = cardLength(showing_->kind);
  card.skippable = showing_->kind == AdKind::Rewarded || card.secondsShown >= settings_.skipAfterSeconds;
  return card;
}

bool LocalAdSdk::skipCurrent() {
  auto card = currentCard();
  if (!card || !card->skippable) return false;
  endCard(false);
  return true;
}

std::optional<std::string> LocalAdSdk::topBanner() const {
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if ((*it)->isLoaded()) return (*it)->unitId();
  return std::nullopt;
}

void LocalAdSdk::startCard(AdKind kind, std::string unitId, const void* owner, std::function<void(bool)> finish) {
  showing_ = Showing{kind, std::move(unitId), now(), owner, std::move(finish)};
}

void LocalAdSdk::dropCard(const void* owner) {
  if (showing_ && showing_->owner == owner) showing_.reset();
}

void LocalAdSdk::endCard(bool watchedToEnd) {
  // The card goes at once; its events come from the frame loop.
  auto finish = std::move(showing_->finish);
  showing_.reset();
  schedule(0, [finish = std::move(finish), watchedToEnd] { finish(watchedToEnd); });
}

void LocalAdSdk::tick() {
  if (showing_ && now() - showing_->startedAt >= cardLength(showing_->kind)) endCard(true);

  // Tasks added while these run wait for the next frame.
  const double t = now();
  std::vector<Task> due;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->due <= t) {
      due.push_back(std::move(*it));
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  // A task may replace the SDK, destroying this one.
  const std::shared_ptr<detail::SdkLink<LocalAdSdk>> link = link_;
  for (Task& task : due) {
    task.run();
    if (!link->sdk) return;
  }
}

}  // namespace plat::ads
