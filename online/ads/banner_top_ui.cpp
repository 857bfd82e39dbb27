#include "online/ads/banner_top_ui.hpp"

#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

namespace {

struct Live {
  plat::Ref<BannerTopUI> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

}  // namespace

BannerTopUI* BannerTopUI::Instance() {
  return live().instance.get();
}

float BannerTopUI::BannerHeight(float dpi) {
  if (dpi <= 160) return 55.f;
  if (dpi <= 240) return 82.5f;
  if (dpi <= 320) return 110.f;
  if (dpi <= 480) return 165.f;
  return 220.f;
}

void BannerTopUI::awake() {
  live().instance = this;
}

void BannerTopUI::onEnable() {
  plat::RectTransform* rect = gameObject().rectTransform();
  if (!rect) return;
  rect->setOffsetMax({rect->offsetMax().x, -BannerHeight(plat::Screen::dpi())});
}

void BannerTopUI::onDestroy() {
  if (Instance() == this) live().instance.reset();
}
