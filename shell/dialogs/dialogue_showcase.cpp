/*
 * Opens one dialog and posts one toast from scene fields when the object starts. The two halves
 * are independent: a missing template or an empty toast text skips only its own half.
 */
#include "shell/dialogs/dialogue_showcase.hpp"

#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/toaster_message.hpp"

std::shared_ptr<plat::Sprite> DialogueShowcase::icon() const {
  // Null means "no icon" to Dialogue::Init, which then hides the icon object.
  return iconSprite.empty() ? nullptr : SpriteProvider::GetSprite(iconSprite);
}

void DialogueShowcase::start() {
  if (!dialogTemplate.empty()) {
    plat::GameObject* copy = PrefabProvider::InstancePrefab(dialogTemplate, plat::Value{}, parentTag);
    // DialogueCost is asked for first because it is also a Dialogue, and only its Init takes the
    // price.
    if (!copy)
      plat::currentLog().writeOnce(plat::LogLevel::Warning, "no dialog template named '" + dialogTemplate + "'");
    else if (auto* dc = copy->getComponent<DialogueCost>())
      dc->Init(title, icon(), message, yesCaption, noCaption, cost, nullptr, autoClose);
    else if (Dialogue* d = copy->getComponent<Dialogue>())
      d->Init(title, icon(), message, yesCaption, noCaption, nullptr, autoClose);
  }
  ToasterMessage* toaster = ToasterMessage::Instance();
  if (toastMessage.empty() || !toaster) return;
  if (toastSprite.empty())
    toaster->SetSimpleMessage(toastMessage, {});
  else
    toaster->SetImageMessage(SpriteProvider::GetSprite(toastSprite), toastMessage, {});
}
