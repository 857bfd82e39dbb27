#pragma once
// A behaviour whose operations scene data binds to, recording each call.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/registry.hpp"

namespace ui_test {

class Counter : public plat::Behaviour {
 public:
  std::vector<std::string> calls;
  void ButtonAct_Start() { calls.push_back("start"); }
  void ButtonActSelect(int32_t i) { calls.push_back("select " + std::to_string(i)); }
  void OnValue(float v) { calls.push_back("value " + std::to_string(v)); }
  void Say(std::string s) { calls.push_back("say " + s); }
  void Press() { calls.push_back("press"); }
  void Release() { calls.push_back("release"); }

  static void registerType() {
    static const int key = 0;
    if (!plat::TypeRegistry::instance().once(&key)) return;
    plat::TypeRegistry::instance()
        .component<Counter>("UiTestCounter")
        .method("ButtonAct_Start", &Counter::ButtonAct_Start)
        .method("ButtonActSelect", &Counter::ButtonActSelect)
        .method("OnValue", &Counter::OnValue)
        .method("Say", &Counter::Say)
        .method("Press", &Counter::Press)
        .method("Release", &Counter::Release);
  }
};

}  // namespace ui_test
