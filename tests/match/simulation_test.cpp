/*
 * Runs the simulated opponents of a match on an engine and checks when they shoot, what they score
 * and when they stop. The fixture creates the hub, a test lays out the scoreboards and then
 * switches a simulator on, and stepping the engine lets its delays run out. Recorded scores come
 * back through the hub's score-change event and are stored with the engine's time, so gaps can be
 * measured from the latest activation. Tests of single draws leave the clock alone and compare the
 * simulator with a second generator that has the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "match/register_types.hpp"
#include "match/simulation_airgun_rival.hpp"
#include "match/simulation_airgun_vs.hpp"
#include "match/simulation_register.hpp"
#include "match/simulation_shotgun_rival.hpp"
#include "match/simulation_shotgun_vs.hpp"
#include "match/simulation_sound.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/random.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Shots can only land on a frame, so expectGaps allows one of these, about 0.0167 s, on top of the
// longest delay.
constexpr float kFrame = 1.f / 60.f;

struct Shot {
  int board;
  float time;
  float value;
};

struct Sound {
  std::string name;
  float volume;
};
// Kept outside the fixture because recordSound is a plain function with no fixture to write to;
// SetUp empties it so that counts start at zero in each test.
std::vector<Sound> gSounds;
void recordSound(std::string_view name, float volume) {
  gSounds.push_back({std::string(name), volume});
}

// An engine past its boot scene with the data hub, a match of the given
// kind set up on its boards, and every rival shot recorded as it arrives.
class SimulationTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerMatchTypes();
    registerSimulationTypes();
    EngineFixture::SetUp();
    StartFlagState::isStart(true);
    // A fixed seed makes the global generator give the same sequence on each run, so a failure can
    // be repeated.
    plat::rnd::seed(20240301);
    plat::GameObject& g = engine().createObject("dataClass");
    hub_ = g.addComponent<DataClass>();
    gSounds.clear();
  }
  void engineMade(plat::Engine& /*engine*/) override { SimulationSound::SetShotSoundHook(recordSound); }

  GameData& game() { return hub_->gameData; }

  // Board 0 is the player's. A VS game adds one opponent on board 1, other games add five rivals
  // on boards 1 to 5. The handler reads back() of the score list, so it counts on the event coming
  // after the new score was appended.
  void setUpMatch(TqGameMode mode, GameData::GameType type) {
    game().selectedGameMode = mode;
    game().gameType = type;
    const bool vs = type == GameData::GameType::vsGame;
    game().scoreboardList = GameData::MakeScoreboardList(vs ? 2 : 6, mode, vs ? 2 : 1,
                                                         vs ? GameData::vsNames() : GameData::finalAirgunNames());
    game().OnScoreDataFinalChange.add_onAction(TqHandler<int32_t>([this](int32_t board) {
      shots_.push_back({board, engine().time(), game().scoreboardList[board].scoreList.back()});
    }));
  }

  // A simulator on an object of its own, switched on now.
  template <class T>
  T& activate() {
    plat::GameObject& g = engine().createObject("simulation");
    // The component is added while the object is off, so the switch-on below is what starts the
    // simulator, and start_ holds exactly that moment.
    g.setActive(false);
    T* sim = g.addComponent<T>();
    start_ = engine().time();
    g.setActive(true);
    return *sim;
  }
  // Off and on again, as the flow does for the next round.
  template <class T>
  void reactivate(T& sim) {
    // Only start_ moves; shots_ keeps the earlier round. A test that measures gaps afterwards
    // clears shots_ first, or old shots would be compared with the new start.
    sim.gameObject().setActive(false);
    start_ = engine().time();
    sim.gameObject().setActive(true);
  }

  std::vector<Shot> shotsOf(int board) const {
    std::vector<Shot> out;
    for (const Shot& s : shots_)
      if (s.board == board) out.push_back(s);
    return out;
  }

  // Each gap between the start and a board's first shot, and between its
  // shots, lies in (lo, hi + one frame].
  void expectGaps(int board, float lo, float hi) {
    // With bounds 2 and 3, a gap of 3.01 s passes and one of 3.02 s fails. A board without shots
    // passes too, so callers check the number of shots as well.
    float previous = start_;
    for (const Shot& s : shotsOf(board)) {
      EXPECT_GT(s.time - previous, lo - 1e-4f) << "board " << board;
      EXPECT_LE(s.time - previous, hi + kFrame + 1e-4f) << "board " << board;
      previous = s.time;
    }
  }

  DataClass* hub_ = nullptr;
  std::vector<Shot> shots_;
  float start_ = 0;
};

TEST_F(SimulationTest, AirgunFinalRivalsShootTwoDecimalScoresEachAndStop) {
  setUpMatch(TqGameMode::AirGun, GameData::GameType::singleGame);
  activate<SimulationAirgunRival>();
  // Two delays of at most 3 s are over after about 6 s; the remaining time would reveal a third
  // shot.
  stepSeconds(20, kFrame);

  EXPECT_TRUE(shotsOf(0).empty());
  EXPECT_TRUE(game().scoreboardList[0].scoreList.empty());
  for (int board = 1; board <= 5; ++board) {
    const auto shots = shotsOf(board);
    ASSERT_EQ(shots.size(), 2u) << "board " << board;
    EXPECT_EQ(game().scoreboardList[board].shotCount, 2);
    for (const Shot& s : shots) {
      EXPECT_GE(s.value, 5.f);
      EXPECT_LE(s.value, 11.f);
      // A score such as 8.4 has no exact float, so ten times the score is compared with the
      // nearest whole number within a small tolerance.
      const float tenths = s.value * 10.f;
      EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << s.value;
    }
    expectGaps(board, 2.f, 3.f);
  }
  // Five rivals with two shots each, and one sound per shot.
  ASSERT_EQ(gSounds.size(), 10u);
  for (const Sound& s : gSounds) {
    EXPECT_EQ(s.name, "airgunShot");
    EXPECT_GE(s.volume, 0.1f);
    EXPECT_LE(s.volume, 0.7f);
  }
}

TEST_F(SimulationTest, FinalRivalsShootAgainOnlyAfterTheRoundIsFolded) {
  setUpMatch(TqGameMode::AirPistol, GameData::GameType::singleGame);
  auto& sim = activate<SimulationAirgunRival>();
  stepSeconds(10, kFrame);
  ASSERT_EQ(shots_.size(), 10u);

  // Re-activating with the round still on the boards gives no third shot.
  reactivate(sim);
  stepSeconds(10, kFrame);
  EXPECT_EQ(shots_.size(), 10u);

  // An intermission folds the round; rival 3 (board 4) is eliminated.
  game().ResetShotCount();
  // Written after the reset, so that -1 is what the simulator finds when it is switched on. The
  // rival must then neither shoot nor have the mark counted up.
  game().scoreboardList[4].shotCount = -1;
  shots_.clear();
  reactivate(sim);
  stepSeconds(10, kFrame);
  EXPECT_TRUE(shotsOf(4).empty());
  EXPECT_EQ(game().scoreboardList[4].shotCount, -1);
  for (int board : {1, 2, 3, 5}) {
    EXPECT_EQ(shotsOf(board).size(), 2u) << "board " << board;
    expectGaps(board, 2.f, 3.f);
  }
}

// Two doubles are four separate shots, each with its own delay of 1 to 2 s, which makes 20 shots
// and 20 sounds for five rivals.
TEST_F(SimulationTest, ShotgunFinalRivalsShootTwoDoublesOfHitsAndMisses) {
  setUpMatch(TqGameMode::ShotGun, GameData::GameType::singleGame);
  activate<SimulationShotgunRival>();
  stepSeconds(20, kFrame);
  for (int board = 1; board <= 5; ++board) {
    const auto shots = shotsOf(board);
    ASSERT_EQ(shots.size(), 4u) << "board " << board;
    for (const Shot& s : shots) EXPECT_TRUE(s.value == 0.f || s.value == 1.f) << s.value;
    expectGaps(board, 1.f, 2.f);
  }
  for (const Sound& s : gSounds) EXPECT_EQ(s.name, "skeetShot");
  EXPECT_EQ(gSounds.size(), 20u);
}

TEST_F(SimulationTest, ShotgunRivalHitsWhenTheDrawFromZeroToNineIsAboveThree) {
  SimulationShotgunRival sim;
  // Seeding comes after construction, so both generators start level. They stay level only while
  // DrawScore takes exactly one number per call; an extra draw would shift all later comparisons.
  plat::rnd::seed(7);
  plat::Random predictor(7);
  int hits = 0;
  const int draws = 5000;
  for (int i = 0; i < draws; ++i) {
    const int a = predictor.range(0, 10);
    const int32_t value = sim.DrawScore();
    ASSERT_EQ(value, a > 3 ? 1 : 0) << "draw " << a;
    hits += value;
  }
  // Six in ten: the draw's upper end 9 is one of its values.
  EXPECT_NEAR(static_cast<double>(hits) / draws, 0.6, 0.025);
}

TEST_F(SimulationTest, AirgunRivalScoreIsTheDrawTruncatedToTenths) {
  SimulationAirgunRival sim;
  plat::rnd::seed(11);
  plat::Random predictor(11);
  for (int i = 0; i < 2000; ++i) {
    const float r = predictor.range(5.f, 11.f);
    const float value = sim.DrawScore();
    // A draw of 7.89 becomes 78.9, then 78, then 7.8. Rounding to the nearest tenth would give 7.9
    // and fail here.
    ASSERT_FLOAT_EQ(value, std::floor(r * 10.f) / 10.f) << r;
  }
}

TEST_F(SimulationTest, AirgunBotShootsSixRoundedShotsAboveItsLowerBound) {
  setUpMatch(TqGameMode::AirGun, GameData::GameType::vsGame);
  auto& bot = activate<SimulationAirgunVS>();
  // Checked before any step, so the lower bound has to be drawn by the activation itself.
  EXPECT_GE(bot.nomalScore, 7.f);
  EXPECT_LE(bot.nomalScore, 9.f);
  // Six delays of at most 8 s take about 48 s, which leaves time for a seventh shot to show up.
  stepSeconds(60, kFrame);
  const auto shots = shotsOf(1);
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_TRUE(shotsOf(0).empty());
  for (const Shot& s : shots) {
    // Rounding can take a shot below the bound it was drawn from: with a bound of 7.84 a shot may
    // be recorded as 7.8. The bound is therefore rounded the same way before comparing.
    EXPECT_GE(s.value, std::round(bot.nomalScore * 10.f) / 10.f - 1e-4f);
    EXPECT_LE(s.value, 10.9f);
    EXPECT_NEAR(s.value * 10.f, std::round(s.value * 10.f), 1e-3f) << s.value;
  }
  expectGaps(1, 2.f, 8.f);
  for (const Sound& s : gSounds) {
    EXPECT_EQ(s.name, "airgunShot");
    EXPECT_GE(s.volume, 0.5f);
    EXPECT_LE(s.volume, 0.7f);
  }
}

TEST_F(SimulationTest, AirgunBotRoundsToOneDecimal) {
  // 7.05 lies halfway and goes up, and 9.96 carries over into a full 10.
  const std::pair<float, float> cases[] = {{10.87f, 10.9f}, {10.84f, 10.8f}, {7.05f, 7.1f}, {8.f, 8.f}, {9.96f, 10.f}};
  for (auto [drawn, recorded] : cases) EXPECT_FLOAT_EQ(SimulationAirgunVS::RoundToTenth(drawn), recorded) << drawn;
}

TEST_F(SimulationTest, ShotgunBotScoresByItsThresholds) {
  SimulationShotgunVS bot;
  bot.highScore = 85;
  bot.score = 35;
  plat::rnd::seed(3);
  plat::Random predictor(3);
  std::map<int, int> seen;
  for (int i = 0; i < 3000; ++i) {
    const int a = predictor.range(0, 100);
    // A draw has to be above a threshold, not equal to it: with 85 and 35, a draw of 85 still
    // scores 1 and 86 scores 2, while 35 scores 0 and 36 scores 1.
    const int expected = a >= 86 ? 2 : a >= 36 ? 1 : 0;
    ASSERT_EQ(bot.GetRandomScore(), expected) << "draw " << a;
    ++seen[expected];
  }
  // Draws 86..99 (14 %), 36..85 (50 %), 0..35 (36 %).
  EXPECT_NEAR(seen[2] / 3000.0, 0.14, 0.03);
  EXPECT_NEAR(seen[1] / 3000.0, 0.50, 0.03);
  EXPECT_NEAR(seen[0] / 3000.0, 0.36, 0.03);
}

TEST_F(SimulationTest, VSBotThresholdsAreDrawnAtEveryActivationOverTheirWholeRanges) {
  setUpMatch(TqGameMode::ShotGun, GameData::GameType::vsGame);
  auto& shotgun = activate<SimulationShotgunVS>();
  auto& airgun = activate<SimulationAirgunVS>();
  std::map<int, int> high, low;
  // Both start outside the range 7 to 9, so the first draw replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 400; ++i) {
    reactivate(shotgun);
    reactivate(airgun);
    ++high[shotgun.highScore];
    ++low[shotgun.score];
    lowest = std::min(lowest, airgun.nomalScore);
    highest = std::max(highest, airgun.nomalScore);
  }
  // The map is sorted, so its ends are the smallest and largest draws. A size equal to the width
  // of the range, 94 - 85 + 1 = 10 and 59 - 35 + 1 = 25, shows that no value in between was left
  // out.
  EXPECT_EQ(high.begin()->first, 85);
  EXPECT_EQ(high.rbegin()->first, 94);
  EXPECT_EQ(high.size(), 10u);
  EXPECT_EQ(low.begin()->first, 35);
  EXPECT_EQ(low.rbegin()->first, 59);
  EXPECT_EQ(low.size(), 25u);
  EXPECT_GE(lowest, 7.f);
  EXPECT_LE(highest, 9.f);
  EXPECT_LT(lowest, 7.1f);
  EXPECT_GT(highest, 8.9f);
}

TEST_F(SimulationTest, ShotgunBotShootsSixClaysAndTwoInAShootOff) {
  setUpMatch(TqGameMode::ShotGun, GameData::GameType::vsGame);
  auto& bot = activate<SimulationShotgunVS>();
  stepSeconds(30, kFrame);
  auto shots = shotsOf(1);
  ASSERT_EQ(shots.size(), 6u);
  for (const Shot& s : shots) EXPECT_TRUE(s.value == 0.f || s.value == 1.f || s.value == 2.f) << s.value;
  expectGaps(1, 1.f, 2.f);

  // Level after six: the rules fold the round and go into a shoot-off.
  game().ResetShotCount();
  game().IsShootOffMode(true);
  shots_.clear();
  reactivate(bot);
  stepSeconds(30, kFrame);
  EXPECT_EQ(shotsOf(1).size(), 2u);
  EXPECT_EQ(game().scoreboardList[1].shotCount, 2);
  expectGaps(1, 1.f, 2.f);
}

TEST_F(SimulationTest, AirgunBotStopsAfterTwoInAShootOff) {
  setUpMatch(TqGameMode::AirPistol, GameData::GameType::vsGame);
  game().IsShootOffMode(true);
  activate<SimulationAirgunVS>();
  // Two shots are done after about 16 s at the latest; the long wait would let a full round of six
  // appear if shoot-off mode were ignored.
  stepSeconds(60, kFrame);
  EXPECT_EQ(shotsOf(1).size(), 2u);
}

TEST_F(SimulationTest, ReactivatingMidRoundReschedulesWithoutExtraShots) {
  setUpMatch(TqGameMode::ShotGun, GameData::GameType::vsGame);
  auto& bot = activate<SimulationShotgunVS>();
  // The in-game controller starts the bot at every shot preparation.
  for (int i = 0; i < 40; ++i) {
    // Half a second is less than the shortest delay of 1 s, so a restart comes before a newly
    // scheduled shot is due. The total of six at the end checks that no pending shot outlives its
    // restart and adds to the round.
    stepSeconds(0.5f, kFrame);
    reactivate(bot);
  }
  stepSeconds(30, kFrame);
  EXPECT_EQ(shotsOf(1).size(), 6u);
}

TEST_F(SimulationTest, PausedGameTimeFiresNothing) {
  setUpMatch(TqGameMode::AirGun, GameData::GameType::singleGame);
  activate<SimulationAirgunRival>();
  engine().setTimeScale(0);
  // Frames go on while game time stands still, so delays counted in game time do not run down.
  stepSeconds(10, kFrame);
  EXPECT_TRUE(shots_.empty());
  engine().setTimeScale(1);
  stepSeconds(10, kFrame);
  EXPECT_EQ(shots_.size(), 10u);
}

TEST_F(SimulationTest, NothingHappensWithoutTheStartFlagOrTheHub) {
  setUpMatch(TqGameMode::AirGun, GameData::GameType::singleGame);
  StartFlagState::isStart(false);
  auto& early = activate<SimulationAirgunRival>();
  // An empty list shows that the activation gave up before setting up any rival.
  EXPECT_TRUE(early.rivalShotComplete.empty());
  stepSeconds(10, kFrame);
  EXPECT_TRUE(shots_.empty());

  StartFlagState::isStart(true);
  engine().destroy(hub_->gameObject());
  // Gives the removal a frame to take effect. From here on hub_ points to a destroyed component,
  // so the rest of the test must not call game().
  step();
  auto& orphan = activate<SimulationAirgunRival>();
  EXPECT_TRUE(orphan.rivalShotComplete.empty());
  stepSeconds(10, kFrame);
}

TEST_F(SimulationTest, MissingBoardsCountAsFinished) {
  // A VS simulator left active in a single-player match finds no board 1.
  game().selectedGameMode = TqGameMode::AirGun;
  game().scoreboardList = GameData::MakeScoreboardList(1, TqGameMode::AirGun, 0, {});
  auto& bot = activate<SimulationAirgunVS>();
  ASSERT_EQ(bot.rivalShotComplete.size(), 1u);
  // The one opponent is marked finished at once, which keeps the simulator from ever reaching for
  // index 1 in a list of one board.
  EXPECT_TRUE(bot.rivalShotComplete[0]);
  stepSeconds(10, kFrame);
  EXPECT_TRUE(game().scoreboardList[0].scoreList.empty());
}

}  // namespace
