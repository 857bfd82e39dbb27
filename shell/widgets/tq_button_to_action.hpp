#pragma once
// TqButtonToAction: the base of the button components. When created it finds
// the engine button on its own object and has every click of it call
// ButtonAct; the subclasses say what a press does. A press reaches ButtonAct
// whether or not this component is enabled, as the button's own bound calls
// do. Without a button on the object, ButtonAct is only called by name (from
// scene calls, state machines, or code).
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Button;
}

class TqButtonToAction : public plat::Behaviour {
 public:
  // The engine button on the same object; found when created.
  plat::Ref<plat::Button> btn;

  // What a press does; nothing in the base.
  virtual void ButtonAct();

  // Subclasses that override these call them.
  void awake() override;
  void onDestroy() override;

 private:
  uint64_t clickListener_ = 0;
};
