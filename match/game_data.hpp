#pragma once
// GameData: the state of the match being prepared, played or shown. Exactly
// one exists, owned by the data hub (DataClass::gameData); it is not saved,
// and every field starts at its zero value. The match starts of DataClass
// reset what a new match needs.
//
// Guarded setters (IsShootOffMode, BonusGameHeart, MatchRewardIndex,
// SetBoostLevel) raise their channel with the stored value on every write.
// Main thread only; channels call their subscribers synchronously.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events.hpp"
#include "data/character_data.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/tq_game_mode.hpp"
#include "match/scoreboard_data.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Camera;
class GameObject;
class Transform;
}  // namespace plat
// Rig components of the in-game scene, set by its set-up.
class CharOutfit;
class CameraZoomAnim;
class ScopeAimTime;

// How the gun is handled and how a shot is judged. Not the discipline: the
// air pistol is TqGameMode 2 but style 3, and the bonus round is a style.
enum class TqGameStyle : int32_t { AirGun = 0, ShotGun = 1, Bonus = 2, AirPistol = 3 };

class GameData {
 public:
  enum class GameState : int32_t { Ready = 0, Play = 1, Result = 2 };
  enum class GameType : int32_t { singleGame = 0, vsGame = 1 };
  using BoostLevelMap = std::map<std::string, int32_t, std::less<>>;

  // The boards' names in a final (the player's differs by discipline) and in
  // a VS game.
  static const std::vector<std::string>& finalAirgunNames();
  static const std::vector<std::string>& finalShotgunNames();
  static const std::vector<std::string>& vsNames();

  std::shared_ptr<CharacterData> playerData;    // the local player's card
  std::shared_ptr<CharacterData> vsPlayerData;  // the VS opponent; isBot: simulated here
  bool isLoadingPage = false;
  bool isVSPlay = false;   // an opponent is matched and shown, until GameVSStart
  bool isVSReady = false;  // the opponent is ready to play
  GameType gameType = GameType::singleGame;
  GameState gameState = GameState::Ready;
  TqGameMode selectedGameMode = TqGameMode::AirGun;
  int32_t selectedSeason = 0;
  std::vector<ScoreboardData> scoreboardList;  // index 0 is the local player
  int32_t currentShotCount = 0;                // shots counted by the rules (and intermissions)
  bool isRandomBattleMode = false;
  float lastPlayerScore = 0;
  bool isShootOffMode = false;
  TqAction<bool> OnShootOffModeChange;
  int32_t bonusGameHeart = 0;
  TqAction<int32_t> OnBonusGameHeartChange;
  bool lastGameBreakRecord = false;          // the match just ended beat the stage's best
  bool newGoldAcquire = false;               // the final just ended won the stage's first gold
  TqAction<> OnScoreDataChange;              // after each counted qualification or bonus shot
  TqAction<int32_t> OnScoreDataFinalChange;  // board index, final and VS
  bool gamePlayIsConfirmed = false;          // the player has aimed in this match
  plat::Ref<SeasonStatic> currentSeasonStatic;
  std::shared_ptr<SeasonData> currentSeasonData;
  std::shared_ptr<StageData> currentStageData;
  plat::Ref<plat::GameObject> currentCharObj;
  plat::Ref<plat::GameObject> current1stCharObj;
  plat::Ref<CharOutfit> currentCharOutfit;
  plat::Ref<CharOutfit> currentChat1stOutfit;
  // Paper: [0] frame, [1] face. Clays: the two clays of a double (empty: gone).
  std::vector<plat::Ref<plat::GameObject>> currentTargetObj;
  plat::Ref<plat::Transform> currentAimpoint1;
  plat::Ref<plat::Camera> mainCam;
  plat::Ref<CameraZoomAnim> zoomCam;  // air pistol rig only
  plat::Ref<plat::Camera> scopeCam;
  plat::Ref<ScopeAimTime> scopeTime;
  int32_t noHitCount = 0;  // unhit clays of the current pair
  // Landing points of paper shots, in units of the scoring radius; null
  // until the first paper match is set up.
  std::shared_ptr<std::vector<plat::Vec2>> airGunTargetPosition;
  // Boosts bought for this match by id ("zoom", "slow"); null until the
  // first one is set.
  std::unique_ptr<BoostLevelMap> boostLevel;
  TqAction<std::string, int32_t> OnBoostLevelChange;
  int32_t matchRewardIndex = 0;  // VS stake row, 0..3
  TqAction<int32_t> OnMatchRewardIndexChange;

  bool IsShootOffMode() const { return isShootOffMode; }
  void IsShootOffMode(bool value);
  int32_t BonusGameHeart() const { return bonusGameHeart; }
  // Stores max(value, 0).
  void BonusGameHeart(int32_t value);
  int32_t MatchRewardIndex() const { return matchRewardIndex; }
  // Stores the value clamped to 0..3.
  void MatchRewardIndex(int32_t value);

  void SetBoostLevel(const std::string& boostId, int32_t level);
  // 0 when no such boost was set.
  int32_t GetBoostLevel(std::string_view boostId) const;
  // With a boost map: clears gamePlayIsConfirmed, empties the map, raises
  // ("zoom", 0) then ("slow", 0). Without one it does nothing at all.
  void ResetBoostLevel();

  // A fresh board list for the chosen match: VS 2 boards of kind 2; single
  // qualification or bonus 1 board of kind 0; single final 6 boards of kind
  // 1. Single air rifle and air pistol matches also empty
  // airGunTargetPosition (making it first when missing).
  void SetupScoreList();
  static std::vector<ScoreboardData> MakeScoreboardList(int32_t count, TqGameMode gameMode, int32_t scoreType,
                                                        const std::vector<std::string>& playerName);
  // Records the player's shot on board 0.
  void SetPlayerScore(float score);
  // Records a rival's shot on board rivalNum (shotgun values clamped to
  // 0..2) and raises OnScoreDataFinalChange(rivalNum). A board that does not
  // exist is left alone and nothing is raised.
  void SetRivalScore(float score, int32_t rivalNum);
  // Folds every board with shots into its stored score; boards with none
  // and eliminated boards are left alone.
  void ResetShotCount();

  // Board 0's queries; 0 when there is no board.
  float GetTotalScore() const;
  int32_t GetPerpectShotCount() const;
  int32_t GetSpedScoreCount(float specScore) const;
  int32_t GetContinuedSpecScoreCount(float specScore) const;
  int32_t GetPerfectDoubleCount() const;
  // With n boards still in (count >= 0): n + 1 when n >= 2; otherwise 2
  // when the player is out, 1 when not.
  int32_t GetPlayerFinalRank() const;

 private:
  const ScoreboardData* PlayerBoard() const { return scoreboardList.empty() ? nullptr : &scoreboardList[0]; }
};
