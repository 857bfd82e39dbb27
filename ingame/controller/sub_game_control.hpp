#pragma once
// SubGameControl: the controller of an in-game scene. It sets up the rig of
// the chosen discipline, switches between the third-person figure and the
// first-person rig, plays their animations, judges every shot (the hit test
// of the four gun styles), records the shot's value with the match state,
// drives the paper target, shows the point pop-up and opens the pause
// screen when the app comes back from the background. The in-game state
// machine calls its operations by name and gets its events ("FIRE",
// "GAMEOVER", "BG_LOADED"); the match rules stay with DataClass.
//
// One live controller per engine (Instance): the one made last.
#include <cstdint>
#include <string>

#include "match/game_data.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Animator;
class Camera;
class GameObject;
namespace fsm {
class StateMachine;
}
}  // namespace plat

class SubGameControl : public plat::Behaviour {
 public:
  // The registry names of what the controller starts and re-triggers.
  static constexpr const char* kPauseScreenName = "gamePause";
  static constexpr const char* kPerfectShotName = "perfectShot";
  static constexpr const char* kAirgunRivalVsName = "simulation-airgunRivalVS";
  static constexpr const char* kShotgunRivalVsName = "simulation-shotgunRivalVS";
  // The hit test's reach and the tag of everything that can be hit.
  static constexpr float kRayLength = 50.f;
  static constexpr const char* kTargetTag = "target";
  // The values a shot must reach to re-trigger the perfect-shot effect.
  static constexpr float kPerfectPaperShot = 10.5f;
  static constexpr float kPerfectClayShot = 2.f;

  plat::Ref<plat::fsm::StateMachine> fsm;

  static SubGameControl* Instance();

  // Set-up, once per scene by discipline.
  void GameInit();
  void GameInitAirgun();
  void GameInitAirpistol();
  void GameInitShotgun();
  void GameInitBonus();
  // 0: the third-person figure; 1: the first-person rig.
  void SetCharMode(int32_t mode);

  // Match starts: the first-person view with no field camera, and the
  // match not over.
  void QualifyStart();
  void BonusStart();
  void FinalStart();
  void VSStart();
  void GameStart() {}
  void GameResult() {}

  // Per shot.
  void GameShotInfo();
  void GameAim();
  void GameBonusAim();
  // The release of the trigger: judges the shot, records it, plays the
  // shot and sends "FIRE".
  void GameFire();
  void GameBonusFire();
  // The shot's time ran out: "AIMSTART" to the machine and, with fireShot
  // (the paper disciplines), the shot is fired as it stands.
  void TimeOver(bool fireShot);
  // The value of the shot just released (0 without a main camera).
  float CheckHitTarget();
  // The shotgun's pellet spread in degrees: 2 x (1 + the barrel option),
  // widened by the zoom boost.
  static float SpreadAngle();
  // Degrees between two directions; 0 when either is (nearly) nothing.
  static float AngleBetween(plat::Vec3 a, plat::Vec3 b);
  void GameShotResult();
  void GameShotgunShotResult();
  void PointPop();
  void GameReload();
  void GameResetGun();
  void GameGunOff();
  void GameBonusGunOff();
  void AnimationChar(std::string animName, float crossfade);
  void AnimationChar1st(std::string animName, float crossfade);

  // The paper target and its aim-time gauge.
  void TargetAirSTART();
  void TargetAirSTOP();
  void TargetAirSHOT();
  void TargetAirNEXT();
  void GameClayFire(int32_t count);
  void BonusTargetStart();
  void BonusTargetEnd();
  void CamZoomIn();
  void CamZoomOut();

  // End and presentation.
  void GameWin();
  void GameLose();
  void ActiveFieldCam(int32_t camNum);
  void BGTrackLoaded();

  // Opens the pause screen, or with toggle closes it when it is open.
  // Nothing in the result and win or lose states, nor without a pause
  // screen.
  void PopInGamePause(bool toggle);
  // True in the states where the game does not pause.
  static bool IsNoPauseState(const std::string& stateName);

  plat::GameObject* get_fsm();

  void awake() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  void sendToMachine(const std::string& event);
  void placeTarget();
  void retrigger(const char* registryName);
  void play(plat::GameObject* on, const std::string& animName, float crossfade);
  // The paper target's ring score where a ray along `direction` from
  // `origin` strikes a target, or 0.
  float paperScoreAlong(plat::Vec3 origin, plat::Vec3 direction);
  float clayShot(plat::Camera& cam, GameData& data);
  // The gun style of the rig in play.
  TqGameStyle currentStyle() const;
};
