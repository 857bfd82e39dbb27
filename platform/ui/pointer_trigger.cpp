#include "platform/ui/pointer_trigger.hpp"

namespace plat {

void PointerTrigger::pointerDown() {
  downCalls_.invoke();
  onPointerDown.emit();
}

void PointerTrigger::pointerUp() {
  upCalls_.invoke();
  onPointerUp.emit();
}

}  // namespace plat
