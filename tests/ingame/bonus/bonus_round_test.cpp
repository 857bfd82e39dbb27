// The bonus round: the gallery's pop-up schedule against its curves and its
// limit of targets up, a target's appearance through its machine (rise,
// time-out, break), the shot that breaks a target or costs a life, the
// 30-second clock and the result screen.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/start_flag_state.hpp"
#include "ingame/bonus/bonus_screens.hpp"
#include "ingame/bonus/target_bonus_cluster_control.hpp"
#include "ingame/bonus/target_bonus_control.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/register_types.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/rigidbody.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::fsm::StateMachine;
using State = TargetBonusControl::TargetState;

// Runs the bonus game's components through real engine frames and compares their public fields
// with values worked out from the same curves and rules. The fixture supplies what the tests
// share: the DataClass that holds lives and scores, a gallery built from its template, and a small
// in-game machine that receives the end-of-game events. Events and shots take effect inside the
// call, while rising, sinking and timing need step(), so a test either asserts straight after a
// call or steps first. The introduction and result screens are assembled by hand, with their texts
// attached before they are shown.
constexpr float kDt = 1.f / 60.f;

// On the game's own templates and graphs (the shell's scratch assets are
// not switched to).
class BonusRoundTest : public tenring::testing::ShellFixture {
 protected:
  // The seed is set last, so whatever the base set-up draws cannot shift the sequence. Target
  // choice, size and time up are random, and a fixed seed makes a failure repeat.
  void SetUp() override {
    registerInGameTypes();
    ShellFixture::SetUp();
    StartFlagState::isStart(true);
    plat::rnd::seed(11);
  }

  GameObject& make(const std::string& name) { return engine().createObject(name); }
  // Returns the live DataClass if there is one, so repeated calls within a test keep its lives and
  // scores. DataInit runs just once, on creation.
  DataClass& hub() {
    if (DataClass* live = DataClass::Instance()) return *live;
    auto* h = make("DataClass").addComponent<DataClass>();
    h->DataInit();
    return *h;
  }
  GameObject& Instance(const char* templ, plat::Vec3 at = {0, 0, 0}) {
    auto t = plat::loadTemplateFile(templ);
    EXPECT_OK(t);
    auto made = plat::instantiate(*t, at, plat::math::identity());
    EXPECT_OK(made);
    return **made;
  }
  // Set selectedGameMode before calling this, as the discipline test does, because the set of
  // targets is already chosen when the cluster is returned.
  TargetBonusClusterControl& Cluster() {
    GameObject& g = Instance("bonusTargets");
    step();  // every target's machine enters "hide"
    return *g.getComponent<TargetBonusClusterControl>();
  }
  // The in-game machine: every event leads to the state of its name.
  StateMachine& InGame(const char* start = "aim") {
    // Global transitions apply from whatever state is active. That lets AIM bring the machine back
    // from TIMEOVER, which the clock test relies on to see whether a second time-over follows.
    const std::string graph = std::string(R"({"start": ")") + start + R"(",
        "globalTransitions": {"GAMEOVER": "GAMEOVER", "TIMEOVER": "TIMEOVER", "AIM": "aim", "SHOT": "shotInfo"},
        "states": [{"name": "aim"}, {"name": "shotInfo"}, {"name": "GAMEOVER"}, {"name": "TIMEOVER"}]})";
    auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), "InGame", "");
    EXPECT_TRUE(parsed);
    StateMachine* m = make("InGame").addComponent<StateMachine>();
    EXPECT_TRUE(m->setGraph(*parsed));
    auto* c = make("SubGameControl").addComponent<SubGameControl>();
    c->fsm = m;
    step();
    return *m;
  }
  // The flying pieces of every break effect thrown so far.
  static size_t Shards() { return plat::Engine::current().findAllOfType<plat::Rigidbody>().size(); }
  static StateMachine& MachineOf(TargetBonusControl& t) { return *t.fsm; }
  // Steps until the target's machine is in `state`, at most `seconds`.
  bool StepUntil(TargetBonusControl& t, const std::string& state, float seconds) {
    // The state is tested before stepping, so a target already there uses no frame, and once more
    // after the loop, so a state reached on the last step still counts. A limit of 0.5 s is about
    // 30 frames.
    for (float s = 0; s < seconds; s += kDt) {
      if (MachineOf(t).activeStateName() == state) return true;
      step(1, kDt);
    }
    return MachineOf(t).activeStateName() == state;
  }
};

TEST_F(BonusRoundTest, TheDisciplineChoosesTheSetAndEveryEntryIsItsChild) {
  struct Case {
    TqGameMode mode;
    const char* used;
    const char* other;
  };
  for (const Case& c : {Case{TqGameMode::AirGun, "Normal", "Hunting"}, Case{TqGameMode::ShotGun, "Hunting", "Normal"},
                        Case{TqGameMode::AirPistol, "Normal", "Hunting"}}) {
    hub().gameData.selectedGameMode = c.mode;
    TargetBonusClusterControl& cluster = Cluster();
    GameObject& root = cluster.gameObject();
    const plat::Transform* used = root.transform().find(c.used);
    const plat::Transform* other = root.transform().find(c.other);
    ASSERT_TRUE(used && other);
    // The template carries two sets of 8, yet the list holds 8 entries: just the set of the chosen
    // discipline.
    ASSERT_EQ(cluster.targetBonus.size(), 8u);
    ASSERT_EQ(used->children().size(), 8u);
    ASSERT_EQ(other->children().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_TRUE(used->children()[i]->gameObject().activeSelf()) << c.used << i;
      EXPECT_FALSE(other->children()[i]->gameObject().activeSelf()) << c.other << i;
      ASSERT_TRUE(cluster.targetBonus[i]);
      // Compares by index, so the list must keep the order of the children. Entry i is the control
      // sitting directly below child i.
      EXPECT_EQ(&cluster.targetBonus[i]->transform().parent()->gameObject(), &used->children()[i]->gameObject());
    }
    // The step lets the destruction finish, so the next discipline does not start with the
    // previous gallery still in the scene.
    plat::Engine::current().destroy(root);
    step();
  }
}

TEST_F(BonusRoundTest, TargetsPopAtTheCurvesIntervalsAndNeverMoreThanThreeAreUp) {
  hub();
  TargetBonusClusterControl& cluster = Cluster();
  // The curve is read at the cluster's age, not at the time since TargetStart. The two idle
  // seconds below therefore count, and the first interval is taken from about 2 s into the curve.
  const float t0 = cluster.startTime;
  // Nothing pops before the round starts.
  stepSeconds(2.f, kDt);
  EXPECT_EQ(cluster.GetActiveSize(), 0);
  const float started = plat::Time::time();
  cluster.TargetStart();
  EXPECT_NEAR(cluster.nextUpdateTime, started + cluster.checkIntervalCurve.evaluate(started - t0), 1e-5f);

  std::vector<float> pops;
  int most = 0;
  for (float s = 0; s < 30.f; s += kDt) {
    const int before = cluster.GetActiveSize();
    // Read before the step, because a pop moves nextUpdateTime on to the following check and the
    // time that was due would be lost.
    const float checkAt = cluster.nextUpdateTime;
    step(1, kDt);
    const float now = plat::Time::time();
    const int after = cluster.GetActiveSize();
    most = std::max(most, after);
    ASSERT_LE(after, cluster.activeTargetSize) << "at " << now;
    if (after > before) {
      // A pop is recognised by a net rise in the count. If one target hides in the very frame
      // another pops, the count stays level and that pop is not recorded.
      ASSERT_EQ(after, before + 1) << "one target per check";
      // A pop only on the first frame past a check time.
      EXPECT_GT(now, checkAt);
      EXPECT_LE(now - checkAt, kDt + 1e-4f);
      // The next check is counted from the frame that popped, not from the time that was due, so
      // each lag of up to one frame carries over into the schedule.
      EXPECT_NEAR(cluster.nextUpdateTime, now + cluster.checkIntervalCurve.evaluate(now - t0), 1e-4f);
      pops.push_back(now);
    }
  }
  // The limit inside the loop would also hold if hardly anything popped. This shows that three
  // targets really were up together.
  EXPECT_EQ(most, 3);
  ASSERT_GE(pops.size(), 6u) << "targets keep coming while others go down";
  // The first pops while every target is still up come exactly one interval
  // apart; the interval shortens from 1.2 s toward 0.6 s.
  EXPECT_NEAR(pops[0] - started, cluster.checkIntervalCurve.evaluate(started - t0), kDt + 1e-4f);
  EXPECT_NEAR(pops[1] - pops[0], cluster.checkIntervalCurve.evaluate(pops[0] - t0), kDt + 1e-4f);
  EXPECT_LT(cluster.checkIntervalCurve.evaluate(30), cluster.checkIntervalCurve.evaluate(0));

  // Stopped, nothing more pops.
  cluster.TargetStop();
  // Six seconds leave room for targets that were up at the stop to finish, so a count of zero
  // shows both that they went back to cover and that none replaced them.
  stepSeconds(6.f, kDt);
  EXPECT_EQ(cluster.GetActiveSize(), 0);
}

// START is sent straight to the machines, which goes round the cluster's limit and gives a count
// its own schedule does not reach.
TEST_F(BonusRoundTest, WithFourTargetsOutOfCoverNoneMorePopsAndAFullGalleryPopsNothing) {
  hub();
  TargetBonusClusterControl& cluster = Cluster();
  for (size_t i = 0; i < 4; ++i) cluster.targetBonus[i]->fsm->sendEvent("START");
  EXPECT_EQ(cluster.GetActiveSize(), 4);
  cluster.TargetStart();
  // Longer than the longest interval of 1.2 s, so at least one check falls due, yet short enough
  // that the four targets are still up afterwards.
  stepSeconds(1.5f, kDt);
  EXPECT_EQ(cluster.GetActiveSize(), 4);
  // The limit belongs to the timed check. A direct PopTarget goes past it and is bounded just by
  // the targets in cover: asked for 10 with 4 hidden, it pops 4.
  cluster.PopTarget(10);  // pops the four in cover, no more
  EXPECT_EQ(cluster.GetActiveSize(), 8);
  // The list keeps the targets found in cover when the call began, not those hidden now. It is
  // rebuilt by each call, so the next one, with nothing in cover, leaves it empty.
  EXPECT_EQ(cluster.hideTargetList.size(), 4u);
  cluster.PopTarget(1);
  EXPECT_EQ(cluster.GetActiveSize(), 8);
  EXPECT_TRUE(cluster.hideTargetList.empty());
}

TEST_F(BonusRoundTest, ATargetRisesStaysUpForItsTimeThenSinksOnceAndCostsNothing) {
  DataClass& h = hub();
  h.GameBonusStart();
  TargetBonusClusterControl& cluster = Cluster();
  TargetBonusControl& t = *cluster.targetBonus[2];
  EXPECT_EQ(t.targetState, State::Hide);
  EXPECT_NEAR(t.yAnimAnchor->localPosition().y, t.yHidePos, 1e-5f);
  MachineOf(t).sendEvent("START");
  EXPECT_EQ(MachineOf(t).activeStateName(), "pop");
  EXPECT_EQ(t.targetState, State::Ready);
  // Size drawn over 0.5..1.5 but never above full size.
  const float s = t.scaleAnchor->localScale().x;
  // The draw is capped, not repeated: 1.3 becomes 1, while 0.7 stays 0.7.
  EXPECT_GE(s, t.minScale);
  EXPECT_LE(s, 1.f);
  // No frame has passed since START, so this reads the curve at the same moment the target did. A
  // random part of 0 to 1 s is added: a curve value of 2 gives 2 to 3 s.
  const float c = t.activeTimeCurve.evaluate(plat::Time::time() - t.startTime);
  EXPECT_GE(t.activeDuration, c);
  EXPECT_LE(t.activeDuration, c + 1);

  ASSERT_TRUE(StepUntil(t, "move", 0.5f));
  EXPECT_EQ(t.targetState, State::Active);
  const float upAt = plat::Time::time();
  // The time up runs from reaching "move", not from START, so the rise does not shorten it. The
  // tolerance covers the frame in which the change is noticed.
  EXPECT_NEAR(t.targetEndTime, upAt + t.activeDuration, 2 * kDt);
  EXPECT_TRUE(t.IsActiveTarget());

  ASSERT_TRUE(StepUntil(t, "down", t.activeDuration + 0.2f));
  EXPECT_NEAR(plat::Time::time() - upAt, t.activeDuration, 3 * kDt);
  EXPECT_EQ(t.targetEndTime, 0.f) << "the time-out is sent once";
  // The enum and the machine do not match by name: Break goes with the machine's "down" after a
  // time-out, whereas a target that was shot is in the machine's "break" and reads Ready.
  EXPECT_EQ(t.targetState, State::Break);
  ASSERT_TRUE(StepUntil(t, "hide", 0.5f));
  EXPECT_EQ(t.targetState, State::Hide);
  EXPECT_NEAR(t.yAnimAnchor->localPosition().y, t.yHidePos, 1e-4f);
  EXPECT_EQ(h.gameData.BonusGameHeart(), 3) << "a target that got away costs no life";
  EXPECT_EQ(h.gameData.GetTotalScore(), 0.f);
}

// Lives run 3, 3, 2, 1, 0: the hit is free, then the emptied spot, the covered target and the sky
// cost one each. The in-game machine is built first so that it is there to receive the GAMEOVER.
TEST_F(BonusRoundTest, AShotBreaksATargetOnceAndAMissCostsALifeUntilTheLastSendsGameOver) {
  DataClass& h = hub();
  h.GameBonusStart();
  StateMachine& inGame = InGame();
  TargetBonusClusterControl& cluster = Cluster();
  GameObject& eye = make("Eye");
  eye.transform().setPosition({0, 1.55f, -0.6f});
  const plat::Camera& cam = *eye.addComponent<plat::Camera>();

  TargetBonusControl& t = *cluster.targetBonus[5];
  MachineOf(t).sendEvent("START");
  ASSERT_TRUE(StepUntil(t, "move", 0.5f));
  // Kept as a copy, so the second shot goes to the same point in space although the target has
  // begun to sink.
  const plat::Vec3 aim = t.targetAnchor->position();
  const size_t before = Shards();
  EXPECT_EQ(BonusShot::CheckHit(cam, aim), 1.f);
  EXPECT_EQ(MachineOf(t).activeStateName(), "break");
  EXPECT_EQ(t.targetState, State::Ready) << "broken and sinking";
  EXPECT_EQ(t.targetStateTab->GetCurrentTab(), TargetBonusControl::brokenTab);
  // Shards counts every rigidbody in the scene, so the effect is measured as a difference. The
  // unchanged count after the stray HitTarget shows that no second effect was thrown.
  EXPECT_EQ(Shards(), before + 6) << "the break effect is thrown";
  EXPECT_EQ(h.gameData.BonusGameHeart(), 3);

  // The same spot again: the broken target is no longer there to hit.
  EXPECT_EQ(BonusShot::CheckHit(cam, aim), 0.f);
  EXPECT_EQ(h.gameData.BonusGameHeart(), 2);
  t.HitTarget();  // a stray hit message changes nothing either
  EXPECT_EQ(Shards(), before + 6);
  ASSERT_TRUE(StepUntil(t, "hide", 0.5f));
  EXPECT_EQ(t.targetStateTab->GetCurrentTab(), TargetBonusControl::wholeTab);

  // A target sunk in cover cannot be hit through the cover.
  EXPECT_EQ(BonusShot::CheckHit(cam, t.targetAnchor->position()), 0.f);
  EXPECT_EQ(h.gameData.BonusGameHeart(), 1);
  EXPECT_EQ(inGame.activeStateName(), "aim");
  EXPECT_EQ(BonusShot::CheckHit(cam, {0, 30, 40}), 0.f);  // into the sky: the last life
  EXPECT_EQ(h.gameData.BonusGameHeart(), 0);
  EXPECT_EQ(inGame.activeStateName(), "GAMEOVER");
  EXPECT_TRUE(h.BonusShotCondition());
}

// The machine starts outside "aim" on purpose: the clock runs out there, and the time-over has to
// wait until the player is aiming again.
TEST_F(BonusRoundTest, TheClockCountsThirtySecondsWarnsAtFiveAndSendsTimeOverOnceInAim) {
  StateMachine& inGame = InGame("shotInfo");
  GameObject& g = Instance("bonusTime");
  BonusTimeUI& clock = *g.getComponent<BonusTimeUI>();
  const plat::Text& text = *clock.timeText;
  const plat::Image& bg = *clock.bgImage;
  step(1, kDt);
  // rfind with position 0 tests for a prefix, leaving the hundredths free. One frame in, 30 - 1/60
  // is about 29.98, hence "29.".
  EXPECT_EQ(text.text.rfind("29.<size=70>", 0), 0u) << text.text;
  EXPECT_EQ(bg.color, clock.normalColor);

  struct Mark {
    float at;  // seconds since shown
    const char* starts;
    bool warn;
  };
  // The time left is 30 minus the mark: 20.5, 19.5, 5.1 and 4.8 s. The whole seconds are cut, not
  // rounded, a leading space appears below 20, and the colour changes between the last two marks.
  const Mark marks[] = {{9.5f, "20.<size=70>", false},
                        {10.5f, " 19.<size=70>", false},
                        {24.9f, " 5.<size=70>", false},
                        {25.2f, " 4.<size=70>", true}};
  for (const Mark& m : marks) {
    while (plat::Time::time() - clock.startTime < m.at) step(1, kDt);
    EXPECT_EQ(text.text.rfind(m.starts, 0), 0u) << m.at << ": " << text.text;
    EXPECT_EQ(bg.color == clock.warnColor, m.warn) << m.at;
  }
  // Runs to about 31.2 s, past the end, to show that the text stops at zero instead of going
  // negative.
  stepSeconds(6.f, kDt);
  EXPECT_EQ(text.text, " 0.<size=70>00</size>");
  EXPECT_EQ(clock.soundTime, 0) << "a tick at each of the last five seconds";
  EXPECT_EQ(inGame.activeStateName(), "shotInfo") << "no time-over outside the aim";
  inGame.sendEvent("AIM");
  step(1, kDt);
  EXPECT_EQ(inGame.activeStateName(), "TIMEOVER");
  // Back in "aim" with the clock still at zero, the condition for a time-over holds again for half
  // a second. Staying in "aim" shows that the clock remembers having sent it.
  inGame.sendEvent("AIM");
  stepSeconds(0.5f, kDt);
  EXPECT_EQ(inGame.activeStateName(), "aim") << "sent once";

  // Shown again, it starts again.
  g.setActive(false);
  g.setActive(true);
  step(1, kDt);
  // Hiding and showing refills the tick counter from 0 to 5, as well as restarting the time.
  EXPECT_EQ(clock.soundTime, 5);
  EXPECT_EQ(text.text.rfind("29.", 0), 0u) << text.text;
}

TEST_F(BonusRoundTest, TheBoardShowsTheLivesLeftAndTheHitsOnChangesOnly) {
  DataClass& h = hub();
  h.GameBonusStart();
  GameObject& g = Instance("scoreboardBonus");
  ScoreboardBonus& board = *g.getComponent<ScoreboardBonus>();
  ASSERT_EQ(board.lifeHeartObj.size(), 3u);
  for (const auto& heart : board.lifeHeartObj) EXPECT_TRUE(heart->activeSelf());
  EXPECT_EQ(board.totalScoreText->text, "0");
  // Heart i is lit while i is below the lives, so 2 lives light hearts 0 and 1. Going from 0 back
  // to 3 checks that dark hearts are lit again, and no step is needed for the redraw.
  for (int lives : {2, 1, 0, 3}) {
    h.gameData.BonusGameHeart(lives);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.lifeHeartObj[size_t(i)]->activeSelf(), i < lives) << lives;
  }
  h.gameData.SetPlayerScore(1);
  h.gameData.SetPlayerScore(0);
  h.gameData.SetPlayerScore(1);
  EXPECT_EQ(board.totalScoreText->text, "0") << "drawn when the rules count a shot";
  // This call redraws the total, while SetPlayerScore just records. The sum is 1 + 0 + 1 = 2.
  h.BonusShotResult();
  EXPECT_EQ(board.totalScoreText->text, "2");
}

TEST_F(BonusRoundTest, TheIntroductionAndTheResultShowTheHitsTheirCoinsAndTheWayOn) {
  DataClass& h = hub();
  struct Case {
    int32_t stageNum;
    int32_t tries;  // counted at the match start
    int hits;
    bool nextOpen;
    const char* score;
    const char* reward;
    bool fireworks, next, stars;
  };
  // The reward is hits times coins per hit, 10 on the first try and 5 later: 3 x 10 = 30, 3 x 5 =
  // 15, 2 x 5 = 10. Fireworks need at least one hit. The next button follows whether the next
  // stage is open, and the star text shows when it is not.
  const Case cases[] = {
      {3, 1, 3, true, "x3", "30", true, true, false},   {13, 2, 3, true, "x3", "15", true, true, false},
      {8, 1, 0, false, "x0", "0", false, false, true},  {18, 4, 2, true, "x2", "10", true, true, false},
      {28, 1, 1, false, "x1", "10", true, false, true},
  };
  for (const Case& c : cases) {
    GameData& data = h.gameData;
    data.selectedGameMode = TqGameMode::AirGun;
    data.currentSeasonData = std::make_shared<SeasonData>(TqGameMode::AirGun, 0, true);
    data.currentSeasonData->stageList.clear();
    // Builds stages 0 to stageNum + 1, so a next stage exists in every case and index equals stage
    // number. Stage 3 gives five entries, of which the last is open just when nextOpen is set.
    for (int32_t i = 0; i <= c.stageNum + 1; ++i)
      data.currentSeasonData->stageList.push_back(
          std::make_shared<StageData>(TqGameMode::AirGun, i, i <= c.stageNum || c.nextOpen));
    data.currentStageData = data.currentSeasonData->stageList[size_t(c.stageNum)];
    data.currentStageData->tryNum = c.tries;
    data.scoreboardList = GameData::MakeScoreboardList(1, TqGameMode::AirGun, 0, {"me"});
    for (int i = 0; i < c.hits; ++i) data.SetPlayerScore(1);
    // A closing miss adds a shot but no hit, so the result must show the sum of the scores and not
    // the number of shots.
    data.SetPlayerScore(0);

    // The introduction's texts (its template's start button belongs to
    // the machine bridge, above this layer).
    GameObject& intro = make("startBonusInfo");
    // Kept inactive while components and texts are attached. The texts are filled in on
    // activation, and the checks read them without a step, so the references have to be in place
    // by then.
    intro.setActive(false);
    auto text = [&](const char* name) { return plat::Ref<plat::Text>(make(name).addComponent<plat::Text>()); };
    StartBonusInfoUI& info = *intro.addComponent<StartBonusInfoUI>();
    info.titleText = text("Title");
    info.lifeText = text("Lives");
    info.rewardText = text("PerHit");
    intro.addComponent<BonusRewardDisplay>()->rewardText = text("PerHitLine");
    intro.setActive(true);
    EXPECT_EQ(info.titleText->text, "Air Rifle Bonus");
    EXPECT_EQ(info.lifeText->text, "3");
    EXPECT_EQ(info.rewardText->text, c.tries < 2 ? "10" : "5");
    EXPECT_EQ(intro.getComponent<BonusRewardDisplay>()->rewardText->text,
              std::string(c.tries < 2 ? "10" : "5") + " <size=36>Coins</size>");

    GameObject& g = make("bonusResultUI");
    g.setActive(false);
    auto obj = [&](const char* name) { return plat::Ref<GameObject>(&make(name)); };
    ResultBonusUI& r = *g.addComponent<ResultBonusUI>();
    r.scoreText = text("Score");
    r.rewardText = text("Reward");
    r.starGatherText = text("Stars");
    r.newRecordMarkObj = obj("NewRecord");
    r.nextBtnObj = obj("Next");
    r.cantContineBtnObj = obj("Locked");
    r.ptcFirework = obj("Fireworks");
    g.setActive(true);
    EXPECT_EQ(r.scoreText->text, c.score) << c.stageNum;
    EXPECT_EQ(r.rewardText->text, c.reward) << c.stageNum;
    EXPECT_EQ(r.ptcFirework->activeSelf(), c.fireworks) << c.stageNum;
    EXPECT_EQ(r.nextBtnObj->activeSelf(), c.next) << c.stageNum;
    EXPECT_EQ(r.cantContineBtnObj->activeSelf(), !c.next) << c.stageNum;
    EXPECT_EQ(r.starGatherText->gameObject().activeSelf(), c.stars) << c.stageNum;
    // The star text is checked just when it is shown, and for its separator alone, so the test
    // does not depend on the number of stars.
    if (c.stars) {
      EXPECT_NE(r.starGatherText->text.find("<size=36>/"), std::string::npos);
    }
    plat::Engine::current().destroy(g);
    plat::Engine::current().destroy(intro);
    step();
  }
}

}  // namespace
