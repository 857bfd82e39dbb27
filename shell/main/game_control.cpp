#include "shell/main/game_control.hpp"

#include <algorithm>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "core/tq_animation.hpp"
#include "core/tq_resource_provider.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "online/ads/ad_handler.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/math.hpp"
#include "shell/dialogs/dlg_button_ui.hpp"
#include "shell/scenes/start_flag.hpp"

namespace {

struct Live {
  plat::Ref<GameControl> instance;
  int32_t pauseDepth = 0;
  float backupTimeScale = 1;
  bool isLogAvailable = false;
};
Live& liveState() {
  return plat::Engine::current().local<Live>();
}

bool liveVersusMatch(const GameData& g) {
  return g.gameType == GameData::GameType::vsGame && !g.isRandomBattleMode;
}

}  // namespace

bool& TqDebug::isLogAvailable() {
  return liveState().isLogAvailable;
}

void TqDebug::Log(const std::string& /*text*/) {}

GameControl* GameControl::Instance() {
  return liveState().instance.get();
}

int32_t& GameControl::pauseDepth() {
  return liveState().pauseDepth;
}

float& GameControl::backupTimeScale() {
  return liveState().backupTimeScale;
}

bool GameControl::live() const {
  return Instance() == this;
}

void GameControl::awake() {
  exitMenuIsPop = false;
  GameControl* current = Instance();
  if ((current && current != this) || !StartFlag::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  liveState().instance = this;
  const plat::Screen::Size size = plat::Screen::size();
  screenWidth = size.width;
  screenHeight = size.height;
  TqDebug::isLogAvailable() = isTqLogAvailable;
  SetMainStateMachine(fsm.get());
}

void GameControl::start() {
  if (!live()) return;
  plat::Screen::setSleepTimeout(kSystemSleepTimeout);
}

void GameControl::onEnable() {
  if (!live() || loadedListener_ != 0) return;
  plat::Ref<GameControl> self(this);
  loadedListener_ = plat::Engine::current().scenes().onLoaded([self](const plat::Scene&, plat::LoadMode) {
    if (GameControl* control = self.get()) control->OnLevelLoadEnd.doAction();
  });
}

void GameControl::onDisable() {
  if (loadedListener_ == 0) return;
  plat::Engine::current().scenes().removeOnLoaded(loadedListener_);
  loadedListener_ = 0;
}

void GameControl::onDestroy() {
  if (!live()) return;
  liveState().instance.reset();
  // The slot holds a weak reference; clearing it says plainly that the
  // main scene's machine is gone, whatever happens to the machine's object.
  if (GetMainStateMachine() == fsm.get()) SetMainStateMachine(nullptr);
}

void GameControl::PauseGame() {
  if (DataClass* hub = DataClass::Instance(); hub && liveVersusMatch(hub->gameData)) return;
  plat::Engine& e = plat::Engine::current();
  int32_t& depth = pauseDepth();
  if (depth == 0) backupTimeScale() = e.timeScale();
  ++depth;
  e.setTimeScale(0);
}

void GameControl::ResumeGame() {
  int32_t& depth = pauseDepth();
  const int32_t d = depth - 1;
  depth = std::max(d, 0);
  if (d > 0) return;
  const float saved = backupTimeScale();
  plat::Engine::current().setTimeScale(saved == 0 ? 1.f : saved);
}

void GameControl::ForcedResume() {
  plat::Engine::current().setTimeScale(1);
}

void GameControl::onApplicationPause(bool paused) {
  if (!live()) return;
  if (paused) {
    if (pausedInBackground_) return;
    const int32_t before = pauseDepth();
    PauseGame();
    pausedInBackground_ = pauseDepth() > before;
  } else if (pausedInBackground_) {
    pausedInBackground_ = false;
    ResumeGame();
  }
}

void GameControl::update() {
  if (!live()) return;
  if (plat::Engine::current().input().backKeyDown()) BackKeyProc();
}

void GameControl::BackKeyProc() {
  plat::Engine& e = plat::Engine::current();
  if (e.scenes().isLoading()) return;
  if (DataClass* hub = DataClass::Instance()) {
    const GameData& g = hub->gameData;
    if (g.isLoadingPage) return;
    if (g.isVSPlay && g.gameType == GameData::GameType::vsGame) return;
  }
  if (plat::GameObject* over = e.findWithTag(kOverlayLayerTag); over && BackEventProc(*over)) return;
  if (plat::GameObject* screen = e.findWithTag(kScreenLayerTag); screen && BackEventProc(*screen)) return;
  PopAppExitDialogue();
}

bool GameControl::BackEventProc(plat::GameObject& uiAnchor) {
  // The answers may add or remove children: walk a copy.
  const std::vector<plat::Transform*> children = uiAnchor.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    plat::GameObject& child = (*it)->gameObject();
    // A child on its way out (destroyed this frame) is no longer there.
    if (!child.activeSelf() || child.destroyRequested()) continue;
    if (child.compareTag("UIDontBack")) {
      plat::sendMessage(child, "BackEvent");
    } else if (child.compareTag("UIBackable")) {
      if (plat::fsm::StateMachine* machine = fsm.get()) machine->sendEvent("BACK");
    } else if (child.compareTag("UIOverlap")) {
      plat::sendMessage(child, "ButtonActSelect", plat::Value(int32_t{1}));
      GameObjectProvider::QuitObject(&child);
    } else if (child.compareTag("UIInstance")) {
      plat::sendMessage(child, "ButtonActSelect", plat::Value(int32_t{1}));
      GameObjectProvider::KillObject(&child);
    } else if (child.compareTag("UIBase")) {
      PopAppExitDialogue();
    } else {
      continue;
    }
    return true;
  }
  return false;
}

void GameControl::PopAppExitDialogue() {
  if (exitMenuIsPop) return;
  plat::Engine& e = plat::Engine::current();
  if (e.scenes().activeScene().name() != kTitleSceneName) {
    GameObjectProvider::StartupObject(kPauseScreenName);
    return;
  }
  plat::GameObject* dialogue = PrefabProvider::InstancePrefab(kExitTemplateName, plat::Vec3(0.f),
                                                              plat::math::identity(), plat::Value{}, kScreenLayerTag);
  // Without the template there is no dialogue to wait for: a later press
  // tries again.
  if (!dialogue) {
    e.log().writeOnce(plat::LogLevel::Warning, "GameControl: no exit dialogue template \"pause\" in this scene");
    return;
  }
  exitMenuIsPop = true;
  if (DlgButtonUI* buttons = dialogue->getComponent<DlgButtonUI>()) {
    plat::Ref<GameControl> self(this);
    buttons->Init([self](int32_t selectNum) {
      if (GameControl* control = self.get()) control->ExitDlgAction(selectNum);
    });
  }
}

void GameControl::ExitDlgAction(int32_t selectNum) {
  exitMenuIsPop = false;
  if (selectNum != 0) return;
  if (DataClass* hub = DataClass::Instance()) hub->SaveUserData();
  GameObjectProvider::StartupObject(kTransitionName);
  // Real time, so that the wait ends while the game is paused; kept when
  // the object is disabled.
  TqAnimation::AddWaitAnim(
      gameObject(), kExitWait, [] { plat::App::quit(); }, true, true);
}

void GameControl::LoadGameBgScene(int32_t /*gameMode*/, int32_t /*seasonNum*/) {
  plat::Engine& e = plat::Engine::current();
  if (!e.scenes().load(kGameBgSceneName, plat::LoadMode::Additive))
    e.log().writeOnce(plat::LogLevel::Warning, "GameControl: no scene \"bg-2\" to add");
}

void GameControl::CheckAndPopAttendanceGift() {
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData) return;
  if (!hub->CheckDayPass()) return;
  UserData& profile = *hub->userData;
  profile.Bucks(profile.Bucks() + kAttendanceBucks);
  profile.RandomBattle(0);
  profile.AdCount(0);
  hub->SaveUserData();
  TqResourceProvider::InstancePrefab(kAttendanceGiftName, plat::Value{}, kScreenLayerTag);
}

void GameControl::ShowBannerAd() {
  if (AdHandler* ads = AdHandler::Instance()) ads->RequestBanner();
}

void GameControl::HideBannerAd() {
  AdHandler* ads = AdHandler::Instance();
  if (ads && ads->bannerView) ads->DestroyBannerAd();
}

void GameControl::EndGameShowAds() {
  ADSController::EndGameShowAds();
}

void GameControl::RequestEndGameAds() {
  ADSController::RequestEndGameAds();
}

void GameControlFsmBack::BackEvent() {
  GameControl* control = GameControl::Instance();
  if (!control) return;
  if (plat::fsm::StateMachine* machine = control->fsm.get()) machine->gotoPreviousState();
}
