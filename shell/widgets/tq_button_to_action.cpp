#include "shell/widgets/tq_button_to_action.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"

void TqButtonToAction::ButtonAct() {}

void TqButtonToAction::awake() {
  btn = getComponent<plat::Button>();
  if (!btn) return;
  // The button may outlive this component (a component removed by code), so
  // the listener holds it weakly.
  plat::Ref<TqButtonToAction> self(this);
  clickListener_ = btn->onClick.connect([self] {
    if (TqButtonToAction* s = self.get()) s->ButtonAct();
  });
}

void TqButtonToAction::onDestroy() {
  if (plat::Button* b = btn.get(); b && clickListener_ != 0) b->onClick.disconnect(clickListener_);
  clickListener_ = 0;
}
