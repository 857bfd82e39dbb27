#pragma once
// The games service panel: sign in and out, a cloud copy of the profile
// saved and loaded after a confirmation, and the service's leaderboard and
// achievement screens. Every operation goes through GameServiceManager; the
// panel holds no state of its own beyond what it shows.
//
// Signing out is the player's choice remembered in the settings (socialLogin
// = 1, read at the next start); the service itself stays signed in, so a
// cloud exchange already under way runs to its end either way. The buttons
// follow the service's state when the panel is shown, and the player's last
// choice while it stays open.
#include <string>

#include "core/tq_animate_close.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Text;
}  // namespace plat
class Dialogue;

class PlayServiceUI : public TqAnimateClose {
 public:
  // Shown exactly while nobody is signed in.
  plat::Ref<plat::GameObject> loginBtn;
  // Optional: shown exactly while someone is signed in.
  plat::Ref<plat::GameObject> logoutBtn;
  // Optional: the signed-in player's name; empty while signed out.
  plat::Ref<plat::Text> playerText;
  // Optional: the profile's bucks and coins, as the cloud copy describes them.
  plat::Ref<plat::Text> profileText;

  // The buttons and texts from the service's state and the current profile.
  void Refresh();
  // The texts only; kept up every frame, so that a profile replaced by a
  // cloud load shows at once.
  void RefreshTexts();
  void ButtonAct_Login();
  void ButtonAct_Logout();
  // Signed out: the "pleaseLogin" toast. Signed in: the confirmation, whose
  // first button starts the exchange. A second tap while it is open is
  // ignored.
  void ButtonAct_CloudSave();
  void ButtonAct_CloudLoad();
  void ButtonAct_Leaderboard();
  void ButtonAct_Achievements();
  void OnLocalize() { Refresh(); }

  void onEnable() override;
  void update() override;

 private:
  // The login button, or the logout button in its place.
  void showLoginButton(bool show);
  void confirm(const std::string& messageKey, void (PlayServiceUI::*start)());
  void startCloudSave();
  void startCloudLoad();
  plat::Ref<plat::GameObject> confirmation_;
};
