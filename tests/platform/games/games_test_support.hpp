#pragma once
// A local games service on the test's data folder, with screens the test
// can watch and steer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/games/local_games_service.hpp"
#include "tests/platform/games/answer.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {

// What the screens were shown and how they answer. Shared, so a test can
// look at it after the service that owned the screens is gone.
struct ScreensLog {
  int namesAsked = 0;
  std::string suggested;
  std::optional<std::string> nameAnswer = std::string("Ann");
  // When false, selectSavedGame keeps `done` in pendingSelect instead of
  // answering.
  bool answerSelection = true;
  // When selectMeta is set, the answer; otherwise the screens answer as
  // the default ones do.
  plat::games::SavedGameStatus selectStatus = plat::games::SavedGameStatus::Success;
  std::optional<plat::games::SavedGameMeta> selectMeta;
  plat::games::SavedGameSelection lastSelection;
  std::vector<plat::games::SavedGameMeta> lastGames;
  plat::games::GamesScreens::DeleteGame lastDelete;
  plat::games::GamesScreens::SelectDone pendingSelect;
  std::vector<std::vector<plat::games::Leaderboard>> boardsShown;
  std::vector<std::vector<plat::games::AchievementState>> achievementsShown;
};

class LoggingScreens : public plat::games::GamesScreens {
 public:
  explicit LoggingScreens(std::shared_ptr<ScreensLog> log) : log_(std::move(log)) {}
  void askPlayerName(std::string suggested, NameDone done) override {
    ++log_->namesAsked;
    log_->suggested = suggested;
    done(log_->nameAnswer);
  }
  void showLeaderboards(std::string, std::vector<plat::games::Leaderboard> boards) override {
    log_->boardsShown.push_back(std::move(boards));
  }
  void showAchievements(std::vector<plat::games::AchievementState> list) override {
    log_->achievementsShown.push_back(std::move(list));
  }
  void selectSavedGame(plat::games::SavedGameSelection request, std::vector<plat::games::SavedGameMeta> games,
                       SelectDone done, DeleteGame deleteGame) override {
    log_->lastSelection = request;
    log_->lastGames = games;
    log_->lastDelete = deleteGame;
    if (!log_->answerSelection) {
      log_->pendingSelect = std::move(done);
      return;
    }
    if (log_->selectMeta) return done(log_->selectStatus, log_->selectMeta);
    if (!games.empty()) return done(plat::games::SavedGameStatus::Success, games.front());
    if (request.allowCreate) return done(plat::games::SavedGameStatus::Success, plat::games::SavedGameMeta{});
    done(plat::games::SavedGameStatus::NoneSelected, std::nullopt);
  }

 private:
  std::shared_ptr<ScreensLog> log_;
};

class GamesFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    makeService();
  }
  void TearDown() override {
    service_.reset();
    EngineFixture::TearDown();
  }

  std::filesystem::path dbFile() const { return dataDir() / "games.sqlite"; }
  plat::games::LocalGamesService& games() { return *service_; }
  ScreensLog& screensLog() { return *log_; }

  // A new service on the same store; with `useDefaultScreens` it keeps the
  // service's own default screens.
  plat::games::LocalGamesService& makeService(bool useDefaultScreens = false) {
    service_.reset();
    service_ = std::make_unique<plat::games::LocalGamesService>(dbFile(), engine());
    if (!useDefaultScreens) service_->setScreens(std::make_unique<LoggingScreens>(log_));
    return *service_;
  }
  // As a new run of the game: a new engine and a new service.
  plat::games::LocalGamesService& restart() {
    service_.reset();
    restartEngine();
    return makeService();
  }

  // Steps one frame and checks the answer came then, once.
  template <class... A>
  const Answer<A...>& settle(const Answer<A...>& a) {
    EXPECT_EQ(a.count(), 0) << "answered inside the call";
    step();
    EXPECT_EQ(a.count(), 1);
    return a;
  }

  bool signInInteractive() {
    Answer<bool> a;
    games().signInInteractive(a.callback());
    return settle(a).has() && a.get<0>();
  }
  bool signInSilently() {
    Answer<bool> a;
    games().signInSilently(a.callback());
    return settle(a).has() && a.get<0>();
  }
  plat::games::SavedGameMeta open(const std::string& filename) {
    Answer<bool, plat::games::SavedGameMeta> a;
    games().openSavedGame(filename, a.callback());
    settle(a);
    EXPECT_TRUE(a.has() && a.get<0>()) << "opening " << filename;
    return a.has() ? a.get<1>() : plat::games::SavedGameMeta{};
  }
  bool commit(const plat::games::SavedGameMeta& meta, double played, std::string description, plat::Bytes bytes) {
    Answer<bool> a;
    games().commit(meta, played, std::move(description), std::move(bytes), a.callback());
    return settle(a).has() && a.get<0>();
  }
  std::vector<plat::games::ScoreEntry> scores(const std::string& board) {
    Answer<std::vector<plat::games::ScoreEntry>> a;
    games().loadScores(board, a.callback());
    settle(a);
    return a.has() ? a.get<0>() : std::vector<plat::games::ScoreEntry>{};
  }
  std::optional<plat::Bytes> read(const plat::games::SavedGameMeta& meta) {
    Answer<bool, plat::Bytes> a;
    games().readBytes(meta, a.callback());
    settle(a);
    if (!a.has() || !a.get<0>()) return std::nullopt;
    return a.get<1>();
  }

 private:
  std::shared_ptr<ScreensLog> log_ = std::make_shared<ScreensLog>();
  std::unique_ptr<plat::games::LocalGamesService> service_;
};

inline plat::games::SavedGameMeta metaNamed(std::string filename) {
  plat::games::SavedGameMeta m;
  m.filename = std::move(filename);
  return m;
}

inline plat::Bytes bytesOf(std::string_view s) {
  return plat::Bytes(s.begin(), s.end());
}

}  // namespace tenring::testing
