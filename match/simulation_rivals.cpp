#include "match/game_data.hpp"
#include "match/simulation_airgun_rival.hpp"
#include "match/simulation_airgun_vs.hpp"
#include "match/simulation_shotgun_rival.hpp"
#include "match/simulation_shotgun_vs.hpp"
#include "match/simulation_sound.hpp"
#include "platform/math/random.hpp"
#include "platform/text/format.hpp"
#include "platform/text/parse.hpp"

namespace {

constexpr const char* kAirgunShot = "airgunShot";
constexpr const char* kSkeetShot = "skeetShot";

// A VS round, or the two shots of a shoot-off.
int32_t vsRoundLimit(const GameData& game) {
  return game.isShootOffMode ? 1 : 5;
}

}  // namespace

float SimulationAirgunRival::DrawDelay() {
  return plat::rnd::range(2.f, 3.f);
}

float SimulationAirgunRival::DrawScore() {
  const float r = plat::rnd::range(5.f, 11.f);
  return static_cast<float>(static_cast<int32_t>(r * 10.f)) * 0.1f;
}

void SimulationAirgunRival::PlayShotSound() {
  SimulationSound::PlayShot(kAirgunShot, plat::rnd::range(0.1f, 0.7f));
}

float SimulationShotgunRival::DrawDelay() {
  return plat::rnd::range(1.f, 2.f);
}

int32_t SimulationShotgunRival::DrawScore() {
  return plat::rnd::range(0, 10) > 3 ? 1 : 0;
}

void SimulationShotgunRival::PlayShotSound() {
  SimulationSound::PlayShot(kSkeetShot, plat::rnd::range(0.1f, 0.7f));
}

float SimulationAirgunVS::RoundToTenth(float value) {
  const std::string text = plat::text::format("{0:0.0}", value);
  return plat::text::parseFloat(text).value_or(value);
}

int32_t SimulationAirgunVS::RoundLimit(const GameData& game) const {
  return vsRoundLimit(game);
}

void SimulationAirgunVS::DrawThresholds() {
  nomalScore = plat::rnd::range(7.f, 9.f);
}

float SimulationAirgunVS::DrawDelay() {
  return plat::rnd::range(2.f, 8.f);
}

float SimulationAirgunVS::DrawScore() {
  return RoundToTenth(plat::rnd::range(nomalScore, 10.9f));
}

void SimulationAirgunVS::PlayShotSound() {
  SimulationSound::PlayShot(kAirgunShot, plat::rnd::range(0.5f, 0.7f));
}

int32_t SimulationShotgunVS::GetRandomScore() {
  const int32_t a = plat::rnd::range(0, 100);
  if (a > highScore) return 2;
  if (a > score) return 1;
  return 0;
}

int32_t SimulationShotgunVS::RoundLimit(const GameData& game) const {
  return vsRoundLimit(game);
}

void SimulationShotgunVS::DrawThresholds() {
  highScore = plat::rnd::range(85, 95);
  score = plat::rnd::range(35, 60);
}

float SimulationShotgunVS::DrawDelay() {
  return plat::rnd::range(1.f, 2.f);
}

void SimulationShotgunVS::PlayShotSound() {
  SimulationSound::PlayShot(kSkeetShot, plat::rnd::range(0.5f, 0.7f));
}
