/*
 * Fills the bonus stage's screens from the live data hub. The introduction, the reward line and
 * the result draw once when enabled, and without a hub they keep their text as laid out. The board
 * instead subscribes to the match state while it is enabled, and the clock runs on engine time and
 * drives the in-game machine. RewardPerPoint is the shared source of the coins per hit, so the
 * promised and the paid amounts follow the same rule.
 */
#include "ingame/bonus/bonus_screens.hpp"

#include <algorithm>
#include <cmath>

#include "core/sprite_provider.hpp"
#include "data/app_data.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/tq_const.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/screens/screen_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/screens/screen_common.hpp"

using namespace ingame_screens;

namespace {

const char* BonusTitleKey(TqGameMode mode) {
  switch (mode) {
    case TqGameMode::ShotGun: return "skeetShotgun";
    case TqGameMode::AirPistol: return "airPistol2";
    default: return "airgun2";
  }
}

}  // namespace

// AppData decides the amount when it exists. Without it the stage's try count does: 0 or 1 gives
// 10, 2 or more gives 5. A missing stage counts as 0 tries.
int32_t bonus_screens::RewardPerPoint(const DataClass& hub) {
  const StageData* stage = hub.gameData.currentStageData.get();
  const int32_t tries = stage ? stage->tryNum : 0;
  if (const AppData* app = AppData::Instance()) return app->GetRewardForBonusStage(tries);
  return tries < 2 ? 10 : 5;
}

// --- introduction -----------------------------------------------------------

void StartBonusInfoUI::onEnable() {
  UpdateUI();
}

void StartBonusInfoUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  SetText(titleText, screens::localized(BonusTitleKey(Discipline(*hub))));
  SetText(rewardText, std::to_string(bonus_screens::RewardPerPoint(*hub)));
  SetText(lifeText, std::to_string(TqConst::bonusGameDefaultHeart));
}

void BonusRewardDisplay::onEnable() {
  UpdateUI();
}

void BonusRewardDisplay::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  SetText(rewardText, plat::text::format("{0} <size=36>{1}</size>", bonus_screens::RewardPerPoint(*hub),
                                         screens::localized("coin")));
}

// --- the clock --------------------------------------------------------------

void BonusTimeUI::onEnable() {
  startTime = plat::Time::time();
  soundTime = 5;
  // Starting oldTime at the full time lets the first update see the 5-second mark as not yet
  // passed; left at 0, no tick would sound.
  oldTime = fullTime;
  timeOverSent_ = false;
  UpdateUI(fullTime);
}

float BonusTimeUI::RemainingTime() const {
  // The upper bound is kept at 0 or more because std::clamp requires ordered bounds. With 30
  // seconds, 12 seconds after the start gives 18, and 31 seconds after gives 0.
  return std::clamp(fullTime - (plat::Time::time() - startTime), 0.f, std::max(fullTime, 0.f));
}

void BonusTimeUI::update() {
  const float remaining = RemainingTime();
  // A tick belongs to each whole second crossed since the last update, so a long frame loses none:
  // going from 5.2 to 3.5 ticks for 5 and for 4, then stops with soundTime at 3.
  while (soundTime > 0 && remaining < static_cast<float>(soundTime) && oldTime >= static_cast<float>(soundTime)) {
    TqUtility::soundPopAtOrigin("ready");
    --soundTime;
  }
  oldTime = remaining;
  UpdateUI(remaining);
  if (remaining > 0 || timeOverSent_) return;
  SubGameControl* control = SubGameControl::Instance();
  plat::fsm::StateMachine* machine = control ? control->fsm.get() : nullptr;
  // Leaving before the flag is set makes the next update try again, so a clock that runs out in
  // another state still ends the round once "aim" is back.
  if (!machine || machine->activeStateName() != "aim") return;
  timeOverSent_ = true;
  machine->sendEvent("TIMEOVER");
}

void BonusTimeUI::UpdateUI(float remaining) {
  // The cast and the floor both cut down, so the display never runs ahead of the clock: 5.0625
  // shows as 5 and 06. Below 20 the pattern gains a leading space.
  const auto whole = static_cast<int32_t>(remaining);
  const auto hundredths = static_cast<int32_t>(std::floor((remaining - static_cast<float>(whole)) * 100.f));
  const char* pattern = remaining >= 20 ? "{0}.<size=70>{1:00}</size>" : " {0}.<size=70>{1:00}</size>";
  SetText(timeText, plat::text::format(pattern, whole, hundredths));
  if (plat::Image* bg = bgImage.get()) bg->color = remaining <= warnSeconds ? warnColor : normalColor;
}

// --- the board --------------------------------------------------------------

void ScoreboardBonus::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // The hub is remembered so that onDisable removes the handlers from the one they were added to,
  // even if another hub is live by then.
  hub_ = plat::Ref<DataClass>(hub);
  hub->gameData.OnBonusGameHeartChange.add_OnAction(heartHandler_);
  hub->gameData.OnScoreDataChange.add_OnAction(scoreHandler_);
}

void ScoreboardBonus::onDisable() {
  if (DataClass* hub = hub_.get()) {
    hub->gameData.OnBonusGameHeartChange.remove_OnAction(heartHandler_);
    hub->gameData.OnScoreDataChange.remove_OnAction(scoreHandler_);
  }
  hub_ = {};
}

void ScoreboardBonus::UpdateHeart(int32_t hearts) {
  // With 2 lives and three objects, indices 0 and 1 show and 2 hides. Zero lives hide the whole
  // row, and lives beyond the row's length have no effect.
  for (size_t i = 0; i < lifeHeartObj.size(); ++i) Show(lifeHeartObj[i], static_cast<int32_t>(i) < hearts);
}

void ScoreboardBonus::UpdateScore() {
  if (DataClass* hub = hub_.get()) SetText(totalScoreText, plat::text::format("{0}", hub->gameData.GetTotalScore()));
}

// --- the result -------------------------------------------------------------

void ResultBonusUI::onEnable() {
  UpdateUI();
}

void ResultBonusUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const GameData& data = hub->gameData;
  const float total = data.GetTotalScore();
  SetText(scoreText, plat::text::format("x{0}", total));
  SetText(rewardText,
          std::to_string(static_cast<int32_t>(total * static_cast<float>(bonus_screens::RewardPerPoint(*hub)))));
  // A single hit is enough for the winning sound and the firework.
  const bool won = total > 0;
  TqUtility::soundPop(won ? "win2" : "failed", transform().position());
  Show(ptcFirework, won);
  Show(newRecordMarkObj, data.lastGameBreakRecord);

  const int32_t stage = StageNum(*hub);
  const int32_t next = stage + 1;
  bool nextOpen = false;
  if (const SeasonData* season = data.currentSeasonData.get()) {
    // A negative number would turn into a huge index here and fail the bound test, as a stage past
    // the end does. An empty entry also counts as closed.
    const auto i = static_cast<size_t>(next);
    nextOpen = i < season->stageList.size() && season->stageList[i] && season->stageList[i]->isPlayable;
  }
  Show(nextBtnObj, nextOpen);
  Show(cantContineBtnObj, !nextOpen);
  // The star count appears only when the closed next stage has a number ending in 9. From stage
  // 18, next is 19 and phase is 1, so the stars and the limit of phase 1 are shown.
  const bool finalClosed = !nextOpen && next % 10 == 9;
  Show(plat::Ref<plat::GameObject>(starGatherText ? &starGatherText->gameObject() : nullptr), finalClosed);
  if (!finalClosed) return;
  const int32_t phase = stage / 10;
  const SeasonStatic* record = Season(*hub);
  // Without a season record, or with a phase outside its list, the limit reads 0.
  const int32_t limit = record && phase >= 0 && phase < static_cast<int32_t>(record->finalStarLimit.size())
                            ? record->finalStarLimit[static_cast<size_t>(phase)]
                            : 0;
  const int32_t stars =
      data.currentSeasonData ? StageData::GetTotalStarInMatch(&data.currentSeasonData->stageList, phase) : 0;
  SetText(starGatherText, plat::text::format("{0}<size=36>/{1}</size>", stars, limit));
}

void ResultBonusUI::ButtonAct_CantContinue() {
  screens::openPlainDialog(SpriteProvider::GetSprite("star-big"), screens::localized("notEnoughStar"));
}

void ResultBonusUI::BackEvent() {
  screens::sendMainEvent("EXIT_GAME");
}
