/*
 * Connects two hooks of lower layers to the dialog widgets. Match code reaches a stateless
 * presentation object, which makes a fresh dialog for each request or passes a toast to the
 * current toaster; service toasts go through a lambda that localizes their key first. When a
 * template, component or toaster is absent, the request is dropped, and the caller is not told.
 */
#include "shell/dialogs/dialog_services.hpp"

#include <string>
#include <utility>

#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "match/match_services.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sprite.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/toaster_message.hpp"

namespace {

void warnOnce(const std::string& text) {
  plat::currentLog().writeOnce(plat::LogLevel::Warning, text);
}

// Holds no state of its own: one object serves every engine.
class ShellPresentation final : public MatchPresentation {
 public:
  void OpenDialogue(MatchDialogue d) override {
    // Checked ahead of the copy so that a missing template gets its own warning; a failed copy
    // below returns silently.
    if (!PrefabProvider::GetPrefabObject(kCommonDialogTemplate)) {
      warnOnce("no dialog template named '" + std::string(kCommonDialogTemplate) + "'");
      return;
    }
    plat::GameObject* copy = PrefabProvider::InstancePrefab(kCommonDialogTemplate, plat::Value{}, kScreenLayerTag);
    if (!copy) return;
    Dialogue* dialogue = copy->getComponent<Dialogue>();
    if (!dialogue) {
      warnOnce("the dialog template '" + std::string(kCommonDialogTemplate) + "' has no Dialogue");
      // The copy is already in the scene by now, so it is destroyed rather than left there
      // unfilled.
      plat::Engine::current().destroy(*copy);
      return;
    }
    // No icon and no count-down. An empty noCaption gives a one-button box, as Init hides a button
    // without a caption.
    dialogue->Init(d.title, nullptr, d.message, d.yesCaption, d.noCaption, std::move(d.selectAction), false, d.yesSound,
                   d.noSound);
  }

  void SetImageMessage(const std::string& spriteName, const std::string& msg, const std::string& soundName) override {
    ToasterMessage* toaster = ToasterMessage::Instance();
    if (!toaster) return;
    std::shared_ptr<plat::Sprite> sprite = SpriteProvider::GetSprite(spriteName);
    // Only a warning: the toaster accepts a null sprite and disables the picture.
    if (!sprite) warnOnce("no sprite named '" + spriteName + "' for a toast; shown without its picture");
    toaster->SetImageMessage(std::move(sprite), msg, soundName);
  }
};

ShellPresentation& presentation() {
  // The static object lives until the program ends, so the pointer handed to SetMatchPresentation
  // stays valid.
  static ShellPresentation p;
  return p;
}

// The text of a key; the key itself when the tables have none, so that a
// missing entry still says something.
std::string localized(const std::string& key) {
  std::string text = plat::Localization::get(key);
  return text.empty() ? key : text;
}

}  // namespace

void installDialogServices() {
  SetMatchPresentation(&presentation());
  // Captures nothing: the toaster and the text are looked up when a toast is posted, so neither
  // can go stale.
  GameServiceManager::SetToastHook([](const std::string& key, const std::string& sound) {
    if (ToasterMessage* toaster = ToasterMessage::Instance()) toaster->SetSimpleMessage(localized(key), sound);
  });
}
