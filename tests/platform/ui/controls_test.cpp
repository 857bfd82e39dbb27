/*
 * Checks signals, control events and the way scene data connects those events to component
 * operations. Where a Counter component is used, it records its calls as text, so a test reads
 * back what ran, with what argument and in what order. Events are raised from code by click(),
 * setValue() or pointerDown(), with no touch input involved. Bindings are either pushed onto a
 * control directly or resolved by name while a scene loads, which is where a bad one is reported.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_trigger.hpp"
#include "platform/ui/slider.hpp"
#include "tests/platform/ui/ui_counter.hpp"
#include "tests/platform/ui/ui_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;
using ui_test::Counter;

TEST(Signals, ListenersRunInOrderOnACopyOfTheList) {
  Signal<int> s;
  std::vector<std::string> log;
  // Declared ahead of the first listener, which captures it by reference and reads it during the
  // emission, after the id has been filled in below.
  Signal<int>::Id second = 0;
  auto first = s.connect([&](int v) {
    log.push_back("first " + std::to_string(v));
    s.disconnect(second);  // still called this time: the emission runs on a copy
    // Not in the copy being run, so it stays silent for 1 and is heard for 2.
    s.connect([&](int) { log.push_back("late"); });
  });
  second = s.connect([&](int v) { log.push_back("second " + std::to_string(v)); });
  EXPECT_NE(first, second);
  s.emit(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1"}));
  log.clear();
  EXPECT_TRUE(s.disconnect(first));
  EXPECT_FALSE(s.disconnect(first));
  s.emit(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

class Controls : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The scenes below name this type as UiTestCounter, and a component type has to be registered
    // before scene data can use it.
    Counter::registerType();
  }
};

TEST_F(Controls, ClickFromCodeRunsBoundCallsThenListeners) {
  GameObject& host = engine().createObject("host");
  auto* counter = host.addComponent<Counter>();
  auto* b = element(canvas("UI"), "button").addComponent<Button>();
  b->boundCalls().calls.push_back({&host, "", "ButtonActSelect", Value(int32_t{3})});
  b->onClick.connect([&] { counter->calls.push_back("listener"); });
  b->setInteractable(false);
  b->click();
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"select 3", "listener"}))
      << "a click from code runs even when not interactable";
}

TEST_F(Controls, SliderValuesClampRoundAndNotifyOnChange) {
  auto* s = element(canvas("UI"), "slider").addComponent<Slider>();
  s->minValue = 1;
  s->maxValue = 5;
  std::vector<float> seen;
  s->onValueChanged.connect([&](float v) { seen.push_back(v); });
  s->setValue(3.5f);
  s->setValue(3.5f);  // no change, no notice
  s->setValue(9);
  // Moves the value from 5 to 2 silently, so the next setValue() is a change and reports 3.
  s->setValueWithoutNotify(2);
  s->wholeNumbers = true;
  s->setValue(3.4f);
  EXPECT_EQ(seen, (std::vector<float>{3.5f, 5.f, 3.f}));
  EXPECT_FLOAT_EQ(s->value(), 3.f);
  // (3 - 1) / (5 - 1): the share is measured from the minimum, not from zero.
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST_F(Controls, SceneDataBindsEventsToOperationsByName) {
  writeAsset("scenes/menu.json", R"({"objects": [
    {"name": "Logic", "components": [{"type": "UiTestCounter"}]},
    {"name": "UI", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Start", "sizeDelta": [200, 100], "components": [
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": {"ref": "Logic"}, "method": "ButtonAct_Start"},
          {"target": "Logic", "component": "UiTestCounter", "method": "ButtonActSelect", "arg": 2},
          {"target": "Logic", "method": "OnValue", "arg": 4},
          {"target": "Logic", "method": "Say", "arg": "hi"}]}]},
      {"name": "Volume", "sizeDelta": [400, 40], "components": [
        {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 2,
         "onValueChanged": [{"target": "Logic", "method": "OnValue"}, {"target": "Logic", "method": "ButtonAct_Start"}]}]},
      {"name": "Tip", "sizeDelta": [50, 50], "components": [
        {"type": "PointerTrigger", "onPointerDown": [{"target": "Logic", "method": "Press"}],
         "onPointerUp": [{"target": "Logic", "method": "Release"}]}]}
    ]}
  ]})");
  ASSERT_OK(engine().scenes().loadImmediately("menu"));
  auto* counter = engine().find("Logic")->getComponent<Counter>();
  engine().find("Start")->getComponent<Button>()->click();
  // Arguments are converted to the operation's parameter type: the JSON integer 4 reaches OnValue
  // as a float. Nothing comes before start, so loading the slider with value 2 raised no event.
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"start", "select 2", "value 4.000000", "say hi"}));
  counter->calls.clear();
  auto* slider = engine().find("Volume")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 2.f);
  slider->setValue(7.5f);
  // A binding without an arg is given the slider's own value when its operation takes one, and is
  // called bare when it takes none.
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"value 7.500000", "start"}));
  counter->calls.clear();
  auto* tip = engine().find("Tip")->getComponent<PointerTrigger>();
  tip->pointerDown();
  tip->pointerUp();
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(Controls, BadBindingsAreLoadErrors) {
  // The errors are fragments, matched anywhere in the message. ButtonActSelect without an arg
  // fails here because a button has no value to pass, unlike the slider above.
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {R"({"target": "Logic", "method": "ButtonAct_Stop"})", "no component with an operation 'ButtonAct_Stop'"},
      {R"({"target": "Logic", "method": "ButtonActSelect", "arg": "two"})", "taking System.String"},
      {R"({"target": "Logic", "method": "ButtonActSelect"})", "taking nothing"},
      {R"({"target": "Nowhere", "method": "ButtonAct_Start"})", "no object at 'Nowhere'"},
      {R"({"method": "ButtonAct_Start"})", "needs a \"target\""},
      {R"({"target": "Logic", "component": "Wheel", "method": "ButtonAct_Start"})", "registered component type"},
      {R"({"target": "Logic", "method": "Say", "when": 1})", "unknown key"},
  };
  for (const Case& c : cases) {
    writeAsset("scenes/bad.json", std::string(R"({"objects": [
      {"name": "Logic", "components": [{"type": "UiTestCounter"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                                      c.call + "]}]}]}");
    std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately("bad"));
    EXPECT_NE(error.find(c.error), std::string::npos) << c.call << " gave: " << error;
    // With the quote left open, a path that goes deeper than the list entry matches too.
    EXPECT_NE(error.find("field 'onClick[0]"), std::string::npos) << error;
  }
}

}  // namespace
