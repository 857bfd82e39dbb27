#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "platform/games/games_service.hpp"
#include "platform/games/local_games_service.hpp"
#include "tests/platform/games/games_test_support.hpp"

namespace {

using plat::Bytes;
using plat::games::AchievementState;
using plat::games::SavedGameMeta;
using plat::games::SavedGameStatus;
using plat::games::ScoreEntry;
using tenring::testing::Answer;
using tenring::testing::bytesOf;

class LocalGamesTest : public tenring::testing::GamesFixture {
 protected:
  std::vector<AchievementState> achievements() {
    Answer<std::vector<AchievementState>> a;
    games().loadAchievements(a.callback());
    settle(a);
    return a.has() ? a.get<0>() : std::vector<AchievementState>{};
  }
  bool progress(const std::string& id, double percent) {
    Answer<bool> a;
    games().reportProgress(id, percent, a.callback());
    return settle(a).has() && a.get<0>();
  }
  bool score(int64_t value, const std::string& board) {
    Answer<bool> a;
    games().reportScore(value, board, a.callback());
    return settle(a).has() && a.get<0>();
  }
  std::pair<SavedGameStatus, std::optional<SavedGameMeta>> select(bool allowCreate, int maxShown = 1,
                                                                  bool allowDelete = false) {
    Answer<SavedGameStatus, std::optional<SavedGameMeta>> a;
    games().selectSavedGame("Save game progress", maxShown, allowCreate, allowDelete, a.callback());
    settle(a);
    if (!a.has()) return {SavedGameStatus::Failed, std::nullopt};
    return {a.get<0>(), a.get<1>()};
  }
};

TEST_F(LocalGamesTest, FirstInteractiveSignInMakesThePlayerThenSilentSignInWorks) {
  EXPECT_FALSE(signInSilently()) << "no player yet";
  EXPECT_FALSE(games().isAuthenticated());
  EXPECT_EQ(games().localPlayer().id, "");

  ASSERT_TRUE(signInInteractive());
  EXPECT_EQ(screensLog().namesAsked, 1);
  EXPECT_EQ(screensLog().suggested, plat::games::LocalGamesService::systemUserName());
  EXPECT_TRUE(games().isAuthenticated());
  const auto player = games().localPlayer();
  EXPECT_EQ(player.name, "Ann");
  EXPECT_TRUE(
      std::regex_match(player.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << player.id;
  EXPECT_EQ(player.imageUrl, "");

  restart();
  EXPECT_FALSE(games().isAuthenticated()) << "a new run starts signed out";
  ASSERT_TRUE(signInSilently());
  EXPECT_EQ(games().localPlayer().id, player.id) << "the id is made once and kept";
  EXPECT_EQ(games().localPlayer().name, "Ann");

  games().signOut();
  EXPECT_FALSE(games().isAuthenticated());
  EXPECT_EQ(games().localPlayer().name, "");
  restart();
  EXPECT_FALSE(signInSilently()) << "signing out holds across runs";

  ASSERT_TRUE(signInInteractive());
  EXPECT_EQ(screensLog().namesAsked, 1) << "the name is asked once";
  EXPECT_EQ(games().localPlayer().id, player.id);
  restart();
  EXPECT_TRUE(signInSilently()) << "an interactive sign-in undoes the sign-out";
}

TEST_F(LocalGamesTest, DecliningTheNameFailsTheSignIn) {
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    screensLog().nameAnswer = answer;
    EXPECT_FALSE(signInInteractive());
    EXPECT_FALSE(games().isAuthenticated());
    EXPECT_FALSE(signInSilently());
  }
  EXPECT_EQ(screensLog().namesAsked, 2);
}

TEST_F(LocalGamesTest, PlayerNameCanBeOfferedAndChanged) {
  EXPECT_FALSE(games().setPlayerName(""));
  ASSERT_TRUE(games().setPlayerName("Offered"));
  screensLog().nameAnswer = "Chosen";
  ASSERT_TRUE(signInInteractive());
  EXPECT_EQ(screensLog().suggested, "Offered");
  EXPECT_EQ(games().localPlayer().name, "Chosen");

  ASSERT_TRUE(games().setPlayerName("Renamed"));
  EXPECT_EQ(games().localPlayer().name, "Renamed");
  restart();
  ASSERT_TRUE(signInSilently());
  EXPECT_EQ(games().localPlayer().name, "Renamed");
}

TEST_F(LocalGamesTest, NameWithSqlMetacharactersIsKeptVerbatim) {
  const std::vector<std::string> names = {
      "Robert'); DROP TABLE player;--",
      "\"quoted\" 'single' `back`",
      "100% _wild_ \\ escapes ?1 :name @x $y",
      std::string("nul\0inside", 10),
      "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xe6\x97\xa5\xe6\x9c\xac",
  };
  screensLog().nameAnswer = names[0];
  ASSERT_TRUE(signInInteractive());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(games().setPlayerName(name));
    // The same text as every kind of key the store holds.
    ASSERT_TRUE(progress(name, 40));
    ASSERT_TRUE(score(7, name));
    SavedGameMeta meta = open(name);
    ASSERT_TRUE(commit(meta, 1, name, bytesOf(name)));

    restart();
    ASSERT_TRUE(signInSilently());
    EXPECT_EQ(games().localPlayer().name, name);
    auto board = scores(name);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].playerName, name);
    bool found = false;
    for (auto& a : achievements()) found = found || (a.id == name && a.percent == 40);
    EXPECT_TRUE(found);
    SavedGameMeta reopened = open(name);
    EXPECT_EQ(reopened.description, name);
    EXPECT_EQ(read(reopened), bytesOf(name));
  }
}

// Each operation of the service, started with a callback that records it.
struct OperationCase {
  const char* name;
  std::function<void(plat::games::Service&, std::function<void()>)> start;
};

// A callback that calls `cb`, or an empty one when `cb` is empty.
template <class... A>
std::function<void(A...)> wrap(const std::function<void()>& cb) {
  if (!cb) return {};
  return [cb](A...) { cb(); };
}

std::vector<OperationCase> operationCases() {
  using plat::games::Service;
  using Cb = std::function<void()>;
  using MaybeMeta = std::optional<SavedGameMeta>;
  return {
      {"signInSilently", [](Service& s, Cb cb) { s.signInSilently(wrap<bool>(cb)); }},
      {"reportProgress", [](Service& s, Cb cb) { s.reportProgress("a", 50, wrap<bool>(cb)); }},
      {"loadAchievements", [](Service& s, Cb cb) { s.loadAchievements(wrap<std::vector<AchievementState>>(cb)); }},
      {"reportScore", [](Service& s, Cb cb) { s.reportScore(5, "b", wrap<bool>(cb)); }},
      {"loadScores", [](Service& s, Cb cb) { s.loadScores("b", wrap<std::vector<ScoreEntry>>(cb)); }},
      {"selectSavedGame",
       [](Service& s, Cb cb) { s.selectSavedGame("t", 1, true, true, wrap<SavedGameStatus, MaybeMeta>(cb)); }},
      {"openSavedGame", [](Service& s, Cb cb) { s.openSavedGame("f", wrap<bool, SavedGameMeta>(cb)); }},
      {"readBytes", [](Service& s, Cb cb) { s.readBytes(SavedGameMeta{}, wrap<bool, Bytes>(cb)); }},
      {"commit", [](Service& s, Cb cb) { s.commit(SavedGameMeta{}, 1, "d", {}, wrap<bool>(cb)); }},
      // Last: it signs the player in.
      {"signInInteractive", [](Service& s, Cb cb) { s.signInInteractive(wrap<bool>(cb)); }},
  };
}

TEST_F(LocalGamesTest, EveryCallbackComesOnceOnALaterFrame) {
  for (bool signedIn : {false, true}) {
    if (signedIn) {
      ASSERT_TRUE(signInInteractive());
    }
    for (const OperationCase& c : operationCases()) {
      SCOPED_TRACE(testing::Message() << c.name << (signedIn ? " signed in" : " signed out"));
      int calls = 0, frame = -1;
      const int started = engine().frameCount();
      c.start(games(), [&] {
        ++calls;
        frame = engine().frameCount();
      });
      EXPECT_EQ(calls, 0);
      step(3);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(frame, started + 1);
      // And an empty callback is fine.
      c.start(games(), nullptr);
      step();
    }
  }
}

TEST_F(LocalGamesTest, SignedOutOperationsFail) {
  EXPECT_FALSE(progress("a", 100));
  EXPECT_FALSE(score(10, "b"));
  EXPECT_TRUE(achievements().empty());
  EXPECT_TRUE(scores("b").empty());
  EXPECT_EQ(select(true).first, SavedGameStatus::Failed);
  Answer<bool, SavedGameMeta> opened;
  games().openSavedGame("f", opened.callback());
  EXPECT_FALSE(settle(opened).get<0>());
  games().showLeaderboards("");
  games().showAchievements();
  EXPECT_TRUE(screensLog().boardsShown.empty());
  EXPECT_TRUE(screensLog().achievementsShown.empty());

  // Nothing was written for the signed-out player either.
  ASSERT_TRUE(signInInteractive());
  EXPECT_TRUE(achievements().empty());
  EXPECT_TRUE(scores("b").empty());
}

TEST_F(LocalGamesTest, AchievementProgressKeepsTheHighestAndCompletesAtOneHundred) {
  ASSERT_TRUE(signInInteractive());
  struct Case {
    const char* id;
    std::vector<double> reports;
    double percent;
    bool completed;
  };
  const std::vector<Case> cases = {
      {"achievement_a", {30, 20}, 30, false},     {"achievement_b", {100}, 100, true},
      {"achievement_c", {100, 10}, 100, true},    {"achievement_d", {150}, 100, true},
      {"achievement_e", {-5, 99.5}, 99.5, false},
  };
  for (const Case& c : cases)
    for (double r : c.reports) EXPECT_TRUE(progress(c.id, r)) << c.id;
  EXPECT_FALSE(progress("", 100));
  EXPECT_FALSE(progress("achievement_f", std::nan("")));

  restart();
  ASSERT_TRUE(signInSilently());
  auto list = achievements();
  ASSERT_EQ(list.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(list[i].id, cases[i].id) << "listed by id";
    EXPECT_DOUBLE_EQ(list[i].percent, cases[i].percent);
    EXPECT_EQ(list[i].completed, cases[i].completed);
  }
  games().showAchievements();
  ASSERT_EQ(screensLog().achievementsShown.size(), 1u);
  EXPECT_EQ(screensLog().achievementsShown[0].size(), cases.size());
}

TEST_F(LocalGamesTest, LeaderboardsAreBestFirstPerBoard) {
  ASSERT_TRUE(signInInteractive());
  const int64_t big = std::numeric_limits<int64_t>::max(), small = std::numeric_limits<int64_t>::min();
  for (int64_t s : {int64_t{50}, int64_t{80}, int64_t{-3}, small, int64_t{80}, big, int64_t{0}})
    ASSERT_TRUE(score(s, "leaderboard_air_rifle_score"));
  ASSERT_TRUE(score(999, "leaderboard_air_pistol_score"));
  EXPECT_FALSE(score(1, ""));

  auto board = scores("leaderboard_air_rifle_score");
  const std::vector<int64_t> expected = {big, 80, 80, 50, 0, -3, small};
  ASSERT_EQ(board.size(), expected.size());
  for (size_t i = 0; i < board.size(); ++i) {
    EXPECT_EQ(board[i].score, expected[i]);
    EXPECT_EQ(board[i].rank, static_cast<int>(i) + 1);
    EXPECT_EQ(board[i].playerName, "Ann");
  }
  EXPECT_EQ(scores("leaderboard_air_pistol_score").size(), 1u);
  EXPECT_TRUE(scores("leaderboard_unknown").empty());

  games().showLeaderboards("");
  games().showLeaderboards("leaderboard_air_pistol_score");
  ASSERT_EQ(screensLog().boardsShown.size(), 2u);
  ASSERT_EQ(screensLog().boardsShown[0].size(), 2u) << "every board";
  EXPECT_EQ(screensLog().boardsShown[0][1].boardId, "leaderboard_air_rifle_score");
  EXPECT_EQ(screensLog().boardsShown[0][1].scores.front().score, big);
  ASSERT_EQ(screensLog().boardsShown[1].size(), 1u);
  EXPECT_EQ(screensLog().boardsShown[1][0].scores.front().score, 999);
}

TEST_F(LocalGamesTest, LeaderboardKeepsTheBestHundred) {
  ASSERT_TRUE(signInInteractive());
  for (int i = 0; i < 120; ++i) games().reportScore((i * 37) % 120, "board", nullptr);
  step();
  auto board = scores("board");
  ASSERT_EQ(board.size(), 100u);
  EXPECT_EQ(board.front().score, 119);
  EXPECT_EQ(board.back().score, 20);
}

TEST_F(LocalGamesTest, SavedGameCreateCommitSelectOpenRead) {
  ASSERT_TRUE(signInInteractive());
  EXPECT_EQ(select(false).first, SavedGameStatus::NoneSelected) << "nothing to load";
  auto [status, fresh] = select(true);
  ASSERT_EQ(status, SavedGameStatus::Success);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->filename, "") << "a new save is named by the game";

  SavedGameMeta meta = open("save-8584737374893");
  EXPECT_EQ(meta.filename, "save-8584737374893");
  EXPECT_EQ(meta.playedSeconds, 0);
  EXPECT_EQ(read(meta), Bytes{}) << "a new saved game is empty";

  Bytes data = {0x00, 0x01, 0x00, 0xff, 0x7f};
  data.resize(300000, 0xab);
  ASSERT_TRUE(commit(meta, 4521.5, "Bucks : 120, Coin : 4000", data));

  restart();
  ASSERT_TRUE(signInSilently());
  auto [loaded, picked] = select(false);
  ASSERT_EQ(loaded, SavedGameStatus::Success);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->filename, "save-8584737374893");
  EXPECT_EQ(picked->description, "Bucks : 120, Coin : 4000");
  EXPECT_DOUBLE_EQ(picked->playedSeconds, 4521.5);
  EXPECT_GT(picked->modifiedMs, 0);
  SavedGameMeta reopened = open(picked->filename);
  EXPECT_EQ(read(reopened), data);

  Answer<bool, SavedGameMeta> noName;
  games().openSavedGame("", noName.callback());
  EXPECT_FALSE(settle(noName).get<0>());
  EXPECT_FALSE(commit(tenring::testing::metaNamed("never-opened"), 1, "", {})) << "a meta must come from an open";
  EXPECT_FALSE(commit(reopened, -1, "", {}));
  EXPECT_FALSE(commit(reopened, std::nan(""), "", {}));
}

TEST_F(LocalGamesTest, SelectionOffersTheMostRecentlyModifiedAndMayDelete) {
  ASSERT_TRUE(signInInteractive());
  ASSERT_TRUE(commit(open("first"), 10, "one", bytesOf("1")));
  ASSERT_TRUE(commit(open("second"), 5, "two", bytesOf("2")));
  auto pick = select(false, 0);
  ASSERT_TRUE(pick.second);
  EXPECT_EQ(pick.second->filename, "second");
  ASSERT_EQ(screensLog().lastGames.size(), 2u);
  EXPECT_EQ(screensLog().lastGames[1].filename, "first");
  EXPECT_FALSE(screensLog().lastDelete) << "deleting was not allowed";

  ASSERT_TRUE(commit(open("first"), 11, "one again", bytesOf("1b")));
  select(true, 1, true);
  ASSERT_EQ(screensLog().lastGames.size(), 1u) << "at most maxShown";
  EXPECT_EQ(screensLog().lastGames[0].filename, "first");
  EXPECT_EQ(screensLog().lastSelection.title, "Save game progress");
  EXPECT_TRUE(screensLog().lastSelection.allowCreate);
  ASSERT_TRUE(screensLog().lastDelete);
  EXPECT_TRUE(screensLog().lastDelete("first"));
  EXPECT_FALSE(screensLog().lastDelete("first"));
  select(false, 0);
  ASSERT_EQ(screensLog().lastGames.size(), 1u);
  EXPECT_EQ(screensLog().lastGames[0].filename, "second");
}

TEST_F(LocalGamesTest, ScreensThatAnswerLateOrTwiceAnswerTheGameOnce) {
  ASSERT_TRUE(signInInteractive());
  ASSERT_TRUE(commit(open("slot"), 1, "", {}));
  screensLog().answerSelection = false;
  Answer<SavedGameStatus, std::optional<SavedGameMeta>> a;
  games().selectSavedGame("Select saved game to load", 1, false, false, a.callback());
  step(5);
  EXPECT_EQ(a.count(), 0);
  ASSERT_TRUE(screensLog().pendingSelect);
  auto done = screensLog().pendingSelect;
  done(SavedGameStatus::Success, screensLog().lastGames[0]);
  done(SavedGameStatus::NoneSelected, std::nullopt);
  EXPECT_EQ(a.count(), 0) << "never inside the screen's call either";
  step(2);
  EXPECT_EQ(a.count(), 1);
  EXPECT_EQ(a.get<0>(), SavedGameStatus::Success);

  // A new save offered when creating was not allowed is refused.
  screensLog().answerSelection = true;
  screensLog().selectMeta = SavedGameMeta{};
  EXPECT_EQ(select(false).first, SavedGameStatus::Failed);
  EXPECT_EQ(select(true).first, SavedGameStatus::Success);
}

TEST_F(LocalGamesTest, DefaultScreensPickTheLatestOrANewSave) {
  makeService(true);
  ASSERT_TRUE(signInInteractive());
  EXPECT_EQ(games().localPlayer().name, plat::games::LocalGamesService::systemUserName());
  EXPECT_EQ(select(false).first, SavedGameStatus::NoneSelected);
  auto created = select(true);
  ASSERT_EQ(created.first, SavedGameStatus::Success);
  EXPECT_EQ(created.second->filename, "");
  ASSERT_TRUE(commit(open("older"), 1, "", {}));
  ASSERT_TRUE(commit(open("newer"), 1, "", {}));
  EXPECT_EQ(select(false).second->filename, "newer");
  EXPECT_EQ(select(true).second->filename, "newer");
  games().showLeaderboards("");  // shows nothing, and must not fail
}

TEST_F(LocalGamesTest, ConflictKeepsTheLongestPlayedTime) {
  ASSERT_TRUE(signInInteractive());
  struct Case {
    double firstPlayed;   // committed first, on the first open
    double secondPlayed;  // committed after, on a second open made before the first commit
    const char* winner;
  };
  const std::vector<Case> cases = {
      {100, 50, "first"},
      {50, 100, "second"},
      {0, 0.5, "second"},
      {3600, 3599.9, "first"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "slot" + std::to_string(n++);
    SCOPED_TRACE(name);
    ASSERT_TRUE(commit(open(name), 1, "base", bytesOf("base")));
    SavedGameMeta a = open(name), b = open(name);
    ASSERT_TRUE(commit(a, c.firstPlayed, "first", bytesOf("first")));
    EXPECT_FALSE(read(b)) << "the version b saw is gone";
    ASSERT_TRUE(commit(b, c.secondPlayed, "second", bytesOf("second")));

    SavedGameMeta resolved = open(name);
    EXPECT_EQ(resolved.description, c.winner);
    EXPECT_EQ(read(resolved), bytesOf(c.winner));

    // Resolved for good: the loser is gone, and a commit on this open is plain.
    ASSERT_TRUE(commit(resolved, 0.25, "after", bytesOf("after")));
    SavedGameMeta latest = open(name);
    EXPECT_EQ(latest.description, "after") << "no old version outranks a plain commit";
    EXPECT_EQ(read(latest), bytesOf("after"));
  }
}

TEST_F(LocalGamesTest, CommitToADeletedSaveFails) {
  ASSERT_TRUE(signInInteractive());
  SavedGameMeta meta = open("gone");
  ASSERT_TRUE(games().deleteSavedGame("gone"));
  EXPECT_FALSE(commit(meta, 5, "", bytesOf("x")));
}

TEST_F(LocalGamesTest, DefaultServiceLivesInTheDataDirectory) {
  auto& s = dynamic_cast<plat::games::LocalGamesService&>(plat::games::service());
  EXPECT_EQ(s.databaseFile(), dataDir() / "games.sqlite");
  EXPECT_EQ(&plat::games::service(), &s);
  restartEngine();
  EXPECT_NE(dynamic_cast<plat::games::LocalGamesService*>(&plat::games::service()), nullptr)
      << "each engine gets its own";
}

}  // namespace
