#include "match/simulation_rival.hpp"

#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"

namespace {
float now() {
  return plat::Engine::current().time();
}
}  // namespace

template <class Score>
void SimulationRivalBase<Score>::onEnable() {
  if (!DataClass::Instance() || !StartFlagState::isStart()) return;
  const auto n = static_cast<size_t>(ShooterCount());
  rivalShotTime.assign(n, 0.f);
  rivalScore.assign(n, Score{});
  rivalShotComplete.assign(n, false);
  DrawThresholds();
  for (size_t i = 0; i < n; ++i) SetupRival(static_cast<int32_t>(i));
}

template <class Score>
void SimulationRivalBase<Score>::update() {
  if (!DataClass::Instance()) return;
  for (size_t i = 0; i < rivalShotComplete.size(); ++i) UpdateRival(static_cast<int32_t>(i));
}

template <class Score>
void SimulationRivalBase<Score>::SetupRival(int32_t i) {
  const auto slot = static_cast<size_t>(i);
  if (i < 0 || slot >= rivalShotComplete.size()) return;
  DataClass* hub = DataClass::Instance();
  const size_t board = slot + 1;
  if (!hub || board >= hub->gameData.scoreboardList.size()) {
    rivalShotComplete[slot] = true;
    return;
  }
  const int32_t count = hub->gameData.scoreboardList[board].shotCount;
  rivalShotComplete[slot] = count < 0 || count > RoundLimit(hub->gameData);
  if (rivalShotComplete[slot]) return;
  rivalShotTime[slot] = now() + DrawDelay();
  rivalScore[slot] = DrawScore();
}

template <class Score>
void SimulationRivalBase<Score>::UpdateRival(int32_t i) {
  const auto slot = static_cast<size_t>(i);
  if (i < 0 || slot >= rivalShotComplete.size() || rivalShotComplete[slot]) return;
  if (!(now() > rivalShotTime[slot])) return;
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  PlayShotSound();
  hub->gameData.SetRivalScore(static_cast<float>(rivalScore[slot]), i + 1);
  SetupRival(i);
}

template class SimulationRivalBase<float>;
template class SimulationRivalBase<int32_t>;
