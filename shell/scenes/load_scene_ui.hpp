#pragma once
// LoadSceneUI: the start screen. The start button appears waitTime seconds
// of game time after the screen's first frame (tab 0 of `interect`); a tap
// shows the busy state (tab 1), signs in to the games service as the start
// of the game does (GameServiceManager::SignInAtStart: skipped when the
// player signed out, a guest identity when it fails) and then loads
// sceneName in place of the current scenes, with gaugeObj scaled along x to
// four fifths of the load's progress.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"

namespace plat {
class AsyncLoad;
class GameObject;
}  // namespace plat
class TqTab;

class LoadSceneUI : public plat::Behaviour {
 public:
  std::string sceneName;
  plat::Ref<plat::GameObject> gaugeObj;
  float waitTime = 1;
  plat::Ref<TqTab> interect;
  float startTime = 0;
  bool isStart = false;

  // The language chosen at application start, the gauge at 0 and no tab.
  void awake() override;
  // Records startTime and starts the button delay.
  void start() override;
  // Shows the start button (tab 0) once the delay is over.
  void update() override;

  // The start button: the busy tab, then, after 0.2 s of real time, the
  // sign-in and the load.
  void ButtonAct_Start();
  // Waits 0.1 s of game time, then loads the scene asynchronously,
  // replacing the current scenes, and follows its progress on the gauge.
  plat::Routine StartLoad(std::string strSceneName);
  // Signs in (unless the player signed out) and then loads sceneName;
  // without the games service it loads at once.
  void SignToSocialInLoading();

  // The load under way, or null.
  const std::shared_ptr<plat::AsyncLoad>& currentLoad() const { return load_; }

 private:
  void SetGauge(float x);
  void BeginLoad();

  std::shared_ptr<plat::AsyncLoad> load_;
};
