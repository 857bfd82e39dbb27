#pragma once
// What the in-game screens read alike: the discipline and stage of the
// match, how a stage's number reads, and a few display steps.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tq_game_mode.hpp"
#include "platform/core/object.hpp"

class DataClass;
class SeasonStatic;
class StageData;
class TqTab;
namespace plat {
class GameObject;
class Text;
}  // namespace plat

namespace ingame_screens {

// The recent discipline of the profile.
TqGameMode Discipline(const DataClass& hub);
// The match's stage number: the current stage, else the profile's recent one.
int32_t StageNum(const DataClass& hub);
// The match's season record (the current one, else the recent season's).
SeasonStatic* Season(const DataClass& hub);
// A qualification at position p of its ten reads p + 1 below 3 and p above.
int32_t QualifyNumber(int32_t stageNum);
// The phase of ten stages, counted from 1.
int32_t PhaseNumber(int32_t stageNum);
// "airgun", "skeetShotgun", "airPistol".
const char* DisciplineTitleKey(TqGameMode mode);

void SetText(const plat::Ref<plat::Text>& text, const std::string& value);
void Show(const plat::Ref<plat::GameObject>& obj, bool on);
void SelectTab(const plat::Ref<TqTab>& tab, int32_t num);

}  // namespace ingame_screens
