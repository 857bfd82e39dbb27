#pragma once
// A games service for tests of game code: each operation answers as the test
// scripted it (success or failure, after how many frames) with the data the
// test gave, and every call is recorded.
//
// Answers are scripted per operation: queued answers are used one per call,
// in order; when none is queued the operation's default answer is used
// (success on the next frame unless changed). Sign-in answers that succeed
// sign the player in; signOut signs out. Unlike the real thing, the other
// operations do not check the signed-in state: they answer as scripted.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/games/games_service.hpp"

namespace plat::games {

enum class GamesOp {
  Activate,
  SignInSilently,
  SignInInteractive,
  SignOut,
  ReportProgress,
  LoadAchievements,
  ReportScore,
  LoadScores,
  ShowLeaderboards,
  ShowAchievements,
  SelectSavedGame,
  OpenSavedGame,
  ReadBytes,
  Commit,
};

struct ScriptedAnswer {
  bool ok = true;
  int delayFrames = 1;  // the answer arrives at the start of this many frames later
};

struct GamesCall {
  GamesOp op = GamesOp::Activate;
  std::string id;     // achievement, board, file name or screen title
  double number = 0;  // progress percent, played seconds, maxShown
  int64_t score = 0;
  std::string description;  // of a commit
  Bytes bytes;              // of a commit
};

class ScriptedGamesService final : public Service {
 public:
  explicit ScriptedGamesService(Engine& engine = Engine::current());
  ~ScriptedGamesService() override;

  void script(GamesOp op, ScriptedAnswer answer);
  void setDefault(GamesOp op, ScriptedAnswer answer);

  void setAuthenticated(bool signedIn) { authenticated_ = signedIn; }
  void setPlayer(LocalPlayer player) { player_ = std::move(player); }
  // What loadAchievements and loadScores answer when they succeed.
  void setAchievements(std::vector<AchievementState> list) { achievements_ = std::move(list); }
  void setScores(std::string boardId, std::vector<ScoreEntry> list) { scores_[std::move(boardId)] = std::move(list); }
  // What a successful selectSavedGame answers (Success, with `meta`). A
  // failing answer is Failed; setSelectionNone makes success NoneSelected.
  void setSelection(SavedGameMeta meta);
  void setSelectionNone();
  // A saved game that openSavedGame finds and readBytes returns. A
  // successful commit replaces the bytes, so a later read sees them.
  void setSavedGame(SavedGameMeta meta, Bytes bytes);
  const Bytes* savedBytes(const std::string& filename) const;

  const std::vector<GamesCall>& calls() const { return calls_; }
  std::vector<GamesOp> ops() const;
  void clearCalls() { calls_.clear(); }

  void activate() override;
  bool isAuthenticated() const override { return authenticated_; }
  void signInSilently(Done done) override;
  void signInInteractive(Done done) override;
  void signOut() override;
  LocalPlayer localPlayer() const override { return authenticated_ ? player_ : LocalPlayer{}; }
  void reportProgress(std::string achievementId, double percent, Done done) override;
  void loadAchievements(std::function<void(std::vector<AchievementState>)> done) override;
  void reportScore(int64_t score, std::string boardId, Done done) override;
  void loadScores(std::string boardId, std::function<void(std::vector<ScoreEntry>)> done) override;
  void showLeaderboards(std::string boardIdOrEmpty) override;
  void showAchievements() override;
  void selectSavedGame(std::string title, int maxShown, bool allowCreate, bool allowDelete, SelectDone done) override;
  void openSavedGame(std::string filename, std::function<void(bool ok, SavedGameMeta)> done) override;
  void readBytes(const SavedGameMeta& meta, std::function<void(bool ok, Bytes)> done) override;
  void commit(const SavedGameMeta& meta, double playedSeconds, std::string description, Bytes data, Done done) override;

 private:
  ScriptedAnswer next(GamesOp op);
  GamesCall& record(GamesOp op, std::string id = {}, double number = 0);
  void signIn(GamesOp op, Done done);

  struct Saved {
    SavedGameMeta meta;
    Bytes bytes;
  };
  Engine& engine_;
  std::map<GamesOp, std::deque<ScriptedAnswer>> queued_;
  std::map<GamesOp, ScriptedAnswer> defaults_;
  std::vector<GamesCall> calls_;
  bool authenticated_ = false;
  LocalPlayer player_{"Tester", "scripted-player", ""};
  std::vector<AchievementState> achievements_;
  std::map<std::string, std::vector<ScoreEntry>> scores_;
  std::optional<SavedGameMeta> selection_ = SavedGameMeta{};
  std::map<std::string, Saved> saved_;
  // Lets a delayed sign-in answer tell whether this service still exists.
  std::shared_ptr<ScriptedGamesService*> self_;
};

}  // namespace plat::games
