#include "shell/main/register_main.hpp"

#include "core/tq_object.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/ui/text.hpp"
#include "shell/main/attendance_gift.hpp"
#include "shell/main/game_control.hpp"

void registerMainTypes(plat::TypeRegistry& reg) {
  reg.component<GameControl>("GameControl")
      .field("isTqLogAvailable", &GameControl::isTqLogAvailable)
      .field("fsm", &GameControl::fsm)
      .staticMethod("PauseGame", &GameControl::PauseGame)
      .staticMethod("ResumeGame", &GameControl::ResumeGame)
      .staticMethod("ForcedResume", &GameControl::ForcedResume)
      .method("PopAppExitDialogue", &GameControl::PopAppExitDialogue)
      .method("ExitDlgAction", &GameControl::ExitDlgAction)
      .method("LoadGameBgScene", &GameControl::LoadGameBgScene)
      .method("CheckAndPopAttendanceGift", &GameControl::CheckAndPopAttendanceGift)
      .method("ShowBannerAd", &GameControl::ShowBannerAd)
      .method("HideBannerAd", &GameControl::HideBannerAd)
      .method("EndGameShowAds", &GameControl::EndGameShowAds)
      .method("RequestEndGameAds", &GameControl::RequestEndGameAds);
  reg.component<GameControlFsmBack>("GameControlFsmBack").method("BackEvent", &GameControlFsmBack::BackEvent);
  reg.component<AttendanceGift, TqObject>("AttendanceGift")
      .field("rewardText", &AttendanceGift::rewardText)
      .field("adBtn", &AttendanceGift::adBtn)
      .method("ButtonAct_AdRward", &AttendanceGift::ButtonAct_AdRward);
}
