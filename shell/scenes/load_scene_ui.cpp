#include "shell/scenes/load_scene_ui.hpp"

#include "core/tq_animation.hpp"
#include "data/setting_data.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/i18n/localization.hpp"
#include "shell/widgets/tq_tab.hpp"

void LoadSceneUI::awake() {
  plat::Localization::setLanguage(SettingData::GetLanCodeAtAppStart());
  SetGauge(0);
  if (TqTab* tab = interect.get()) tab->TabSelect(-1);
}

void LoadSceneUI::start() {
  startTime = plat::Time::time();
  isStart = true;
}

void LoadSceneUI::update() {
  if (!isStart || plat::Time::time() <= startTime + waitTime) return;
  isStart = false;
  if (TqTab* tab = interect.get()) tab->TabSelect(0);
}

void LoadSceneUI::ButtonAct_Start() {
  if (TqTab* tab = interect.get()) tab->TabSelect(1);
  plat::Ref<LoadSceneUI> self(this);
  TqAnimation::AddWaitAnim(
      gameObject(), 0.2f,
      [self] {
        if (LoadSceneUI* me = self.get()) me->SignToSocialInLoading();
      },
      true);
}

void LoadSceneUI::SignToSocialInLoading() {
  GameServiceManager* games = GameServiceManager::Instance();
  if (!games) {
    BeginLoad();
    return;
  }
  plat::Ref<LoadSceneUI> self(this);
  games->SignInAtStart([self] {
    if (LoadSceneUI* me = self.get()) me->BeginLoad();
  });
}

void LoadSceneUI::BeginLoad() {
  startRoutine(StartLoad(sceneName));
}

plat::Routine LoadSceneUI::StartLoad(std::string strSceneName) {
  co_await plat::WaitSeconds{0.1f};
  plat::Engine& engine = plat::Engine::current();
  load_ = engine.scenes().loadAsync(strSceneName, plat::LoadMode::Single);
  if (!load_) {
    plat::currentLog().writeOnce(plat::LogLevel::Error,
                                 "LoadSceneUI: there is no scene \"" + strSceneName + "\" to load");
    co_return;
  }
  // The loaded scene replaces this one, and this routine with it.
  while (!load_->isDone()) {
    SetGauge(0.8f * load_->progress());
    co_await plat::NextFrame{};
  }
}

void LoadSceneUI::SetGauge(float x) {
  plat::GameObject* gauge = gaugeObj.get();
  if (!gauge) return;
  plat::Vec3 s = gauge->transform().localScale();
  s.x = x;
  gauge->transform().setLocalScale(s);
}
