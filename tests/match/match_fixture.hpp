#pragma once
// A fresh engine with the match layer registered, a fixed device clock and
// zone, the catalogues a match reads (seasons, boosts, app data), the data
// hub with its profile, and services that record what the rules report.
// Helpers stand in for the screens and the in-game controller that sit
// around the rules: choosing a stage, buying a boost, aiming, shooting.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/app_data.hpp"
#include "data/boost_static.hpp"
#include "data/season_static.hpp"
#include "match/data_class.hpp"
#include "match/match_services.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {

// Records every call the rules make to the services.
class RecordingServices : public MatchGameService,
                          public MatchBattleService,
                          public MatchTimeService,
                          public MatchAdCounter,
                          public MatchPresentation {
 public:
  std::vector<std::pair<std::string, int64_t>> scores;  // leaderboard, value
  std::vector<std::string> achievements;
  std::vector<float> battleScores;
  std::vector<std::string> removedRooms;
  bool ready = true;
  std::vector<std::function<void(bool, plat::DateTime)>> timeRequests;
  int32_t playCount = 0;
  std::vector<MatchDialogue> dialogues;
  std::vector<std::string> toasts;  // "sprite|text|sound"

  void ReportScore(int64_t score, const std::string& leaderboardID) override {
    scores.emplace_back(leaderboardID, score);
  }
  void UnlockAchievement(const std::string& id) override { achievements.push_back(id); }
  void UpdateBattleScore(float score) override { battleScores.push_back(score); }
  void RemoveBattlePart(const std::string& path) override { removedRooms.push_back(path); }
  bool IsReady() const override { return ready; }
  void GetWWWTime(std::function<void(bool, plat::DateTime)> timeRecieve) override {
    ready = false;
    timeRequests.push_back(std::move(timeRecieve));
  }
  int32_t GetPlayCount() const override { return playCount; }
  void ResetPlayCount() override { playCount = 0; }
  void OpenDialogue(MatchDialogue dialogue) override { dialogues.push_back(std::move(dialogue)); }
  void SetImageMessage(const std::string& spriteName, const std::string& msg, const std::string& soundName) override {
    toasts.push_back(spriteName + "|" + msg + "|" + soundName);
  }
  // Ends the oldest pending time request.
  void Answer(bool isSuccess, plat::DateTime time) {
    auto request = std::move(timeRequests.front());
    timeRequests.erase(timeRequests.begin());
    ready = true;
    request(isSuccess, time);
  }
  int64_t ScoreOf(const std::string& board) const;  // the last value, -1 for none
  bool Unlocked(const std::string& id) const;
  void Clear();
};

// The authored values the tests read back.
struct Tuning {
  static constexpr int32_t startCoins = 1000;
  static constexpr int32_t startBucks = 50;
  static constexpr float airTarget = 50;
  static constexpr float shotgunTarget = 8;
  static constexpr int32_t clearReward = 40;
  static constexpr int32_t firstGold = 30;                   // bucks
  static constexpr int32_t rankReward[3] = {100, 200, 300};  // coins: bronze, silver, gold
  static constexpr int32_t medalPoints[3] = {1, 3, 5};       // bronze, silver, gold
  static constexpr int32_t starLimit = 3;                    // stars that open each final
  static constexpr int32_t stake[4] = {50, 100, 200, 400};   // coins
  static constexpr int32_t randomBattleReward = 150;         // coins
  static constexpr int32_t zoomCost[2] = {7, 11};            // bucks
  static constexpr int32_t slowCost[2] = {5, 9};             // bucks
};

class MatchFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  DataClass& hub() const { return *hub_; }
  GameData& game() const { return hub_->gameData; }
  UserData& user() const { return *hub_->userData; }
  RecordingServices& services() { return services_; }
  // Installs the recording services in every slot (done by SetUp), or
  // empties every slot.
  void InstallServices();
  void RemoveServices();

  // A new engine on the same folders with the catalogue, the hub and the
  // services installed afresh (their records cleared), as SetUp leaves it.
  void Rebuild();
  // Builds the data hub on a new object and runs DataInit, as start-up
  // does. SetUp calls it; a test may call it again after restartEngine.
  void MakeHub();
  // The season catalogue: `airgunSeasons` air-rifle seasons, one shotgun
  // and one air-pistol season, each with the tuning above.
  void MakeCatalogue(int airgunSeasons = 2);

  // What the selection screens do for a career stage: discipline, season
  // and stage in the profile and the match state. Stages up to `stageNum`
  // are made playable (without missions, so that none clears by itself)
  // when they do not exist.
  StageData& SelectStage(TqGameMode mode, int32_t seasonNum, int32_t stageNum);
  // What the VS lobby does: a bot opponent, the stake row paid, VS type.
  void SelectVS(TqGameMode mode, int32_t rewardIndex, bool isBot = true);
  // What the boost dialogue does: pays the next level's cost and sets it.
  void BuyBoost(const std::string& id);
  // What the first aim of the in-game controller does.
  void Aim();
  // A few frames pass, then the player's shot is recorded.
  void PlayerShot(float score);

  // Plays a qualification (or, with `bonus`, a bonus stage's hits and
  // misses) shot by shot through the rules, starting and ending it, and
  // returns WinLoseCondition as the flow read it. Clay shots of 0 are clays
  // lost unhit (ClayIsTimeOut); every pair starts with ResetNoHitCount.
  bool PlayQualification(const std::vector<float>& shots);
  // Bonus hits (1) and misses (0, each costing a life) until the shots run
  // out or no life is left.
  bool PlayBonus(const std::vector<float>& shots);

  // Plays a final round by round as the flow does: in each shot slot the
  // player and every rival still in shoot once, a few frames apart (the
  // rivals after the player unless `rivalsFirst` says which rival shoots
  // before the player), the rivals' values from `rivalShot(rival, round,
  // slot)` written with SetRivalScore as the simulator would. After every
  // complete round FinalRankCondition; its results, in order, are returned,
  // after GameFinalEnd.
  std::vector<int32_t> PlayFinal(const std::function<float(int32_t round, int32_t slot)>& playerShot,
                                 const std::function<float(int32_t rival, int32_t round, int32_t slot)>& rivalShot,
                                 const std::function<bool(int32_t rival, int32_t round)>& rivalsFirst = {});

  // Plays a VS game: round r is player[r] against rival[r], shot for shot,
  // the opponent's value arriving a few frames after the player's. After
  // each round VSRankCondition; on 0 GameVSIntermission. Ends with
  // GameVSEnd (and RandomBattleEnd in a random battle) and returns the rank
  // results in order.
  std::vector<int32_t> PlayVS(const std::vector<std::vector<float>>& player,
                              const std::vector<std::vector<float>>& rival);

  // The profile as the current save file holds it (not the cache).
  std::shared_ptr<UserData> SavedProfile();

  void SetClock(plat::DateTime utc);

 private:
  RecordingServices services_;
  DataClass* hub_ = nullptr;
};

}  // namespace tenring::testing
