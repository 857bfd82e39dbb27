#pragma once
// ToolTipUI: a tip shown only while its button is held (the button's press
// trigger calls ButtonAct_Press and ButtonAct_Release).
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

class ToolTipUI : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> tipAnchor;

  void ButtonAct_Press();
  void ButtonAct_Release();

  // The tip starts and ends hidden.
  void onEnable() override;
  void onDisable() override;

 private:
  void show(bool on);
};
