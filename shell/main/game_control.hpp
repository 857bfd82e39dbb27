#pragma once
// GameControl: the controller of the main (menu) scene and the anchor of the
// application shell. It holds the main state machine (installed for the
// match layer, match/main_flow.hpp, while this is the live controller),
// counts the global pause over the engine's time scale, answers the back
// key, shows the exit dialogue, raises OnLevelLoadEnd for every finished
// scene load, and offers what the main machine calls by name: the venue
// load, the daily attendance gift and the advertising hooks.
//
// One controller per run: one made before the boot scene set the start flag,
// or while another is live, destroys its own object.
//
// The back key (the engine's back key: escape on the desktop, the device's
// back button on phones), checked every frame: ignored while a scene loads,
// while GameData::isLoadingPage is set and while a versus match is in play.
// Otherwise the overlay layer (tag "UIAnchorOver") and then the screen layer
// ("UIAnchor") are offered the key (BackEventProc); when neither takes it,
// PopAppExitDialogue runs.
#include <cstdint>
#include <string>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
namespace fsm {
class StateMachine;
}
}  // namespace plat

// The debug switch and log of the game. Log writes nothing.
class TqDebug {
 public:
  static bool& isLogAvailable();
  static void Log(const std::string& text);
};

class GameControl : public plat::Behaviour {
 public:
  // The tags the back key reads.
  static constexpr const char* kOverlayLayerTag = "UIAnchorOver";
  static constexpr const char* kScreenLayerTag = "UIAnchor";
  // The active scene in which the back key opens the exit dialogue; in any
  // other the in-game pause screen (registry object kPauseScreenName) opens.
  static constexpr const char* kTitleSceneName = "title";
  static constexpr const char* kPauseScreenName = "gamePause";
  static constexpr const char* kExitTemplateName = "pause";
  static constexpr const char* kTransitionName = "transition";
  static constexpr const char* kAttendanceGiftName = "attendanceGift";
  static constexpr const char* kGameBgSceneName = "bg-2";
  // From the exit choice to the quit, real time.
  static constexpr float kExitWait = 1.f;
  // The daily gift's bucks.
  static constexpr int32_t kAttendanceBucks = 10;
  // Screen sleep time-out that leaves dimming to the device's setting.
  static constexpr int kSystemSleepTimeout = -2;

  TqAction<> OnLevelLoadEnd;  // each finished scene load, replacing or added
  bool exitMenuIsPop = false;
  int32_t screenWidth = 0, screenHeight = 0;
  bool boostMenuIsPop = false;
  bool isTqLogAvailable = false;  // scene field, copied into TqDebug
  plat::Ref<plat::fsm::StateMachine> fsm;

  // The live controller, or nullptr.
  static GameControl* Instance();
  // Unmatched PauseGame calls, never below 0, and the time scale the first
  // of them saved.
  static int32_t& pauseDepth();
  static float& backupTimeScale();

  // Nothing during a live versus match (a versus game that is not a random
  // battle). Otherwise the first level saves the time scale; every level
  // sets it to 0.
  static void PauseGame();
  // Leaves one level; at 0 (also for a surplus call) the saved time scale
  // comes back, or 1 when the saved one was 0.
  static void ResumeGame();
  // The time scale to 1 at once; the depth stays.
  static void ForcedResume();

  // Once: in the scene "title" the exit dialogue (template "pause" under the
  // screen layer, its choice to ExitDlgAction), elsewhere the registry
  // object "gamePause" is started up.
  void PopAppExitDialogue();
  // The exit dialogue's choice: 0 saves the profile, starts up the
  // "transition" cover and quits the application kExitWait seconds of real
  // time later; anything else only closes (the dialogue closes itself).
  void ExitDlgAction(int32_t selectNum);
  // Adds the scene "bg-2" to the loaded ones; both arguments are ignored.
  void LoadGameBgScene(int32_t gameMode, int32_t seasonNum);
  // On the first call of a new local day (DataClass::CheckDayPass): +10
  // bucks, the day's random battles and ad plays back to 0, the profile
  // saved, and the gift screen "attendanceGift" of the resource catalogue
  // opened under the screen layer. Nothing without a data hub.
  void CheckAndPopAttendanceGift();
  // The advertising hooks (online/ads): a new top banner; the banner
  // destroyed (nothing without one); the end-of-game interstitial; the
  // preloading of the full-screen ads.
  void ShowBannerAd();
  void HideBannerAd();
  void EndGameShowAds();
  void RequestEndGameAds();

  // Offers the back key to the direct children of one layer, topmost (last)
  // first; the first active child tagged "UIDontBack", "UIBackable",
  // "UIOverlap", "UIInstance" or "UIBase" takes it (true). False when none
  // did.
  bool BackEventProc(plat::GameObject& uiAnchor);

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  // Going to the background pauses the game; coming back resumes the pause
  // taken then.
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

 private:
  bool live() const;
  void BackKeyProc();
  int loadedListener_ = 0;
  bool pausedInBackground_ = false;
};

// On a screen that answers the back key by going back to the screen before.
class GameControlFsmBack : public plat::Behaviour {
 public:
  // The main state machine to its previous state; nothing without one.
  void BackEvent();
};
