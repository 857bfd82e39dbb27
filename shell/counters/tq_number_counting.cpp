/*
 * Rolls a displayed number to its new value through the animator on the same object. Val decides
 * between showing at once and rolling; during a roll the animator calls showStep for the steps and
 * endRoll at the end, and both format through NumberText. isStarted, set by the first value and
 * cleared on disabling, makes that choice, and oldNum is where the next roll begins.
 */
#include "shell/counters/tq_number_counting.hpp"

#include <algorithm>

#include "core/tq_animation.hpp"
#include "core/utility.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

namespace {

void restart(plat::GameObject* obj) {
  if (!obj) return;
  // Switching off first makes an object that is already active go through disabling and enabling
  // again, so whatever starts on enabling plays anew.
  obj->setActive(false);
  obj->setActive(true);
}

void hide(plat::GameObject* obj) {
  if (obj) obj->setActive(false);
}

}  // namespace

plat::Text* TqNumberCounting::label() const {
  if (plat::Text* t = numLabel.get()) return t;
  return getComponent<plat::Text>();
}

std::string TqNumberCounting::NumberText(int64_t value) const {
  // The comparison is signed, so with a positive limit negative numbers keep the full form however
  // large they are.
  if (shortingLimit != 0 && value > shortingLimit) {
    std::string simple = TqUtility::intToSimple(static_cast<double>(value), true);
    return shortingFormayString.empty() ? simple : plat::text::format(shortingFormayString, simple);
  }
  return formatString.empty() ? plat::text::formatValue(value, "") : plat::text::format(formatString, value);
}

std::string TqNumberCounting::Text() const {
  plat::Text* t = label();
  return t ? t->text : std::string();
}

void TqNumberCounting::Text(const std::string& value) {
  if (plat::Text* t = label()) t->text = value;
}

void TqNumberCounting::Val(int64_t value) {
  if (!isStarted) {
    ImmediatlyVal(value);
    return;
  }
  if (value == oldNum) return;
  TqAnimation::Stop(gameObject());
  restart(effectObject.get());
  // The old value is already on screen, so the roll begins next to it: from 10 to 15 it starts at
  // 11, from 10 to 5 at 9.
  const int64_t from = value > oldNum ? oldNum + 1 : oldNum - 1;
  // Both take the target before the roll has run. Val() therefore returns the new value at once,
  // and a change in mid-roll starts from the previous target, not from the number on screen.
  val = value;
  oldNum = value;
  // The animator may outlive this component on the object.
  plat::Ref<TqNumberCounting> self(this);
  // A count of no steps would never arrive: it takes one at least.
  TqAnimation::AddCountAnim(
      gameObject(), from, value, std::max(step, 1), animTime, false,
      [self](int64_t v) {
        if (TqNumberCounting* c = self.get()) c->showStep(v);
      },
      [self, value] {
        if (TqNumberCounting* c = self.get()) c->endRoll(value);
      },
      true);
}

void TqNumberCounting::ImmediatlyVal(int64_t value) {
  TqAnimation::Stop(gameObject());
  val = value;
  oldNum = value;
  isStarted = true;
  Text(NumberText(value));
}

void TqNumberCounting::showStep(int64_t value) {
  const std::string text = NumberText(value);
  Text(text);
  if (plat::Text* effect = effectLable.get()) {
    restart(&effect->gameObject());
    effect->text = text;
  }
}

void TqNumberCounting::endRoll(int64_t value) {
  // Writes the exact target again, so the final text does not depend on which steps were shown.
  Text(NumberText(value));
  if (plat::GameObject* end = endEffectbject.get()) end->setActive(true);
}

void TqNumberCounting::onEnable() {
  TqAnimation::Stop(gameObject());
  hide(effectObject.get());
  if (plat::Text* effect = effectLable.get()) hide(&effect->gameObject());
  hide(endEffectbject.get());
}

void TqNumberCounting::onDisable() {
  // val and oldNum are kept, but the next Val takes the immediate path even for an equal value.
  isStarted = false;
}
