// The season grid over the profile: locks, the next season's price and its
// unlock dialog paid, refused and not covered, and the plain dialog for a
// season further on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/season_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"

namespace {

using screens_testing::kSeasonPrice;

// A slot's index is its season's index. With seasons 0 and 1 in the list, slots 0 and 1 are open,
// slot 2 is the next to unlock and slot 3 is one too far; the tests rely on these roles.
class SeasonGridTest : public screens_testing::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // Two seasons in the air-rifle list: 0 (from start-up) and 1.
    SeasonList* list = user().GetSeasonData(TqGameMode::AirGun);
    // The roles of the slots hold only if the profile starts with exactly one season, so this is
    // checked before the second is added.
    ASSERT_EQ(list->size(), 1u);
    list->push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 1, true));

    plat::GameObject& root = make("seasonSelect-airgun");
    grid_ = root.addComponent<SeasonSelectUI>();
    grid_->gameMode = TqGameMode::AirGun;
    grid_->totalScoreText = root.addComponent<plat::Text>();
    for (int i = 0; i < 4; ++i) {
      plat::GameObject& slotObj = make("Slot" + std::to_string(i), &root);
      SeasonSlotUI* slot = slotObj.addComponent<SeasonSlotUI>();
      slot->btnImage = slotObj.addComponent<plat::Image>();
      plat::GameObject& number = make("Number", &slotObj);
      slot->seasonNumText = number.addComponent<plat::Text>();
      plat::GameObject& display = make("Display", &slotObj);
      slot->seasonNumDisplayObj = &display;
      auto* tab = slotObj.addComponent<TqTabSelect>();
      // The lock goes in first and the open tab second, so tabOf() gives 0 for a padlock and 1 for
      // an open season.
      plat::GameObject& lock = make("Lock", &slotObj);
      tab->tabs.emplace_back(&lock);
      tab->tabs.emplace_back(&make("Open", &slotObj));
      slot->infoTab = tab;
      // The padlock tab's price, as the template has it.
      auto* cost = lock.addComponent<TqCostControl>();
      plat::GameObject& amount = make("Amount", &lock);
      cost->amountText = amount.addComponent<plat::Text>();
      amount.setActive(true);
      costs_.push_back(cost);
      // The number text has its own object beside the Display object, so it can be read on open
      // seasons too, where Display is hidden.
      number.setActive(true);
      grid_->seasonSlot.emplace_back(slot);
      slots_.push_back(slot);
    }
    // Activated only now, when all four slots are wired, because the grid fills them when it is
    // shown.
    root.setActive(true);
  }

  // The tab each slot shows (-1 for none) and whether its lock number shows.
  int tabOf(int i) const { return slots_[i]->infoTab->GetCurrentTab(); }
  // Both signs have to agree: the number display is on and the button is grey.
  bool lockedLook(int i) const {
    return slots_[i]->seasonNumDisplayObj->activeSelf() && slots_[i]->btnImage->color == kLockedGrey;
  }
  size_t seasons() const { return user().GetSeasonData(TqGameMode::AirGun)->size(); }

  // Presses the slot of the next season and gives the engine one step before looking for the
  // dialog. Returns null when none opened, so callers assert on it first.
  DlgUnlockSeason* openUnlock() {
    slots_[2]->ButtonAct_SelectSingle();
    step();
    plat::GameObject* copy = lastCopy("dlg-unlockSeason");
    return copy ? copy->getComponent<DlgUnlockSeason>() : nullptr;
  }

  SeasonSelectUI* grid_ = nullptr;
  std::vector<SeasonSlotUI*> slots_;
  std::vector<TqCostControl*> costs_;
};

// Season indices count from zero and the texts from one: slot 1 reads "2", slot 3 reads "4".
TEST_F(SeasonGridTest, OpenSeasonsShowTheirNumberAndTheNextOneItsPrice) {
  EXPECT_EQ(tabOf(0), 1);
  EXPECT_EQ(tabOf(1), 1);
  EXPECT_FALSE(lockedLook(0));
  EXPECT_FALSE(slots_[1]->seasonNumDisplayObj->activeSelf());
  EXPECT_EQ(slots_[1]->seasonNumText->text, "2");
  EXPECT_EQ(tabOf(2), 0) << "the next season to unlock shows its padlock and price";
  EXPECT_TRUE(lockedLook(2));
  // The price of 500 comes from the season record in the fixture's catalogue; nothing in the
  // slot's set-up holds it.
  EXPECT_EQ(costs_[2]->Cost().amount, kSeasonPrice);
  EXPECT_EQ(costs_[2]->amountText->text, std::to_string(kSeasonPrice));
  EXPECT_EQ(tabOf(3), -1) << "a season two ahead shows no info tab";
  EXPECT_TRUE(lockedLook(3));
  EXPECT_EQ(slots_[3]->seasonNumText->text, "4");
}

TEST_F(SeasonGridTest, AnOpenSeasonIsChosenForSingleOrVersusPlay) {
  slots_[1]->ButtonAct_SelectSingle();
  EXPECT_EQ(hub().gameData.selectedSeason, 1);
  EXPECT_EQ(hub().gameData.gameType, GameData::GameType::singleGame);
  EXPECT_EQ(machine().activeStateName(), "stageSelect");
  // The prefix covers both kinds of dialog, so this rules out either.
  EXPECT_EQ(openCopies("dlg"), 0);

  // The first choice left the machine in stageSelect, which has no answer to the VS event, so it
  // is put back by hand.
  ASSERT_TRUE(machine().setState("airgun"));
  slots_[0]->ButtonAct_SelectVS();
  EXPECT_EQ(hub().gameData.selectedSeason, 0);
  EXPECT_EQ(hub().gameData.gameType, GameData::GameType::vsGame);
  EXPECT_EQ(machine().activeStateName(), "vs");
}

TEST_F(SeasonGridTest, PayingTheNextSeasonOpensItOnTheGridAndSavesAtOnce) {
  // 530 coins less the price of 500 leave 30. The 30 checked below also shows that the second tap
  // was not charged.
  user().Coin(kSeasonPrice + 30);
  DlgUnlockSeason* dlg = openUnlock();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(machine().activeStateName(), "airgun") << "a closed season sends no event";
  ASSERT_NE(dlg->costControl.get(), nullptr);
  EXPECT_EQ(dlg->costControl->Cost().amount, kSeasonPrice);
  EXPECT_EQ(dlg->costControl->Cost().type, TqCostType::coin);

  dlg->ButtonActSelect(0);
  dlg->ButtonActSelect(0);  // a second tap while closing changes nothing
  EXPECT_EQ(user().Coin(), 30);
  ASSERT_EQ(seasons(), 3u);
  EXPECT_TRUE((*user().GetSeasonData(TqGameMode::AirGun))[2]->isPlayable);
  // Checked with no step after the payment: slot 2 opens and the padlock with the price moves on
  // to slot 3 at once.
  EXPECT_EQ(tabOf(2), 1) << "the grid on screen shows the new season open";
  EXPECT_EQ(tabOf(3), 0) << "and offers the one after it";
  // The dialog takes some time to close, so a second is played before counting its copies.
  stepSeconds(1);
  EXPECT_EQ(openCopies("dlg-unlockSeason"), 0);

  // The file holds the new season without another save.
  restartEngine();
  // A new hub reads the profile from the file, so the counts below come from what the payment
  // itself saved.
  bootAgain();
  EXPECT_EQ(DataClass::Instance()->userData->GetSeasonData(TqGameMode::AirGun)->size(), 3u);
  EXPECT_EQ(DataClass::Instance()->userData->Coin(), 30);
}

// Two ways to end without a purchase: option 1 with 1000 coins, plenty to pay, and option 0 with
// 499, one coin short.
TEST_F(SeasonGridTest, ARefusedOrUncoveredUnlockAddsNoSeason) {
  struct Case {
    const char* name;
    int coins;
    int option;
  } cases[] = {{"refused", kSeasonPrice * 2, 1}, {"not enough coins", kSeasonPrice - 1, 0}};
  // Both cases use the same grid, so the checks at the end of the first also assure the second of
  // its start: two seasons and no open dialog.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user().Coin(c.coins);
    DlgUnlockSeason* dlg = openUnlock();
    ASSERT_NE(dlg, nullptr);
    dlg->ButtonActSelect(c.option);
    stepSeconds(1);
    EXPECT_EQ(seasons(), 2u);
    EXPECT_EQ(user().Coin(), c.coins);
    EXPECT_EQ(tabOf(2), 0);
    EXPECT_EQ(openCopies("dlg-unlockSeason"), 0);
  }
}

TEST_F(SeasonGridTest, ASeasonFurtherOnAsksForThePreviousOneFirst) {
  slots_[3]->ButtonAct_SelectSingle();
  step();
  EXPECT_EQ(openCopies("dlg-unlockSeason"), 0);
  // "dlg" would match the unlock dialog as well; the check above has ruled that out, so this copy
  // is the plain one.
  plat::GameObject* plain = lastCopy("dlg");
  ASSERT_NE(plain, nullptr);
  Dialogue* d = plain->getComponent<Dialogue>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->messageText->text, "Unlock the previous season first.");
  EXPECT_FALSE(d->noBtn->activeSelf());
  EXPECT_TRUE(d->yesBtn->activeSelf());
  EXPECT_EQ(seasons(), 2u);
  // An open season never offers a dialog.
  slots_[0]->ButtonAct_Select();
  step();
  // The one copy counted is the plain dialog from before, still open; the press on the open season
  // has added none.
  EXPECT_EQ(openCopies("dlg"), 1);
}

}  // namespace
