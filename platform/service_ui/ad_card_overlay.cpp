#include "platform/service_ui/ad_card_overlay.hpp"

#include <cmath>

#include "platform/ads/ad_sdk.hpp"
#include "platform/ads/local_ad_sdk.hpp"
#include "platform/core/game_object.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace plat::service_ui {

namespace {

constexpr Color kBackdrop{0.04f, 0.05f, 0.08f, 1.f};
constexpr Color kCard{0.07f, 0.36f, 0.33f, 1.f};
constexpr Color kBadge{0.95f, 0.75f, 0.1f, 1.f};
constexpr Color kStrip{0.1f, 0.12f, 0.16f, 0.95f};

ads::LocalAdSdk* localSdk() {
  return dynamic_cast<ads::LocalAdSdk*>(&ads::sdk());
}

int wholeSecondsLeft(double seconds) {
  return seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-9)) : 0;
}

// A fixed size at a corner of the parent (pivot and anchors at the corner).
Place corner(Vec2 anchor, Vec2 size, Vec2 position) {
  return {anchor, anchor, anchor, size, position};
}

}  // namespace

AdCardOverlay::AdCardOverlay() : engine_(Engine::current()) {
  engine_.addSystem(this);
}

AdCardOverlay::~AdCardOverlay() {
  engine_.removeSystem(this);
}

AdCardOverlay& AdCardOverlay::current() {
  return Engine::current().local<AdCardOverlay>();
}

GameObject* AdCardOverlay::card() const {
  GameObject* g = card_.get();
  return g && !g->destroyRequested() ? g : nullptr;
}

GameObject* AdCardOverlay::banner() const {
  GameObject* g = banner_.get();
  return g && !g->destroyRequested() ? g : nullptr;
}

Button* AdCardOverlay::closeButton() const {
  GameObject* g = close_.get();
  return card() && g && g->activeInHierarchy() ? g->getComponent<Button>() : nullptr;
}

void AdCardOverlay::lateUpdate(float) {
  sync();
}

void AdCardOverlay::sync() {
  ads::LocalAdSdk* sdk = localSdk();
  const std::optional<ads::AdCard> shown = sdk ? sdk->currentCard() : std::nullopt;
  if (!shown) {
    closeCard();
  } else {
    const bool rewarded = shown->kind == ads::AdKind::Rewarded;
    // A card that started over (another ad right after the last) is a new card.
    if (card() && (rewarded != lastRewarded_ || shown->secondsShown < lastSecondsShown_)) closeCard();
    if (!card()) buildCard(rewarded);
    lastSecondsShown_ = shown->secondsShown;
    lastRewarded_ = rewarded;
    if (GameObject* b = close_.get()) b->setActive(shown->skippable);
    if (Text* t = countdown_.get()) {
      const double left = shown->lengthSeconds - shown->secondsShown;
      if (rewarded)
        t->text = tr("adRewardIn", "Reward in") + " " + std::to_string(wholeSecondsLeft(left));
      else if (!shown->skippable)
        t->text = tr("adSkipIn", "Skip in") + " " +
                  std::to_string(wholeSecondsLeft(sdk->settings().skipAfterSeconds - shown->secondsShown));
      else
        t->text = tr("adClosesIn", "Closes in") + " " + std::to_string(wholeSecondsLeft(left));
    }
  }

  const bool bannerUp = sdk && sdk->topBanner().has_value();
  if (bannerUp && !banner()) buildBanner();
  if (!bannerUp) closeBanner();
}

void AdCardOverlay::buildCard(bool rewarded) {
  GameObject& root = makeOverlay("AdCard", kCardSortingOrder, Color{0, 0, 0, 0});
  card_ = &root;
  makePanel(root, "Backdrop", Place::fill(), kBackdrop);

  GameObject& card = makePanel(root, "Card", Place::centred({900, 520}), kCard).gameObject();
  makeLabel(card, "Title", Place::centred({840, 140}, {0, 60}), "Tenring", 96, TextAnchor::MiddleCenter);
  makeLabel(card, "Tagline", Place::centred({840, 60}, {0, -50}), tr("adTagline", "One finger. Ten rings."), 36,
            TextAnchor::MiddleCenter);
  makeLabel(card, "Pitch", Place::centred({840, 60}, {0, -150}), tr("adPitch", "Air rifle, shotgun and air pistol."),
            28, TextAnchor::MiddleCenter, colors::kTextDim);

  Image& badge = makePanel(root, "AdLabel", corner({0, 1}, {80, 44}, {24, -20}), kBadge);
  badge.raycastTarget = false;
  makeLabel(badge.gameObject(), "Text", Place::fill(), tr("adLabel", "Ad"), 26, TextAnchor::MiddleCenter,
            colors::kTextDark);

  countdown_ = &makeLabel(root, "Countdown", corner({1, 1}, {360, 44}, {-24, -20}), "", 28, TextAnchor::MiddleRight);
  Button& close = makeButton(
      root, "Skip", corner({1, 1}, {200, 64}, {-24, -76}), rewarded ? tr("adClose", "Close") : tr("adSkip", "Skip"),
      [] {
        if (ads::LocalAdSdk* sdk = localSdk()) sdk->skipCurrent();
      },
      colors::kButtonQuiet);
  close_ = &close.gameObject();
  close.gameObject().setActive(false);
}

void AdCardOverlay::closeCard() {
  if (GameObject* g = card()) engine_.destroy(*g);
  card_.reset();
  close_.reset();
  countdown_.reset();
  lastSecondsShown_ = 0;
}

void AdCardOverlay::buildBanner() {
  GameObject& root = makeOverlay("AdBanner", kBannerSortingOrder, Color{0, 0, 0, 0});
  banner_ = &root;
  // Catches the presses on it, as a real banner does.
  GameObject& strip = makePanel(root, "Strip", Place::row(0, 90), kStrip).gameObject();
  makeLabel(strip, "Text", Place::fill(8), tr("adBanner", "Tenring - one finger, ten rings"), 30,
            TextAnchor::MiddleCenter);
  Image& badge = makePanel(strip, "AdLabel", corner({0, 0.5f}, {64, 36}, {16, 0}), kBadge);
  badge.raycastTarget = false;
  makeLabel(badge.gameObject(), "Text", Place::fill(), tr("adLabel", "Ad"), 22, TextAnchor::MiddleCenter,
            colors::kTextDark);
}

void AdCardOverlay::closeBanner() {
  if (GameObject* g = banner()) engine_.destroy(*g);
  banner_.reset();
}

}  // namespace plat::service_ui
