/*
 * Drives the games service panel: signing in and out, cloud save and load, leaderboards and
 * achievements. The login and logout buttons are set on enabling and after each attempt, while the
 * texts are read again every frame. Cloud save and load first pass through a confirmation, of
 * which one can be open at a time, and start only on a yes. Answers that arrive later hold a Ref
 * to the panel and test it before touching it.
 */
#include "shell/services/play_service_ui.hpp"

#include <string_view>

#include "core/prefab_provider.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefs.hpp"
#include "platform/games/games_service.hpp"
#include "platform/ui/text.hpp"
#include "shell/dialogs/dialog_services.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "shell/screens/screen_common.hpp"

namespace {

// The confirmation opens on the overlay layer, above this panel; on the
// screen layer it would lie hidden under it.
constexpr std::string_view kOverlayLayerTag = "UIAnchorOver";

void toast(const std::string& key, const std::string& sound) {
  if (ToasterMessage* toaster = ToasterMessage::Instance()) toaster->SetSimpleMessage(screens::localized(key), sound);
}

GameServiceManager* manager() {
  GameServiceManager* m = GameServiceManager::Instance();
  if (!m) plat::currentLog().writeOnce(plat::LogLevel::Warning, "services panel: no games service in this scene");
  return m;
}

// A missing service counts as signed out and, unlike in manager(), is not logged, since this also
// runs every frame.
bool signedIn() {
  GameServiceManager* m = GameServiceManager::Instance();
  return m && m->IsAuthenticated();
}

// Writes only on a difference, so the refresh in each frame leaves an unchanged text alone.
void setText(plat::Text* t, const std::string& text) {
  if (t && t->text != text) t->text = text;
}

// The stored value runs against its name: 1 means the player signed out, 0 that signing in is
// wanted. Live settings and preferences are written together so they agree, and the preference is
// kept even without a settings object.
void rememberSignedOut(bool signedOut) {
  SettingData* s = SettingData::Instance();
  if (s) s->socialLogin = signedOut ? 1 : 0;
  plat::Prefs::setInt("socialLogin", signedOut ? 1 : 0);
}

}  // namespace

void PlayServiceUI::onEnable() {
  Refresh();
}

void PlayServiceUI::update() {
  // The base class does its own work per frame, which this override would otherwise cut off.
  TqAnimateClose::update();
  RefreshTexts();
}

void PlayServiceUI::Refresh() {
  showLoginButton(!signedIn());
  RefreshTexts();
}

void PlayServiceUI::showLoginButton(bool show) {
  if (plat::GameObject* b = loginBtn.get(); b && b->activeSelf() != show) b->setActive(show);
  // The logout button is the mirror of the login button, so being active while `show` is true is
  // the state to correct.
  if (plat::GameObject* b = logoutBtn.get(); b && b->activeSelf() == show) b->setActive(!show);
}

void PlayServiceUI::RefreshTexts() {
  if (plat::Text* t = playerText.get())
    setText(t, signedIn() ? plat::games::service().localPlayer().name : std::string());
  if (plat::Text* t = profileText.get()) {
    DataClass* hub = screens::liveHub();
    setText(t, hub ? GameServiceManager::CloudDescription(*hub->userData) : std::string());
  }
}

void PlayServiceUI::ButtonAct_Login() {
  // Stored before the attempt, so a failed sign-in still leaves the wish to be signed in.
  rememberSignedOut(false);
  GameServiceManager* m = manager();
  if (!m) {
    toast("noConnect", "pop");
    return;
  }
  plat::Ref<PlayServiceUI> self(this);
  m->ManuSignIn([self](bool ok) {
    // The toast stands outside the panel test, so a failure is reported even when the panel has
    // gone by then.
    if (!ok) toast("noConnect", "pop");
    if (PlayServiceUI* me = self.get()) {
      me->showLoginButton(!ok);
      me->RefreshTexts();
    }
  });
}

void PlayServiceUI::ButtonAct_Logout() {
  rememberSignedOut(true);
  if (GameServiceManager* m = manager()) m->SignOut();
  showLoginButton(true);
}

// The operation is passed as a member pointer, so save and load share the sign-in test, the dialog
// and its clean-up.
void PlayServiceUI::confirm(const std::string& messageKey, void (PlayServiceUI::*start)()) {
  if (!signedIn()) {
    toast("pleaseLogin", "pop");
    return;
  }
  // A second tap while the question is open is ignored instead of stacking another dialog.
  if (confirmation_) return;
  plat::GameObject* copy = PrefabProvider::InstancePrefab(kCommonDialogTemplate, plat::Value{}, kOverlayLayerTag);
  Dialogue* dialogue = copy ? copy->getComponent<Dialogue>() : nullptr;
  if (!dialogue) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "services panel: no dialog template named '" +
                                                              std::string(kCommonDialogTemplate) + "'");
    // A copy without a Dialogue could not be answered, so it is removed rather than left on the
    // overlay.
    if (copy) plat::Engine::current().destroy(*copy);
    return;
  }
  confirmation_ = copy;
  plat::Ref<PlayServiceUI> self(this);
  dialogue->Init(screens::localized("playService"), nullptr, screens::localized(messageKey), screens::localized("yes"),
                 screens::localized("no"), [self, start](int32_t choice) {
                   PlayServiceUI* me = self.get();
                   if (!me) return;
                   // Cleared on either answer and before the operation starts; otherwise the test
                   // above would block every later save or load.
                   me->confirmation_ = nullptr;
                   if (choice == 0) (me->*start)();
                 });
}

void PlayServiceUI::ButtonAct_CloudSave() {
  confirm("cloudSaveDec", &PlayServiceUI::startCloudSave);
}

void PlayServiceUI::ButtonAct_CloudLoad() {
  confirm("cloudLoadDec", &PlayServiceUI::startCloudLoad);
}

void PlayServiceUI::startCloudSave() {
  if (GameServiceManager* m = manager()) m->CloudSave();
}

void PlayServiceUI::startCloudLoad() {
  if (GameServiceManager* m = manager()) m->CloudLoad();
}

void PlayServiceUI::ButtonAct_Leaderboard() {
  if (!signedIn()) {
    toast("pleaseLogin", "pop");
    return;
  }
  // The instance needs no null test here, because signedIn() is true only when it exists. The same
  // holds for the achievements below.
  GameServiceManager::Instance()->ShowLeaderboardUI();
}

void PlayServiceUI::ButtonAct_Achievements() {
  if (!signedIn()) {
    toast("pleaseLogin", "pop");
    return;
  }
  GameServiceManager::Instance()->ShowAchievementsUI();
}
