#pragma once
// BannerTopUI: on the top bar of the interface, keeps its rectangle clear of
// the banner at the top of the screen. Whenever it is enabled, the
// rectangle's top edge moves down by the banner height for the screen's
// density (the top offset becomes minus that height; the horizontal offset
// is kept).
#include "platform/core/component.hpp"

class BannerTopUI : public plat::Behaviour {
 public:
  // The most recently created one still there, or nullptr.
  static BannerTopUI* Instance();

  // The banner height in interface units at `dpi` dots per inch: up to 160:
  // 55; up to 240: 82.5; up to 320: 110; up to 480: 165; above: 220.
  static float BannerHeight(float dpi);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};
