#pragma once
// The in-game pause screen: PauseUI holds the game paused while it is
// shown; GamePauseUI shows the panel of the match kind.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TqTab;

class PauseUI : public plat::Behaviour {
 public:
  bool setExitFlagEveryUpdate = true;

  // Sets the main controller's exit-menu flag and pauses the game.
  void onEnable() override;
  void update() override;
  // Clears the flag and resumes the game.
  void onDisable() override;
};

class GamePauseUI : public plat::Behaviour {
 public:
  plat::Ref<TqTab> pauseInfoTab;  // 0 qualification, 1 bonus, 2 final, 3 VS

  void onEnable() override;
};
