#pragma once
// Dialogue: the common modal box (the template "dlg"): a title, a message,
// an optional icon and up to two buttons. It calls back once with the chosen
// button (0 for "yes", any other number for "no") and then closes itself
// through the registry with its exit animation.
//
// DialogueCost is the same box with a price (the template "dlgCost").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/tq_animate_close.hpp"
#include "data/tq_cost.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace plat
class TqCostControl;

// The two steps every choice dialog (Dialogue, DlgUnlockSeason) shares.
namespace dialog_choice {
// A choice: ignored while the window closes (so a double tap answers once);
// plays yesSound for option 0, noSound otherwise; calls `handler` (a copy is
// called, as it may open another dialog or fill this one again); then kills
// the window through the registry, or only hides it without one.
void ChooseAndClose(TqAnimateClose& window, int32_t option, const std::string& yesSound, const std::string& noSound,
                    const std::function<void(int32_t)>& handler);
// A dialog coming up: the sound "pop", and both choice sounds back to "click".
void OpenWithPop(std::string& yesSound, std::string& noSound);
}  // namespace dialog_choice

class Dialogue : public TqAnimateClose {
 public:
  using SelectHandler = std::function<void(int32_t selectOption)>;

  // The count-down of an auto-closing dialog, in seconds.
  static constexpr float kAutoCloseTime = 5.f;

  // Scene fields; the elements marked optional may be left empty.
  plat::Ref<plat::Text> titleText;    // optional
  plat::Ref<plat::Text> messageText;  //
  plat::Ref<plat::Text> yesText;      // optional
  plat::Ref<plat::Text> noText;       // optional
  // Optional; its parent object is shown only on an auto-closing dialog.
  plat::Ref<plat::Text> autoText;
  plat::Ref<plat::GameObject> yesBtn;
  plat::Ref<plat::GameObject> noBtn;
  plat::Ref<plat::Image> iconImage;
  // Played on the choice; both go back to "click" whenever the dialog is
  // enabled.
  std::string noSound = "click";
  std::string yesSound = "click";
  // Remaining seconds of an auto-closing dialog (game time); 0 for none.
  float autoTime = 0;
  SelectHandler selectAction;

  // Fills the dialog: texts and handler; a button whose caption is empty is
  // hidden; no icon hides the icon, otherwise it shows at its own size
  // unless the image keeps its aspect; a non-empty sound name replaces the
  // matching sound; autoClose starts the five-second count-down.
  void Init(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
            const std::string& yesCaption, const std::string& noCaption, SelectHandler handler, bool autoClose = false,
            const std::string& yesSoundName = {}, const std::string& noSoundName = {});
  // Init, then, when an icon is given, tints it with `spriteColor`.
  void InitWithColor(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
                     const std::string& yesCaption, const std::string& noCaption, SelectHandler handler,
                     plat::Color spriteColor, bool autoClose = false, const std::string& yesSoundName = {},
                     const std::string& noSoundName = {});
  // The choice. Ignored while the dialog closes, so a double tap answers
  // once. Plays the yes sound for 0 and the no sound otherwise, calls the
  // handler, then kills the dialog through the registry, or deactivates it
  // when there is no registry.
  void ButtonActSelect(int32_t selectOption);

  // Plays "pop" and resets both sounds to "click".
  void onEnable() override;
  // The count-down, then the close of the animated window.
  void update() override;

 private:
  void showAutoTime();
};

// A dialog with a price: Dialogue's behaviour, and the price it is filled
// with shown by its price display.
class DialogueCost : public Dialogue {
 public:
  // The price display; optional.
  plat::Ref<TqCostControl> costControl;
  // The price the dialog was filled with.
  TqCost cost;

  // Dialogue::Init, and the price on the price display.

  void Init(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
            const std::string& yesCaption, const std::string& noCaption, const TqCost& price, SelectHandler handler,
            bool autoClose = false, const std::string& yesSoundName = {}, const std::string& noSoundName = {});
  void InitWithColor(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
                     const std::string& yesCaption, const std::string& noCaption, const TqCost& price,
                     SelectHandler handler, plat::Color spriteColor, bool autoClose = false,
                     const std::string& yesSoundName = {}, const std::string& noSoundName = {});

 private:
  void showPrice(const TqCost& price);
};
