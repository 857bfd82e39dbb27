#include "data/season_data.hpp"

#include <algorithm>
#include <cmath>

#include "platform/i18n/localization.hpp"
#include "platform/math/random.hpp"
#include "platform/text/format.hpp"

const char* MissionTypeName(MissionData::MissionType type) {
  using T = MissionData::MissionType;
  switch (type) {
    case T::Bullseye: return "Bullseye";
    case T::SpecScore: return "SpecScore";
    case T::TargetScore: return "TargetScore";
    case T::ContinueShot: return "ContinueShot";
    case T::PerfectDouble: return "PerfectDouble";
    case T::PerfectHit: return "PerfectHit";
  }
  return "";
}

std::string MissionData::GetMissionString() const {
  const std::string text = plat::Localization::get(std::string("mission") + MissionTypeName(missionType));
  const int32_t arg = missionType == MissionType::SpecScore ? missionValue2 : missionValue;
  return plat::text::format(text, arg);
}

namespace {

// Rounds to the nearest integer, halves to the even neighbour (the default
// floating-point rounding mode).
int32_t Near(float x) {
  return static_cast<int32_t>(std::nearbyint(x));
}

template <class List, class Pred>
auto LastWhere(const List* list, Pred pred) -> typename List::value_type {
  if (!list) return nullptr;
  for (auto it = list->rbegin(); it != list->rend(); ++it)
    if (*it && pred(**it)) return *it;
  return nullptr;
}

}  // namespace

std::vector<MissionData> StageData::GenerateMissions(TqGameMode gameMode, int32_t stageNum) {
  using T = MissionData::MissionType;
  const float t = std::clamp(static_cast<float>(stageNum % 10) / 9.f, 0.f, 1.f);
  std::vector<MissionData> missions;
  switch (gameMode) {
    case TqGameMode::AirGun:
    case TqGameMode::AirPistol: {
      missions.emplace_back(T::Bullseye, plat::rnd::range(1, Near(2.f * t + 2.f)), 0);
      const int32_t score = plat::rnd::range(5, 9);
      missions.emplace_back(T::SpecScore, score, plat::rnd::range(1, Near(4.f * t + 2.f)));
      missions.emplace_back(T::TargetScore, 60, 0);
      break;
    }
    case TqGameMode::ShotGun:
      missions.emplace_back(T::ContinueShot, plat::rnd::range(2, Near(5.f * t + 3.f)), 0);
      missions.emplace_back(T::PerfectDouble, plat::rnd::range(1, Near(3.f * t + 2.f)), 0);
      missions.emplace_back(T::PerfectHit, plat::rnd::range(1, Near(7.f * t + 2.f)), 0);
      break;
  }
  return missions;
}

StageData::StageData(TqGameMode mode, int32_t num, bool playable)
    : gameMode(mode),
      stageNum(num),
      missionList(GenerateMissions(mode, num)),
      missionClearFlag(3, false),
      isPlayable(playable) {}

int32_t StageData::GetStarNum() const {
  return static_cast<int32_t>(std::count(missionClearFlag.begin(), missionClearFlag.end(), true));
}

int32_t StageData::GetTotalStarInMatch(const StageList* stageList, int32_t matchNum) {
  if (!stageList) return 0;
  int32_t stars = 0;
  for (int32_t i = matchNum * 10; i < matchNum * 10 + 10; ++i) {
    if (i < 0 || static_cast<size_t>(i) >= stageList->size()) continue;
    if (const auto& stage = (*stageList)[static_cast<size_t>(i)]) stars += stage->GetStarNum();
  }
  return stars;
}

std::shared_ptr<StageData> StageData::GetLastPlayableData(const StageList* stageList) {
  return LastWhere(stageList, [](const StageData& s) { return s.isPlayable; });
}

SeasonData::SeasonData(TqGameMode mode, int32_t num, bool playable)
    : gameMode(mode), seasonNum(num), isPlayable(playable) {
  stageList.push_back(std::make_shared<StageData>(mode, 0, true));
}

int32_t SeasonData::GetMedalCount(int32_t medalNum) const {
  int32_t count = 0;
  for (const auto& stage : stageList) {
    if (!stage || !stage->isPlayable) break;
    if (medalNum < 0 ? stage->finalRank > 0 : stage->finalRank == medalNum) ++count;
  }
  return count;
}

float SeasonData::GetTotalScore() const {
  float total = 0;
  for (const auto& stage : stageList) {
    if (!stage || !stage->isPlayable) break;
    total += stage->maxScore;
  }
  return total;
}

float SeasonData::GetTotalScore(const SeasonList* seasonData) {
  if (!seasonData) return 0;
  float total = 0;
  for (const auto& season : *seasonData) {
    if (!season || !season->isPlayable) break;
    total += season->GetTotalScore();
  }
  return total;
}

std::shared_ptr<SeasonData> SeasonData::GetLastPlayableData(const SeasonList* seasonList) {
  return LastWhere(seasonList, [](const SeasonData& s) { return s.isPlayable; });
}
