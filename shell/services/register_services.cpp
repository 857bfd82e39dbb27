/*
 * Binds the games service panel to the type registry, so that scene data can fill its references
 * and reach its handlers by their string names.
 */
#include "shell/services/register_services.hpp"

#include "core/tq_animate_close.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/text.hpp"
#include "shell/services/play_service_ui.hpp"

void registerServiceTypes(plat::TypeRegistry& reg) {
  // TqAnimateClose is named as the base type beside the panel itself. The strings are what scene
  // data refers to, so renaming a member in C++ must leave them as they are. The open confirmation
  // is run-time state and stays unregistered.
  reg.component<PlayServiceUI, TqAnimateClose>("PlayServiceUI")
      .field("loginBtn", &PlayServiceUI::loginBtn)
      .field("logoutBtn", &PlayServiceUI::logoutBtn)
      .field("playerText", &PlayServiceUI::playerText)
      .field("profileText", &PlayServiceUI::profileText)
      .method("Refresh", &PlayServiceUI::Refresh)
      .method("RefreshTexts", &PlayServiceUI::RefreshTexts)
      .method("OnLocalize", &PlayServiceUI::OnLocalize)
      .method("ButtonAct_Login", &PlayServiceUI::ButtonAct_Login)
      .method("ButtonAct_Logout", &PlayServiceUI::ButtonAct_Logout)
      .method("ButtonAct_CloudSave", &PlayServiceUI::ButtonAct_CloudSave)
      .method("ButtonAct_CloudLoad", &PlayServiceUI::ButtonAct_CloudLoad)
      .method("ButtonAct_Leaderboard", &PlayServiceUI::ButtonAct_Leaderboard)
      .method("ButtonAct_Achievements", &PlayServiceUI::ButtonAct_Achievements);
}
