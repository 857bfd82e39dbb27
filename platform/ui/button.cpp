#include "platform/ui/button.hpp"

namespace plat {

void Button::click() {
  onClickCalls_.invoke();
  onClick.emit();
}

}  // namespace plat
