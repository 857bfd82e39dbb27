/*
 * Drives one in-game scene while holding almost no state itself: its operations fetch the shared
 * GameData from DataClass, act on the rigs, targets and cameras it refers to, and quietly skip
 * whatever is absent. A GameInit variant has to come first, because it stores the rig references
 * that the later calls read. After a start call shows the first-person rig, a shot runs from
 * aiming through GameFire to its result. GameFire is the centre of this: CheckHitTarget picks a
 * hit test by gun style, the value goes to GameData, and "FIRE" tells the in-game machine. The gun
 * side reaches the live controller through GunLinks.
 */
#include "ingame/controller/sub_game_control.hpp"

#include <algorithm>
#include <cmath>

#include "ingame/bonus/target_bonus_cluster_control.hpp"
#include "ingame/clays/target_launcher_control.hpp"
#include "ingame/gun/camera_zoom_anim.hpp"
#include "ingame/gun/char_outfit.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "ingame/screens/time_limit.hpp"
#include "ingame/targets/target_score.hpp"
#include "ingame/targets/trigger_link.hpp"

#include "core/game_object_provider.hpp"
#include "core/pool_utility.hpp"
#include "core/prefab_provider.hpp"
#include "core/transform_extension.hpp"
#include "data/app_data.hpp"
#include "data/boost_static.hpp"
#include "data/character_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "match/main_flow.hpp"
#include "match/match_services.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/space/physics.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/hud/point_pop_ui.hpp"

namespace {

struct LiveController {
  plat::Ref<SubGameControl> instance;
};

// The slot lives in the current engine's local storage, not in a global, so each engine has its
// own live controller.
LiveController& live() {
  return plat::Engine::current().local<LiveController>();
}

// Points into the hub, so use the result within the call and do not keep it. It is null without a
// hub, and callers have to test for that.
GameData* gameData() {
  DataClass* hub = DataClass::Instance();
  return hub ? &hub->gameData : nullptr;
}

// A missing place or template gives null, which leaves the matching GameData reference empty; the
// later operations test for that and skip the object.
plat::GameObject* placeAt(plat::Transform* point, plat::GameObject* templ) {
  if (!point || !templ) return nullptr;
  return TransformExtension::FillObject(*point, *templ, false);
}

}  // namespace

SubGameControl* SubGameControl::Instance() {
  return live().instance.get();
}

void SubGameControl::awake() {
  // A controller that wakes later takes over both this slot and the links below. onDestroy
  // compares against the slot to learn whether the links are still its own.
  live().instance = this;
  // The gun reaches the controller, its machine and the time limit through
  // these links while this controller is the live one.
  GunLinks& links = GunLinks::get();
  // The lambdas capture a Ref instead of a bare this and test it on every call. With an empty
  // reference an event or a shot is dropped, and the state name comes back as an empty string.
  plat::Ref<SubGameControl> self(this);
  links.inGameState = [self]() -> std::string {
    SubGameControl* c = self.get();
    plat::fsm::StateMachine* m = c ? c->fsm.get() : nullptr;
    return m ? m->activeStateName() : std::string();
  };
  links.sendInGameEvent = [self](std::string_view event) {
    if (SubGameControl* c = self.get()) c->sendToMachine(std::string(event));
  };
  links.gameFire = [self] {
    if (SubGameControl* c = self.get()) c->GameFire();
  };
  links.targetAirStop = [self] {
    if (SubGameControl* c = self.get()) c->TargetAirSTOP();
  };
  // This link and clayStopFire capture nothing and look their object up when called, so a time
  // limit or launcher created after this awake is still found.
  links.timeLimitReload = [] {
    plat::GameObject* g = GameObjectProvider::GetObject("timeLimit");
    if (TimeLimitUI* limit = g ? g->getComponent<TimeLimitUI>() : nullptr) limit->IsReload(true);
  };
  links.clayStopFire = [] {
    if (TargetLauncherControl* launcher = TargetLauncherControl::Instance()) launcher->StopFire();
  };
}

void SubGameControl::onDestroy() {
  // A controller that has been replaced must not touch the slot or the links. If a new one wakes
  // before the old one is destroyed, the old one returns here and the new one's links stay in
  // place.
  if (live().instance.get() != this) return;
  live().instance.reset();
  GunLinks& links = GunLinks::get();
  // The links are emptied so that none keeps a lambda made by a controller that is going away.
  links.inGameState = nullptr;
  links.sendInGameEvent = nullptr;
  links.gameFire = nullptr;
  links.targetAirStop = nullptr;
  links.timeLimitReload = nullptr;
  links.clayStopFire = nullptr;
}

// Gives the object that carries the machine, not the machine itself.
plat::GameObject* SubGameControl::get_fsm() {
  plat::fsm::StateMachine* m = fsm.get();
  return m ? &m->gameObject() : nullptr;
}

// The in-game machine's events from this class all pass through here. Without a machine an event
// is dropped, not kept for later.
void SubGameControl::sendToMachine(const std::string& event) {
  if (plat::fsm::StateMachine* m = fsm.get()) m->sendEvent(event);
}

// ---- set-up ---------------------------------------------------------------

void SubGameControl::GameInit() {
  DataClass* hub = DataClass::Instance();
  AppData* app = AppData::Instance();
  FieldSpec* field = FieldSpec::Instance();
  // Checked before anything is written, so an incomplete scene leaves GameData as it was.
  if (!hub || !app || !field) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "SubGameControl: the match scene needs the data hub, the app data and the field "
                                 "places; nothing is set up");
    return;
  }
  GameData& data = hub->gameData;
  // The user's recent mode takes priority; the match's selected mode counts only when there is no
  // user data.
  const TqGameMode mode = hub->userData ? hub->userData->recentGameMode : data.selectedGameMode;
  data.currentCharObj = placeAt(field->charPoint.get(), app->GetCharObj(mode));
  data.current1stCharObj = placeAt(field->chat1stPoint.get(), app->GetChar1stObj(mode));
  // Both outfit references are rewritten on every set-up, to null if need be, so none from an
  // earlier rig remains.
  data.currentCharOutfit = data.currentCharObj ? data.currentCharObj->getComponent<CharOutfit>() : nullptr;
  data.currentChat1stOutfit = data.current1stCharObj ? data.current1stCharObj->getComponent<CharOutfit>() : nullptr;
  // Has to follow the placing, because it switches the two objects just stored. The third-person
  // figure stays in view until a start call shows the first-person rig.
  SetCharMode(0);
}

// Fills the two target slots with different objects: slot 0 is the whole target, whose state
// machine sendToTarget addresses, and slot 1 is the object with the TargetScore, which
// paperScoreAlong and the camera zoom use.
void SubGameControl::placeTarget() {
  DataClass* hub = DataClass::Instance();
  AppData* app = AppData::Instance();
  FieldSpec* field = FieldSpec::Instance();
  if (!hub || !app || !field) return;
  GameData& data = hub->gameData;
  // Drops the previous targets and guarantees two slots, so the indexed writes below are in range
  // and a target that cannot be placed leaves empty references.
  data.currentTargetObj.assign(2, plat::Ref<plat::GameObject>());
  plat::GameObject* target = placeAt(field->targetPoint.get(), app->targetAirgun.get());
  data.currentTargetObj[0] = target;
  if (TargetScore* face = target ? target->getComponentInChildren<TargetScore>(true) : nullptr)
    data.currentTargetObj[1] = &face->gameObject();
}

void SubGameControl::GameInitAirgun() {
  GameInit();
  placeTarget();
}

void SubGameControl::GameInitAirpistol() {
  GameInit();
  // While this reference is empty, CamZoomIn and CamZoomOut do nothing.
  if (GameData* data = gameData()) data->zoomCam.reset();
  placeTarget();
}

void SubGameControl::GameInitShotgun() {
  GameInit();
  // No paper target is placed for this discipline; the launcher prepares the clays, and only after
  // the rig stands.
  if (TargetLauncherControl* launcher = TargetLauncherControl::Instance()) launcher->InitTarget();
}

// The bonus round is shot with the bonus style whatever the discipline's
// rig: the crosshair's dot, every release a shot, no quick-release cancel.
void SubGameControl::GameInitBonus() {
  // The rig must exist before its style can be changed. Since currentStyle asks the live gun
  // first, this one write sends both GameFire and CheckHitTarget down their bonus branches once
  // that gun is the live one.
  GameInit();
  if (GameData* data = gameData())
    if (plat::GameObject* rig = data->current1stCharObj.get())
      if (auto* gun = rig->getComponent<GunControl>()) gun->gameStyle = TqGameStyle::Bonus;
}

// Each object is compared with its own number, so 0 and 1 show exactly one of them and any other
// value hides both.
void SubGameControl::SetCharMode(int32_t mode) {
  GameData* data = gameData();
  if (!data) return;
  if (plat::GameObject* third = data->currentCharObj.get()) third->setActive(mode == 0);
  if (plat::GameObject* first = data->current1stCharObj.get()) first->setActive(mode == 1);
}

// ---- match starts ---------------------------------------------------------

namespace {
void startPlay(SubGameControl& c) {
  c.ActiveFieldCam(-1);
  c.SetCharMode(1);
  // Clearing the flag also lets onApplicationPause open the pause screen again, which it does not
  // do for a match that has ended.
  if (DataClass* hub = DataClass::Instance()) hub->isGameEnd = false;
}
}  // namespace

void SubGameControl::QualifyStart() {
  startPlay(*this);
}
void SubGameControl::BonusStart() {
  startPlay(*this);
}
void SubGameControl::FinalStart() {
  startPlay(*this);
}
void SubGameControl::VSStart() {
  startPlay(*this);
}

// ---- per shot -------------------------------------------------------------

void SubGameControl::GameShotInfo() {
  // The gun's aim is reset before the view changes, so the new shot does not start from the last
  // one's aim.
  if (GunControl* gun = GunControl::Instance()) gun->InitAim();
  ActiveFieldCam(-1);
  SetCharMode(1);
  GameData* data = gameData();
  if (!data) return;
  play(data->current1stCharObj.get(), "idle", 0.5f);
  // A missing vsPlayerData does not count as a bot. The rival's simulation starts against a bot or
  // in a random battle; any other versus match gets none.
  const bool vsBot = data->gameType == GameData::GameType::vsGame && data->vsPlayerData && data->vsPlayerData->isBot;
  if (vsBot || data->isRandomBattleMode)
    GameObjectProvider::StartupObject(data->selectedGameMode == TqGameMode::ShotGun ? kShotgunRivalVsName
                                                                                    : kAirgunRivalVsName);
}

// Opens the shot: play counts as confirmed, and the match returns to Play from the Result state
// that GameShotResult set after the previous shot.
void SubGameControl::GameAim() {
  GameData* data = gameData();
  if (!data) return;
  data->gamePlayIsConfirmed = true;
  if (data->gameState != GameData::GameState::Play) data->gameState = GameData::GameState::Play;
  play(data->current1stCharObj.get(), "aim", 0);
}

// Same state changes as GameAim, but with the bonus round's own clips: "aim-2" goes with "shot-2"
// and "off-2".
void SubGameControl::GameBonusAim() {
  GameData* data = gameData();
  if (!data) return;
  data->gamePlayIsConfirmed = true;
  if (data->gameState != GameData::GameState::Play) data->gameState = GameData::GameState::Play;
  play(data->current1stCharObj.get(), "aim-2", 0);
}

void SubGameControl::GameFire() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  GameData& data = hub->gameData;
  // Judged before the shot animation starts, because the test reads the aim point and cameras as
  // they stand at the release. A miss is recorded too, as 0.
  const float value = CheckHitTarget();
  data.SetPlayerScore(value);
  // Only a versus match that is not against a known bot reports its score to the battle service.
  // Missing opponent data counts as a real opponent, so the score is still sent.
  if (data.gameType == GameData::GameType::vsGame && !(data.vsPlayerData && data.vsPlayerData->isBot))
    if (MatchBattleService* battle = GetMatchServices().battle) battle->UpdateBattleScore(value);
  switch (currentStyle()) {
    case TqGameStyle::ShotGun:
      play(data.current1stCharObj.get(), "shot", 0);
      // Clay values are exactly 0, 1 or 2, so only a centred hit reaches the threshold of 2, and
      // the comparison with 0 below is exact despite the float.
      if (value >= kPerfectClayShot) retrigger(kPerfectShotName);
      if (value == 0) ++data.noHitCount;
      break;
    case TqGameStyle::Bonus: play(data.current1stCharObj.get(), "shot-2", 0); break;
    case TqGameStyle::AirGun:
    case TqGameStyle::AirPistol:
      play(data.current1stCharObj.get(), "shot", 0);
      if (value >= kPerfectPaperShot) retrigger(kPerfectShotName);
      break;
    // An unlisted style plays no clip and sends no "FIRE", though its value has already been
    // recorded.
    default: return;
  }
  // Sent last, so whatever the machine starts on this event finds the value already handed to
  // GameData.
  sendToMachine("FIRE");
}

float SubGameControl::CheckHitTarget() {
  GameData* data = gameData();
  if (!data) return 0;
  plat::Camera* cam = data->mainCam.get();
  if (!cam) return 0;
  switch (currentStyle()) {
    // The rifle is judged along the scope camera's own forward direction, so the crosshair's aim
    // point plays no part here.
    case TqGameStyle::AirGun: {
      plat::Camera* scope = data->scopeCam.get();
      if (!scope) return 0;
      const plat::Transform& t = scope->gameObject().transform();
      return paperScoreAlong(t.position(), t.forward());
    }
    case TqGameStyle::AirPistol: {
      plat::Transform* aim = data->currentAimpoint1.get();
      if (!aim) return 0;
      const plat::Vec3 from = cam->gameObject().transform().position();
      // The line runs from the main camera through the crosshair's aim point, so the score follows
      // the crosshair, not the direction the camera faces.
      return paperScoreAlong(from, aim->position() - from);
    }
    case TqGameStyle::ShotGun: return clayShot(*cam, *data);
    case TqGameStyle::Bonus: {
      plat::Transform* aim = data->currentAimpoint1.get();
      return aim ? BonusShot::CheckHit(*cam, aim->position()) : 0.f;
    }
    default: return 0;
  }
}

// The boost's value is a percentage added to the base spread. With a barrel option of 0.5 the base
// is 2 x 0.5 + 2 = 3 degrees; a boost value of 20 gives a factor of (20 + 100) x 0.01 = 1.2, hence
// 3.6 degrees. Without options or boost the result is 2.
float SubGameControl::SpreadAngle() {
  DataClass* hub = DataClass::Instance();
  const float barrel =
      hub && hub->userData ? hub->userData->GetEquippedItemOptionOf(ItemOption::OptionType::barrelScale) : 0.f;
  const int32_t zoomLevel = hub ? hub->gameData.GetBoostLevel("zoom") : 0;
  const float zoom = zoomLevel > 0 ? (BoostStatic::ValueAtLevel("zoom", zoomLevel) + 100) * 0.01f : 1.f;
  return zoom * (2 * barrel + 2);
}

float SubGameControl::AngleBetween(plat::Vec3 a, plat::Vec3 b) {
  const float lengths = glm::length(a) * glm::length(b);
  // Avoids dividing by zero when a vector has no length. The 0 returned then reads as perfectly
  // aligned, which clayShot counts as inside the spread.
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine of two parallel vectors just past 1, where acos gives NaN. NaN
  // fails every comparison, so without the clamp a clay dead on the line could count as missed.
  // The factor turns radians into degrees: perpendicular vectors give 1.5708 x 57.29578 = 90.
  return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)) * 57.29578f;
}

// A ray through the crosshair breaks the clay it strikes (a centred hit,
// 2); else the first clay of the pair inside the pellets' spread breaks
// (1); else nothing.
float SubGameControl::clayShot(plat::Camera& cam, GameData& data) {
  plat::Transform* aim = data.currentAimpoint1.get();
  if (!aim) return 0;
  const plat::Vec3 from = cam.gameObject().transform().position();
  const plat::Vec3 towardAim = aim->position() - from;
  // If the ray strikes nothing, or something without the target tag, the shot is not over: it goes
  // on to the spread test below, which looks at angles only.
  if (const std::optional<plat::RaycastHit> hit = plat::Physics::raycast(from, towardAim, kRayLength);
      hit && hit->collider && hit->collider->gameObject().compareTag(kTargetTag)) {
    // The struck collider may lack a link; the shot still counts as centred, but no hit is passed
    // on.
    if (auto* link = hit->collider->gameObject().getComponent<TriggerLink>()) link->PassHit();
    return 2;
  }
  const float allowed = SpreadAngle();
  // Slot order decides, not closeness. With 3 degrees allowed and the clays 2 and 1 degrees off,
  // slot 0 breaks and slot 1 flies on, so one shot breaks at most one clay here. The size test
  // covers a list that has not been filled yet.
  for (size_t slot = 0; slot < 2 && slot < data.currentTargetObj.size(); ++slot) {
    plat::GameObject* clay = data.currentTargetObj[slot].get();
    if (!clay) continue;
    // The comparison is strict: a clay exactly on the edge of the spread is missed.
    if (AngleBetween(towardAim, clay->transform().position() - from) < allowed) {
      plat::sendMessage(*clay, TriggerLink::hitOperation);
      return 1;
    }
  }
  return 0;
}

void SubGameControl::TimeOver(bool fireShot) {
  // Goes first so that the machine receives "AIMSTART" before the "FIRE" that GameFire sends at
  // its end.
  sendToMachine("AIMSTART");
  if (fireShot) GameFire();
}

// Plays the clip only: nothing is judged, recorded or sent. GameFire plays the same clip itself
// when the style is Bonus.
void SubGameControl::GameBonusFire() {
  if (GameData* data = gameData()) play(data->current1stCharObj.get(), "shot-2", 0);
}

void SubGameControl::GameShotResult() {
  PointPop();
  if (GameData* data = gameData()) data->gameState = GameData::GameState::Result;
}

// Unlike GameShotResult, this leaves gameState unchanged.
void SubGameControl::GameShotgunShotResult() {
  PointPop();
}

void SubGameControl::PointPop() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  GameData& data = hub->gameData;
  if (data.selectedGameMode == TqGameMode::ShotGun) return;
  const bool vs = data.gameType == GameData::GameType::vsGame;
  // A versus match is given -1 in place of a stage type, so it matches neither 0 nor 1 below and
  // gets the pop-up with the fractional score.
  const int32_t stageType = vs ? -1 : hub->GetStageType();
  if (stageType == 1) return;  // a bonus stage shows its own hit marks
  plat::GameObject* templ = PrefabProvider::GetPrefabObject("pointPop");
  if (!templ) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "SubGameControl: no \"pointPop\" template in the scene");
    return;
  }
  plat::GameObject* pop = PoolUtility::Spawn("ui", templ, "UIAnchor");
  PointPopUI* ui = pop ? pop->getComponent<PointPopUI>() : nullptr;
  if (!ui) return;
  // Stage type 0 shows whole points, and the cast drops the fraction instead of rounding: 10.9
  // appears as 10. The other branch passes the value on unchanged.
  if (stageType == 0)
    ui->Init(static_cast<int32_t>(data.lastPlayerScore));
  else
    ui->Init(data.lastPlayerScore, 150);
}

void SubGameControl::GameReload() {
  // The random choice starts at 2, which leaves camera 1 to the win and lose scenes.
  ActiveFieldCam(plat::rnd::range(2, 5));
  SetCharMode(0);
  if (GameData* data = gameData()) play(data->currentCharObj.get(), "reload", 0);
}

void SubGameControl::GameResetGun() {
  if (GunControl* gun = GunControl::Instance()) gun->ResetGun();
}

void SubGameControl::GameGunOff() {
  if (GameData* data = gameData()) play(data->current1stCharObj.get(), "off", 0);
}

void SubGameControl::GameBonusGunOff() {
  if (GameData* data = gameData()) play(data->current1stCharObj.get(), "off-2", 0);
}

void SubGameControl::AnimationChar(std::string animName, float crossfade) {
  if (GameData* data = gameData()) play(data->currentCharObj.get(), animName, crossfade);
}

void SubGameControl::AnimationChar1st(std::string animName, float crossfade) {
  if (GameData* data = gameData()) play(data->current1stCharObj.get(), animName, crossfade);
}

// Shared by both rigs: the animator is looked up on each call, so a rig placed by a later set-up
// needs no registration. A missing rig or animator makes the call do nothing.
void SubGameControl::play(plat::GameObject* on, const std::string& animName, float crossfade) {
  if (!on) return;
  // The outfit's animator when the rig has an outfit, else the first one.
  CharOutfit* outfit = on->getComponent<CharOutfit>();
  plat::Animator* anim = outfit && outfit->anim ? outfit->anim.get() : on->getComponentInChildren<plat::Animator>(true);
  if (!anim) return;
  // Exactly 0 means a cut and anything else a blend: GameAim's 0 goes to play, while the 0.5 from
  // GameShotInfo goes to crossFade.
  if (crossfade != 0)
    anim->crossFade(animName, crossfade);
  else
    anim->play(animName, 0, 0);
}

void SubGameControl::retrigger(const char* registryName) {
  if (plat::GameObject* g = GameObjectProvider::GetObject(registryName)) {
    // Switching on an object that is already active changes nothing, so it is switched off first;
    // that way the effect starts over even if the last one is still showing.
    g->setActive(false);
    g->setActive(true);
  }
}

// ---- targets --------------------------------------------------------------

namespace {
// Addresses the target's own state machine, found on or under the object in slot 0, and not the
// in-game machine that sendToMachine serves.
void sendToTarget(const char* event) {
  GameData* data = gameData();
  if (!data || data->currentTargetObj.empty()) return;
  plat::GameObject* target = data->currentTargetObj[0].get();
  if (!target) return;
  if (auto* m = target->getComponentInChildren<plat::fsm::StateMachine>(true)) m->sendEvent(event);
}
}  // namespace

namespace {
ScopeAimTime* aimTime() {
  GameData* data = gameData();
  return data ? data->scopeTime.get() : nullptr;
}
}  // namespace

void SubGameControl::TargetAirSTART() {
  sendToTarget("START");
  if (ScopeAimTime* gauge = aimTime()) gauge->StartAim();
}

// Stops the gauge only; the target's machine hears nothing. The gun can call this through the
// targetAirStop link as well.
void SubGameControl::TargetAirSTOP() {
  if (ScopeAimTime* gauge = aimTime()) gauge->StopAim();
}

// A shot ends the aiming time too, so the gauge stops together with the target's "SHOT" event.
void SubGameControl::TargetAirSHOT() {
  sendToTarget("SHOT");
  TargetAirSTOP();
}

void SubGameControl::TargetAirNEXT() {
  sendToTarget("NEXT");
}

void SubGameControl::GameClayFire(int32_t count) {
  if (TargetLauncherControl* launcher = TargetLauncherControl::Instance()) launcher->StartFire(count);
}

void SubGameControl::BonusTargetStart() {
  if (TargetBonusClusterControl* cluster = TargetBonusClusterControl::Instance()) cluster->TargetStart();
}

void SubGameControl::BonusTargetEnd() {
  if (TargetBonusClusterControl* cluster = TargetBonusClusterControl::Instance()) cluster->TargetStop();
}
void SubGameControl::CamZoomIn() {
  GameData* data = gameData();
  if (CameraZoomAnim* zoom = data ? data->zoomCam.get() : nullptr) zoom->ZoomIn();
}

void SubGameControl::CamZoomOut() {
  GameData* data = gameData();
  if (CameraZoomAnim* zoom = data ? data->zoomCam.get() : nullptr) zoom->ZoomOut();
}

// ---- end and presentation -------------------------------------------------

void SubGameControl::GameWin() {
  ActiveFieldCam(1);
  // The figure has been hidden during first-person play, so it is made active before its clip
  // starts.
  SetCharMode(0);
  TqUtility::soundPopAtOrigin("win");
  if (GameData* data = gameData()) play(data->currentCharObj.get(), "win", 0);
}

void SubGameControl::GameLose() {
  ActiveFieldCam(1);
  SetCharMode(0);
  TqUtility::soundPopAtOrigin("lose");
  if (GameData* data = gameData()) play(data->currentCharObj.get(), "lose", 0);
}

void SubGameControl::ActiveFieldCam(int32_t camNum) {
  if (FieldSpec* field = FieldSpec::Instance()) field->ActiveFieldCam(camNum);
}

void SubGameControl::BGTrackLoaded() {
  sendToMachine("BG_LOADED");
}

// ---- pause ----------------------------------------------------------------

bool SubGameControl::IsNoPauseState(const std::string& s) {
  // The first five names must match exactly, while "finalResult" may stand anywhere in the name,
  // so "finalResult-2" counts as well.
  return s == "win" || s == "lose" || s == "qualifyResult" || s == "vsResult" || s == "bonusResult" ||
         s.find("finalResult") != std::string::npos;
}

void SubGameControl::PopInGamePause(bool toggle) {
  // Without a machine there is no state to check, and the pause screen may open.
  if (plat::fsm::StateMachine* m = fsm.get(); m && IsNoPauseState(m->activeStateName())) return;
  plat::GameObject* pause = GameObjectProvider::GetObject(kPauseScreenName);
  if (!pause) return;
  // Only a call with toggle set can close the screen. With toggle false an open screen is never
  // quit.
  if (toggle && pause->activeSelf())
    GameObjectProvider::QuitObject(pause);
  else
    GameObjectProvider::StartupObject(pause);
}

void SubGameControl::onApplicationPause(bool paused) {
  // Acts on the return to the foreground only. A time scale of 0 means the game is already halted,
  // so nothing more is opened on top.
  if (paused || plat::Engine::current().timeScale() <= 0) return;
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  const GameData& data = hub->gameData;
  // Random battles are versus games too, but they take the ordinary pause path below. For the
  // others the return that follows applies even when no dialogue could be shown, so they never get
  // the pause screen here.
  if (data.gameType == GameData::GameType::vsGame && !data.isRandomBattleMode) {
    if (MatchPresentation* p = GetMatchServices().presentation) {
      MatchDialogue dialogue;
      dialogue.message = plat::Localization::get("noConnect");
      dialogue.yesCaption = plat::Localization::get("ok");
      // The one button leaves the match: a game that lost its connection
      // cannot go on.
      dialogue.selectAction = [](int32_t) {
        // The main machine is looked up when the button is pressed, not when the dialogue opens.
        if (plat::fsm::StateMachine* main = GetMainStateMachine()) main->sendEvent("EXIT_GAME");
      };
      p->OpenDialogue(std::move(dialogue));
    }
    return;
  }
  // Passes false so that coming back to the app can open the pause screen but never close one the
  // player left open.
  if (!hub->isGameEnd) PopInGamePause(false);
}

// ---- the hit test's pieces ------------------------------------------------

TqGameStyle SubGameControl::currentStyle() const {
  // The rig's own style; without a rig (a scene being set up), the one the
  // discipline and the stage give.
  if (GunControl* gun = GunControl::Instance()) return gun->gameStyle;
  DataClass* hub = DataClass::Instance();
  if (!hub) return TqGameStyle::AirGun;
  // Stage type 1 is the bonus stage, as in PointPop, and is asked about only in a single game. It
  // comes before the discipline because a bonus stage overrides it.
  if (hub->gameData.gameType == GameData::GameType::singleGame && hub->GetStageType() == 1) return TqGameStyle::Bonus;
  switch (hub->gameData.selectedGameMode) {
    case TqGameMode::ShotGun: return TqGameStyle::ShotGun;
    case TqGameMode::AirPistol: return TqGameStyle::AirPistol;
    default: return TqGameStyle::AirGun;
  }
}

float SubGameControl::paperScoreAlong(plat::Vec3 origin, plat::Vec3 direction) {
  const std::optional<plat::RaycastHit> hit = plat::Physics::raycast(origin, direction, kRayLength);
  // The first thing struck decides: an untagged object in front of the target makes the shot worth
  // 0.
  if (!hit || !hit->collider || !hit->collider->gameObject().compareTag(kTargetTag)) return 0;
  GameData* data = gameData();
  // The ray may strike any collider with the target tag, but the points come from the face that
  // placeTarget stored in slot 1. Without that face the shot is worth 0.
  plat::GameObject* face = data && data->currentTargetObj.size() > 1 ? data->currentTargetObj[1].get() : nullptr;
  TargetScore* score = face ? face->getComponent<TargetScore>() : nullptr;
  if (!score) return 0;
  return score->GetScore(hit->point.x, hit->point.y, hit->point.z);
}
