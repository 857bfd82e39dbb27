#include "app/bot/bot.hpp"

#include <algorithm>
#include <cmath>

#include "app/script/script.hpp"
#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/user_data.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/targets/target_score.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/space/physics.hpp"
#include "platform/ui/text.hpp"

namespace app {

namespace {

constexpr int kTapCooldown = 20;        // frames after a tap before the next look
constexpr float kMinAimSeconds = 0.7f;  // past the quick release that cancels
constexpr float kMaxAimSeconds = 6.f;   // fire as it stands after this long
constexpr float kMisjudgedRadii = 0.9f;
constexpr float kMisjudgedPixels = 60.f;  // the same off a moving clay or a pop-up at skill 0
constexpr float kOnTargetPixels = 8.f;    // close enough to pull the trigger
constexpr float kLeadFrames = 3.f;        // a clay is led by this many frames of its flight
constexpr int kQuickTapCooldown =
    4;  // frames between two shots of a pair or a round  // how far off a hand of skill 0 means to shoot, on average

// The paper target on the screen (pixels, origin lower-left): its centre
// and its scoring radius.
struct TargetView {
  plat::Vec2 centre{0.f};
  float radius = 0;
};

std::optional<TargetView> targetOnScreen() {
  DataClass* hub = DataClass::Instance();
  if (!hub || hub->gameData.currentTargetObj.size() < 2) return std::nullopt;
  plat::GameObject* face = hub->gameData.currentTargetObj[1].get();
  plat::Camera* cam = hub->gameData.mainCam.get();
  TargetScore* score = face ? face->getComponent<TargetScore>() : nullptr;
  if (!cam || !score || score->scoreObjs.size() < 2 || !score->scoreObjs[0] || !score->scoreObjs[1])
    return std::nullopt;
  const plat::Vec3 c = cam->worldToScreenPoint(score->scoreObjs[0]->position());
  const plat::Vec3 edge = cam->worldToScreenPoint(score->scoreObjs[1]->position());
  return TargetView{plat::Vec2(c.x, c.y), glm::length(plat::Vec2(edge.x - c.x, edge.y - c.y))};
}

}  // namespace

std::string BotPlayer::discipline() const {
  switch (options_.discipline) {
    case TqGameMode::AirPistol: return "airpistol";
    case TqGameMode::ShotGun: return "shotgun";
    default: return "airgun";
  }
}

std::string BotPlayer::card() const {
  switch (options_.discipline) {
    case TqGameMode::AirPistol: return "Airpistol";
    case TqGameMode::ShotGun: return "Shotgun";
    default: return "Airgun";
  }
}

void BotPlayer::tapPoint(plat::Engine& engine, plat::Vec2 screen) {
  engine.input().touchDown(kFinger, screen);
  lift_ = true;
  liftAt_ = screen;
  cooldown_ = kTapCooldown;
}

bool BotPlayer::tap(plat::Engine& engine, const std::string& path) {
  plat::Result<plat::Vec2> at = tappablePointOf(engine, path);
  if (!at) return false;
  tapPoint(engine, *at);
  return true;
}

bool BotPlayer::beforeFrame(plat::Engine& engine) {
  plat::Input& in = engine.input();
  if (lift_) {
    in.touchUp(kFinger, liftAt_);
    lift_ = false;
    return true;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return true;
  }
  const std::string scene = engine.scenes().activeScene().name();
  if (scene == "start") {
    // The start button, then the games service's name prompt (its OK)
    // when it asks: a player signed in before is not asked again.
    if (tap(engine, "Canvas/start/StartButton")) return true;
    tap(engine, "GamesScreens.PlayerName/Panel/OK");
    return true;
  }
  plat::fsm::StateMachine* main = GetMainStateMachine();
  if (!main) return true;
  const std::string state = main->activeStateName();
  const std::string d = discipline();
  if (state == "title") {
    tap(engine, "Canvas/UIAnchor/titleMenu/" + card());
  } else if (state == d) {
    tap(engine, "Canvas/UIAnchor/seasonSelect-" + d + "/Grid/Slot0");
  } else if (state == d + "Stage") {
    if (played_ >= options_.matches) return false;
    DataClass* hub = DataClass::Instance();
    const SeasonList* seasons = hub && hub->userData ? hub->userData->GetSeasonData(options_.discipline) : nullptr;
    if (!seasons || seasons->empty()) return true;
    const size_t next = (*seasons)[0]->stageList.empty() ? 0 : (*seasons)[0]->stageList.size() - 1;
    tap(engine, "Canvas/UIAnchor/stageSelect-" + d + "/Grid/Slot" + std::to_string(next % 10));
  } else if (state == "playSingle") {
    plat::fsm::StateMachine* game = GameObjectProvider::GetFSM("InGame");
    if (!game) return true;
    const std::string s = game->activeStateName();
    if (s == "qualifyStart") {
      tap(engine, "Canvas/UIAnchor/startInfo/Panel/Start");
    } else if (s == "finalStart") {
      tap(engine, "Canvas/UIAnchor/startInfoFinal/Panel/Start");
    } else if (s == "aim-ready" || s == "aim" || s.rfind("clayShooting", 0) == 0) {
      rankSeen_ = false;
      if (scene == "game-bonus")
        aimAtPopUps(engine, s);
      else if (scene == "game-shotgun")
        aimAtClays(engine, s);
      else
        aim(engine, s);
    } else if (s == "bonusStart") {
      tap(engine, "Canvas/UIAnchor/startBonusInfo/Panel/Start");
    } else if (s == "intermission" || s == "rankedWin" || s == "rankedLose") {
      readRankList(engine);
    } else if (s == "qualifyResult" || s == "bonusResult" || s.find("finalResult") != std::string::npos) {
      if (!resultSeen_) {
        resultSeen_ = true;
        ++played_;
        say("match " + std::to_string(played_) + ": " + s);
      }
      const std::string panel = s == "qualifyResult" ? "Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/"
                                : s == "bonusResult" ? "Canvas/UIAnchor/bonusResultUI/Panel/Buttons/Row/"
                                : s == "finalResult" ? "Canvas/UIAnchor/finalResultUI/Panel/Buttons/"
                                                     : "Canvas/UIAnchor/finalFailedUI/Panel/Buttons/";
      if (played_ < options_.matches && tap(engine, panel + "Next")) return true;
      tap(engine, panel + "Home");
    } else {
      resultSeen_ = false;
    }
  }
  return true;
}

void BotPlayer::say(const std::string& line) const {
  if (options_.report) options_.report(line);
}

void BotPlayer::readRankList(plat::Engine& engine) {
  if (rankSeen_) return;
  plat::GameObject* note = engine.findByPath("Canvas/UIAnchor/rankList/Panel/Out");
  const plat::Text* text = note && note->activeInHierarchy() ? note->getComponent<plat::Text>() : nullptr;
  if (!text || text->text.empty()) return;
  rankSeen_ = true;
  say("rank list: " + text->text);
}

// Press below the target, then steer the finger so that the shot's point
// (the view's centre for the rifle, the red dot for the pistol) comes onto
// the spot the bot means to hit, and release once it is there. A steady
// hand means the centre; a shaky one misjudges it by a part of the scoring
// radius that grows as the skill falls (about the whole radius at skill 0),
// and trembles on top.
void BotPlayer::aim(plat::Engine& engine, const std::string& inGameState) {
  plat::Input& in = engine.input();
  const plat::Vec2 size(static_cast<float>(plat::Screen::size().width),
                        static_cast<float>(plat::Screen::size().height));
  const float dt = engine.deltaTime() > 0 ? engine.deltaTime() : 1.f / 60;
  const float unsteady = 1.f - std::clamp(options_.skill, 0.f, 1.f);
  if (!pressing_) {
    if (inGameState != "aim-ready") return;
    down_ = finger_ = {size.x * 0.5f, size.y * 0.4f};
    in.touchDown(kFinger, down_);
    pressing_ = true;
    aimTime_ = 0;
    tremble_ = plat::Vec2(0.f);
    // Where this shot is meant to go, in scoring radii from the centre.
    const float angle = random_.range(0.f, 6.2831853f);
    const float reach = unsteady * kMisjudgedRadii * std::sqrt(random_.range(0.f, 1.f)) * 1.5f;
    meant_ = plat::Vec2(std::cos(angle), std::sin(angle)) * reach;
    return;
  }
  aimTime_ += dt;
  const std::optional<TargetView> target = targetOnScreen();
  plat::Vec2 point(size.x * 0.5f, size.y * 0.5f);
  const bool pistol = options_.discipline == TqGameMode::AirPistol;
  if (pistol)
    if (plat::Result<plat::Vec2> dot = screenPointOf(engine, "Canvas/UIAnchor/Hairs")) point = *dot;
  const float radius = target ? target->radius : 0.f;
  const float shake = (unsteady * 0.15f + 0.01f) * radius + 1.f;
  tremble_ = tremble_ * 0.9f + plat::Vec2(random_.range(-1.f, 1.f), random_.range(-1.f, 1.f)) * shake * 0.2f;
  const plat::Vec2 error = target ? target->centre + meant_ * radius - point + tremble_ : plat::Vec2(0.f);
  if (pistol) {
    // The dot follows the finger: move the finger by part of the error.
    finger_ += error * 0.2f;
  } else {
    // The rifle turns while the finger is held away: hold it away by the error.
    const plat::Vec2 offset = error * 3.f;
    finger_ = down_ + plat::Vec2(std::clamp(offset.x, -250.f, 250.f), std::clamp(offset.y, -250.f, 250.f));
  }
  finger_.x = std::clamp(finger_.x, 1.f, size.x - 1);
  finger_.y = std::clamp(finger_.y, size.y * 0.13f, size.y * 0.85f);
  const bool there = glm::length(error) < shake;
  if (aimTime_ > kMinAimSeconds && (there || aimTime_ > kMaxAimSeconds)) {
    in.touchUp(kFinger, finger_);
    pressing_ = false;
    cooldown_ = kTapCooldown;
    return;
  }
  in.touchMove(kFinger, finger_);
}

namespace {

// The crosshair's point on the screen, or nullopt without one.
std::optional<plat::Vec2> crosshairOnScreen(plat::Engine& engine) {
  plat::Result<plat::Vec2> dot = screenPointOf(engine, "Canvas/UIAnchor/Hairs");
  if (!dot) return std::nullopt;
  return *dot;
}

// Where `world` is on the screen (pixels, origin lower-left), or nullopt
// behind the main camera.
std::optional<plat::Vec2> onScreen(plat::Vec3 world) {
  DataClass* hub = DataClass::Instance();
  plat::Camera* cam = hub ? hub->gameData.mainCam.get() : nullptr;
  if (!cam) return std::nullopt;
  const plat::Vec3 p = cam->worldToScreenPoint(world);
  if (p.z <= 0) return std::nullopt;
  return plat::Vec2(p.x, p.y);
}

}  // namespace

bool BotPlayer::pressIfFree(plat::Engine& engine) {
  if (pressing_) return true;
  const plat::Vec2 size(static_cast<float>(plat::Screen::size().width),
                        static_cast<float>(plat::Screen::size().height));
  down_ = finger_ = {size.x * 0.5f, size.y * 0.4f};
  engine.input().touchDown(kFinger, down_);
  pressing_ = true;
  aimTime_ = 0;
  tremble_ = plat::Vec2(0.f);
  const float unsteady = 1.f - std::clamp(options_.skill, 0.f, 1.f);
  const float angle = random_.range(0.f, 6.2831853f);
  meant_ = plat::Vec2(std::cos(angle), std::sin(angle)) * (unsteady * kMisjudgedPixels * random_.range(0.f, 1.f));
  lastSeen_.reset();
  return false;
}

// Moves the finger so that the crosshair comes onto `spot` (the dot follows
// the finger) and lifts it once there, after `minSeconds` of aim.
void BotPlayer::steerCrosshair(plat::Engine& engine, plat::Vec2 crosshair, plat::Vec2 spot, float minSeconds) {
  plat::Input& in = engine.input();
  const float unsteady = 1.f - std::clamp(options_.skill, 0.f, 1.f);
  const float shake = unsteady * 10.f + 1.f;
  tremble_ = tremble_ * 0.9f + plat::Vec2(random_.range(-1.f, 1.f), random_.range(-1.f, 1.f)) * shake * 0.3f;
  const plat::Vec2 error = spot + meant_ + tremble_ - crosshair;
  finger_ += error * 0.35f;
  const plat::Vec2 size(static_cast<float>(plat::Screen::size().width),
                        static_cast<float>(plat::Screen::size().height));
  finger_.x = std::clamp(finger_.x, 1.f, size.x - 1);
  finger_.y = std::clamp(finger_.y, size.y * 0.13f, size.y * 0.85f);
  if (aimTime_ > minSeconds && glm::length(error) < kOnTargetPixels + shake) {
    in.touchUp(kFinger, finger_);
    pressing_ = false;
    cooldown_ = kQuickTapCooldown;
    return;
  }
  in.touchMove(kFinger, finger_);
}

// The shotgun: a press calls the pair; the crosshair is led onto the clay
// of this shot (the first, then the second; the other one when it is gone)
// and the trigger pulled there. A second press takes the second clay.
void BotPlayer::aimAtClays(plat::Engine& engine, const std::string& inGameState) {
  if (!pressing_) {
    if (inGameState == "aim-ready" || inGameState == "clayShooting2") pressIfFree(engine);
    return;
  }
  aimTime_ += engine.deltaTime() > 0 ? engine.deltaTime() : 1.f / 60;
  DataClass* hub = DataClass::Instance();
  const std::optional<plat::Vec2> crosshair = crosshairOnScreen(engine);
  if (!hub || !crosshair) return;
  const auto& slots = hub->gameData.currentTargetObj;
  const size_t first = inGameState == "clayShooting2" ? 1 : 0;
  std::optional<plat::Vec2> clay;
  for (size_t k = 0; k < 2 && !clay; ++k) {
    const size_t slot = (first + k) % 2;
    plat::GameObject* c = slot < slots.size() ? slots[slot].get() : nullptr;
    if (c && c->activeInHierarchy()) clay = onScreen(c->transform().position());
  }
  if (!clay) {
    engine.input().touchMove(kFinger, finger_);  // hold still until a clay flies
    lastSeen_.reset();
    return;
  }
  // Lead the clay by where it went in the last frame.
  const plat::Vec2 lead = lastSeen_ ? (*clay - *lastSeen_) * kLeadFrames : plat::Vec2(0.f);
  lastSeen_ = clay;
  steerCrosshair(engine, *crosshair, *clay + lead, inGameState == "clayShooting1" ? kMinAimSeconds : 0.f);
}

// The bonus round: one press starts it; then the crosshair goes to the
// nearest target standing in view, and each lift of the finger fires.
void BotPlayer::aimAtPopUps(plat::Engine& engine, const std::string& inGameState) {
  if (!pressing_) {
    pressIfFree(engine);
    return;
  }
  aimTime_ += engine.deltaTime() > 0 ? engine.deltaTime() : 1.f / 60;
  const std::optional<plat::Vec2> crosshair = crosshairOnScreen(engine);
  DataClass* hub = DataClass::Instance();
  plat::Camera* cam = hub ? hub->gameData.mainCam.get() : nullptr;
  if (!crosshair || !cam || inGameState != "aim") {
    engine.input().touchMove(kFinger, finger_);
    return;
  }
  std::optional<plat::Vec2> best;
  for (plat::GameObject* t : engine.findAllWithTag(SubGameControl::kTargetTag)) {
    const plat::Collider* collider = t->getComponent<plat::Collider>();
    if (!collider || !collider->enabled()) continue;
    const plat::Vec3 centre = t->transform().position();
    const std::optional<plat::Vec2> at = onScreen(centre);
    if (!at) continue;
    // Standing in view: the camera's ray to it strikes it first.
    const plat::Vec3 from = cam->transform().position();
    const std::optional<plat::RaycastHit> hit = plat::Physics::raycast(from, centre - from, SubGameControl::kRayLength);
    if (!hit || !hit->collider || &hit->collider->gameObject() != t) continue;
    if (!best || glm::length(*at - *crosshair) < glm::length(*best - *crosshair)) best = at;
  }
  if (!best) {
    engine.input().touchMove(kFinger, finger_);
    return;
  }
  steerCrosshair(engine, *crosshair, *best, 0.f);
}

}  // namespace app
