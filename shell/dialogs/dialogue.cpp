/*
 * Fills the common dialog, runs its optional count-down and turns a choice into one handler call
 * followed by the close. Init writes the texts, icon, sounds and handler into the scene elements;
 * a button or the expired count-down then goes through ButtonActSelect to ChooseAndClose. Enabling
 * the dialog resets both sounds, so it has to be enabled before Init for custom sounds to last.
 * DialogueCost only adds the price and leaves the rest to Dialogue.
 */
#include "shell/dialogs/dialogue.hpp"

#include <cmath>
#include <utility>

#include "core/game_object_provider.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/counters/tq_cost_control.hpp"

namespace {

// Shows or hides a button and writes its caption when it has a caption
// element.
void fillButton(plat::GameObject* button, plat::Text* caption, const std::string& text) {
  // An empty caption hides the button and leaves its old text untouched, since nobody sees it.
  if (button) button->setActive(!text.empty());
  if (caption && !text.empty()) caption->text = text;
}

}  // namespace

void Dialogue::Init(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
                    const std::string& yesCaption, const std::string& noCaption, SelectHandler handler, bool autoClose,
                    const std::string& yesSoundName, const std::string& noSoundName) {
  if (plat::Text* t = titleText.get()) t->text = title;
  if (plat::Text* t = messageText.get()) t->text = message;
  selectAction = std::move(handler);

  fillButton(yesBtn.get(), yesText.get(), yesCaption);
  fillButton(noBtn.get(), noText.get(), noCaption);

  if (plat::Image* icon = iconImage.get()) {
    icon->gameObject().setActive(iconSprite != nullptr);
    if (iconSprite) {
      icon->sprite = std::move(iconSprite);
      // With preserveAspect set, the size laid out in the scene is kept and the picture is fitted
      // into it.
      if (!icon->preserveAspect) icon->setNativeSize();
    }
  }

  // An empty name keeps the current sound, which is "click" after onEnable unless an earlier Init
  // replaced it.
  if (!yesSoundName.empty()) yesSound = yesSoundName;
  if (!noSoundName.empty()) noSound = noSoundName;

  // Writing 0 also stops a count-down left from an earlier Init when the same dialog is filled
  // again.
  autoTime = autoClose ? kAutoCloseTime : 0.f;
  if (plat::Text* t = autoText.get()) {
    // The parent is switched, not just the number, so anything placed around the number goes with
    // it.
    if (plat::Transform* parent = t->transform().parent()) parent->gameObject().setActive(autoClose);
    showAutoTime();
  }
}

void Dialogue::InitWithColor(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite,
                             const std::string& message, const std::string& yesCaption, const std::string& noCaption,
                             SelectHandler handler, plat::Color spriteColor, bool autoClose,
                             const std::string& yesSoundName, const std::string& noSoundName) {
  // Noted before the call below, because iconSprite is moved from there and would test as null
  // afterwards.
  const bool tint = iconSprite != nullptr;
  Init(title, std::move(iconSprite), message, yesCaption, noCaption, std::move(handler), autoClose, yesSoundName,
       noSoundName);
  // Init never writes the colour, so a tint stays on the image until another tinted icon replaces
  // it.
  if (plat::Image* icon = iconImage.get(); icon && tint) icon->color = spriteColor;
}

namespace dialog_choice {

void ChooseAndClose(TqAnimateClose& window, int32_t option, const std::string& yesSound, const std::string& noSound,
                    const std::function<void(int32_t)>& handler) {
  if (window.isQuit || window.isKill) return;
  TqUtility::soundPopAtOrigin(option == 0 ? yesSound : noSound);
  // An empty handler is skipped. The close below still follows when the handler has filled this
  // same window again.
  if (std::function<void(int32_t)> call = handler) call(option);
  if (GameObjectProvider::Instance())
    GameObjectProvider::KillObject(&window.gameObject());
  else
    window.gameObject().setActive(false);
}

void OpenWithPop(std::string& yesSound, std::string& noSound) {
  TqUtility::soundPopAtOrigin("pop");
  yesSound = "click";
  noSound = "click";
}

}  // namespace dialog_choice

void Dialogue::ButtonActSelect(int32_t selectOption) {
  dialog_choice::ChooseAndClose(*this, selectOption, yesSound, noSound, selectAction);
}

void Dialogue::onEnable() {
  dialog_choice::OpenWithPop(yesSound, noSound);
}

void Dialogue::update() {
  if (autoTime > 0) {
    autoTime -= plat::Engine::current().deltaTime();
    showAutoTime();
    // Running out counts as "no" (option 1). The time is then zero or less, so the test above
    // fails on later frames and the choice is made once. For example, 0.02 left and a frame of
    // 0.03 gives -0.01, shown as "0".
    if (autoTime <= 0) ButtonActSelect(1);
  }
  TqAnimateClose::update();
}

void Dialogue::showAutoTime() {
  plat::Text* t = autoText.get();
  if (!t) return;
  // Halves go to the even number, as the count-down has always shown them.
  const float shown = std::nearbyint(autoTime);
  // In the default rounding mode 4.5 and 3.5 both show "4" and 2.5 shows "2". So "5" stays for
  // half a second from the start, and "4" for a full second.
  t->text = std::to_string(static_cast<int>(shown));
}

void DialogueCost::Init(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite, const std::string& message,
                        const std::string& yesCaption, const std::string& noCaption, const TqCost& price,
                        SelectHandler handler, bool autoClose, const std::string& yesSoundName,
                        const std::string& noSoundName) {
  showPrice(price);
  // The qualified name is needed: this class's own Init hides the one in Dialogue.
  Dialogue::Init(title, std::move(iconSprite), message, yesCaption, noCaption, std::move(handler), autoClose,
                 yesSoundName, noSoundName);
}

void DialogueCost::InitWithColor(const std::string& title, std::shared_ptr<plat::Sprite> iconSprite,
                                 const std::string& message, const std::string& yesCaption,
                                 const std::string& noCaption, const TqCost& price, SelectHandler handler,
                                 plat::Color spriteColor, bool autoClose, const std::string& yesSoundName,
                                 const std::string& noSoundName) {
  showPrice(price);
  Dialogue::InitWithColor(title, std::move(iconSprite), message, yesCaption, noCaption, std::move(handler), spriteColor,
                          autoClose, yesSoundName, noSoundName);
}

void DialogueCost::showPrice(const TqCost& price) {
  // Stored even without a price display, so that cost always tells what the dialog was last filled
  // with.
  cost = price;
  if (TqCostControl* c = costControl.get()) c->Cost(price);
}
