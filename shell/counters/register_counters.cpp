/*
 * Binds six UI components to string names in the type registry, so scene data can fill their
 * fields and named calls can reach their operations. The record types come first, the option
 * catalogue's through their own function and the rest through recordOnce, followed by one chain of
 * calls for each component. The bound strings are the lookup keys, so a member can be renamed in
 * C++ without harm to data as long as its string stays the same. State that a component manages
 * while running is mostly left unbound.
 */
#include "shell/counters/register_counters.hpp"

#include "data/item_option.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/tq_cost.hpp"
#include "platform/core/value.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/item_option_ui.hpp"
#include "shell/counters/percent_text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "shell/counters/tq_timer_clicker.hpp"
#include "shell/counters/tq_timer_number_anim.hpp"

namespace {

// The records these operations take and return; other layers may have
// registered them first.
template <class T>
void recordOnce(plat::TypeRegistry& reg, const char* name) {
  // The lookup goes by C++ type and does not look at reg or name. When the type is already known
  // the call does nothing, and the name given here is used only when this call does the
  // registering.
  if (!plat::recordTypeFor(typeid(T))) reg.record<T>(name);
}

}  // namespace

// Runs in two stages: first the records that method signatures mention, then the components whose
// accessors take or return them. A new component that passes another record type by name needs a
// line in the first stage too.
void registerCounterTypes(plat::TypeRegistry& reg) {
  // ItemOptionUI reads the option catalogue's records.
  registerCatalogueTypes();
  // TqCost and TqDoubleCost are the types passed through the Cost and CostDouble accessors of
  // TqCostControl, bound below.
  recordOnce<TqCost>(reg, "TqCost");
  recordOnce<TqDoubleCost>(reg, "TqDoubleCost");
  // The parameter type of ItemOptionUI::Init.
  recordOnce<ItemOption>(reg, "ItemOption");

  using Counting = TqNumberCounting;
  // Getter and setter overloads share one name, so each static_cast selects the overload to bind.
  // The setters use the 32-bit forms, which widen and forward to the 64-bit ones, while get_Val
  // returns the full 64-bit value. The spellings of shortingFormayString, endEffectbject and
  // effectLable are part of the keys and have to match the data.
  reg.component<Counting>("TqNumberCounting")
      .field("formatString", &Counting::formatString)
      .field("shortingFormayString", &Counting::shortingFormayString)
      .field("step", &Counting::step)
      .field("animTime", &Counting::animTime)
      .field("effectObject", &Counting::effectObject)
      .field("endEffectbject", &Counting::endEffectbject)
      .field("effectLable", &Counting::effectLable)
      .field("numLabel", &Counting::numLabel)
      .field("shortingLimit", &Counting::shortingLimit)
      .method("get_Val", static_cast<int64_t (Counting::*)() const>(&Counting::Val))
      .method("set_Val", static_cast<void (Counting::*)(int32_t)>(&Counting::Val))
      .method("set_ImmediatlyVal", static_cast<void (Counting::*)(int32_t)>(&Counting::ImmediatlyVal))
      .method("get_Text", static_cast<std::string (Counting::*)() const>(&Counting::Text))
      .method("set_Text", static_cast<void (Counting::*)(const std::string&)>(&Counting::Text));

  using Clock = TqTimerNumberAnim;
  // Only the settings are bound as fields; start, pauseStart and the run flags change through the
  // timer methods, which keep them consistent. These methods are not overloaded, so they need no
  // casts.
  reg.component<Clock>("TqTimerNumberAnim")
      .field("startTime", &Clock::startTime)
      .field("finalTime", &Clock::finalTime)
      .field("timeText", &Clock::timeText)
      .field("formatString", &Clock::formatString)
      .field("floatToFloor", &Clock::floatToFloor)
      .field("startWithEnable", &Clock::startWithEnable)
      .method("initTimer", &Clock::initTimer)
      .method("startTimer", &Clock::startTimer)
      .method("pauseTimer", &Clock::pauseTimer)
      .method("resumeTimer", &Clock::resumeTimer)
      .method("stopTimer", &Clock::stopTimer)
      .method("getCurrentTime", &Clock::getCurrentTime);

  // timer, startRealTime and isStart stay unbound; ResetTimer is the named way to set all three
  // together.
  reg.component<TqTimerClicker>("TqTimerClicker")
      .field("timerText", &TqTimerClicker::timerText)
      .field("limitTime", &TqTimerClicker::limitTime)
      .field("gaugeImage", &TqTimerClicker::gaugeImage)
      .field("activeButton", &TqTimerClicker::activeButton)
      .field("isRealTime", &TqTimerClicker::isRealTime)
      .method("ResetTimer", &TqTimerClicker::ResetTimer);

  // val is not a field here, because writing it directly would leave the old text on screen;
  // set_Val stores and shows in one step.
  reg.component<PercentText>("PercentText")
      .field("percentText", &PercentText::percentText)
      .field("lowTextSize", &PercentText::lowTextSize)
      .field("prefix", &PercentText::prefix)
      .method("get_Val", static_cast<float (PercentText::*)() const>(&PercentText::Val))
      .method("set_Val", static_cast<void (PercentText::*)(float)>(&PercentText::Val));

  // The getters return references to the stored records, and the setters also redraw the text and
  // picture.
  reg.component<TqCostControl>("TqCostControl")
      .field("costType", &TqCostControl::costType)
      .field("amountText", &TqCostControl::amountText)
      .field("shortingLimit", &TqCostControl::shortingLimit)
      .field("prefixString", &TqCostControl::prefixString)
      .method("get_Cost", static_cast<const TqCost& (TqCostControl::*)() const>(&TqCostControl::Cost))
      .method("set_Cost", static_cast<void (TqCostControl::*)(const TqCost&)>(&TqCostControl::Cost))
      .method("get_CostDouble", static_cast<const TqDoubleCost& (TqCostControl::*)() const>(&TqCostControl::CostDouble))
      .method("set_CostDouble", static_cast<void (TqCostControl::*)(const TqDoubleCost&)>(&TqCostControl::CostDouble));

  // itemOption is reached by name only through Init, which refreshes the display after storing it.
  reg.component<ItemOptionUI>("ItemOptionUI")
      .field("optionAnchor", &ItemOptionUI::optionAnchor)
      .field("optionImage", &ItemOptionUI::optionImage)
      .field("optionValueText", &ItemOptionUI::optionValueText)
      .field("optionDescText", &ItemOptionUI::optionDescText)
      .method("Init", &ItemOptionUI::Init)
      .method("Refresh", &ItemOptionUI::Refresh);
}
