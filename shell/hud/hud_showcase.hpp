#pragma once
// HudShowcase: for gallery scenes that show the in-game markers without the
// game behind them. Every repeatTime seconds it puts a hit mark and a miss
// mark (the template "bonusHitMessage") and a score pop-up (the template
// "pointPop", from pool "ui") under the object tagged parentTag, at the
// positions given in scene data.
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

class HudShowcase : public plat::Behaviour {
 public:
  std::string markTemplate = "bonusHitMessage";
  std::string popTemplate = "pointPop";
  std::string parentTag = "UIAnchor";
  float repeatTime = 0.5f;
  plat::Vec3 hitPos{0.f};
  plat::Vec3 missPos{0.f};
  plat::Vec3 popPos{0.f};
  float score = 10.4f;
  int32_t sizeDotNum = 150;

  void update() override;

 private:
  void show();
  float nextTime_ = 0;
};
