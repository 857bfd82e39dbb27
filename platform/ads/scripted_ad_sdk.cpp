#include "platform/ads/scripted_ad_sdk.hpp"

namespace plat::ads {

namespace {

// Runs `fn` at the start of the frame `frames` frames from now (at least the
// next one).
void postAfterFrames(Engine& engine, int frames, std::function<void()> fn) {
  if (frames <= 1) {
    engine.post(std::move(fn));
    return;
  }
  engine.post([&engine, frames, fn = std::move(fn)]() mutable { postAfterFrames(engine, frames - 1, std::move(fn)); });
}

}  // namespace

// Cleared when the SDK goes: answers still queued for a gone SDK are dropped.
struct ScriptedAdSdk::Link {
  ScriptedAdSdk* sdk = nullptr;
};

class ScriptedAdSdk::ScriptedBanner final : public Banner {
 public:
  ScriptedBanner(std::shared_ptr<Link> link, std::string unitId) : link_(std::move(link)), unitId_(std::move(unitId)) {}
  ~ScriptedBanner() override { destroy(); }
  bool isLoaded() const override { return alive_ && loaded_; }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (link_->sdk) link_->sdk->record(AdOp::DestroyBanner, unitId_);
  }
  std::weak_ptr<bool> token() const { return alive_; }
  void loaded() { loaded_ = true; }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool loaded_ = false;
};

class ScriptedAdSdk::ScriptedInterstitial final : public Interstitial {
 public:
  ScriptedInterstitial(std::shared_ptr<Link> link, std::string unitId, bool canShow)
      : link_(std::move(link)), unitId_(std::move(unitId)), canShow_(canShow) {}
  ~ScriptedInterstitial() override { destroy(); }
  bool canShow() const override { return alive_ && canShow_ && !shown_ && link_->sdk; }
  void show() override {
    if (!canShow()) return;
    shown_ = true;
    ScriptedAdSdk& sdk = *link_->sdk;
    sdk.record(AdOp::ShowInterstitial, unitId_);
    const ScriptedShow s = sdk.nextShow();
    sdk.later(s.closeAfterFrames, [this, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) onClosed.emit();
    });
  }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (link_->sdk) link_->sdk->record(AdOp::DestroyInterstitial, unitId_);
  }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool canShow_;
  bool shown_ = false;
};

class ScriptedAdSdk::ScriptedRewarded final : public Rewarded {
 public:
  ScriptedRewarded(std::shared_ptr<Link> link, std::string unitId, bool canShow)
      : link_(std::move(link)), unitId_(std::move(unitId)), canShow_(canShow) {}
  ~ScriptedRewarded() override { destroy(); }
  bool canShow() const override { return alive_ && canShow_ && !shown_ && link_->sdk; }
  void show(std::function<void(double)> onEarned) override {
    if (!canShow()) return;
    shown_ = true;
    ScriptedAdSdk& sdk = *link_->sdk;
    sdk.record(AdOp::ShowRewarded, unitId_);
    const ScriptedShow s = sdk.nextShow();
    sdk.later(s.closeAfterFrames, [this, alive = std::weak_ptr<bool>(alive_), s, onEarned = std::move(onEarned)] {
      if (s.earn && onEarned && alive.lock()) onEarned(s.amount);
      if (alive.lock()) onClosed.emit();
    });
  }
  void destroy() override {
    if (!alive_) return;
    alive_.reset();
    if (link_->sdk) link_->sdk->record(AdOp::DestroyRewarded, unitId_);
  }

 private:
  std::shared_ptr<Link> link_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool canShow_;
  bool shown_ = false;
};

ScriptedAdSdk::ScriptedAdSdk(Engine& engine) : engine_(engine), link_(std::make_shared<Link>()) {
  link_->sdk = this;
}

ScriptedAdSdk::~ScriptedAdSdk() {
  link_->sdk = nullptr;
}

void ScriptedAdSdk::scriptLoad(AdKind kind, ScriptedLoad load) {
  loads_[kind].push_back(std::move(load));
}

void ScriptedAdSdk::setDefaultLoad(AdKind kind, ScriptedLoad load) {
  defaultLoads_[kind] = std::move(load);
}

void ScriptedAdSdk::scriptShow(ScriptedShow show) {
  shows_.push_back(show);
}

void ScriptedAdSdk::setDefaultShow(ScriptedShow show) {
  defaultShow_ = show;
}

std::vector<AdOp> ScriptedAdSdk::ops() const {
  std::vector<AdOp> out;
  for (auto& c : calls_) out.push_back(c.op);
  return out;
}

ScriptedLoad ScriptedAdSdk::nextLoad(AdKind kind) {
  auto& q = loads_[kind];
  if (!q.empty()) {
    ScriptedLoad l = std::move(q.front());
    q.pop_front();
    return l;
  }
  auto it = defaultLoads_.find(kind);
  return it == defaultLoads_.end() ? ScriptedLoad{} : it->second;
}

ScriptedShow ScriptedAdSdk::nextShow() {
  if (shows_.empty()) return defaultShow_;
  ScriptedShow s = shows_.front();
  shows_.pop_front();
  return s;
}

void ScriptedAdSdk::later(int frames, std::function<void()> fn) {
  postAfterFrames(engine_, frames, [link = link_, fn = std::move(fn)] {
    if (link->sdk) fn();
  });
}

void ScriptedAdSdk::initialize(std::function<void()> onComplete) {
  record(AdOp::Initialize, "");
  later(initializeFrames_, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

std::unique_ptr<Banner> ScriptedAdSdk::createTopBanner(std::string unitId) {
  record(AdOp::CreateTopBanner, unitId);
  auto banner = std::make_unique<ScriptedBanner>(link_, unitId);
  const ScriptedLoad l = nextLoad(AdKind::Banner);
  later(l.delayFrames, [raw = banner.get(), alive = banner->token(), l] {
    if (!alive.lock()) return;
    if (!l.fill) return raw->onFailed.emit(LoadError{l.error});
    raw->loaded();
    raw->onLoaded.emit();
  });
  return banner;
}

void ScriptedAdSdk::loadInterstitial(std::string unitId, InterstitialDone done) {
  record(AdOp::LoadInterstitial, unitId);
  const ScriptedLoad l = nextLoad(AdKind::Interstitial);
  later(l.delayFrames, [this, unitId = std::move(unitId), l, done = std::move(done)] {
    if (!done) return;
    if (!l.fill) return done(nullptr, LoadError{l.error});
    done(std::make_unique<ScriptedInterstitial>(link_, unitId, l.canShow), std::nullopt);
  });
}

void ScriptedAdSdk::loadRewarded(std::string unitId, RewardedDone done) {
  record(AdOp::LoadRewarded, unitId);
  const ScriptedLoad l = nextLoad(AdKind::Rewarded);
  later(l.delayFrames, [this, unitId = std::move(unitId), l, done = std::move(done)] {
    if (!done) return;
    if (!l.fill) return done(nullptr, LoadError{l.error});
    done(std::make_unique<ScriptedRewarded>(link_, unitId, l.canShow), std::nullopt);
  });
}

}  // namespace plat::ads
