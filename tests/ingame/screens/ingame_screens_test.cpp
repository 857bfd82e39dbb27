// The in-game screens: the rank order of a final (eliminations, ties by the
// time of the last shot), the result screens' texts and buttons, the shot
// time limit running out, the pause screen holding the game, and boosts
// bought and refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/boost_static.hpp"
#include "data/user_data.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/screens/boosts.hpp"
#include "ingame/screens/hud_bars.hpp"
#include "ingame/screens/pause.hpp"
#include "ingame/screens/results.hpp"
#include "ingame/screens/start_info.hpp"
#include "ingame/screens/time_limit.hpp"
#include "platform/core/engine.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/material.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/ingame/screens/ingame_screen_fixture.hpp"

namespace {

using ingame_testing::InGameScreenFixture;
using ingame_testing::kClearReward;

// Tests build a screen as an inactive object, add the component under test, hang its texts, images
// and child objects on its fields and put the match state in place through data(). Activating the
// root afterwards lets the screen read a complete setup, so fields and match data have to be
// filled before that call. The checks then read what the screen wrote: texts, colours, active
// flags, played sounds and the engine's time scale. TimeLimitTest and BoostTest extend the same
// fixture with a state machine and a boost, so that the effects of a screen outside its own object
// can be checked too.
class InGameScreensTest : public InGameScreenFixture {};

TEST_F(InGameScreensTest, RankOrderPutsEqualTotalsByTheEarlierLastShotAndSaysWhoIsOut) {
  writeAsset("localization/english.json",
             R"({"finalOut": "{0} is out", "finalOutTie": "{0} is out: level on {1}, the later shot goes out"})");
  // Board 4 reaches 19.0 before board 1 does; board 2 is out.
  selectStage(9);
  auto& b = data().scoreboardList;
  // A frame runs between shots so that each one gets its own time. Boards 4 and 1 both end on
  // 19.0, and only the times of their last shots can separate them.
  b[4].SetScore(9.5f), step(), b[4].SetScore(9.5f), step();
  b[1].SetScore(9.0f), step(), b[1].SetScore(10.0f), step();
  // The best total, 20.6, is shot after both 19.0s, so first place shows that the time counts only
  // between equal totals.
  b[0].SetScore(10.2f), step(), b[0].SetScore(10.4f), step();
  b[2].SetScore(5.0f), step();
  // A shot count of -1 is how a board is marked as eliminated. The score stays, so board 2 with
  // 5.0 still ranks above boards 3 and 5, which have not scored.
  b[2].shotCount = -1;
  plat::GameObject& root = make("rankList");
  auto* list = root.addComponent<RankListUI>();
  for (int i = 0; i < 6; ++i) {
    plat::GameObject& s = make("Slot" + std::to_string(i), &root);
    auto* slot = s.addComponent<RankSlotUI>();
    slot->nameText = text("Name", s);
    slot->scoreText = text("Score", s);
    slot->slotBG = s.addComponent<plat::Image>();
    list->rankSlot.emplace_back(slot);
  }
  list->outText = text("Out", root);
  root.setActive(true);
  std::vector<int> order;
  // The index in a record is the board's place in scoreboardList, while the record's own position
  // is the rank. Slot 1 therefore shows board 4, and slot 3 shows board 2.
  for (const RankRecord& r : list->rankRecord) order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{0, 4, 1, 2, 3, 5}));
  EXPECT_EQ(list->playerRank, 0);
  EXPECT_EQ(list->rankSlot[0]->scoreText->text, "20.6");
  EXPECT_EQ(list->rankSlot[0]->slotBG->color, list->rankSlot[0]->playerBgColor);
  EXPECT_EQ(list->rankSlot[1]->slotBG->color, list->rankSlot[1]->rivalBgColor);
  EXPECT_EQ(list->rankSlot[1]->nameText->text, b[4].playerName);
  EXPECT_EQ(list->rankSlot[3]->scoreText->color, (plat::Color{1, 0, 0, 1})) << "eliminated in red";
  EXPECT_EQ(list->outText->text, b[2].playerName + " is out");

  // Board 1 goes out next, level with board 4 on 19.0 but with the later
  // last shot: the note says it was the tie-break.
  b[1].shotCount = -1;
  // Board 2 fired last so far, so one more than its time puts board 1 behind board 4 in the tie
  // and also makes it the later of the two eliminated boards. The note then names board 1, not
  // board 2.
  b[1].lastShotTime = b[2].lastShotTime + 1;
  list->UpdateUI();
  EXPECT_EQ(list->outText->text, b[1].playerName + " is out: level on 19.0, the later shot goes out");
  EXPECT_TRUE(list->outText->gameObject().activeSelf());

  // Before anyone is out the note is hidden.
  b[1].shotCount = b[2].shotCount = 0;
  list->UpdateUI();
  EXPECT_FALSE(list->outText->gameObject().activeSelf());
}

// One row of the result test. The title picks which word the result text must contain, and the
// sound is a part of the name of the last sound played.
struct QualifyCase {
  std::vector<float> shots;
  const char* title;
  const char* reward;
  const char* sound;
  bool fireworks;
};

TEST_F(InGameScreensTest, QualificationResultReadsWonAndLost) {
  // The rows lie on either side of the target: 27 + 16 + 7 = 50 reaches it and clears the stage,
  // 27 + 16 + 6 = 49 misses it and pays nothing.
  const QualifyCase cases[] = {
      {{9, 9, 9, 8, 8, 7}, "qualifyClear", "120", "win2", true},  // 50 of 50
      {{9, 9, 9, 8, 8, 6}, "qualifyFailed", "0", "failed", false},
  };
  for (const QualifyCase& c : cases) {
    selectStage(5);
    // Opened for both rows, because the next button depends on the following stage being playable:
    // it is expected after the failed attempt as well.
    data().currentSeasonData->stageList[6]->isPlayable = true;
    for (float v : c.shots) data().SetPlayerScore(v);
    data().lastGameBreakRecord = true;
    plat::GameObject& root = make("qualifyResultUI");
    auto* r = root.addComponent<ResultUI>();
    r->stageNumText = text("Stage", root);
    r->scoreResultText = text("Score", root);
    r->resultText = text("Result", root);
    r->rewardText = text("Reward", root);
    r->totalScoreText = text("Total", root);
    r->newRecordMarkObj = &make("Record", &root);
    r->nextBtnObj = &make("Next", &root);
    r->ptcFireWork = &make("Fireworks", &root);
    // Counted before the screen opens, so that the sound checked below is one this screen played
    // and not the one left by the previous row.
    const size_t before = plays().size();
    root.setActive(true);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(r->stageNumText->text, "5");  // position 5 reads 5
    // The fragments leave out the first letter, so they match whether the word starts with a
    // capital or not.
    EXPECT_NE(r->resultText->text.find(c.title == std::string("qualifyClear") ? "lear" : "ail"), std::string::npos)
        << r->resultText->text;
    EXPECT_EQ(r->rewardText->text, c.reward);
    EXPECT_EQ(r->ptcFireWork->activeSelf(), c.fireworks);
    EXPECT_TRUE(r->newRecordMarkObj->activeSelf());
    EXPECT_TRUE(r->nextBtnObj->activeSelf()) << "stage 6 is open";
    ASSERT_GT(plays().size(), before);
    EXPECT_NE(plays().back().find(c.sound), std::string::npos) << plays().back();
    engine().destroy(root);
    step();
  }
}

TEST_F(InGameScreensTest, FinalResultShowsTheMedalRowsAndTheVideoOnlyForAFirstGold) {
  finalBoards({{9.0f, 9.0f}, {10.0f, 10.0f}, {8.0f}, {7.0f}, {6.0f}, {5.0f}});
  data().newGoldAcquire = false;
  plat::GameObject& root = make("finalResultUI");
  auto* r = root.addComponent<ResultFinalUI>();
  // The rows follow the rank, not the board number: row 0 shows board 1 with 20.0, and the
  // player's board 0 with 18.0 comes in row 1.
  r->rankText = texts("Rank", 6, root);
  plat::GameObject& cost = make("Reward", &root);
  r->rewardCost = cost.addComponent<TqCostControl>();
  r->rewardCost->amountText = text("Amount", cost);
  r->medalScoreText = text("Medal", root);
  r->titleText = text("Title", root);
  r->freeAdBtn = &make("Video", &root);
  // Helper-made objects start inactive. Switching the button on first means that finding it off
  // later proves the screen hid it.
  r->freeAdBtn->setActive(true);
  r->nextBtn = &make("Next", &root);
  root.setActive(true);
  EXPECT_EQ(r->playerRank, 1);
  EXPECT_EQ(r->rankText[0]->text, "20.0");
  EXPECT_EQ(r->rankText[1]->text, "18.0");
  EXPECT_EQ(r->rankText[1]->color, (plat::Color{0, 0, 0, 1})) << "the player's row in black";
  EXPECT_EQ(r->rankText[0]->color, (plat::Color{1, 1, 1, 1}));
  // Ranks count from zero, so the player's rank 1 is second place and takes the second reward.
  EXPECT_EQ(r->rewardCost->Cost().amount, 200) << "silver pays finalRankReward[1]";
  EXPECT_FALSE(r->freeAdBtn->activeSelf());
  EXPECT_EQ(r->titleText->text, "1");
  EXPECT_TRUE(r->nextBtn->activeSelf());
}

TEST_F(InGameScreensTest, FailedFinalTitleNamesThePhase) {
  selectStage(19);
  plat::GameObject& root = make("finalFailedUI");
  auto* r = root.addComponent<ResultFinalFailedUI>();
  r->titleText = text("Title", root);
  root.setActive(true);
  // Stages come in tens: 19 / 10 = 1, shown counting from one as phase 2. Just the last two
  // characters are compared, which leaves the wording before the number free.
  EXPECT_EQ(r->titleText->text.substr(r->titleText->text.size() - 2), " 2");
}

TEST_F(InGameScreensTest, StartInfoShowsTheQualificationNumberTargetAndReward) {
  selectStage(14);
  plat::GameObject& root = make("startInfo");
  auto* s = root.addComponent<StartInfoUI>();
  s->stageNumText = text("Stage", root);
  s->targetScoreText = text("Target", root);
  s->rewardNumText = text("Reward", root);
  root.setActive(true);
  // Stage 14 is position 4 of the second ten, hence 2-4. The position reads as 4, just as position
  // 5 reads as 5 on the result screen.
  EXPECT_EQ(s->stageNumText->text.substr(s->stageNumText->text.size() - 4), " 2-4");
  // The comparison starts at the double space, so the label before it may change. If the double
  // space is missing, substr throws and the test fails.
  EXPECT_EQ(s->targetScoreText->text.substr(s->targetScoreText->text.find("  ")), "  <size=60>50</size>");
  EXPECT_EQ(s->rewardNumText->text, std::to_string(kClearReward));
}

class TimeLimitTest : public InGameScreenFixture {
 protected:
  void SetUp() override {
    InGameScreenFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so this one has to stop by
    // itself before it uses an engine that may not be ready.
    if (HasFatalFailure()) return;
    // The in-game controller with a machine that notes the events it gets.
    auto graph =
        plat::fsm::parseGraph(nlohmann::json::parse(R"({"globalTransitions": {"AIMSTART": "aim", "FIRE": "fire"},
        "states": [{"name": "aim-ready"}, {"name": "aim"}, {"name": "fire"}]})"),
                              "inGame", "");
    ASSERT_TRUE(graph);
    plat::GameObject& m = engine().createObject("InGame");
    machine_ = m.addComponent<plat::fsm::StateMachine>();
    ASSERT_TRUE(machine_->setGraph(*graph));
    // The time limit gets no reference to the machine. Its events arrive through this controller,
    // which therefore has to exist before the limit is activated.
    engine().createObject("SubGameControl").addComponent<SubGameControl>()->fsm = machine_;
    step();
    plat::GameObject& root = make("timeLimit");
    limit_ = root.addComponent<TimeLimitUI>();
    limit_->maxTime = 2;
    limit_->timeText = text("Time", root);
    limit_->gaugeFill = root.addComponent<plat::Image>();
  }
  // Neither pointer owns its component; the objects in the engine do. Both stay null if SetUp
  // stops early, in which case the test body does not run.
  TimeLimitUI* limit_ = nullptr;
  plat::fsm::StateMachine* machine_ = nullptr;
};

TEST_F(TimeLimitTest, FiresTheRifleShotAtZeroAndStartsAgain) {
  selectStage(0);
  limit_->gameObject().setActive(true);
  stepSeconds(1.5f);
  EXPECT_EQ(machine_->activeStateName(), "aim-ready");
  EXPECT_EQ(limit_->timeText->text.substr(0, 1), "0");
  // After 1.5 of 2 seconds 0.5 is left, and 0.5 / 2 = 0.25. The tolerance allows for time
  // advancing in whole frames.
  EXPECT_NEAR(limit_->gaugeFill->fillAmount, 0.25f, 0.02f);
  // This brings the total to 2.1 seconds, just past zero, so the restarted clock has lost only
  // about 0.1 and still reads above 1.8.
  stepSeconds(0.6f);
  EXPECT_EQ(machine_->activeStateName(), "fire") << "the aim starts and the shot goes in the same frame";
  // Either event can be taken from any state, so the previous state is what proves that AIMSTART
  // came before FIRE.
  EXPECT_EQ(machine_->previousStateName(), "aim");
  EXPECT_GT(limit_->currentTime, 1.8f) << "restarted at maxTime";
}

TEST_F(TimeLimitTest, ACancelledShotKeepsTheTimeLeft) {
  selectStage(0);
  limit_->gameObject().setActive(true);
  stepSeconds(1.0f);
  limit_->gameObject().setActive(false);
  const float left = limit_->currentTime;
  // The flag holds for one activation: the next one keeps the remaining time and clears the flag,
  // and the one after that starts from maxTime again.
  limit_->IsReload(true);
  limit_->gameObject().setActive(true);
  EXPECT_FLOAT_EQ(limit_->currentTime, left);
  EXPECT_FALSE(limit_->isReload);
  limit_->gameObject().setActive(false);
  limit_->gameObject().setActive(true);
  EXPECT_FLOAT_EQ(limit_->currentTime, 2.f) << "a new shot starts full";
}

TEST_F(TimeLimitTest, TheTextShowsWholeSecondsAndTruncatedHundredths) {
  // The object is never activated, so no clock changes the value. Rounding would give .46 where
  // the text must read .45.
  limit_->currentTime = 3.4567f;
  limit_->UpdateUI();
  EXPECT_EQ(limit_->timeText->text, "3<size=22>.45</size>");
}

// Both gauges draw the fill and the colour blended by the colour amount:
// the screen one on its image, the scene one on its sprite's own copy of
// the material, so a second gauge on the same material keeps its look.
TEST_F(InGameScreensTest, CircleGaugesDrawTheirFillAndBlendedColour) {
  plat::GameObject& a = make("imageGauge");
  auto* image = a.addComponent<ImageCircleGauge>();
  image->circleGaugeImg = a.addComponent<plat::Image>();

  auto shared = std::make_shared<plat::Material>();
  auto spriteGauge = [&](const char* name) {
    plat::GameObject& o = make(name);
    auto* renderer = o.addComponent<plat::SpriteRenderer>();
    renderer->setSharedMaterial(shared);
    auto* g = o.addComponent<SpriteCircleGauge>();
    g->circleGaugeRanderer = renderer;
    return g;
  };
  SpriteCircleGauge* sprite = spriteGauge("spriteGauge");
  SpriteCircleGauge* other = spriteGauge("otherGauge");
  // The list type is spelled out because the pointers have different types, from which a plain
  // braced list could not deduce a common one.
  for (CircleGauge* g : std::initializer_list<CircleGauge*>{image, sprite, other}) {
    g->colorStart = {1, 1, 1, 1};
    g->colorEnd = {1, 0, 0, 1};
    g->gameObject().setActive(true);
  }
  // Set after activation, so the gauges have to pick the amounts up during the frame that follows.
  // Halfway from white to red, green and blue come to 1 + (0 - 1) * 0.5 = 0.5.
  image->fillAmt = sprite->fillAmt = 0.25f;
  image->colorAmt = sprite->colorAmt = 0.5f;
  other->fillAmt = 0.9f;
  other->colorAmt = 0;
  step();
  EXPECT_FLOAT_EQ(image->circleGaugeImg->fillAmount, 0.25f);
  EXPECT_EQ(image->circleGaugeImg->color, (plat::Color{1, 0.5f, 0.5f, 1}));
  ASSERT_NE(sprite->mat, nullptr);
  EXPECT_NE(sprite->mat, shared.get()) << "its own copy";
  EXPECT_FLOAT_EQ(sprite->mat->getFloat(plat::kFillProperty), 0.25f);
  EXPECT_EQ(sprite->mat->mainColor(), (plat::Color{1, 0.5f, 0.5f, 1}));
  // Both sprite gauges started from one material. Reading 0.9 here while the first reads 0.25
  // shows that neither writes into the other's copy.
  EXPECT_FLOAT_EQ(other->mat->getFloat(plat::kFillProperty), 0.9f);
  EXPECT_EQ(other->mat->mainColor(), (plat::Color{1, 1, 1, 1}));

  sprite->fillAmt = 1.7f;  // past full draws full
  step();
  EXPECT_FLOAT_EQ(sprite->mat->getFloat(plat::kFillProperty), 1.f);
}

// The HUD's bar by the stage: a qualification shows its missions and the
// boosts, a bonus stage neither (a boost changes nothing there), a final
// the boosts without missions.
TEST_F(InGameScreensTest, TheHudBarShowsMissionsAndBoostsWhereTheyCount) {
  struct Case {
    int stage;
    bool missions, boosts;
  };
  for (const Case& c : {Case{0, true, true}, Case{3, false, false}, Case{8, false, false}, Case{9, false, true}}) {
    SCOPED_TRACE(c.stage);
    selectStage(c.stage);
    plat::GameObject& root = make("hud");
    auto* bar = root.addComponent<BottomInGameUI>();
    bar->stageNumText = text("Stage", root);
    bar->missionSlotAnchor = &make("Missions", &root);
    bar->boostAnchor = &make("Boosts", &root);
    bar->rewardCostAnchor = &make("Reward", &root);
    // In the first row all three anchors start hidden and the bar has to show two of them. In the
    // other rows they start visible and the bar has to hide what does not belong.
    for (plat::GameObject* g : {bar->missionSlotAnchor.get(), bar->boostAnchor.get(), bar->rewardCostAnchor.get()})
      g->setActive(!c.missions);  // the opposite of what the stage wants
    root.setActive(true);
    EXPECT_EQ(bar->missionSlotAnchor->activeSelf(), c.missions);
    EXPECT_EQ(bar->boostAnchor->activeSelf(), c.boosts);
    EXPECT_FALSE(bar->rewardCostAnchor->activeSelf()) << "no stake outside VS";
    engine().destroy(root);
    step();
  }
}

TEST_F(InGameScreensTest, PauseScreenHoldsGameTimeUntilItCloses) {
  plat::GameObject& root = make("gamePause");
  root.addComponent<PauseUI>();
  root.setActive(true);
  EXPECT_EQ(engine().timeScale(), 0.f);
  // The time scale belongs to the whole engine, so deactivating the screen, however it is closed,
  // has to put it back or the game would stay frozen.
  root.setActive(false);
  EXPECT_EQ(engine().timeScale(), 1.f);
}

class BoostTest : public InGameScreenFixture {
 protected:
  void SetUp() override {
    InGameScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    // The boost is looked up by the name of its object, which is why the tests ask for "zoom"
    // although no name field is set.
    plat::GameObject& g = engine().createObject("zoom");
    g.setActive(false);
    auto* b = g.addComponent<BoostStatic>();
    b->isPercentage = true;
    b->boostValue = {10, 25};
    // The current level is the index of the next step: going from level 0 to 1 costs 100 and gives
    // 10, going from 1 to 2 costs 300 and gives 25.
    b->boostCost = {TqCost(TqCostType::coin, 100), TqCost(TqCostType::coin, 300)};
    g.setActive(true);
    BoostStatic::MakeList();
    selectStage(0);
  }
  // Opens a dialog for the zoom boost, with the level read from the match data as it stands, so a
  // test sets the level first. The dialog's object is destroyed when it closes, so callers watch
  // it through a Ref and not through the returned pointer.
  DialogueBoost* dialog() {
    plat::GameObject& root = make("dlgBoost");
    auto* d = root.addComponent<DialogueBoost>();
    d->nextEffectText = text("Next", root);
    d->currentEffectText = text("Current", root);
    root.setActive(true);
    d->Init("zoom");
    return d;
  }
};

TEST_F(BoostTest, ButtonShowsTheNextValueAndTheBoughtMark) {
  plat::GameObject& root = make("boostZoom");
  auto* ui = root.addComponent<BoostInGameUI>();
  ui->boostName = "zoom";
  ui->effectText = text("Effect", root);
  ui->boostOkObject = &make("Ok", &root);
  root.setActive(true);
  EXPECT_EQ(ui->effectText->text, "+10%");
  EXPECT_FALSE(ui->boostOkObject->activeSelf());
  // No frame and no update call follows: changing the level has to refresh an open button at once.
  data().SetBoostLevel("zoom", 1);
  EXPECT_EQ(ui->effectText->text, "+25%");
  EXPECT_TRUE(ui->boostOkObject->activeSelf());
  data().SetBoostLevel("zoom", 2);
  // Level 2 would index past the two values, so the button stays on the last one, 25.
  EXPECT_EQ(ui->effectText->text, "+25%") << "the top level keeps the last value";
  EXPECT_EQ(boosts::SignedValue(-5, false), "-5");
  EXPECT_EQ(boosts::SignedValue(0, true), "+0%");
}

TEST_F(BoostTest, UpgradePaysRaisesOnceAndCloses) {
  // Guarantees the price of 100 whatever the profile starts with. The balance is read afterwards,
  // so the check below measures the purchase alone.
  hub().userData->AddCost(TqCostType::coin, 150);
  const int32_t coins = hub().userData->Coin();
  DialogueBoost* d = dialog();
  const plat::Ref<DialogueBoost> open(d);
  // At level 0 there is no current effect to show, only the next one.
  EXPECT_FALSE(d->currentEffectText->gameObject().activeSelf());
  EXPECT_EQ(d->nextEffectText->text, "+10<size=48>%</size>");
  d->ButtonAct_Upgrade();
  d->ButtonAct_Upgrade();  // a second press of the same dialog does nothing
  EXPECT_EQ(data().GetBoostLevel("zoom"), 1);
  EXPECT_EQ(hub().userData->Coin(), coins - 100);
  stepSeconds(1.f);
  EXPECT_FALSE(open.get()) << "the dialog closed";
}

TEST_F(BoostTest, TooFewCoinsLeaveTheLevelAndTheDialog) {
  data().SetBoostLevel("zoom", 1);
  while (hub().userData->Coin() >= 300) hub().userData->ConsumeCost(TqCost(TqCostType::coin, 100));
  // From 300 or more, the loop stops between 200 and 299: enough for the first step's 100 but not
  // for the 300 due at level 1, so the refusal has to use the price of the right level.
  const int32_t coins = hub().userData->Coin();
  DialogueBoost* d = dialog();
  const plat::Ref<DialogueBoost> open(d);
  EXPECT_TRUE(d->currentEffectText->gameObject().activeSelf());
  d->ButtonAct_Upgrade();
  EXPECT_EQ(data().GetBoostLevel("zoom"), 1);
  EXPECT_EQ(hub().userData->Coin(), coins);
  stepSeconds(1.f);
  EXPECT_TRUE(open.get()) << "still open";
}

}  // namespace
