#pragma once
// Small per-scene guards of the start-up flow.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

// In every scene but the boot scene: a scene started without the start
// flag (opened directly, not through the boot scene) loads scene 0, the
// boot scene, instead.
class JumpTo0Scene : public plat::Behaviour {
 public:
  void awake() override;
};

// The back key quits the application, unless a scene is loading.
class BackToQuit : public plat::Behaviour {
 public:
  void update() override;
};

// Marks a loading page: while its object is enabled the match state's
// isLoadingPage is set (the back key is ignored then); disabling clears it.
// Nothing without the data hub.
class LoadingEvent : public plat::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};

// The full-screen cover shown over scene changes. The one made last is
// Instance; it turns itself off on its first frame.
class SceneTransition : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> activeObj;  // the cover's visible part

  static SceneTransition* Instance();

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Activate or deactivate both this object and activeObj.
  void TurnOn();
  void TurnOff();
};
