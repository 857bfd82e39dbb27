#pragma once
// The outside services that the match rules (DataClass) report to, seen from
// the match layer. The online layer and the shell sit above this one, so the
// rules cannot name their classes: each of those classes implements the
// interface of its role and installs itself in this engine's slot when it
// becomes the live instance, and clears the slot (passing nullptr) when it
// goes away.
//
// Quiet failure: while a slot is empty, every call the rules would make to
// that service is skipped; nothing is queued, retried or reported as done.
// The network-time slot being empty reads as "not ready", so the day-change
// check falls back to the device clock after its wait, as it does when the
// service never answers.
//
// Slots are per engine: a new engine starts with all of them empty. The
// rules never own or delete an installed service.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/time/date_time.hpp"

// Achievements and leaderboards (GameServiceManager). The rules pass the
// role names of MatchServiceIds below, not the service-assigned ids: the
// implementation maps each role name to the id in its configuration, and
// ignores a role it does not know. Neither call waits for an answer.
class MatchGameService {
 public:
  virtual ~MatchGameService() = default;
  virtual void ReportScore(int64_t score, const std::string& leaderboardID) = 0;
  virtual void UnlockAchievement(const std::string& id) = 0;
};

// The VS battle service (BattleDBManager). Called only in a VS game whose
// opponent is not a bot, and at start-up to clear a stale room.
class MatchBattleService {
 public:
  virtual ~MatchBattleService() = default;
  // Sends one of the player's scores to the room, without a callback.
  virtual void UpdateBattleScore(float score) = 0;
  // Removes the player's part of the battle room at `path`.
  virtual void RemoveBattlePart(const std::string& path) = 0;
};

// The network time (NTPTime).
class MatchTimeService {
 public:
  virtual ~MatchTimeService() = default;
  // False from the start of a request until it has ended.
  virtual bool IsReady() const = 0;
  // Starts a request. `timeRecieve` is called exactly once, on the main
  // thread, when it ends: (true, the service's time as local time) or
  // (false, the device's local now).
  virtual void GetWWWTime(std::function<void(bool isSuccess, plat::DateTime time)> timeRecieve) = 0;
};

// The end-of-game advertising counter (ADSController.playCount): games ended
// since the app started. The review prompt reads it and resets it.
class MatchAdCounter {
 public:
  virtual ~MatchAdCounter() = default;
  virtual int32_t GetPlayCount() const = 0;
  virtual void ResetPlayCount() = 0;
};

// A two-button dialogue as the rules fill it; the shell's dialogue shows it.
struct MatchDialogue {
  std::string title;
  std::string message;
  std::string yesCaption;
  std::string noCaption;
  std::string yesSound;
  std::string noSound;
  // Called once with the choice: 0 for yes, any other number for no.
  std::function<void(int32_t selectOption)> selectAction;
};

// Dialogues and toasts (the shell's Dialogue and ToasterMessage), for the
// review prompt and the mission-clear notice. Texts arrive localized.
class MatchPresentation {
 public:
  virtual ~MatchPresentation() = default;
  // Opens the common "dlg" dialogue under the screen layer.
  virtual void OpenDialogue(MatchDialogue dialogue) = 0;
  // Queues a toast with the built-in sprite named `spriteName`.
  virtual void SetImageMessage(const std::string& spriteName, const std::string& msg, const std::string& soundName) = 0;
};

// The installed services of the current engine (each may be null).
struct MatchServices {
  MatchGameService* games = nullptr;
  MatchBattleService* battle = nullptr;
  MatchTimeService* time = nullptr;
  MatchAdCounter* ads = nullptr;
  MatchPresentation* presentation = nullptr;
};

// Engine-local slots. Installing over a set slot replaces it.
void SetMatchGameService(MatchGameService* service);
void SetMatchBattleService(MatchBattleService* service);
void SetMatchTimeService(MatchTimeService* service);
void SetMatchAdCounter(MatchAdCounter* counter);
void SetMatchPresentation(MatchPresentation* presentation);
// The current engine's slots.
const MatchServices& GetMatchServices();

// Role names of the achievements and leaderboards that the rules report,
// one per role and discipline (the misspelt "scoer" is the game's name).
namespace MatchServiceIds {
inline constexpr const char* achievement_air_rifle_novice = "achievement_air_rifle_novice";
inline constexpr const char* achievement_clay_shooting_novice = "achievement_clay_shooting_novice";
inline constexpr const char* achievement_air_pistol_novice = "achievement_air_pistol_novice";
inline constexpr const char* achievement_air_rifle_rookie = "achievement_air_rifle_rookie";
inline constexpr const char* achievement_clay_shooting_rookie = "achievement_clay_shooting_rookie";
inline constexpr const char* achievement_air_pistol_rookie = "achievement_air_pistol_rookie";
inline constexpr const char* achievement_air_rifle_gold_medal = "achievement_air_rifle_gold_medal";
inline constexpr const char* achievement_clay_shooting_gold_medal = "achievement_clay_shooting_gold_medal";
inline constexpr const char* achievement_air_pistol_gold_medal = "achievement_air_pistol_gold_medal";
inline constexpr const char* achievement_air_rifle_all_gold_medal = "achievement_air_rifle_all_gold_medal";
inline constexpr const char* achievement_clay_shooting_all_gold_medal = "achievement_clay_shooting_all_gold_medal";
inline constexpr const char* achievement_air_pistol_all_gold_medal = "achievement_air_pistol_all_gold_medal";
inline constexpr const char* achievement_vs_game = "achievement_vs_game";
inline constexpr const char* achievement_random_battle = "achievement_random_battle";
inline constexpr const char* leaderboard_air_rifle_score = "leaderboard_air_rifle_score";
inline constexpr const char* leaderboard_clay_shooting_score = "leaderboard_clay_shooting_score";
inline constexpr const char* leaderboard_air_pistol_score = "leaderboard_air_pistol_score";
inline constexpr const char* leaderboard_air_rifle_medal_score = "leaderboard_air_rifle_medal_score";
inline constexpr const char* leaderboard_clay_shooting_medal_score = "leaderboard_clay_shooting_medal_score";
inline constexpr const char* leaderboard_air_pistol_medal_score = "leaderboard_air_pistol_medal_score";
inline constexpr const char* leaderboard_air_rifle_vs_game_score = "leaderboard_air_rifle_vs_game_score";
inline constexpr const char* leaderboard_clay_shooting_vs_game_scoer = "leaderboard_clay_shooting_vs_game_scoer";
inline constexpr const char* leaderboard_air_pistol_vs_game_score = "leaderboard_air_pistol_vs_game_score";
}  // namespace MatchServiceIds
