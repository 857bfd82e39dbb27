#pragma once
// The games service: sign-in, the local player, achievements, leaderboards
// and saved games.
//
// Every callback is called exactly once, on the main thread, at the start of
// a later frame (never inside the call that started it), unless the engine
// shuts down first. An empty callback is allowed. Operations that need a
// signed-in player fail (false, an empty list, Failed) when there is none.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/bytes.hpp"
#include "platform/games/games_types.hpp"

namespace plat::games {

class Service {
 public:
  using Done = std::function<void(bool ok)>;
  using SelectDone = std::function<void(SavedGameStatus, std::optional<SavedGameMeta>)>;

  virtual ~Service() = default;

  // Makes the service ready (opens its store); later calls do nothing.
  virtual void activate() = 0;
  virtual bool isAuthenticated() const = 0;
  // Signs in without asking the player; true when that worked.
  virtual void signInSilently(Done done) = 0;
  // Signs in, showing the service's own screens as needed.
  virtual void signInInteractive(Done done) = 0;
  // Until the next interactive sign-in, silent sign-in fails.
  virtual void signOut() = 0;
  // The signed-in player; all fields empty when nobody is signed in.
  virtual LocalPlayer localPlayer() const = 0;

  // Progress of 100 or more completes the achievement. Progress never goes
  // back: a lower report keeps the higher one (and still answers true).
  virtual void reportProgress(std::string achievementId, double percent, Done done) = 0;
  virtual void loadAchievements(std::function<void(std::vector<AchievementState>)> done) = 0;
  virtual void reportScore(int64_t score, std::string boardId, Done done) = 0;
  // Best first: higher score, then the earlier report.
  virtual void loadScores(std::string boardId, std::function<void(std::vector<ScoreEntry>)> done) = 0;
  // The leaderboard screen: every board when `boardIdOrEmpty` is empty.
  virtual void showLeaderboards(std::string boardIdOrEmpty) = 0;
  virtual void showAchievements() = 0;

  // The saved-game selection screen. Success with a meta whose file name is
  // empty: the player asked for a new save.
  virtual void selectSavedGame(std::string title, int maxShown, bool allowCreate, bool allowDelete,
                               SelectDone done) = 0;
  // Opens the saved game of that name, making an empty one when there is
  // none. When versions conflict, the one with the longest played time is
  // kept and the others are dropped.
  virtual void openSavedGame(std::string filename, std::function<void(bool ok, SavedGameMeta)> done) = 0;
  // The bytes of the version `meta` came from (an open's answer).
  virtual void readBytes(const SavedGameMeta& meta, std::function<void(bool ok, Bytes)> done) = 0;
  // Writes a new version over the one `meta` came from. When another commit
  // came in between, both are kept and the next open resolves the conflict.
  virtual void commit(const SavedGameMeta& meta, double playedSeconds, std::string description, Bytes data,
                      Done done) = 0;
};

// The service of the current engine: a LocalGamesService on games.sqlite in
// the engine's data directory until another is set.
Service& service();
void setService(std::unique_ptr<Service> service);

}  // namespace plat::games
