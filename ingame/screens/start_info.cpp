/*
 * Fills the two stage introductions each time they are enabled. Both take the live hub, derive
 * discipline, stage and season through ingame_screens, and write localized texts and rewards into
 * whichever widgets are present. Nothing is cached, so UpdateUI can run again at any time; without
 * a hub it leaves the widgets as they were.
 */
#include "ingame/screens/start_info.hpp"

#include "data/app_data.hpp"
#include "data/season_static.hpp"
#include "ingame/screens/screen_data.hpp"
#include "match/data_class.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_tab.hpp"

using namespace ingame_screens;

void StartInfoUI::onEnable() {
  UpdateUI();
}

void StartInfoUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const TqGameMode mode = Discipline(*hub);
  const int32_t stage = StageNum(*hub);
  SetText(titleText, screens::localized(DisciplineTitleKey(mode)));
  SetText(stageNumText,
          plat::text::format("{0} {1}-{2}", screens::localized("qualify"), PhaseNumber(stage), QualifyNumber(stage)));
  // The season may be null; target score and reward then read 0.
  const SeasonStatic* season = Season(*hub);
  SetText(targetScoreText, plat::text::format("{0}  <size=60>{1}</size>", screens::localized("targetScore"),
                                              season ? season->GetTargetScore(stage) : 0));
  SetText(rewardNumText, std::to_string(season ? season->clearReward.amount : 0));
  if (plat::Image* image = gameModeImage.get()) {
    // Like DisciplineTitleKey, this treats every mode but the two named ones as the airgun, so
    // title and picture agree.
    if (mode == TqGameMode::ShotGun)
      image->sprite = shotgunGameSprite;
    else if (mode == TqGameMode::AirPistol)
      image->sprite = airpistolGameSprite;
    else
      image->sprite = airgunGameSprite;
  }
}

void StartInfoFinalUI::onEnable() {
  UpdateUI();
}

void StartInfoFinalUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const int32_t stage = StageNum(*hub);
  SetText(titleText, screens::localized(DisciplineTitleKey(Discipline(*hub))));
  SetText(stageNumText, plat::text::format("{0} {1}", screens::localized("finalRound"), PhaseNumber(stage)));
  const SeasonStatic* season = Season(*hub);
  // A widget past the end of the reward list, or one without a season, keeps what it showed
  // before.
  for (size_t i = 0; i < rewardCost.size(); ++i)
    if (TqCostControl* c = rewardCost[i].get(); c && season && i < season->finalRankReward.size())
      c->Cost(season->finalRankReward[i]);
  const AppData* app = AppData::Instance();
  // Here each text is written regardless: a place without an entry in the app data shows +0.
  for (size_t i = 0; i < medalScoreText.size(); ++i)
    SetText(medalScoreText[i], plat::text::format("{0} <size=42>+{1}</size>", screens::localized("medalScore"),
                                                  app && i < app->medalScore.size() ? app->medalScore[i] : 0));
  if (TqCostControl* c = firstGoldRewardCost.get(); c && season) c->Cost(season->firstGoldReward);
  const StageData* data = hub->gameData.currentStageData.get();
  // Ranks count upwards in the order of the rewards (third, second, first), so a finalRank of 3
  // picks tab 1, while 0 to 2 or no current stage picks tab 0.
  SelectTab(goldRewardTab, data && data->finalRank > 2 ? 1 : 0);
}
