#pragma once
// The records the games service hands to game code.
#include <cstdint>
#include <string>
#include <vector>

namespace plat::games {

struct LocalPlayer {
  std::string name;
  std::string id;
  std::string imageUrl;  // empty when the player has no picture
};

struct AchievementState {
  std::string id;
  bool completed = false;
  double percent = 0;  // 0 to 100
};

struct ScoreEntry {
  std::string playerName;
  int64_t score = 0;
  int rank = 0;  // 1 for the best
};

struct Leaderboard {
  std::string boardId;
  std::vector<ScoreEntry> scores;  // best first
};

// What is known of one saved game. An empty `filename` stands for a new save
// that the game names itself.
struct SavedGameMeta {
  std::string filename;
  std::string description;
  double playedSeconds = 0;
  int64_t modifiedMs = 0;  // milliseconds since 1970 (UTC)
  // The service's own: which version an open saw, so that a commit can tell
  // whether someone else wrote in between. 0: not from an open.
  int64_t revision = 0;
};

enum class SavedGameStatus { Success, NoneSelected, Failed };

struct SavedGameSelection {
  std::string title;
  int maxShown = 1;  // 0 or less: all
  bool allowCreate = false;
  bool allowDelete = false;
};

}  // namespace plat::games
