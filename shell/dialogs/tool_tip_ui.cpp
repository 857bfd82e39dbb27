#include "shell/dialogs/tool_tip_ui.hpp"

#include "platform/core/game_object.hpp"

void ToolTipUI::ButtonAct_Press() {
  show(true);
}

void ToolTipUI::ButtonAct_Release() {
  show(false);
}

void ToolTipUI::onEnable() {
  show(false);
}

void ToolTipUI::onDisable() {
  show(false);
}

void ToolTipUI::show(bool on) {
  if (plat::GameObject* tip = tipAnchor.get()) tip->setActive(on);
}
