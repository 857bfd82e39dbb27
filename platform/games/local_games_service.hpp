#pragma once
// The games service of the desktop: everything stays in a local store (see
// GamesStore) for one local player, with no network.
//
// The player is made by the first interactive sign-in, which asks the
// screens for a name (by default the system user name, or the one given to
// setPlayerName), and gets a random id that never changes. Silent sign-in
// works from then on, until signOut; the next interactive sign-in clears
// that. The player has no picture (imageUrl is empty).
//
// The store is opened on first use; when it cannot be opened every operation
// fails as though nobody were signed in.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/games/games_screens.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/games_store.hpp"

namespace plat::games {

class LocalGamesService final : public Service {
 public:
  explicit LocalGamesService(std::filesystem::path databaseFile, Engine& engine = Engine::current());
  ~LocalGamesService() override;

  // Replaces the screens (DefaultGamesScreens until then).
  void setScreens(std::unique_ptr<GamesScreens> screens);
  GamesScreens& screens() { return *screens_; }

  // Before the player exists: the name offered at the first sign-in. After:
  // renames the player. False for an empty name or a store failure.
  bool setPlayerName(std::string name);
  // The name offered when none was set: the system user name.
  static std::string systemUserName();
  bool deleteSavedGame(const std::string& filename);
  // The store's messages (a damaged file moved aside, failures), oldest first.
  const std::vector<std::string>& messages() const { return store_.messages(); }
  const std::filesystem::path& databaseFile() const { return store_.file(); }

  void activate() override;
  bool isAuthenticated() const override { return authenticated_; }
  void signInSilently(Done done) override;
  void signInInteractive(Done done) override;
  void signOut() override;
  LocalPlayer localPlayer() const override;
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
  bool ready();  // the store is open
  void signedIn(const GamesStore::Player& player);

  Engine& engine_;
  GamesStore store_;
  std::unique_ptr<GamesScreens> screens_;
  bool authenticated_ = false;
  LocalPlayer player_;
  std::string offeredName_;
  // Lets answers from the screens tell whether this service still exists.
  std::shared_ptr<LocalGamesService*> self_;
};

}  // namespace plat::games
