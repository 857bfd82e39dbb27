#pragma once
// What the ad objects of every advertising SDK share; for the SDKs' own use.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads/ad_sdk.hpp"

namespace plat::ads::detail {

// What an SDK's ads hold of it: cleared when the SDK goes, so that an ad kept
// longer than its SDK stops working and answers still on their way to a gone
// SDK are dropped.
template <class Sdk>
struct SdkLink {
  Sdk* sdk = nullptr;
};

// An ad of `Sdk` of the kind `Ad` (Banner, Interstitial or Rewarded): its
// unit id, the link to its SDK, and a token that lives until destroy(),
// which callbacks hold so that nothing reaches a destroyed ad. destroy(),
// also from the destructor, tells the SDK if it is still there through
// Sdk::adDestroyed(kind, ad, unitId); `ad` is this handle's address.
template <class Ad, class Sdk>
class AdHandle : public Ad {
 public:
  AdHandle(std::shared_ptr<SdkLink<Sdk>> link, AdKind kind, std::string unitId)
      : link_(std::move(link)), kind_(kind), unitId_(std::move(unitId)) {}
  ~AdHandle() override { destroy(); }
  AdHandle(const AdHandle&) = delete;
  AdHandle& operator=(const AdHandle&) = delete;

  void destroy() final {
    if (!alive_) return;
    alive_.reset();
    if (Sdk* sdk = link_->sdk) sdk->adDestroyed(kind_, address(), unitId_);
  }

  std::weak_ptr<bool> token() const { return alive_; }
  const std::string& unitId() const { return unitId_; }
  AdKind kind() const { return kind_; }
  // What the SDK hears in adDestroyed.
  const void* address() const { return this; }

 protected:
  bool alive() const { return alive_ != nullptr; }
  Sdk* sdk() const { return link_->sdk; }
  // An interstitial or a rewarded video shows once: alive, not shown yet,
  // and its SDK still there.
  bool showable() const { return alive_ && !shown_ && link_->sdk; }
  void markShown() { shown_ = true; }
  // What a shown ad runs when it ends: the reward first when it was watched
  // to the end and there is a handler, then onClosed; nothing once the ad
  // is destroyed (the reward handler may destroy it).
  std::function<void(bool watched, double amount)> closer(std::function<void(double)> onEarned) {
    return [this, alive = token(), onEarned = std::move(onEarned)](bool watched, double amount) {
      if (watched && onEarned && alive.lock()) onEarned(amount);
      if (alive.lock()) this->onClosed.emit();
    };
  }

 private:
  std::shared_ptr<SdkLink<Sdk>> link_;
  AdKind kind_;
  std::string unitId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool shown_ = false;
};

// A banner of `Sdk`, loaded once its SDK says so.
template <class Sdk>
class BannerHandle final : public AdHandle<Banner, Sdk> {
 public:
  BannerHandle(std::shared_ptr<SdkLink<Sdk>> link, std::string unitId)
      : AdHandle<Banner, Sdk>(std::move(link), AdKind::Banner, std::move(unitId)) {}
  bool isLoaded() const override { return this->alive() && loaded_; }

  // Reports how the load went through the banner's signals, unless the
  // banner was destroyed meanwhile (`token` is its token()).
  static void finishLoad(BannerHandle* banner, const std::weak_ptr<bool>& token, const Result<void>& loaded) {
    if (!token.lock()) return;
    if (!loaded) {
      banner->onFailed.emit(loaded.error());
      return;
    }
    banner->loaded_ = true;
    banner->onLoaded.emit();
  }

 private:
  bool loaded_ = false;
};

}  // namespace plat::ads::detail
