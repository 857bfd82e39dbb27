#pragma once
// The base of screen controls: whether the player may use it. A control
// that is not interactable still catches presses on its graphics (nothing
// beneath gets them) but does not act on them.
#include "platform/core/component.hpp"

namespace plat {

class Selectable : public Behaviour {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Interactable, enabled and on an active object.
  bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }

 protected:
  Selectable() = default;

 private:
  friend void registerUiTypes();
  bool interactable_ = true;
};

}  // namespace plat
