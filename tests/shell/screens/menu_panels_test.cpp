// The menus' small panels: the season summary, the single/VS switch, the
// licence badge and its way to the shop, the balances, the other-games icon
// and the options' store page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/browser.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "shell/screens/menu_panels.hpp"
#include "shell/screens/option_ui.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

// A stand-in for the shop's two operations that the licence badge calls by
// name.
class ShopProbe : public plat::Behaviour {
 public:
  // Counts the calls, so a test can tell no call from one.
  int licencePages = 0;
  // Starts at -1, which no call has set; the licence test puts it back to -1 to show that a later
  // press leaves it alone.
  int32_t itemType = -1;
  void TabSelect_License() { ++licencePages; }
  void set_currentItemType(int32_t type) { itemType = type; }
};

// Each test makes a panel on an inactive root, fills its fields and then activates the root, so
// the panel first runs with everything in place. The machine built here takes the place of the one
// from the base fixture.
class MenuPanelsTest : public screens_testing::ScreensFixture {
 protected:
  // The checks after the base call matter because a failed ASSERT there leaves only the base
  // function, not this one.
  void SetUp() override {
    ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // SetUp runs for each test, but the type registry is shared by them all. The address of this
    // static is the same each time, so once() lets the registration through on the first run only.
    static const int key = 0;
    if (plat::TypeRegistry::instance().once(&key))
      plat::TypeRegistry::instance()
          .component<ShopProbe>("MenuPanelsShopProbe")
          .method("TabSelect_License", &ShopProbe::TabSelect_License)
          .method("set_currentItemType", &ShopProbe::set_currentItemType);
    // What a panel may send depends on the state: SHOP is answered only in airgun, and vs has one
    // event for each discipline to go back to. The states airpistol and shop have no way out.
    static const char* kGraph = R"({"start": "airgun", "states": [
        {"name": "airgun", "transitions": {"VS": "vs", "SHOP": "shop"}},
        {"name": "vs", "transitions": {"AIRGUN": "airgun", "SHOTGUN": "shotgun", "AIRPISTOL": "airpistol"}},
        {"name": "shotgun", "transitions": {"VS": "vs"}}, {"name": "airpistol"}, {"name": "shop"}]})";
    auto graph = plat::fsm::parseGraph(nlohmann::json::parse(kGraph), "menus", "");
    ASSERT_TRUE(graph) << tenring::testing::messageOf(graph);
    fsm_ = engine().createObject("Menus").addComponent<plat::fsm::StateMachine>();
    ASSERT_TRUE(fsm_->setGraph(*graph));
    step();
    // From here on the events that the panels send reach this graph and not the base fixture's.
    SetMainStateMachine(fsm_);
  }
  // The text object is switched on by itself but stays hidden with its parent until the test
  // activates the root.
  plat::Text* textOn(plat::GameObject& g) {
    plat::GameObject& t = make("Text", &g);
    t.setActive(true);
    return t.addComponent<plat::Text>();
  }
  plat::fsm::StateMachine* fsm_ = nullptr;
};

// The open seasons add up to 1000 + 234.5 = 1234.5, which is shown as 1,234 with a thousands comma
// and no fraction. The last open season has index 1, and the text counts from one, hence "2".
TEST_F(MenuPanelsTest, TheSeasonSummaryAddsTheOpenSeasonsAndNamesTheLastOne) {
  SeasonList& list = *user().GetSeasonData(TqGameMode::AirGun);
  list[0]->stageList[0]->maxScore = 1000;
  list.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 1, true));
  list[1]->stageList[0]->maxScore = 234.5f;
  list.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 2, false));
  list[2]->stageList[0]->maxScore = 9000;  // a closed season counts for nothing

  // The wanted words come from the same lookup as the panel's, so the test does not depend on
  // their wording in the current language.
  const std::string season = plat::Localization::get("season"), total = plat::Localization::get("totalScore"),
                    pts = plat::Localization::get("pts");
  // An empty prefix or postfix drops its word. The separators are part of what is checked: two
  // spaces stand before the postfix, and one space stays at the end without it.
  struct Case {
    const char *prefix, *postfix;
    std::string want;
  } cases[] = {
      {"totalScore", "pts", total + " <size=36>1,234</size>  " + pts},
      {"", "pts", "<size=36>1,234</size>  " + pts},
      {"totalScore", "", total + " <size=36>1,234</size> "},
  };
  for (const Case& c : cases) {
    plat::GameObject& root = make("info");
    auto* info = root.addComponent<SeasonPlayInfoUI>();
    info->prefixString = c.prefix;
    info->postfixString = c.postfix;
    info->seasonNumText = textOn(root);
    info->totalScoreText = textOn(root);
    // The number is wanted in size 36 on a label of size 30, so the label's own size has to be set
    // before the panel is shown.
    info->totalScoreText->fontSize = 30;
    root.setActive(true);
    EXPECT_EQ(info->totalScoreText->text, c.want) << c.prefix << "|" << c.postfix;
    EXPECT_EQ(info->seasonNumText->text, season + " 2");
  }
}

// The flag isVSPlay has two effects, depending on the mode: in single play it is stale and gets
// cleared by the switch, in VS mode it holds the switch back.
TEST_F(MenuPanelsTest, TheSwitchGoesToVersusAndBackToTheSelectedDiscipline) {
  plat::GameObject& root = make("switch");
  auto* sw = root.addComponent<GameTypeSelectUI>();
  auto* tab = root.addComponent<TqTabSelect>();
  // The order gives the tab indices that are checked below: 0 is Single, 1 is VS.
  for (const char* name : {"Single", "VS"}) tab->tabs.emplace_back(&make(name, &root));
  sw->typeTab = tab;
  GameData& game = hub().gameData;
  game.isVSPlay = true;
  root.setActive(true);
  EXPECT_EQ(tab->GetCurrentTab(), 0) << "single play shows tab 0";

  sw->ButtonAct_Select();
  EXPECT_EQ(game.gameType, GameData::GameType::vsGame);
  EXPECT_FALSE(game.isVSPlay) << "going to VS clears a stale match";
  EXPECT_EQ(fsm_->activeStateName(), "vs");
  // Hiding and showing the root makes the panel choose its tab again from the current game type.
  root.setActive(false);
  root.setActive(true);
  EXPECT_EQ(tab->GetCurrentTab(), 1) << "VS mode shows tab 1";

  game.isVSPlay = true;
  sw->ButtonAct_Select();
  EXPECT_EQ(game.gameType, GameData::GameType::vsGame) << "not while a VS match is under way";
  EXPECT_EQ(fsm_->activeStateName(), "vs");

  game.isVSPlay = false;
  // A discipline other than the graph's start state is used, so that ending in shotgun proves the
  // selected one was followed.
  game.selectedGameMode = TqGameMode::ShotGun;
  sw->ButtonAct_Select();
  EXPECT_EQ(game.gameType, GameData::GameType::singleGame);
  EXPECT_EQ(fsm_->activeStateName(), "shotgun");
}

// The stored level counts from zero and the badge from one: level 2 reads "3", level 4 reads "5".
TEST_F(MenuPanelsTest, TheLicenceBadgeFollowsTheLevelAndLeadsToTheShop) {
  plat::GameObject& root = make("licence");
  auto* badge = root.addComponent<LicenseUI>();
  badge->licenseText = textOn(root);
  user().License(2);
  root.setActive(true);
  EXPECT_EQ(badge->licenseText->text, "3");
  user().License(4);
  EXPECT_EQ(badge->licenseText->text, "5") << "follows OnLicenseChange";
  // While the root is inactive the badge keeps its old text: level 6 would read "7", but "5"
  // stays.
  root.setActive(false);
  user().License(6);
  EXPECT_EQ(badge->licenseText->text, "5") << "not while hidden";

  // Without a shop the button does nothing.
  badge->ButtonAct_GetLicense();
  EXPECT_EQ(fsm_->activeStateName(), "airgun");

  // make() leaves the shop inactive, which is the closed shop of the first press.
  plat::GameObject& shopObj = make("shop");
  auto* shop = shopObj.addComponent<ShopProbe>();
  // The badge is given no pointer to the shop; putting the object in the provider is what lets the
  // button find it.
  GameObjectProvider::InsertObject(&shopObj);
  badge->ButtonAct_GetLicense();
  EXPECT_EQ(shop->itemType, 30) << "the shop, still closed, is told to show licences";
  EXPECT_EQ(fsm_->activeStateName(), "shop");
  EXPECT_EQ(shop->licencePages, 0);

  // The same button now takes the other way: with the shop active it calls the licence page and
  // does not set the item type.
  shopObj.setActive(true);
  shop->itemType = -1;
  badge->ButtonAct_GetLicense();
  EXPECT_EQ(shop->licencePages, 1) << "an open shop turns to its licence page";
  EXPECT_EQ(shop->itemType, -1);
  // The provider is reached through static calls, so the entry is taken out here and not left for
  // a later test.
  GameObjectProvider::RemoveObject(&shopObj);
}

// Val() is read straight after each change with no step between, so it has to give the new amount
// at once, whatever the label still shows.
TEST_F(MenuPanelsTest, TheBalancesRollToEachNewAmountWhileShown) {
  plat::GameObject& root = make("credit");
  auto* credit = root.addComponent<CreditUI>();
  plat::GameObject& coinObj = make("coin", &root);
  coinObj.setActive(true);
  auto* coin = coinObj.addComponent<TqNumberCounting>();
  coin->numLabel = coinObj.addComponent<plat::Text>();
  credit->coinNum = coin;  // no bucks display: skipped
  // Both balances are set before the root is activated, so 120 has to come from the panel reading
  // the profile when shown, not from a change event.
  user().Coin(120);
  user().Bucks(7);
  root.setActive(true);
  EXPECT_EQ(coin->Val(), 120);
  user().Coin(300);
  EXPECT_EQ(coin->Val(), 300);
  user().Bucks(9);  // nothing to show it on, nothing breaks
  root.setActive(false);
  user().Coin(5);
  EXPECT_EQ(coin->Val(), 300) << "not followed while hidden";
  root.setActive(true);
  EXPECT_EQ(coin->Val(), 5) << "shown again with the balance of now";
}

// Any language but Japanese gets the global icon; two others are tried.
TEST_F(MenuPanelsTest, TheOtherGamesIconFollowsTheLanguage) {
  struct Case {
    const char* language;
    bool japan;
  } cases[] = {{"japanese", true}, {"english", false}, {"korean", false}};
  for (const Case& c : cases) {
    SettingData::Instance()->language = c.language;
    plat::GameObject& root = make("otherGames");
    auto* panel = root.addComponent<OtherGamesUI>();
    panel->japanIcon = &make("Japan", &root);
    panel->globalIcon = &make("Global", &root);
    // Both icons start the wrong way round, so the panel has to switch each of them for the checks
    // to pass.
    panel->japanIcon->setActive(!c.japan);
    panel->globalIcon->setActive(c.japan);
    root.setActive(true);
    EXPECT_EQ(panel->japanIcon->activeSelf(), c.japan) << c.language;
    EXPECT_EQ(panel->globalIcon->activeSelf(), !c.japan) << c.language;
  }
}

TEST_F(MenuPanelsTest, TheOptionsOpenTheStorePageOfTheirData) {
  auto recorder = std::make_unique<plat::RecordingBrowser>();
  // Ownership moves to the platform in the next call, so this plain pointer is kept to read the
  // record and is valid only while that browser stays installed.
  plat::RecordingBrowser* browser = recorder.get();
  plat::setBrowser(std::move(recorder));
  plat::GameObject& root = make("option");
  auto* option = root.addComponent<OptionUI>();
  // The root is never activated here: the button needs only the address field.
  option->ButtonAct_OtherGame();
  EXPECT_TRUE(browser->opened().empty()) << "no address, nothing opened";
  option->otherGameURL = "https://example.com/maker";
  option->ButtonAct_OtherGame();
  ASSERT_EQ(browser->opened().size(), 1u);
  EXPECT_EQ(browser->opened()[0], "https://example.com/maker");
}

}  // namespace
