/*
 * Runs the countdown of one aimed shot and draws it on a circular gauge. StartAim fixes the full
 * time and raises isAim; while that flag holds, update drains gaugeTime, reveals the tracking
 * object after its delay and redraws the gauge. The aim ends either in StopAim, without a shot, or
 * in TimeOver, which fires one.
 */
#include "ingame/gun/scope_aim_time.hpp"

#include "data/boost_static.hpp"
#include "data/item_option.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/screens/time_limit.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {
void selectTab(const plat::Ref<TqTab>& tab, int32_t n) {
  if (TqTab* t = tab.get()) t->TabSelect(n);
}
void showTracking(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* o = obj.get()) o->setActive(on);
}
}  // namespace

float ScopeAimTime::FullTime(bool pistol) {
  float option = 0, boost = 1;
  // Without a hub the defaults leave the plain 5 seconds. An item option of 0.2 with a boost value
  // of 10 gives 1.2 x 5 x 1.1 = 6.6 seconds.
  if (DataClass* hub = DataClass::Instance()) {
    if (hub->userData)
      option = hub->userData->GetEquippedItemOptionOf(pistol ? ItemOption::OptionType::TimeScale2
                                                             : ItemOption::OptionType::TimeScale);
    if (const int32_t level = hub->gameData.GetBoostLevel("slow"); level > 0)
      boost = (BoostStatic::ValueAtLevel("slow", level) + 100) * 0.01f;
  }
  return (option + 1) * kSecondsPerQuarter * boost;
}

float ScopeAimTime::ColorAmount() const {
  return gaugeFullTime > 0 ? 1 - gaugeTime / gaugeFullTime : 1;
}

void ScopeAimTime::onEnable() {
  showTracking(targetTrackingObj, isAim);
  showTracking(aimView, isAim);
  selectTab(infoTab, 0);
}

void ScopeAimTime::StartAim() {
  selectTab(infoTab, 0);
  GunControl* gun = GunControl::Instance();
  const float full = FullTime(gun && gun->gameStyle == TqGameStyle::AirPistol);
  gaugeTime = gaugeFullTime = full;
  // Fill and needle share one scale, 20 seconds to the full circle: 6 seconds fill 0.3 and turn
  // the needle to -108 degrees. update divides by the same 20 seconds, so the fill starts at the
  // mark.
  const float fill = full / kSecondsPerQuarter * 0.25f;
  if (CircleGauge* g = gauge.get()) {
    g->fillAmt = fill;
    g->colorAmt = 0;
  }
  if (plat::Image* b = fullGaugeBack.get()) b->fillAmount = fill;
  if (plat::Transform* pin = fullGaugePin.get()) pin->setLocalEulerAngles({0, 0, -90 * full / kSecondsPerQuarter});
  isAim = true;
  showIn_ = kTrackingShowDelay;
  showTracking(aimView, true);
}

void ScopeAimTime::StopAim() {
  showIn_ = -1;
  isAim = false;
  showTracking(targetTrackingObj, false);
  showTracking(aimView, false);
}

void ScopeAimTime::TimeOver() {
  selectTab(infoTab, 1);
  showIn_ = -1;
  gaugeTime = 0;
  // Cleared before GameFire, so the next update returns early instead of timing out again.
  isAim = false;
  showTracking(targetTrackingObj, false);
  showTracking(aimView, false);
  GunLink::GameFire();
}

void ScopeAimTime::update() {
  if (!isAim) return;
  const float dt = plat::Engine::current().deltaTime();
  if (showIn_ >= 0) {
    showIn_ -= dt;
    if (showIn_ < 0) showTracking(targetTrackingObj, true);
  }
  gaugeTime -= dt;
  if (gaugeTime <= 0) {
    TimeOver();
    return;
  }
  if (CircleGauge* g = gauge.get()) {
    g->fillAmt = gaugeTime / (kSecondsPerQuarter * 4);
    g->colorAmt = ColorAmount();
  }
}
