#pragma once
// A button: a press and a release on it (or a call of click()) run its
// calls bound in scene data, then the listeners of onClick.
#include "platform/core/signal.hpp"
#include "platform/ui/scene_calls.hpp"
#include "platform/ui/selectable.hpp"

namespace plat {

class Button : public Selectable {
 public:
  Signal<> onClick;

  // Runs the bound calls and the listeners whether or not the button is
  // interactable (presses routed by the UI check that first), as code that
  // "presses" a button expects.
  void click();
  // The calls bound in scene data ("onClick").
  SceneCalls& boundCalls() { return onClickCalls_; }

 private:
  friend void registerUiTypes();
  SceneCalls onClickCalls_;
};

}  // namespace plat
