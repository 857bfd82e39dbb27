#pragma once
// Press and release on a screen element: onPointerDown when a press lands
// on the element (or on a child with no control of its own), onPointerUp
// when that press ends, wherever the pointer is then. Each runs its calls
// bound in scene data ("onPointerDown", "onPointerUp") and then its
// listeners.
#include "platform/core/component.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/scene_calls.hpp"

namespace plat {

class PointerTrigger : public Behaviour {
 public:
  Signal<> onPointerDown, onPointerUp;

  void pointerDown();
  void pointerUp();
  SceneCalls& boundDownCalls() { return downCalls_; }
  SceneCalls& boundUpCalls() { return upCalls_; }

 private:
  friend void registerUiTypes();
  SceneCalls downCalls_, upCalls_;
};

}  // namespace plat
