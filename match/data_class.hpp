#pragma once
// DataClass: the data hub and the referee of every match kind. It holds the
// profile (userData) and the match state (gameData) for the life of the
// engine, and carries the rules: how each match kind starts, what each
// judged shot does, when a round or a match is over and who won, final
// eliminations, payouts, records, medals and unlocks, leaderboard scores and
// achievements, refunds when a match is left before the first aim, the
// Pacific day clock and the store-review prompt.
//
// The scene state machines call the operations by name in these orders:
//   qualification  GameQualifyStart, then per shot ShotResult and
//                  QualifyShotCondition until true, WinLoseCondition,
//                  GameQualifyEnd, optionally SetNextStage;
//   bonus stage    GameBonusStart, per shot BonusShotResult and
//                  BonusShotCondition, WinLoseCondition, GameBonusEnd;
//   final          GameFinalStart, per shot FinalShotResult; when
//                  FinalShotCondition and IsAllPlayerShotEnd hold,
//                  FinalRankCondition: 0 GameIntermission and the next
//                  round, 1 or 2 GameFinalEnd;
//   VS             GameVSStart, per shot VSShotResult; when VSShotCondition
//                  and IsAllPlayerShotEnd hold, VSRankCondition: 0
//                  GameVSIntermission and a shoot-off round, 1 or 2
//                  GameVSEnd (then RandomBattleEnd for a random battle);
//   clays          ResetNoHitCount before each pair, ClayIsTimeOut for each
//                  clay lost unhit;
//   leaving early  CheckGameConfirmAndRestoreCost.
// The operations assume the state those orders build (the current season
// and stage, the boards); outside them they do nothing where a reference is
// missing.
//
// Services (games, VS battle, network time, ad counter, dialogues and
// toasts) are reached through the slots of match_services.hpp; with a slot
// empty, its calls are skipped.
#include <cstdint>
#include <memory>
#include <string>

#include "core/events.hpp"
#include "data/tq_cost.hpp"
#include "data/user_data.hpp"
#include "match/game_data.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/time_span.hpp"

class DataClass : public plat::Behaviour {
 public:
  // Shots that end a qualification, and shots per round in finals and VS.
  static constexpr int32_t qualifyAirShots = 6;
  static constexpr int32_t qualifyShotgunShots = 12;
  static constexpr int32_t finalAirRoundShots = 2;
  static constexpr int32_t finalShotgunRoundShots = 4;
  static constexpr int32_t vsRoundShots = 6;
  static constexpr int32_t vsShootOffShots = 2;
  // What FinalRankCondition tells the flow.
  static constexpr int32_t finalGoOn = 0;
  static constexpr int32_t finalOverWithMedal = 1;
  static constexpr int32_t finalOverWithoutMedal = 2;
  // Places 1 to 3 win a medal; place 4 wins none and 5 and 6 rank below it.
  static constexpr int32_t medalPlaces = 3;
  // Final medals as StageData::finalRank holds them. The medal tables
  // (finalRankReward, medalScore) have one row per medal from bronze up.
  static constexpr int32_t medalGold = 3;
  static constexpr int32_t medalSilver = 2;
  static constexpr int32_t medalBronze = 1;
  static constexpr int32_t medalNone = 0;
  static constexpr int32_t medalBelowFourth = -1;
  // The gold achievements: more golds than this in the first season; golds
  // adding up to hundredGolds over more seasons than this.
  static constexpr int32_t firstSeasonGoldsAbove = 9;
  static constexpr int32_t hundredGoldsSeasonsAbove = 9;
  static constexpr int32_t hundredGolds = 100;
  // The medal of a final place: gold for 1st to bronze for 3rd, none for
  // 4th, medalBelowFourth for 5th and 6th.
  static int32_t MedalOfPlace(int32_t place);

  // The Pacific clock is UTC minus this, all year round.
  static constexpr double pacificHoursBehindUtc = 7;
  // Longest wait (frame time) for the network time before the day check.
  static constexpr float pdtWaitSeconds = 5;

  std::shared_ptr<UserData> userData;
  GameData gameData;
  bool isGameEnd = false;  // from a match end until the next match start
  TqAction<> OnMissionDataChange;
  plat::TimeSpan timeDiffToPDT;  // local clock minus the Pacific clock

  // The live hub of this engine, or nullptr.
  static DataClass* Instance();

  // A second hub destroys its own object; the first becomes Instance and is
  // kept across scene loads.
  void awake() override;
  // Reads the profile from the save file "userData" (the container falls
  // back to the backup and the shipped default) and sets timeDiffToPDT from
  // the device clock. When no file can be read at all, play goes on with a
  // new profile, cached as that file so that the next save writes it.
  void onEnable() override;
  void onDestroy() override;

  // Brings the profile to its minimum shape, allocates the two target
  // slots, asks for the network time, sorts the catalogues and clears a
  // stale VS room.
  void DataInit();
  // Stamps the profile's version and writes the file "userData" with the
  // three-file protocol. The file's body is made the hub's profile first,
  // should another profile have taken its place (a cloud load). Failures
  // are the container's: quiet.
  void SaveUserData();

  // Selection.
  void SelectGameMode(int32_t num);
  // By the recent stage of the recent discipline: 1 bonus (position 3 or
  // 8), 2 final (9), 0 qualification.
  int32_t GetStageType();
  int32_t GetGameModeNum();
  // Moves to the next stage of the current season; it must exist.
  void SetNextStage();
  // 0, 1 or 2 with about a third each (r in 0..99: <=32, 33..65, >=66).
  int32_t GetRandomMode();
  void MakeRandomBattleData();
  bool IsRandomBattle();
  void RandomBattleEnd();
  // VS: the random-battle reward, or the stake row's type at twice its
  // amount; single: free 0. Free 0 too when the app data is missing.
  TqCost GetCurrentMatchReward();

  // Match starts.
  void GameQualifyStart();
  void GameBonusStart();
  void GameFinalStart();
  void GameVSStart();

  // Shot results.
  void ShotResult();
  void BonusShotResult();
  void FinalShotResult();
  void VSShotResult();
  void ClayIsTimeOut();
  void ResetNoHitCount();

  // Round and end tests.
  bool QualifyShotCondition();
  bool BonusShotCondition();
  bool FinalShotCondition();
  bool VSShotCondition();
  bool IsAllPlayerShotEnd();
  bool WinLoseCondition();
  // Eliminates one shooter: finalGoOn, finalOverWithMedal or
  // finalOverWithoutMedal.
  int32_t FinalRankCondition();
  // 1 the player won, 2 lost, 0 level (a shoot-off round follows).
  int32_t VSRankCondition();

  // Intermissions.
  void GameIntermission();
  void GameVSIntermission();

  // Match ends.
  void GameQualifyEnd();
  void GameBonusEnd();
  void GameFinalEnd();
  void GameVSEnd();
  void SetIsGameEnd(bool val);

  // Costs.
  void ResetBoost();
  bool ResotoreBoostCost();
  void CheckGameConfirmAndRestoreCost();

  // Missions, unlocking, leaderboard.
  void CheckMissionClear();
  void TryUnlockFinalStageInPhase();
  void ReportLeaderboardScore();

  // Clock.
  void UpdateDiffToPDTTime();
  void UpdateDiffToPDTTimeExecute(bool isSuccess, plat::DateTime now);
  void CheckPDTDayPass();
  void CheckAndUpdatePDTDatePass();
  bool CheckDayPass();
  void ResetOnPDTNewDate();

  // Review prompt: offered while the settings' IsReview is 0 or 1 and more
  // than two games ended since the app started. OpenReviewPop shows it
  // through the installed presentation (nothing without one).
  void CheckReview();
  void OpenReviewPop();
  // The prompt's answer: 0 rates the game (the prompt never returns), any
  // other number declines it (it returns once more).
  void ReviewPopSelect(int32_t selectOption);

 private:
  void ResetForSingleStart();
  void UnlockStage(int32_t stageNum);
  void UnlockSeason(int32_t seasonNum);
  void ReportScore(int64_t score, const char* leaderboardID);
  void UnlockAchievement(const char* id);
  plat::Routine WaitAndCheckPDTDatePass();
};
