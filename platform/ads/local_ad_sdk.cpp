#include "platform/ads/local_ad_sdk.hpp"

#include <algorithm>

namespace plat::ads {

// What ad objects hold of their SDK: cleared when the SDK goes, so an ad kept
// longer than its SDK just stops working.
struct LocalAdSdk::Link {
  LocalAdSdk* sdk = nullptr;
};

class LocalAdSdk::LocalBanner final : public Banner {
 public:
  LocalBanner(std::shared_ptr<Link> link, std::string unitId) : link_(std::move(link)), unitId_(std::move(unitId)) {}
  ~LocalBanner() override { destroy(); }

  bool isLoaded() const override { return loaded_ && alive_; }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (LocalAdSdk* sdk = link_->sdk) std::erase(sdk->banners_, this);
  }

  std::weak_ptr<bool> token() const { return alive_; }
  void loaded() { loaded_ = true; }
  const std::string& unitId() const { return unitId_; }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool loaded_ = false;
};

class LocalAdSdk::LocalInterstitial final : public Interstitial {
 public:
  LocalInterstitial(std::shared_ptr<Link> link, std::string unitId)
      : link_(std::move(link)), unitId_(std::move(unitId)) {}
  ~LocalInterstitial() override { destroy(); }

  bool canShow() const override { return alive_ && !shown_ && link_->sdk && !link_->sdk->showing_; }
  void show() override {
    if (!canShow()) return;
    shown_ = true;
    link_->sdk->startCard(AdKind::Interstitial, unitId_, this, [this, alive = std::weak_ptr<bool>(alive_)](bool) {
      if (alive.lock()) onClosed.emit();
    });
  }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (LocalAdSdk* sdk = link_->sdk) sdk->dropCard(this);
  }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool shown_ = false;
};

class LocalAdSdk::LocalRewarded final : public Rewarded {
 public:
  LocalRewarded(std::shared_ptr<Link> link, std::string unitId) : link_(std::move(link)), unitId_(std::move(unitId)) {}
  ~LocalRewarded() override { destroy(); }

  bool canShow() const override { return alive_ && !shown_ && link_->sdk && !link_->sdk->showing_; }
  void show(std::function<void(double)> onEarned) override {
    if (!canShow()) return;
    shown_ = true;
    const double amount = link_->sdk->settings_.rewardAmount;
    link_->sdk->startCard(
        AdKind::Rewarded, unitId_, this,
        [this, alive = std::weak_ptr<bool>(alive_), amount, onEarned = std::move(onEarned)](bool watched) {
          if (watched && onEarned && alive.lock()) onEarned(amount);
          // The reward handler may have destroyed this ad.
          if (alive.lock()) onClosed.emit();
        });
  }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (LocalAdSdk* sdk = link_->sdk) sdk->dropCard(this);
  }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool shown_ = false;
};

LocalAdSdk::LocalAdSdk(Engine& engine, LocalAdSettings settings)
    : engine_(engine), settings_(settings), link_(std::make_shared<Link>()) {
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

std::optional<LoadError> LocalAdSdk::drawLoad() {
  if (offline_) return LoadError{"offline: no ad could be fetched"};
  const double fill = settings_.fillRate;
  if (fill >= 1) return std::nullopt;
  if (fill <= 0 || random_.value() >= fill) return LoadError{"no fill: no ad is available for this unit"};
  return std::nullopt;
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
  LocalBanner* raw = banner.get();
  schedule(settings_.loadSeconds, [this, raw, alive = raw->token()] {
    if (!alive.lock()) return;
    if (auto error = drawLoad()) {
      raw->onFailed.emit(*error);
      return;
    }
    raw->loaded();
    raw->onLoaded.emit();
  });
  return banner;
}

void LocalAdSdk::loadInterstitial(std::string unitId, InterstitialDone done) {
  schedule(settings_.loadSeconds, [this, unitId = std::move(unitId), done = std::move(done)] {
    std::optional<LoadError> error = drawLoad();
    std::unique_ptr<Interstitial> ad;
    if (!error) ad = std::make_unique<LocalInterstitial>(link_, unitId);
    if (done) done(std::move(ad), std::move(error));
  });
}

void LocalAdSdk::loadRewarded(std::string unitId, RewardedDone done) {
  schedule(settings_.loadSeconds, [this, unitId = std::move(unitId), done = std::move(done)] {
    std::optional<LoadError> error = drawLoad();
    std::unique_ptr<Rewarded> ad;
    if (!error) ad = std::make_unique<LocalRewarded>(link_, unitId);
    if (done) done(std::move(ad), std::move(error));
  });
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
  const std::shared_ptr<Link> link = link_;
  for (Task& task : due) {
    task.run();
    if (!link->sdk) return;
  }
}

}  // namespace plat::ads
