/*
 * Answers what the in-game screens ask about the match, falling back when part of the hub is
 * missing. Stage and season come from the running match first and the profile second, while the
 * discipline asks the profile first. The display helpers skip an empty reference, so a screen
 * works without every widget wired.
 */
#include "ingame/screens/screen_data.hpp"

#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace ingame_screens {

TqGameMode Discipline(const DataClass& hub) {
  return hub.userData ? hub.userData->recentGameMode : hub.gameData.selectedGameMode;
}

int32_t StageNum(const DataClass& hub) {
  if (const StageData* stage = hub.gameData.currentStageData.get()) return stage->stageNum;
  return hub.userData ? hub.userData->GetRecentStageNum() : 0;
}

// Null when the match has no record and there is no profile either, so callers have to test the
// result.
SeasonStatic* Season(const DataClass& hub) {
  if (SeasonStatic* s = hub.gameData.currentSeasonStatic.get()) return s;
  if (!hub.userData) return nullptr;
  return SeasonStatic::GetSeasonStatic(hub.userData->recentGameMode, hub.userData->GetRecentSeasonNum());
}

// Position 3 is no qualification, so the numbering closes the gap: positions 0, 1, 2 read 1, 2, 3
// and position 4 reads 4. Stage 14 is thus shown as 2-4.
int32_t QualifyNumber(int32_t stageNum) {
  const int32_t p = stageNum % 10;
  return p < 3 ? p + 1 : p;
}

int32_t PhaseNumber(int32_t stageNum) {
  return stageNum / 10 + 1;
}

const char* DisciplineTitleKey(TqGameMode mode) {
  switch (mode) {
    case TqGameMode::ShotGun: return "skeetShotgun";
    case TqGameMode::AirPistol: return "airPistol";
    default: return "airgun";
  }
}

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
  if (plat::Text* t = text.get()) t->text = value;
}

void Show(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* g = obj.get()) g->setActive(on);
}

void SelectTab(const plat::Ref<TqTab>& tab, int32_t num) {
  if (TqTab* t = tab.get()) t->TabSelect(num);
}

}  // namespace ingame_screens
