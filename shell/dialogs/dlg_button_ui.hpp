#pragma once
// DlgButtonUI: the button strip of a simple dialog (the exit dialog
// "pause"). Its buttons call ButtonActSelect with their option; the choice
// is passed to the handler and the dialog closes through the registry:
// quit (hidden, to be shown again) for an overlay, killed otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TqAnimateClose;

class DlgButtonUI : public plat::Behaviour {
 public:
  using SelectHandler = std::function<void(int32_t selectOption)>;

  // Scene fields.
  std::string clickSound = "click";
  // The dialog is an overlay of the scene that is hidden rather than
  // destroyed.
  bool isOverlappdUI = false;
  // The store page listing the maker's other applications; opened by
  // ButtonAct_OtherGame. Empty: the button does nothing.
  std::string otherGameURL;

  SelectHandler selectAction;
  // The dialog's animated close on this object, found when created.
  plat::Ref<TqAnimateClose> animateClose;

  void Init(SelectHandler handler);
  // Ignored while the dialog closes; plays clickSound, calls the handler,
  // then quits (isOverlappdUI) or kills the dialog's object.
  void ButtonActSelect(int32_t selectOption);
  // Opens otherGameURL in the player's browser.
  void ButtonAct_OtherGame();

  void awake() override;
};
