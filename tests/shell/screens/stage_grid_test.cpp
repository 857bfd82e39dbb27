// The stage grid: the page it opens on, paging, and what each kind of slot
// shows for open, closed and missing stages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/season_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/screens/stage_select_ui.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"

namespace {

using screens_testing::kStarLimit;

// Drives StageSelectUI on an object tree assembled by hand, so the rules of the grid are tested
// apart from the shipped template. A test first fills the season with openUpTo and sets the recent
// stage or star flags it needs, then calls buildGrid, which wires ten slots and activates the
// root. From there it presses the grid or a slot directly and reads texts, tabs and colours back
// from the same components. Stage data changed after buildGrid needs a call to Refresh before the
// slots are read again.
class StageGridTest : public screens_testing::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the next line would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // Takes the first AirGun season without a size check, so the fixture has to supply at least
    // one. The pointer does not own the season; the user data's list does.
    season_ = (*user().GetSeasonData(TqGameMode::AirGun))[0].get();
  }

  // Stages 0..last open in season 0.
  void openUpTo(int last) {
    // Starts at the present size, so a second call adds only what is missing: openUpTo(9) after
    // openUpTo(8) appends stage 9 and leaves the star flags of stages 0 to 8 alone. An entry's
    // index is also its stage number.
    for (int i = static_cast<int>(season_->stageList.size()); i <= last; ++i)
      season_->stageList.push_back(std::make_shared<StageData>(TqGameMode::AirGun, i, true));
  }

  // Makes the tab objects as children of `o`, named by prefix and index, so the value of
  // GetCurrentTab can be read as a position in this list.
  TqTabSelect* tabOn(plat::GameObject& o, const std::string& prefix, int count) {
    auto* tab = o.addComponent<TqTabSelect>();
    for (int i = 0; i < count; ++i) tab->tabs.emplace_back(&make(prefix + std::to_string(i), &o));
    return tab;
  }

  // The grid with ten slots of the kinds of their positions.
  void buildGrid() {
    plat::GameObject& root = make("stageSelect-airgun");
    grid_ = root.addComponent<StageSelectUI>();
    grid_->gameMode = TqGameMode::AirGun;
    grid_->matchNumText = root.addComponent<plat::Text>();
    grid_->prevButton = make("Prev", &root).addComponent<plat::Button>();
    grid_->nextButton = make("Next", &root).addComponent<plat::Button>();
    for (int i = 0; i < 10; ++i) {
      plat::GameObject& o = make("Slot" + std::to_string(i), &root);
      StageSlotUI* slot = nullptr;
      // Positions 3 and 8 are bonus slots and 9 is the final; the other seven are qualification
      // slots. checkStageGrid expects the same layout of the shipped template.
      if (i == 3 || i == 8) {
        auto* b = o.addComponent<StageBonusSlotUI>();
        b->buttonImage = o.addComponent<plat::Image>();
        b->infoTab = tabOn(o, "Info", 2);
        slot = b;
      } else if (i == 9) {
        final_ = o.addComponent<StageFinalSlotUI>();
        final_->buttonImage = o.addComponent<plat::Image>();
        final_->infoTab = tabOn(o, "Info", 2);
        plat::GameObject& medals = make("Medals", &o);
        // The medal tabs live on a child object, because `o` already carries the TqTabSelect of
        // the info tabs.
        final_->medalTab = tabOn(medals, "Medal", 4);
        final_->starGatherText = make("Stars", &o).addComponent<plat::Text>();
        slot = final_;
      } else {
        auto* q = o.addComponent<StageQualifySlotUI>();
        q->buttonImage = o.addComponent<plat::Image>();
        q->infoTab = tabOn(o, "Info", 2);
        q->stageNumText = make("Number", &o).addComponent<plat::Text>();
        for (int m = 0; m < 3; ++m) q->missionStarObj.emplace_back(&make("Star" + std::to_string(m), &o));
        slot = q;
      }
      // The grid and slots_ receive the slots in the same order, so slots_[i] is the slot at
      // position i of the page.
      grid_->stageSlot.emplace_back(slot);
      slots_.push_back(slot);
    }
    // Activation comes last, once the references above are set. The tests read the page straight
    // afterwards, with no Refresh of their own.
    root.setActive(true);
  }

  template <class T>
  T* slot(int i) const {
    // Gives null when the slot is of another kind, which infoTab uses to try the kinds in turn.
    return dynamic_cast<T*>(slots_[i]);
  }
  int infoTab(int i) const {
    if (auto* q = slot<StageQualifySlotUI>(i)) return q->infoTab->GetCurrentTab();
    if (auto* b = slot<StageBonusSlotUI>(i)) return b->infoTab->GetCurrentTab();
    // Only position 9 gets this far, as the other nine match one of the two casts above.
    return final_->infoTab->GetCurrentTab();
  }

  SeasonData* season_ = nullptr;
  StageSelectUI* grid_ = nullptr;
  StageFinalSlotUI* final_ = nullptr;
  std::vector<StageSlotUI*> slots_;
};

TEST_F(StageGridTest, OpensOnThePageOfTheFocusStageAndPagesWithinTheSeason) {
  openUpTo(37);
  user().SetRecentSeasonNum(TqGameMode::AirGun, 0);
  user().SetRecentStageNum(TqGameMode::AirGun, 36);
  // Recent stage 36 makes 37 the focus. The page is then 37 / 10 = 3, shown to the player as 4,
  // with stages 30 to 39 on it.
  ASSERT_EQ(user().GetFocusStage(TqGameMode::AirGun, 0), 37);
  buildGrid();
  EXPECT_EQ(grid_->currentMatchNum, 3);
  EXPECT_EQ(grid_->matchNumText->text, "Stage 4");
  EXPECT_EQ(slots_[0]->stageNum, 30);
  EXPECT_EQ(slots_[9]->stageNum, 39);
  EXPECT_TRUE(grid_->prevButton->interactable());
  EXPECT_TRUE(grid_->nextButton->interactable());

  // Six presses lead from page 3 to page 9; the other six must leave the page where it is.
  for (int i = 0; i < 12; ++i) grid_->ButtonAct_Next();
  EXPECT_EQ(grid_->currentMatchNum, 9) << "page 10 is the last";
  EXPECT_EQ(grid_->matchNumText->text, "Stage 10");
  EXPECT_FALSE(grid_->nextButton->interactable());
  // Page 9 starts at stage 90, so the slot at position 9 stands for 90 + 9 = 99.
  EXPECT_EQ(slots_[9]->stageNum, 99);
  // The list ends at stage 37, so stage 90 has no data and its slot falls back to info tab 0, the
  // locked one.
  EXPECT_EQ(slots_[0]->stageData, nullptr);
  EXPECT_EQ(infoTab(0), 0);

  // Nine presses reach page 0 and three more push against the lower end.
  for (int i = 0; i < 12; ++i) grid_->ButtonAct_Prev();
  EXPECT_EQ(grid_->currentMatchNum, 0);
  EXPECT_FALSE(grid_->prevButton->interactable());
  EXPECT_EQ(slots_[0]->stageNum, 0);
}

TEST_F(StageGridTest, EachKindShowsItsStageOpenOrClosed) {
  openUpTo(5);
  // The flags are read by position: stars 0 and 2 are won and star 1 is not, so a swapped or
  // shifted star would show.
  season_->stageList[1]->missionClearFlag = {true, false, true};
  user().SetRecentStageNum(TqGameMode::AirGun, 0);
  buildGrid();
  ASSERT_EQ(grid_->currentMatchNum, 0);

  // Qualification numbering skips the bonus position.
  struct Number {
    // Slots 0 to 2 show their position plus one. Slots 4 and 5 show their position itself, since
    // the bonus at 3 uses up no number.
    int slot;
    const char* text;
  } numbers[] = {{0, "1"}, {1, "2"}, {2, "3"}, {4, "4"}, {5, "5"}};
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.slot);
    EXPECT_EQ(slot<StageQualifySlotUI>(n.slot)->stageNumText->text, n.text);
    EXPECT_EQ(infoTab(n.slot), 1);
    EXPECT_NE(slot<StageQualifySlotUI>(n.slot)->buttonImage->color, kLockedGrey);
  }
  auto* second = slot<StageQualifySlotUI>(1);
  EXPECT_TRUE(second->missionStarObj[0]->activeSelf());
  EXPECT_FALSE(second->missionStarObj[1]->activeSelf());
  EXPECT_TRUE(second->missionStarObj[2]->activeSelf());

  EXPECT_EQ(infoTab(6), 0) << "a stage not reached is locked";
  EXPECT_EQ(slot<StageQualifySlotUI>(6)->buttonImage->color, kLockedGrey);
  EXPECT_EQ(infoTab(3), 1);
  EXPECT_EQ(slot<StageBonusSlotUI>(3)->buttonImage->color, (plat::Color{1, 0.75f, 0.03f, 1}));
  EXPECT_EQ(infoTab(8), 0);
  EXPECT_EQ(slot<StageBonusSlotUI>(8)->buttonImage->color, kLockedGrey);
}

TEST_F(StageGridTest, AFinalOpensWithItsStarsAndShowsItsMedal) {
  // Stage 9 is left out of the list, so the final is closed for want of its stage as well as of
  // stars.
  openUpTo(8);
  // 5 stars in the match against a limit of 8.
  season_->stageList[0]->missionClearFlag = {true, true, true};
  // Three stars from stage 0 and two from stage 1 give the 5 in the text below.
  season_->stageList[1]->missionClearFlag = {true, true, false};
  buildGrid();
  EXPECT_EQ(final_->starGatherText->text, "5<size=36>/8</size>");
  EXPECT_EQ(final_->buttonImage->color, kLockedGrey);
  EXPECT_EQ(infoTab(9), 0);

  // Pressing it asks for more stars.
  final_->ButtonAct_Select();
  step();
  plat::GameObject* plain = lastCopy("dlg");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getComponent<Dialogue>()->messageText->text, "Collect more mission stars to open the final.");
  EXPECT_TRUE(plain->getComponent<Dialogue>()->iconImage->gameObject().activeSelf());
  // The press on the closed final brought up a dialog but left the state machine where it was.
  EXPECT_EQ(machine().activeStateName(), "airgun");

  // Enough stars and an open final: the medal won.
  season_->stageList[2]->missionClearFlag = {true, true, true};
  // The stars now come to 3 + 2 + 3 = 8, and this call adds the final's own stage.
  openUpTo(9);
  season_->stageList[9]->finalRank = 2;
  // The season changed behind the grid's back, so the slots have to be redrawn before they are
  // read.
  grid_->Refresh();
  ASSERT_GE(kStarLimit, 8);
  EXPECT_EQ(infoTab(9), 1);
  EXPECT_EQ(final_->buttonImage->color, (plat::Color{0.25f, 0.32f, 0.7f, 1}));
  EXPECT_EQ(final_->medalTab->GetCurrentTab(), 2);
}

TEST_F(StageGridTest, ChoosingAnOpenStageSetsTheSelectionAndSendsTheEvent) {
  openUpTo(14);
  // Starts from another mode, so that the check for AirGun below can pass only if the selection
  // itself changed it.
  user().recentGameMode = TqGameMode::ShotGun;
  buildGrid();
  // On page 1 position p stands for stage 10 + p: slot 2 is the open stage 12, and slot 6 is stage
  // 16, past the last open stage 14.
  grid_->ButtonAct_Next();
  ASSERT_TRUE(machine().setState("stageSelect"));

  slots_[6]->ButtonAct_Select();  // stage 16 is not open
  EXPECT_EQ(machine().activeStateName(), "stageSelect");
  EXPECT_EQ(hub().gameData.currentStageData, nullptr);

  slots_[2]->ButtonAct_Select();  // stage 12
  EXPECT_EQ(machine().activeStateName(), "game");
  EXPECT_EQ(user().recentGameMode, TqGameMode::AirGun);
  EXPECT_EQ(user().GetRecentStageNum(TqGameMode::AirGun), 12);
  EXPECT_EQ(user().GetRecentSeasonNum(TqGameMode::AirGun), 0);
  // Compares pointers, not contents: the game must receive the very stage object held in the
  // season's list.
  EXPECT_EQ(hub().gameData.currentStageData, season_->stageList[12]);
  EXPECT_EQ(hub().gameData.currentSeasonData.get(), season_);
  ASSERT_NE(hub().gameData.currentSeasonStatic.get(), nullptr);
  // Static season names count from one with two digits, so season 0 is "airgunSeason01".
  EXPECT_EQ(hub().gameData.currentSeasonStatic->name(), "airgunSeason01");
}

}  // namespace
