/*
 * Loads the counter displays from a JSON template and checks that they work when wired by
 * references and called by name. The first test writes a template and a state graph, builds the
 * panel, sets values from code, and then lets the timer press a button whose calls reach the
 * counter and the percentage. After that, an event sent to the state machine drives the same
 * components through its variables. The second test checks that a field of the wrong type makes
 * loading fail with a message that tells where it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/item_option_static.hpp"
#include "platform/core/template.hpp"
#include "platform/fsm/state_machine.hpp"
#include "shell/counters/item_option_ui.hpp"
#include "shell/counters/percent_text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "shell/counters/tq_timer_clicker.hpp"
#include "shell/counters/tq_timer_number_anim.hpp"
#include "tests/shell/counters/counters_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using SceneData = counters_testing::CountersFixture;

// A panel of every display, wired by references, with a button and a state
// machine that reach the properties by name.
constexpr const char* kPanel = R"json({"object": {"name": "Panel", "rect": true, "children": [
  {"name": "Coins", "components": [
    {"type": "Text"},
    {"type": "TqNumberCounting", "shortingLimit": 9999, "formatString": "{0:N0}", "step": 10, "animTime": 0.2,
     "effectObject": "Panel/Flash", "endEffectbject": "Panel/Done", "effectLable": "Panel/Echo"}]},
  {"name": "Flash", "active": false},
  {"name": "Done", "active": false},
  {"name": "Echo", "active": false, "components": [{"type": "Text"}]},
  {"name": "Clock", "components": [
    {"type": "Text"},
    {"type": "TqTimerNumberAnim", "startTime": 10, "finalTime": 0, "floatToFloor": true, "startWithEnable": true,
     "formatString": "0"}]},
  {"name": "Seconds", "components": [{"type": "Text"}]},
  {"name": "Gauge", "components": [{"type": "Image", "imageType": "Filled"}]},
  {"name": "Skip", "components": [
    {"type": "Button", "onClick": [{"target": "Panel/Coins", "method": "set_Val", "arg": 12345},
                                   {"target": "Panel/Ratio", "method": "set_Val", "arg": 0.5}]}]},
  {"name": "Clicker", "components": [
    {"type": "TqTimerClicker", "timerText": "Panel/Seconds", "limitTime": 2, "gaugeImage": "Panel/Gauge",
     "activeButton": "Panel/Skip", "isRealTime": true}]},
  {"name": "Ratio", "components": [
    {"type": "Text"},
    {"type": "PercentText", "percentText": "Panel/Ratio", "lowTextSize": 18, "prefix": "x"}]},
  {"name": "Icon", "components": [{"type": "Image", "preserveAspect": true}]},
  {"name": "Amount", "components": [{"type": "Text"}]},
  {"name": "Price", "components": [
    {"type": "TqCostControl", "costType": "Panel/Icon", "amountText": "Panel/Amount", "shortingLimit": 999,
     "prefixString": "(c)"}]},
  {"name": "OptionAnchor", "children": [
    {"name": "Picture", "components": [{"type": "Image"}]},
    {"name": "Value", "components": [{"type": "Text"}]},
    {"name": "Desc", "components": [{"type": "Text"}]}]},
  {"name": "Option", "components": [
    {"type": "ItemOptionUI", "optionAnchor": "Panel/OptionAnchor", "optionImage": "Panel/OptionAnchor/Picture",
     "optionValueText": "Panel/OptionAnchor/Value", "optionDescText": "Panel/OptionAnchor/Desc"}]},
  {"name": "Flow", "components": [{"type": "StateMachine", "graph": "panel"}]}
]}})json";

// The machine waits in idle until SHOW arrives. The actions of show then pass two variables to
// setters, pause the clock and store the result of get_Cost in price, which is declared with a
// record type but no value. The method names and the Panel/ paths must match the template and the
// methods bound for each component.
constexpr const char* kFlow = R"json({
  "variables": {"coins": {"type": "int", "value": 250}, "ratio": {"type": "float", "value": 0.25},
                "price": {"type": "record", "recordType": "TqCost"}},
  "states": [
    {"name": "idle", "transitions": {"SHOW": "show"}},
    {"name": "show", "actions": [
      {"type": "CallMethod", "component": "TqNumberCounting", "object": {"ref": "Panel/Coins"},
       "method": "set_ImmediatlyVal", "arguments": [{"var": "coins"}]},
      {"type": "CallMethod", "component": "PercentText", "object": {"ref": "Panel/Ratio"},
       "method": "set_Val", "arguments": [{"var": "ratio"}]},
      {"type": "CallMethod", "component": "TqTimerNumberAnim", "object": {"ref": "Panel/Clock"},
       "method": "pauseTimer"},
      {"type": "CallMethod", "component": "TqCostControl", "object": {"ref": "Panel/Price"},
       "method": "get_Cost", "storeResult": "price"}]}]})json";

TEST_F(SceneData, APanelOfDisplaysLoadsAndIsDrivenByName) {
  // The option's sprite and its record must exist before Init looks them up, so they are made
  // ahead of the panel.
  sprites({{"coin", {64, 48}}, {"opt-zoom", {32, 32}}});
  plat::GameObject& rec = object("option-Zoom2", false);
  auto* zoom = rec.addComponent<ItemOptionStatic>();
  zoom->optionType = ItemOption::OptionType::Zoom2;
  zoom->showcaseSprite = "opt-zoom";
  rec.setActive(true);
  // The Flow object names its graph "panel", so that file is written before the template is
  // instantiated.
  writeAsset("fsm/panel.fsm.json", kFlow);
  writeAsset("templates/counter-panel.json", kPanel);
  // Loading and instantiating are separate steps with a result each. Both are asserted, as the
  // rest of the test would dereference a failed result.
  plat::Result<plat::Template> t = plat::loadTemplateFile("counter-panel");
  ASSERT_OK(t);
  plat::Result<plat::GameObject*> made = plat::instantiate(*t);
  ASSERT_OK(made);
  // find looks objects up by their own name here, while the template refers to them by paths from
  // the panel.
  auto find = [](const char* path) { return plat::Engine::current().find(path); };
  auto textOf = [&](const char* path) { return find(path)->getComponent<plat::Text>()->text; };

  auto* coins = find("Coins")->getComponent<TqNumberCounting>();
  // The first value shows at once in the N0 format. It also makes the 12345 sent later by the
  // button roll instead of appearing directly.
  coins->Val(5000);
  EXPECT_EQ(textOf("Coins"), "5,000");
  EXPECT_EQ(textOf("Clock"), "10") << "started on enable";
  // 2500 is above the template's limit of 999, so it is abbreviated and the (c) prefix is left
  // out.
  find("Price")->getComponent<TqCostControl>()->Cost({TqCostType::coin, 2500});
  EXPECT_EQ(textOf("Amount"), "2.5K");
  EXPECT_EQ(find("Icon")->getComponent<plat::Image>()->sprite, SpriteProvider::GetSprite("coin"));
  find("Option")->getComponent<ItemOptionUI>()->Init({ItemOption::OptionType::Zoom2, 0.25f});
  EXPECT_EQ(textOf("Value"), "+25 %");
  EXPECT_EQ(find("Picture")->getComponent<plat::Image>()->sprite, SpriteProvider::GetSprite("opt-zoom"));

  // The clicker presses the button after 2 s of real time, and its calls
  // set the counter and the percentage by name.
  stepSeconds(1);
  EXPECT_EQ(textOf("Seconds"), "1");
  EXPECT_EQ(textOf("Clock"), "9");
  // 2.1 s have now passed in total, just over the clicker's limit of 2 s, so the button has been
  // pressed. The percentage changes at once, whereas the counter has started a roll and switched
  // on its Flash effect.
  stepSeconds(1.1f);
  EXPECT_EQ(textOf("Ratio"), "x50<size=18>%</size>");
  EXPECT_TRUE(find("Flash")->activeSelf()) << "a roll started";
  // The template sets this roll to 0.2 s, so half a second is enough for it to finish. 12345 is
  // above the limit of 9999, so the label and the echo end as 12.3K and not in the N0 format.
  stepSeconds(0.5f);
  EXPECT_EQ(textOf("Coins"), "12.3K");
  EXPECT_EQ(textOf("Echo"), "12.3K");
  EXPECT_TRUE(find("Done")->activeSelf());

  // The state machine reaches the same properties through its variables.
  auto* flow = find("Flow")->getComponent<plat::fsm::StateMachine>();
  // No frame is stepped before the checks, so the event has to run the whole chain of actions
  // within this call. The counter is set through set_ImmediatlyVal, which is why 250 shows without
  // a roll.
  flow->sendEvent("SHOW");
  EXPECT_EQ(textOf("Coins"), "250");
  EXPECT_EQ(textOf("Ratio"), "x25<size=18>%</size>");
  EXPECT_TRUE(find("Clock")->getComponent<TqTimerNumberAnim>()->pause);
  auto price = flow->variables().get<plat::Record>("price");
  // The record keeps its value in a std::any. It is checked for content first, because the
  // any_cast below throws if the value is empty or of another type. The expected cost is the 2500
  // coins set earlier from code, not the shortened text.
  ASSERT_TRUE(price && price->value.has_value());
  EXPECT_EQ(std::any_cast<TqCost>(price->value), (TqCost{TqCostType::coin, 2500}));
}

TEST_F(SceneData, ABadFieldNamesTheFileObjectComponentAndField) {
  // The step field takes a number, so the text "many" cannot be read into it. The error comes from
  // loading the file, before any object is built.
  writeAsset("templates/bad-counter.json", R"({"object": {"name": "Bad", "components": [
    {"type": "TqNumberCounting", "step": "many"}]}})");
  plat::Result<plat::Template> t = plat::loadTemplateFile("bad-counter");
  ASSERT_FALSE(t);
  const std::string error = tenring::testing::messageOf(t);
  // The message is searched for its parts and not compared as a whole, so the wording around the
  // file name and the object, component and field can change freely.
  EXPECT_NE(error.find("bad-counter.json"), std::string::npos) << error;
  EXPECT_NE(error.find("object 'Bad', component 'TqNumberCounting', field 'step'"), std::string::npos) << error;
}

}  // namespace
