#pragma once
// DialogueShowcase: opens a dialog template and posts a toast, with the
// texts given in scene data, when its object first runs. For gallery
// scenes that show the kit without a screen's code behind it; the choice
// made in the dialog is ignored.
#include <memory>
#include <string>

#include "data/tq_cost.hpp"

#include "platform/core/component.hpp"

namespace plat {
class Sprite;
}

class DialogueShowcase : public plat::Behaviour {
 public:
  // The template (PrefabProvider) and the tag of its parent; an empty
  // template opens no dialog.
  std::string dialogTemplate = "dlg";
  std::string parentTag = "UIAnchor";
  std::string title;
  std::string message;
  std::string yesCaption;
  std::string noCaption;
  std::string iconSprite;  // SpriteProvider name; empty for none
  bool autoClose = false;
  // The price of a cost dialog (DialogueCost); unused by other dialogs.
  TqCost cost;
  // Toast; an empty message posts none, an empty sprite name a text toast.
  std::string toastMessage;
  std::string toastSprite;

  void start() override;

 private:
  std::shared_ptr<plat::Sprite> icon() const;
};
