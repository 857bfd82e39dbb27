#include "platform/games/scripted_games_service.hpp"

#include <gtest/gtest.h>

#include "tests/platform/games/answer.hpp"
#include "tests/platform/games/games_test_support.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using plat::games::GamesOp;
using plat::games::SavedGameMeta;
using plat::games::SavedGameStatus;
using plat::games::ScriptedAnswer;
using plat::games::ScriptedGamesService;
using tenring::testing::Answer;
using tenring::testing::metaNamed;

class ScriptedGamesTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    service_ = std::make_unique<ScriptedGamesService>(engine());
  }
  void TearDown() override {
    service_.reset();
    EngineFixture::TearDown();
  }
  ScriptedGamesService& games() { return *service_; }
  void replaceService(std::unique_ptr<ScriptedGamesService> s) { service_ = std::move(s); }

 private:
  std::unique_ptr<ScriptedGamesService> service_;
};

TEST_F(ScriptedGamesTest, AnswersComeAsScriptedThenByDefault) {
  games().script(GamesOp::SignInSilently, {false, 3});
  games().script(GamesOp::SignInSilently, {true, 1});
  games().setDefault(GamesOp::SignInSilently, {false, 2});

  struct Expect {
    bool ok;
    int frames;
  };
  for (Expect e : {Expect{false, 3}, Expect{true, 1}, Expect{false, 2}, Expect{false, 2}}) {
    Answer<bool> a;
    const int start = engine().frameCount();
    games().signInSilently(a.callback());
    EXPECT_EQ(a.count(), 0);
    step(5);
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.get<0>(), e.ok);
    EXPECT_EQ(a.frame(), start + e.frames);
  }
  EXPECT_TRUE(games().isAuthenticated()) << "the successful answer signed in";
  games().signOut();
  EXPECT_FALSE(games().isAuthenticated());
}

TEST_F(ScriptedGamesTest, SignedInStateChangesWhenTheAnswerArrives) {
  games().script(GamesOp::SignInInteractive, {true, 2});
  games().setPlayer({"Scripted", "id-1", "http://pictures.invalid/1.png"});
  games().signInInteractive(nullptr);
  step();
  EXPECT_FALSE(games().isAuthenticated());
  EXPECT_EQ(games().localPlayer().name, "");
  step();
  EXPECT_TRUE(games().isAuthenticated());
  EXPECT_EQ(games().localPlayer().imageUrl, "http://pictures.invalid/1.png");
}

TEST_F(ScriptedGamesTest, SignInAnsweredAfterTheServiceWentStillAnswersTheGame) {
  Answer<bool> a;
  games().script(GamesOp::SignInInteractive, {true, 2});
  games().signInInteractive(a.callback());
  auto replacement = std::make_unique<ScriptedGamesService>(engine());
  replaceService(std::move(replacement));
  step(2);
  EXPECT_EQ(a.count(), 1);
  EXPECT_FALSE(games().isAuthenticated()) << "the answer belonged to the old service";
}

TEST_F(ScriptedGamesTest, CallsAreRecordedWithTheirArguments) {
  games().reportProgress("achievement_vs_game", 100, nullptr);
  games().reportScore(-9000000000LL, "leaderboard_air_rifle_score", nullptr);
  games().showLeaderboards("");
  games().selectSavedGame("Save game progress", 1, true, true, nullptr);
  games().commit(metaNamed("save1"), 77.5, "Bucks : 1, Coin : 2", {1, 2, 3}, nullptr);
  step();
  const auto& c = games().calls();
  ASSERT_EQ(games().ops(),
            (std::vector<GamesOp>{GamesOp::ReportProgress, GamesOp::ReportScore, GamesOp::ShowLeaderboards,
                                  GamesOp::SelectSavedGame, GamesOp::Commit}));
  EXPECT_EQ(c[0].id, "achievement_vs_game");
  EXPECT_EQ(c[0].number, 100);
  EXPECT_EQ(c[1].score, -9000000000LL);
  EXPECT_EQ(c[3].id, "Save game progress");
  EXPECT_EQ(c[4].description, "Bucks : 1, Coin : 2");
  EXPECT_EQ(c[4].bytes, (plat::Bytes{1, 2, 3}));
  EXPECT_EQ(c[4].number, 77.5);
}

TEST_F(ScriptedGamesTest, SavedGamesRoundTripAndFailAsScripted) {
  games().setSelection(metaNamed("slot"));
  Answer<SavedGameStatus, std::optional<SavedGameMeta>> picked;
  games().selectSavedGame("t", 1, false, false, picked.callback());
  step();
  ASSERT_EQ(picked.get<0>(), SavedGameStatus::Success);
  EXPECT_EQ(picked.get<1>()->filename, "slot");

  Answer<bool, SavedGameMeta> opened;
  games().openSavedGame("slot", opened.callback());
  step();
  ASSERT_TRUE(opened.get<0>());
  Answer<bool> committed;
  games().commit(opened.get<1>(), 5, "d", {9, 8}, committed.callback());
  step();
  EXPECT_TRUE(committed.get<0>());
  Answer<bool, plat::Bytes> read;
  games().readBytes(opened.get<1>(), read.callback());
  step();
  EXPECT_TRUE(read.get<0>());
  EXPECT_EQ(read.get<1>(), (plat::Bytes{9, 8}));

  games().script(GamesOp::Commit, {false});
  games().script(GamesOp::SelectSavedGame, {false});
  Answer<bool> refused;
  games().commit(opened.get<1>(), 6, "e", {7}, refused.callback());
  Answer<SavedGameStatus, std::optional<SavedGameMeta>> failed;
  games().selectSavedGame("t", 1, false, false, failed.callback());
  step();
  EXPECT_FALSE(refused.get<0>());
  EXPECT_EQ(*games().savedBytes("slot"), (plat::Bytes{9, 8})) << "a failed commit writes nothing";
  EXPECT_EQ(failed.get<0>(), SavedGameStatus::Failed);
  EXPECT_FALSE(failed.get<1>());

  games().setSelectionNone();
  Answer<SavedGameStatus, std::optional<SavedGameMeta>> none;
  games().selectSavedGame("t", 1, false, false, none.callback());
  step();
  EXPECT_EQ(none.get<0>(), SavedGameStatus::NoneSelected);
}

TEST_F(ScriptedGamesTest, ServiceCanBeReplacedForGameCode) {
  auto scripted = std::make_unique<ScriptedGamesService>(engine());
  ScriptedGamesService* raw = scripted.get();
  plat::games::setService(std::move(scripted));
  plat::games::service().showAchievements();
  EXPECT_EQ(raw->ops(), std::vector<GamesOp>{GamesOp::ShowAchievements});
}

}  // namespace
