#pragma once
// Draws the local advertising SDK's house ads: while LocalAdSdk::
// currentCard() reports a card, a full-screen modal card (the "Tenring"
// house card with an "Ad" label, a countdown, and a Skip button for an
// interstitial, or a Close button for a rewarded video, shown only while
// the card may be closed, calling skipCurrent()); while topBanner() names a
// banner, a strip across the top of the screen. Nothing shows while the
// engine's SDK (ads::sdk(), which makes the local one when none was set) is
// another one.
//
// It follows the SDK in each frame's late update (after the SDK's clock
// ran), so a card shows from the frame it starts and goes in the frame it
// ends. Object names under the card's root "AdCard": Backdrop, Card/Title,
// AdLabel, Countdown, Skip; under the banner's root "AdBanner": Strip/Text.
#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Button;
class Text;
}  // namespace plat

namespace plat::service_ui {

class AdCardOverlay final : public EngineSystem {
 public:
  static constexpr int kCardSortingOrder = 32000;
  static constexpr int kBannerSortingOrder = 30500;

  AdCardOverlay();  // use current()
  ~AdCardOverlay() override;
  AdCardOverlay(const AdCardOverlay&) = delete;
  AdCardOverlay& operator=(const AdCardOverlay&) = delete;

  // The overlay of the current engine, made (and taking part in the frame)
  // on first use.
  static AdCardOverlay& current();
  static void install() { current(); }

  // The root of the card on show, or nullptr.
  GameObject* card() const;
  // The root of the banner strip on show, or nullptr.
  GameObject* banner() const;
  // The card's Skip / Close button while it is shown, or nullptr.
  Button* closeButton() const;

  // Brings what is shown in line with the SDK now (done every late update).
  void sync();
  void lateUpdate(float dt) override;

 private:
  void buildCard(bool rewarded);
  void closeCard();
  void buildBanner();
  void closeBanner();

  Engine& engine_;
  Ref<GameObject> card_, banner_, close_;
  Ref<Text> countdown_;
  double lastSecondsShown_ = 0;
  bool lastRewarded_ = false;
};

}  // namespace plat::service_ui
