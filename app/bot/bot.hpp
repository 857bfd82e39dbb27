#pragma once
// The bot: a player for the executable (`tenring --bot [SKILL]`). From the
// start screen it goes to the next open stage of its discipline, plays the
// match through the same input a finger gives (press below the target,
// drag toward the target's centre with a hand that trembles more as the
// skill falls from 1 to 0, release), presses the result's next button, and
// after its matches goes home to the stage grid and ends the run. The game
// saves as it always does.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/tq_game_mode.hpp"
#include "platform/math/math.hpp"
#include "platform/math/random.hpp"

namespace plat {
class Engine;
}

namespace app {

struct BotOptions {
  float skill = 0.8f;  // 0 (a shaky beginner) to 1 (steady)
  TqGameMode discipline = TqGameMode::AirGun;
  int matches = 1;
  uint64_t seed = 1;
  // Told what the bot reads off the screen as it plays: each final's rank
  // note ("KEDI is out") and each match's result. May be empty.
  std::function<void(std::string_view)> report;
};

class BotPlayer {
 public:
  // The finger the bot presses with; a person's fingers do not use it.
  static constexpr int kFinger = 0xB07;

  explicit BotPlayer(BotOptions options) : options_(options), random_(options.seed) {}

  // Called before each frame: reads the screen and gives the frame's input.
  // False once the bot is done (its matches played and the stage grid
  // shown again).
  bool beforeFrame(plat::Engine& engine);
  int matchesPlayed() const { return played_; }

 private:
  bool tap(plat::Engine& engine, const std::string& path);
  void tapPoint(plat::Engine& engine, plat::Vec2 screen);
  void aim(plat::Engine& engine, const std::string& inGameState);
  void aimAtClays(plat::Engine& engine, const std::string& inGameState);
  void aimAtPopUps(plat::Engine& engine, const std::string& inGameState);
  // Presses for a new aim unless the finger is down; true when it was.
  bool pressIfFree(plat::Engine& engine);
  void steerCrosshair(plat::Engine& engine, plat::Vec2 crosshair, plat::Vec2 spot, float minSeconds);
  // Reports the rank list's note once per showing.
  void readRankList(plat::Engine& engine);
  void say(const std::string& line) const;
  std::string discipline() const;
  std::string card() const;

  BotOptions options_;
  plat::Random random_;
  int cooldown_ = 0;
  bool lift_ = false;  // a tap's press was given last frame
  plat::Vec2 liftAt_{0.f};
  bool pressing_ = false;  // an aim is under way
  plat::Vec2 down_{0.f}, finger_{0.f}, tremble_{0.f};
  plat::Vec2 meant_{0.f};
  std::optional<plat::Vec2>
      lastSeen_;  // the clay on the screen last frame  // this shot's spot, in scoring radii from the centre
  float aimTime_ = 0;
  int startTaps_ = 0;
  int played_ = 0;
  bool resultSeen_ = false;
  bool rankSeen_ = false;
};

}  // namespace app
