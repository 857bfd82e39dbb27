#pragma once
// An advertising SDK for tests of game code: loads succeed or fail and shows
// earn or not as the test scripted, after a given number of frames, and
// every call is recorded.
//
// Scripted outcomes are queued per kind and used one per load (or show), in
// order; when none is queued the default is used (a load that fills on the
// next frame; a show that earns 1 and closes on the next frame).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_handle.hpp"
#include "platform/ads/ad_sdk.hpp"
#include "platform/core/engine.hpp"

namespace plat::ads {

struct ScriptedLoad {
  bool fill = true;
  int delayFrames = 1;
  std::string error = "no fill";  // why it does not fill, when it does not
  bool canShow = true;            // what the loaded ad says until shown
};

struct ScriptedShow {
  bool earn = true;  // rewarded: watched to the end
  double amount = 1;
  int closeAfterFrames = 1;
};

enum class AdOp {
  Initialize,
  CreateTopBanner,
  LoadInterstitial,
  LoadRewarded,
  ShowInterstitial,
  ShowRewarded,
  DestroyBanner,
  DestroyInterstitial,
  DestroyRewarded,
};

struct AdCall {
  AdOp op;
  std::string unitId;
};

class ScriptedAdSdk final : public Sdk {
 public:
  explicit ScriptedAdSdk(Engine& engine = Engine::current());
  ~ScriptedAdSdk() override;

  void scriptLoad(AdKind kind, ScriptedLoad load);
  void setDefaultLoad(AdKind kind, ScriptedLoad load);
  void scriptShow(ScriptedShow show);
  void setDefaultShow(ScriptedShow show);
  void setInitializeFrames(int frames) { initializeFrames_ = frames; }

  const std::vector<AdCall>& calls() const { return calls_; }
  std::vector<AdOp> ops() const;
  void clearCalls() { calls_.clear(); }

  void initialize(std::function<void()> onComplete) override;
  std::unique_ptr<Banner> createTopBanner(std::string unitId) override;
  void loadInterstitial(std::string unitId, InterstitialDone done) override;
  void loadRewarded(std::string unitId, RewardedDone done) override;

  // Called by its ads as they are destroyed (see detail::AdHandle).
  void adDestroyed(AdKind kind, const void* ad, const std::string& unitId);

 private:
  ScriptedLoad nextLoad(AdKind kind);
  ScriptedShow nextShow();
  void record(AdOp op, const std::string& unitId) { calls_.push_back({op, unitId}); }
  void later(int frames, std::function<void()> fn);
  // An interstitial or a rewarded video (`Made`), as the next scripted load says.
  template <class Made, class Done>
  void loadFullScreen(AdKind kind, AdOp op, std::string unitId, Done done);

  Engine& engine_;
  std::shared_ptr<detail::SdkLink<ScriptedAdSdk>> link_;
  std::map<AdKind, std::deque<ScriptedLoad>> loads_;
  std::map<AdKind, ScriptedLoad> defaultLoads_;
  std::deque<ScriptedShow> shows_;
  ScriptedShow defaultShow_;
  int initializeFrames_ = 1;
  std::vector<AdCall> calls_;

  // The interstitials and rewarded videos it makes.
  template <class Ad>
  class ScriptedFullScreen;
  class ScriptedInterstitial;
  class ScriptedRewarded;
};

}  // namespace plat::ads
