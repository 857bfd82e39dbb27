/*
 * Ranks the shooters of a match and fills the rank list and the result screens. ranks::Build turns
 * the scoreboards into sorted records that remember their scoreboard index; the player is
 * scoreboard 0, which is how PlayerRank finds them again. The rank list and the medal screen use
 * both, while the qualification result compares the player's total with the stage target instead.
 * The medal screen has to compute its rank in onEnable before UpdateUI draws anything. Leaving a
 * result screen sends EXIT_GAME to the main machine.
 */
#include "ingame/screens/results.hpp"

#include <algorithm>

#include "data/app_data.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "ingame/scoreboards/board_colours.hpp"
#include "ingame/screens/screen_data.hpp"
#include "match/data_class.hpp"
#include "match/match_services.hpp"
#include "online/ads/ads_controller.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_tab.hpp"

using namespace ingame_screens;

namespace {

void showLeaderboard(TqGameMode mode, bool medal) {
  GameServiceManager* games = GameServiceManager::Instance();
  if (!games) return;
  const char* role = nullptr;
  switch (mode) {
    case TqGameMode::AirGun:
      role = medal ? MatchServiceIds::leaderboard_air_rifle_medal_score : MatchServiceIds::leaderboard_air_rifle_score;
      break;
    case TqGameMode::ShotGun:
      role = medal ? MatchServiceIds::leaderboard_clay_shooting_medal_score
                   : MatchServiceIds::leaderboard_clay_shooting_score;
      break;
    case TqGameMode::AirPistol:
      role =
          medal ? MatchServiceIds::leaderboard_air_pistol_medal_score : MatchServiceIds::leaderboard_air_pistol_score;
      break;
  }
  // role stays null for a mode without a case above, and then no board is opened.
  if (role) games->ShowLeaderboardUI(GameServiceManager::LeaderboardId(role));
}

void playSound(const plat::Behaviour& screen, std::string_view name) {
  TqUtility::soundPop(name, screen.gameObject().transform().position());
}

}  // namespace

// --- ranks ------------------------------------------------------------------

std::vector<RankRecord> ranks::Build(const GameData& data) {
  std::vector<RankRecord> records;
  for (size_t i = 0; i < data.scoreboardList.size(); ++i) {
    const ScoreboardData& board = data.scoreboardList[i];
    // The index is stored before sorting, so a record still leads back to its scoreboard
    // afterwards.
    records.push_back({static_cast<int32_t>(i), board.GetTotalScore(), board.lastShotTime});
  }
  // Higher totals come first, and equal totals go to the smaller shot time. Totals 98.4, 101.2 and
  // 98.4 with times 12, 15 and 9 give the order 1, 2, 0. The stable sort keeps scoreboard order
  // when the times match too.
  std::stable_sort(records.begin(), records.end(), [](const RankRecord& a, const RankRecord& b) {
    const std::strong_ordering order = ScoreboardData::CompareTotals(a.score, b.score);
    if (order != 0) return order > 0;
    return a.shotTime < b.shotTime;
  });
  return records;
}

// The rank counts from 0, so first place is 0; -1 means there is no record for the player, as with
// an empty list.
int32_t ranks::PlayerRank(const std::vector<RankRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].index == 0) return static_cast<int32_t>(i);
  return -1;
}

// --- rank list --------------------------------------------------------------

int32_t ranks::LastEliminated(const GameData& data) {
  int32_t out = -1;
  for (size_t i = 0; i < data.scoreboardList.size(); ++i) {
    const ScoreboardData& board = data.scoreboardList[i];
    // A negative shotCount marks an eliminated shooter. Among those, the latest last shot wins,
    // and on equal times the earlier scoreboard stays. The result is -1 while nobody is out.
    if (board.shotCount >= 0) continue;
    if (out < 0 || board.lastShotTime > data.scoreboardList[static_cast<size_t>(out)].lastShotTime)
      out = static_cast<int32_t>(i);
  }
  return out;
}

// True when a shooter still in the match has the same total as the given one, meaning the total
// alone did not decide the elimination. An index outside the list gives false.
bool ranks::OutOnTieBreak(const GameData& data, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= data.scoreboardList.size()) return false;
  const float total = data.scoreboardList[static_cast<size_t>(index)].GetTotalScore();
  for (const ScoreboardData& other : data.scoreboardList)
    if (other.shotCount >= 0 && ScoreboardData::CompareTotals(other.GetTotalScore(), total) == 0) return true;
  return false;
}

void RankSlotUI::SetRecord(const GameData& data, const RankRecord& record) {
  playerIndex = record.index;
  isPlayerSlot = record.index == 0;
  // A record may outlive the list it was built from, so the index is checked. Without a board the
  // name is blank, while the score still comes from the record.
  const ScoreboardData* board = record.index >= 0 && record.index < static_cast<int32_t>(data.scoreboardList.size())
                                    ? &data.scoreboardList[static_cast<size_t>(record.index)]
                                    : nullptr;
  if (plat::Text* t = nameText.get()) t->text = board ? board->playerName : std::string();
  if (plat::Text* t = scoreText.get()) {
    t->text = plat::text::format("{0:0.0}", record.score);
    t->color = board && board->shotCount < 0 ? boards::kEliminatedColour : boards::kNormalColour;
  }
  if (plat::Image* bg = slotBG.get()) bg->color = isPlayerSlot ? playerBgColor : rivalBgColor;
}

void RankListUI::onEnable() {
  UpdateUI();
}

void RankListUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  rankRecord = ranks::Build(hub->gameData);
  playerRank = ranks::PlayerRank(rankRecord);
  for (size_t i = 0; i < rankSlot.size(); ++i) {
    RankSlotUI* slot = rankSlot[i].get();
    if (!slot) continue;
    // Slots beyond the records are hidden: eight slots with five records leave the last three
    // inactive. Records beyond the slots are not shown.
    slot->gameObject().setActive(i < rankRecord.size());
    if (i < rankRecord.size()) slot->SetRecord(hub->gameData, rankRecord[i]);
  }
  if (plat::Text* note = outText.get()) {
    const GameData& data = hub->gameData;
    const int32_t out = ranks::LastEliminated(data);
    note->gameObject().setActive(out >= 0);
    if (out >= 0) {
      const ScoreboardData& board = data.scoreboardList[static_cast<size_t>(out)];
      // The tie text takes the shooter's name and the shared total, the plain one just the name,
      // so the localized strings need matching placeholders.
      note->text = ranks::OutOnTieBreak(data, out)
                       ? plat::text::format(screens::localized("finalOutTie"), board.playerName,
                                            plat::text::format("{0:0.0}", board.GetTotalScore()))
                       : plat::text::format(screens::localized("finalOut"), board.playerName);
    }
  }
}

// --- qualification result ---------------------------------------------------

void ResultUI::onEnable() {
  UpdateUI();
}

void ResultUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const GameData& data = hub->gameData;
  const int32_t stage = StageNum(*hub);
  const SeasonStatic* season = Season(*hub);
  const int32_t target = season ? season->GetTargetScore(stage) : 0;
  const float total = data.GetTotalScore();
  SetText(stageNumText, std::to_string(QualifyNumber(stage)));
  // Reaching the target exactly is enough: 380 against 380 clears the stage.
  const bool cleared = ScoreboardData::CompareTotals(total, static_cast<float>(target)) >= 0;
  playSound(*this, cleared ? "win2" : "failed");
  Show(ptcFireWork, cleared);
  // The reward needs both a cleared stage and a season record; otherwise the text reads 0.
  SetText(rewardText, cleared && season ? std::to_string(season->clearReward.amount) : std::string("0"));
  SetText(resultText, screens::localized(cleared ? "qualifyClear" : "qualifyFailed"));
  SetText(scoreResultText, plat::text::format("{0}<size=72><color=yellow>/{1}</color></size>", total, target));
  Show(newRecordMarkObj, data.lastGameBreakRecord);
  bool nextOpen = false;
  if (const SeasonData* seasonData = data.currentSeasonData.get()) {
    const auto next = static_cast<size_t>(stage + 1);
    // The next button depends on the following stage existing and being playable, not on this
    // result, so a failed attempt can still show it. In a list of 100 stages, stage 99 looks for
    // entry 100 and hides the button.
    nextOpen =
        next < seasonData->stageList.size() && seasonData->stageList[next] && seasonData->stageList[next]->isPlayable;
  }
  Show(nextBtnObj, nextOpen);
  const TqGameMode mode = Discipline(*hub);
  // This total comes from the player's stored seasons in the discipline, unlike the match total
  // shown above.
  SetText(totalScoreText, plat::text::format("{0}", SeasonData::GetTotalScore(hub->userData->GetSeasonData(mode))));
}

void ResultUI::ButtonAct_Leaderboard() {
  if (DataClass* hub = screens::liveHub()) showLeaderboard(Discipline(*hub), false);
}

void ResultUI::BackEvent() {
  screens::sendMainEvent("EXIT_GAME");
}

// --- final result -----------------------------------------------------------

void ResultFinalUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  rankRecord = ranks::Build(hub->gameData);
  playerRank = ranks::PlayerRank(rankRecord);
  // Ranks 0 to 2 are the medal places; for any other rank the records are kept but nothing is
  // drawn.
  if (playerRank >= 0 && playerRank <= 2) UpdateUI();
}

void ResultFinalUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  // The rank is tested again because UpdateUI can be called directly, and 2 - playerRank would
  // turn into a huge index for rank 3 or more.
  if (!hub || playerRank < 0 || playerRank > 2) return;
  const GameData& data = hub->gameData;
  for (size_t i = 0; i < rankText.size() && i < rankRecord.size(); ++i)
    if (plat::Text* t = rankText[i].get()) {
      t->text = plat::text::format("{0:0.0}", rankRecord[i].score);
      t->color = rankRecord[i].index == 0 ? boards::kBlackColour : boards::kNormalColour;
    }
  const SeasonStatic* season = Season(*hub);
  // The reward and medal tables run from third place up to first: rank 0 reads row 2 and rank 2
  // reads row 0.
  const auto medalRow = static_cast<size_t>(2 - playerRank);
  TqCostControl* reward = rewardCost.get();
  // A newly won gold shows the first-gold reward instead of the row for the rank, and it is the
  // one case where the video offer can appear.
  if (data.newGoldAcquire) {
    if (reward && season) reward->Cost(season->firstGoldReward);
    Show(freeAdBtn, ADSController::IsVideoReady());
  } else {
    if (reward && season && medalRow < season->finalRankReward.size()) reward->Cost(season->finalRankReward[medalRow]);
    Show(freeAdBtn, false);
  }
  const AppData* app = AppData::Instance();
  SetText(medalScoreText,
          plat::text::format("+{0}", app && medalRow < app->medalScore.size() ? app->medalScore[medalRow] : 0));
  SelectTab(medalTeb, playerRank);
  SelectTab(focusTab, playerRank);
  const int32_t stage = StageNum(*hub);
  // Tests the player's most recent stage, not the one just played; at 99 or above the button is
  // hidden.
  Show(nextBtn, hub->userData->GetRecentStageNum() < 99);
  SetText(titleText, plat::text::format("{0}", PhaseNumber(stage)));
  SetText(totalMedalScoreText, std::to_string(hub->userData->GetMedalScore(Discipline(*hub))));
}

void ResultFinalUI::ButtonAct_AdRward() {
  plat::Ref<ResultFinalUI> self(this);
  RewardVideoOffer::Show([self] {
    DataClass* hub = DataClass::Instance();
    ResultFinalUI* screen = self.get();
    // The callback may run after the screen has closed, so hub and screen are looked up again, and
    // without either no reward is added.
    if (!hub || !screen) return;
    const SeasonStatic* season = Season(*hub);
    if (!season) return;
    // Adds the first-gold reward once more, matching the x 2 written below; hiding the button then
    // withdraws the offer.
    hub->userData->AddCost(season->firstGoldReward);
    Show(screen->freeAdBtn, false);
    if (TqCostControl* reward = screen->rewardCost.get())
      if (plat::Text* amount = reward->amountText.get())
        amount->text = std::to_string(season->firstGoldReward.amount) + " x 2";
  });
}

void ResultFinalUI::ButtonAct_Leaderboard() {
  if (DataClass* hub = screens::liveHub()) showLeaderboard(Discipline(*hub), true);
}

void ResultFinalUI::BackEvent() {
  screens::sendMainEvent("EXIT_GAME");
}

// Shows just the round title; no ranking is built and no reward is set here.
void ResultFinalFailedUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  SetText(titleText, plat::text::format("{0} {1}", screens::localized("finalRound"), PhaseNumber(StageNum(*hub))));
}

void ResultFinalFailedUI::BackEvent() {
  screens::sendMainEvent("EXIT_GAME");
}
