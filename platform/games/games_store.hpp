#pragma once
// The local games service's data in one SQLite file: the local player,
// achievements, leaderboard scores and saved games.
//
// Writes that take more than one statement run in a transaction; the file is
// in write-ahead-log mode with full syncs, so a crash loses at most the
// write in progress and never damages what was there. A file found damaged
// when opening is moved aside (never deleted) and a fresh store is made.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result/result.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/games/games_types.hpp"
#include "platform/games/sqlite.hpp"

namespace plat::games {

class GamesStore {
 public:
  // Scores kept per board: the best ones.
  static constexpr int kScoresKept = 100;

  explicit GamesStore(std::filesystem::path file);

  // Opens the file, making it and its folder when missing. False when no
  // store could be had; messages() says why. Opening again after a success
  // does nothing.
  bool open();
  bool isOpen() const { return db_.isOpen(); }
  const std::filesystem::path& file() const { return file_; }
  // What went wrong or was repaired (a damaged file moved aside), oldest
  // first; each is also written to the error output.
  const std::vector<std::string>& messages() const { return messages_; }

  struct Player {
    std::string id;
    std::string name;
    bool signedOut = false;
  };
  std::optional<Player> player();
  // Makes the one local player. False when one exists already.
  bool createPlayer(const std::string& id, const std::string& name);
  bool setPlayerName(const std::string& name);
  bool setSignedOut(bool signedOut);

  // Keeps the higher of the stored and the reported progress; completion
  // (100) is timed once, when first reached. `percent` is 0 to 100.
  bool reportProgress(const std::string& id, double percent, int64_t nowMs);
  // By id.
  std::vector<AchievementState> achievements();

  bool addScore(const std::string& boardId, int64_t score, int64_t nowMs);
  // Best first (higher score, then earlier report), ranked from 1, named
  // after `playerName`.
  std::vector<ScoreEntry> scores(const std::string& boardId, const std::string& playerName);
  // Every board that has a score, by id.
  std::vector<std::string> boards();

  // One per file name (its most recent version), most recently modified first.
  std::vector<SavedGameMeta> savedGames();
  // Resolves conflicting versions (longest played time wins, then the most
  // recent), or makes an empty saved game; nullopt on a store failure.
  std::optional<SavedGameMeta> openSavedGame(const std::string& filename, int64_t nowMs);
  // nullopt when that version is gone.
  std::optional<Bytes> readSavedGame(const SavedGameMeta& meta);
  // False when `meta` is not from an open or its saved game was deleted.
  bool commitSavedGame(const SavedGameMeta& meta, double playedSeconds, const std::string& description, ByteView data,
                       int64_t nowMs);
  bool deleteSavedGame(const std::string& filename);

 private:
  int64_t nextModifiedStamp(int64_t nowMs);
  // Why the file did not open: it is not a sound store of ours (and may be
  // moved aside), or the open failed for another reason.
  enum class OpenFault { Damaged, Failed };
  Result<void> tryOpen();
  bool moveAside(const std::string& why);
  void message(std::string text);
  // Notes a failed statement; returns false.
  bool failed(const char* what);
  std::nullopt_t failedNone(const char* what);

  std::filesystem::path file_;
  sql::Database db_;
  std::vector<std::string> messages_;
};

}  // namespace plat::games
