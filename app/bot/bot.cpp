#include "app/bot/bot.hpp"

#include <algorithm>
#include <cmath>

#include "app/script/script.hpp"
#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/user_data.hpp"
#include "ingame/targets/target_score.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/space/camera.hpp"

namespace app {

namespace {

constexpr int kTapCooldown = 20;        // frames after a tap before the next look
constexpr float kMinAimSeconds = 0.7f;  // past the quick release that cancels
constexpr float kMaxAimSeconds = 6.f;   // fire as it stands after this long

// The paper target's centre on the screen (pixels, origin lower-left).
std::optional<plat::Vec2> targetOnScreen() {
  DataClass* hub = DataClass::Instance();
  if (!hub || hub->gameData.currentTargetObj.size() < 2) return std::nullopt;
  plat::GameObject* face = hub->gameData.currentTargetObj[1].get();
  plat::Camera* cam = hub->gameData.mainCam.get();
  TargetScore* score = face ? face->getComponent<TargetScore>() : nullptr;
  if (!cam || !score || score->scoreObjs.empty() || !score->scoreObjs[0]) return std::nullopt;
  const plat::Vec3 p = cam->worldToScreenPoint(score->scoreObjs[0]->position());
  return plat::Vec2(p.x, p.y);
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
    // The start button, then the games service's name prompt (its OK).
    if (tap(engine, "Canvas/start/StartButton")) return true;
    const plat::Vec2 size(static_cast<float>(plat::Screen::size().width),
                          static_cast<float>(plat::Screen::size().height));
    tapPoint(engine, {size.x * 0.594f, size.y * (1 - 0.549f)});
    cooldown_ = 40;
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
    } else if (s == "aim-ready" || s == "aim") {
      aim(engine, s);
    } else if (s == "qualifyResult" || s.find("finalResult") != std::string::npos) {
      if (!resultSeen_) {
        resultSeen_ = true;
        ++played_;
      }
      const std::string panel = s == "qualifyResult" ? "Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/"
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

// Press below the target, then steer the finger so that the shot's point
// (the view's centre for the rifle, the red dot for the pistol) comes onto
// the target's centre, and release once it is close enough for the skill.
void BotPlayer::aim(plat::Engine& engine, const std::string& inGameState) {
  plat::Input& in = engine.input();
  const plat::Vec2 size(static_cast<float>(plat::Screen::size().width),
                        static_cast<float>(plat::Screen::size().height));
  const float dt = engine.deltaTime() > 0 ? engine.deltaTime() : 1.f / 60;
  if (!pressing_) {
    if (inGameState != "aim-ready") return;
    down_ = finger_ = {size.x * 0.5f, size.y * 0.4f};
    in.touchDown(kFinger, down_);
    pressing_ = true;
    aimTime_ = 0;
    tremble_ = plat::Vec2(0.f);
    return;
  }
  aimTime_ += dt;
  const std::optional<plat::Vec2> target = targetOnScreen();
  plat::Vec2 point(size.x * 0.5f, size.y * 0.5f);
  const bool pistol = options_.discipline == TqGameMode::AirPistol;
  if (pistol)
    if (plat::Result<plat::Vec2> dot = screenPointOf(engine, "Canvas/UIAnchor/Hairs")) point = *dot;
  const float shake = (1.f - std::clamp(options_.skill, 0.f, 1.f)) * 40.f + 2.f;
  tremble_ = tremble_ * 0.9f + plat::Vec2(random_.range(-1.f, 1.f), random_.range(-1.f, 1.f)) * shake * 0.1f;
  const plat::Vec2 error = target ? *target - point + tremble_ : plat::Vec2(0.f);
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
  const bool steady = std::sqrt(error.x * error.x + error.y * error.y) < shake;
  if (aimTime_ > kMinAimSeconds && (steady || aimTime_ > kMaxAimSeconds)) {
    in.touchUp(kFinger, finger_);
    pressing_ = false;
    cooldown_ = kTapCooldown;
    return;
  }
  in.touchMove(kFinger, finger_);
}

}  // namespace app
