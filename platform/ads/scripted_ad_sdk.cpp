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

using ScriptedBanner = detail::BannerHandle<ScriptedAdSdk>;

// An interstitial or a rewarded video: shown once, closing (and earning) as
// the next scripted show says.
template <class Ad>
class ScriptedAdSdk::ScriptedFullScreen : public detail::AdHandle<Ad, ScriptedAdSdk> {
 public:
  ScriptedFullScreen(std::shared_ptr<detail::SdkLink<ScriptedAdSdk>> link, AdKind kind, std::string unitId,
                     bool canShow)
      : detail::AdHandle<Ad, ScriptedAdSdk>(std::move(link), kind, std::move(unitId)), canShow_(canShow) {}
  bool canShow() const override { return canShow_ && this->showable(); }

 protected:
  void present(AdOp op, std::function<void(double)> onEarned) {
    if (!canShow()) return;
    this->markShown();
    ScriptedAdSdk& sdk = *this->sdk();
    sdk.record(op, this->unitId());
    const ScriptedShow s = sdk.nextShow();
    sdk.later(s.closeAfterFrames, [finish = this->closer(std::move(onEarned)), s] { finish(s.earn, s.amount); });
  }

 private:
  bool canShow_;
};

class ScriptedAdSdk::ScriptedInterstitial final : public ScriptedFullScreen<Interstitial> {
 public:
  ScriptedInterstitial(std::shared_ptr<detail::SdkLink<ScriptedAdSdk>> link, std::string unitId, bool canShow)
      : ScriptedFullScreen(std::move(link), AdKind::Interstitial, std::move(unitId), canShow) {}
  void show() override { present(AdOp::ShowInterstitial, nullptr); }
};

class ScriptedAdSdk::ScriptedRewarded final : public ScriptedFullScreen<Rewarded> {
 public:
  ScriptedRewarded(std::shared_ptr<detail::SdkLink<ScriptedAdSdk>> link, std::string unitId, bool canShow)
      : ScriptedFullScreen(std::move(link), AdKind::Rewarded, std::move(unitId), canShow) {}
  void show(std::function<void(double)> onEarned) override { present(AdOp::ShowRewarded, std::move(onEarned)); }
};

ScriptedAdSdk::ScriptedAdSdk(Engine& engine)
    : engine_(engine), link_(std::make_shared<detail::SdkLink<ScriptedAdSdk>>()) {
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
    ScriptedBanner::finishLoad(raw, alive, l.fill ? Result<void>() : Result<void>(Error::because(l.error)));
  });
  return banner;
}

void ScriptedAdSdk::adDestroyed(AdKind kind, const void*, const std::string& unitId) {
  record(kind == AdKind::Banner         ? AdOp::DestroyBanner
         : kind == AdKind::Interstitial ? AdOp::DestroyInterstitial
                                        : AdOp::DestroyRewarded,
         unitId);
}

template <class Made, class Done>
void ScriptedAdSdk::loadFullScreen(AdKind kind, AdOp op, std::string unitId, Done done) {
  record(op, unitId);
  const ScriptedLoad l = nextLoad(kind);
  later(l.delayFrames, [this, unitId = std::move(unitId), l, done = std::move(done)] {
    if (!done) return;
    if (!l.fill) return done(Error::because(l.error));
    done(std::make_unique<Made>(link_, unitId, l.canShow));
  });
}

void ScriptedAdSdk::loadInterstitial(std::string unitId, InterstitialDone done) {
  loadFullScreen<ScriptedInterstitial>(AdKind::Interstitial, AdOp::LoadInterstitial, std::move(unitId),
                                       std::move(done));
}

void ScriptedAdSdk::loadRewarded(std::string unitId, RewardedDone done) {
  loadFullScreen<ScriptedRewarded>(AdKind::Rewarded, AdOp::LoadRewarded, std::move(unitId), std::move(done));
}

}  // namespace plat::ads
