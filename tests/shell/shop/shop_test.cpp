// The equipment shop on its shipped template: the pages of every item kind,
// buying (paid, owned, worn and saved), a purchase the player cannot afford,
// wearing, the licence lock, a quick double tap on buy, the free use after a
// rewarded video, the remembered pages and the way back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "core/tq_object.hpp"
#include "core/tq_resources.hpp"
#include "data/item_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/shop/shop_ui.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

struct ItemRow {
  const char* id;
  TqItemType type;
  TqCost cost;
  int32_t limitLicense;
  bool adFree;
};

// Two or three items of each kind, the first the base item the profile
// starts with; ids sort in shop order.
const std::vector<ItemRow>& catalogue() {
  static const std::vector<ItemRow> rows = {
      {"aGun01", TqItemType::Airgun, {TqCostType::free, 0}, 0, false},
      {"aGun02", TqItemType::Airgun, {TqCostType::coin, 1500}, 0, false},
      {"aGun03", TqItemType::Airgun, {TqCostType::coin, 4000}, 2, true},
      {"sGun01", TqItemType::Shotgun, {TqCostType::free, 0}, 0, false},
      {"sGun02", TqItemType::Shotgun, {TqCostType::coin, 2000}, 0, false},
      {"aPistol01", TqItemType::Airpistol, {TqCostType::free, 0}, 0, false},
      {"aPistol02", TqItemType::Airpistol, {TqCostType::bucks, 50}, 0, false},
      {"scope01", TqItemType::Scope, {TqCostType::free, 0}, 0, false},
      {"scope02", TqItemType::Scope, {TqCostType::coin, 900}, 0, true},
      {"bullet01", TqItemType::Bullet, {TqCostType::free, 0}, 0, false},
      {"bullet02", TqItemType::Bullet, {TqCostType::coin, 800}, 0, false},
      {"goggle01", TqItemType::Goggle, {TqCostType::free, 0}, 0, false},
      {"goggle02", TqItemType::Goggle, {TqCostType::bucks, 30}, 0, false},
      {"glove01", TqItemType::Glove, {TqCostType::free, 0}, 0, false},
      {"glove02", TqItemType::Glove, {TqCostType::coin, 1000}, 0, false},
      {"license01", TqItemType::License, {TqCostType::free, 0}, 0, false},
      {"license02", TqItemType::License, {TqCostType::coin, 2000}, 0, false},
      {"license03", TqItemType::License, {TqCostType::coin, 8000}, 1, false},
  };
  return rows;
}

// The credit shop's stand-in: records what it was started with.
class CreditShopProbe : public TqObject {
 public:
  void Startup(const plat::Value& arg) override {
    const std::string* text = std::get_if<std::string>(&arg);
    started.push_back(text ? *text : std::string("(no text)"));
  }
  std::vector<std::string> started;
};

class ShopTest : public screens_testing::AdScreensFixture {
 protected:
  void SetUp() override {
    AdScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* clip : {"showcase.controller", "showcase-idle.clip", "showcase-up.clip", "showcase-right.clip",
                             "showcase-left.clip"}) {
      const std::string path = std::string("clips/shop/") + clip + ".json";
      writeAsset(path, tenring::testing::readFileText(repositoryAssetDir() / path));
    }
    // One showcase model, to see it put on the stage.
    writeAsset("resources/items/show/aGun02.prefab.json", R"({"object": {"name": "aGun02"}})");
    makeItems();
    makeShopMachine();
    // The licence badges, by name as the main menu registers them.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "license-0" + std::to_string(i);
      auto sprite = TqResources::Load<plat::Sprite>("ui/" + name);
      ASSERT_TRUE(sprite && *sprite) << name;
      SpriteProvider::Instance()->spriteStock[name] = *sprite;
    }
    writeAsset("templates/shop.json", tenring::testing::readFileText(repositoryAssetDir() / "templates/shop.json"));
    auto templ = plat::loadTemplateFile("shop");
    ASSERT_TRUE(templ) << tenring::testing::messageOf(templ);
    auto copy = plat::instantiate(*templ, &screenLayer().transform());
    ASSERT_TRUE(copy) << tenring::testing::messageOf(copy);
    root_ = *copy;
    shop_ = root_->getComponent<ShopUI>();
    ASSERT_NE(shop_, nullptr);
  }

  void makeItems() {
    for (const ItemRow& row : catalogue()) {
      plat::GameObject& g = engine().createObject(row.id);
      g.setActive(false);
      auto* s = g.addComponent<ItemStatic>();
      s->itemType = row.type;
      s->itemName = std::string("item-") + row.id;
      s->cost = row.cost;
      s->limitLicense = row.limitLicense;
      s->isAdFreeAvailable = row.adFree;
      s->showcasePrefabPath = std::string("items/show/") + row.id;
      g.setActive(true);
    }
    ItemStatic::MakeList();
  }

  // A main machine with the shop state entered from the title.
  void makeShopMachine() {
    static const char* kGraph = R"({"start": "title", "globalTransitions": {"SHOP": "shop"}, "states": [
        {"name": "title", "transitions": {"AIRGUN": "airgun"}}, {"name": "airgun"},
        {"name": "shop", "transitions": {"BACK": "<previous>"}}]})";
    auto graph = plat::fsm::parseGraph(nlohmann::json::parse(kGraph), "main", "");
    ASSERT_TRUE(graph) << tenring::testing::messageOf(graph);
    ASSERT_TRUE(machine().setGraph(*graph));
    step();
  }

  void startAds(bool videosFill = true) {
    sdk_->setDefaultLoad(plat::ads::AdKind::Rewarded, {videosFill, 1, "no fill", true});
    engine().createObject("adHandler").addComponent<AdHandler>();
    stepSeconds(1);
  }

  void open(TqItemType type = TqItemType::Airgun) {
    shop_->currentItemType = type;
    root_->setActive(true);
    step();
  }
  // The page of an id in its type's list.
  void showItem(const std::string& id) {
    ItemStatic* item = ItemStatic::Find(id);
    ASSERT_NE(item, nullptr);
    shop_->ChangeTab(item->itemType);
    while (shop_->currentPage > 0) shop_->ButtonAct_Prev();
    while (shop_->itemName != id && shop_->currentPage + 1 < int32_t(shop_->itemList->size())) shop_->ButtonAct_Next();
    ASSERT_EQ(shop_->itemName, id);
  }
  bool owned(const std::string& id) const {
    const auto& list = *user().purchasedItemList;
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  bool worn(const std::string& id) const {
    const auto& list = *user().equippedItemList;
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  int actionTab() const { return shop_->actionTab->GetCurrentTab(); }
  int freeTab() const { return shop_->freeTab->GetCurrentTab(); }
  int openDialogs() const {
    int n = 0;
    for (Dialogue* d : engine().findAllOfType<Dialogue>())
      if (d->gameObject().activeInHierarchy()) ++n;
    return n;
  }
  // The saved file, read by a fresh start.
  UserData& reloaded() {
    restartEngine();
    bootAgain();
    return *DataClass::Instance()->userData;
  }

  plat::GameObject* root_ = nullptr;
  ShopUI* shop_ = nullptr;
};

TEST_F(ShopTest, EachKindPagesThroughItsItemsInIdOrderFromTheWornOne) {
  struct Case {
    TqItemType type;
    std::vector<std::string> ids;
    int highlight;
    bool companion;
  };
  const Case cases[] = {
      {TqItemType::Airgun, {"aGun01", "aGun02", "aGun03"}, 0, true},
      {TqItemType::Scope, {"scope01", "scope02"}, 0, true},
      {TqItemType::Airpistol, {"aPistol01", "aPistol02"}, 1, true},
      {TqItemType::Goggle, {"goggle01", "goggle02"}, 1, true},
      {TqItemType::Shotgun, {"sGun01", "sGun02"}, 2, true},
      {TqItemType::Bullet, {"bullet01", "bullet02"}, 2, true},
      {TqItemType::Glove, {"glove01", "glove02"}, 3, false},
      {TqItemType::License, {"license01", "license02", "license03"}, 4, false},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemTypeName(c.type));
    shop_->ChangeTab(c.type);
    EXPECT_EQ(shop_->itemName, c.ids.front()) << "opens on the worn base item";
    EXPECT_TRUE(shop_->equippedMark->activeSelf());
    EXPECT_EQ(actionTab(), 2) << "worn";
    EXPECT_FALSE(shop_->prevButton->interactable());
    EXPECT_EQ(shop_->typeTab->GetCurrentTab(), c.highlight);
    EXPECT_EQ(shop_->otherButton->activeSelf(), c.companion);
    for (size_t i = 1; i < c.ids.size(); ++i) shop_->ButtonAct_Next();
    shop_->ButtonAct_Next();
    EXPECT_EQ(shop_->itemName, c.ids.back()) << "stays on the last page";
    EXPECT_FALSE(shop_->nextButton->interactable());
    EXPECT_FALSE(shop_->equippedMark->activeSelf());
    EXPECT_EQ(shop_->itemNameText->text, plat::Localization::get("item-" + c.ids.back()));
    EXPECT_EQ(actionTab(), 0) << "not owned: the price";
    EXPECT_EQ(shop_->costControl->Cost().amount, ItemStatic::Find(c.ids.back())->cost.amount);
    for (size_t i = 0; i < c.ids.size(); ++i) shop_->ButtonAct_Prev();
    EXPECT_EQ(shop_->currentPage, 0) << "stays on the first page";
  }
}

TEST_F(ShopTest, TheShowcaseTakesTheModelOnAndMovesTheLastOneOut) {
  open();
  plat::GameObject* enter = shop_->showcaseAnchor[1].get();
  plat::GameObject* leave = shop_->showcaseAnchor[0].get();
  ASSERT_TRUE(enter && leave);
  auto modelOn = [](plat::GameObject* anchor) {
    const auto& children = anchor->transform().children();
    return children.size() == 1 ? children[0]->gameObject().name() : std::to_string(children.size()) + " models";
  };
  shop_->ButtonAct_Next();
  step();
  EXPECT_EQ(modelOn(enter).rfind("aGun02", 0), 0u) << modelOn(enter);
  shop_->ButtonAct_Next();
  step();
  EXPECT_EQ(modelOn(enter).rfind("aGun03", 0), 0u) << modelOn(enter);
  EXPECT_EQ(modelOn(leave).rfind("aGun02", 0), 0u) << "the last model leaves through anchor 0";
  stepSeconds(1);
  EXPECT_TRUE(leave->transform().children().empty()) << "and is gone when the clip ends";
  EXPECT_FALSE(shop_->cardImage->gameObject().activeSelf());

  // A licence has its badge model; one without a model shows its badge
  // picture on the card instead.
  shop_->TabSelect_License();
  step();
  EXPECT_EQ(modelOn(enter).rfind("license01", 0), 0u) << modelOn(enter);
  EXPECT_FALSE(shop_->cardImage->gameObject().activeSelf());
  ItemStatic::Find("license03")->showcasePrefabPath = "items/show/none";
  shop_->ButtonAct_Next();
  shop_->ButtonAct_Next();
  step();
  EXPECT_TRUE(enter->transform().children().empty()) << modelOn(enter);
  EXPECT_TRUE(shop_->cardImage->gameObject().activeSelf());
  EXPECT_EQ(shop_->cardImage->sprite, SpriteProvider::GetSprite("license-02"));
  EXPECT_NE(shop_->cardImage->sprite, nullptr);
}

TEST_F(ShopTest, BuyingEachKindPaysWearsAndSavesAtOnce) {
  const std::vector<std::string> ids = {"aGun02",   "sGun02",   "aPistol02", "scope02",
                                        "bullet02", "goggle02", "glove02",   "license02"};
  user().Coin(100000);
  user().Bucks(1000);
  open();
  int coins = 100000, bucks = 1000;
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    showItem(id);
    const TqCost cost = ItemStatic::Find(id)->cost;
    shop_->ButtonAct_BuyItem();
    (cost.type == TqCostType::coin ? coins : bucks) -= cost.amount;
    EXPECT_EQ(user().Coin(), coins);
    EXPECT_EQ(user().Bucks(), bucks);
    EXPECT_TRUE(owned(id));
    EXPECT_TRUE(worn(id));
    EXPECT_EQ(actionTab(), 2);
    EXPECT_TRUE(shop_->equippedMark->activeSelf());
  }
  EXPECT_EQ(openDialogs(), 0);
  UserData& saved = reloaded();
  EXPECT_EQ(saved.Coin(), coins);
  EXPECT_EQ(saved.Bucks(), bucks);
  for (const std::string& id : ids) {
    EXPECT_NE(std::find(saved.purchasedItemList->begin(), saved.purchasedItemList->end(), id),
              saved.purchasedItemList->end())
        << id;
    EXPECT_NE(std::find(saved.equippedItemList->begin(), saved.equippedItemList->end(), id),
              saved.equippedItemList->end())
        << id;
  }
}

TEST_F(ShopTest, APurchaseThePlayerCannotAffordOpensTheNotEnoughDialogAndChangesNothing) {
  struct Case {
    const char* id;
    const char* message;
  };
  const Case cases[] = {{"aGun02", "notEnoughCoin"}, {"aPistol02", "notEnoughBucks"}};
  plat::GameObject& creditShop = make("creditShop");
  auto* probe = creditShop.addComponent<CreditShopProbe>();
  GameObjectProvider::InsertObject(&creditShop);
  user().Coin(1499);
  user().Bucks(49);
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    showItem(c.id);
    shop_->ButtonAct_BuyItem();
    step();
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_FALSE(owned(c.id));
    EXPECT_FALSE(worn(c.id));
    EXPECT_EQ(actionTab(), 0);
    for (Dialogue* d : engine().findAllOfType<Dialogue>()) {
      EXPECT_EQ(d->messageText->text, plat::Localization::get(c.message));
      d->ButtonActSelect(0);  // "buy": the credit shop
    }
    stepSeconds(1);
  }
  EXPECT_EQ(probe->started, (std::vector<std::string>{"coin", "bucks"})) << "on the tab of the missing currency";
  EXPECT_EQ(user().Coin(), 1499);
  EXPECT_EQ(user().Bucks(), 49);
}

TEST_F(ShopTest, TappingBuyTwiceQuicklyChargesOnce) {
  user().Coin(5000);
  open();
  showItem("aGun02");
  shop_->ButtonAct_BuyItem();
  shop_->ButtonAct_BuyItem();
  step();
  shop_->ButtonAct_BuyItem();
  EXPECT_EQ(user().Coin(), 3500);
  EXPECT_EQ(std::count(user().purchasedItemList->begin(), user().purchasedItemList->end(), "aGun02"), 1);
  EXPECT_EQ(openDialogs(), 0);
}

TEST_F(ShopTest, AnOwnedItemIsWornWithoutPayingAgain) {
  user().Coin(5000);
  open();
  showItem("aGun02");
  shop_->ButtonAct_BuyItem();
  showItem("aGun01");
  EXPECT_EQ(actionTab(), 1) << "owned, not worn: wear";
  shop_->ButtonAct_EquipItem();
  EXPECT_TRUE(worn("aGun01"));
  EXPECT_FALSE(worn("aGun02")) << "one rifle at a time";
  EXPECT_EQ(actionTab(), 2);
  EXPECT_EQ(user().Coin(), 3500);
  // An owned licence has no action.
  showItem("license01");
  user().equippedItemList->clear();
  shop_->UpdateUI();
  EXPECT_EQ(actionTab(), -1);
}

TEST_F(ShopTest, TheLicenceLockShowsTheNeededLicenceAndRefusesThePurchase) {
  user().Coin(100000);
  open();
  showItem("aGun03");  // needs licence 2, shown as "licence 3"
  EXPECT_TRUE(shop_->licenseLock->activeSelf());
  EXPECT_EQ(shop_->licenseLockText->text, "Licence 3 required");
  EXPECT_EQ(shop_->licenseLockImage->sprite, SpriteProvider::GetSprite("license-02"));
  EXPECT_NE(shop_->licenseLockImage->sprite, nullptr);
  shop_->ButtonAct_BuyItem();
  step();
  EXPECT_EQ(shownToast(), "Licence 3 required");
  EXPECT_FALSE(owned("aGun03"));
  EXPECT_EQ(user().Coin(), 100000);

  // Licence 2 (page 2) bought, after licence 1: the profile's licence rises
  // to the page, and the rifle unlocks.
  showItem("license02");
  shop_->ButtonAct_BuyItem();
  EXPECT_EQ(user().License(), 1);
  showItem("license03");
  shop_->ButtonAct_BuyItem();
  EXPECT_EQ(user().License(), 2);
  showItem("aGun03");
  EXPECT_FALSE(shop_->licenseLock->activeSelf());
  shop_->ButtonAct_BuyItem();
  EXPECT_TRUE(owned("aGun03"));
}

TEST_F(ShopTest, AFreeItemIsWornOnlyAfterAVideoWatchedToTheEnd) {
  startAds();
  open();
  showItem("scope02");
  EXPECT_EQ(freeTab(), 0);
  const std::string flag = ShopUI::AdFreeFlag("scope02");

  sdk_->scriptShow({false, 0, 0});  // closed early
  shop_->ButtonAct_AdFreeGet();
  stepSeconds(2);
  EXPECT_LE(user().GetFlag(flag), 0);
  EXPECT_FALSE(worn("scope02"));
  EXPECT_EQ(freeTab(), 0);

  sdk_->scriptShow({true, 1, 30});
  shop_->ButtonAct_AdFreeGet();
  step();
  shop_->ButtonAct_AdFreeGet();  // a second tap while the video plays
  shop_->ButtonAct_BuyItem();    // and a purchase
  EXPECT_FALSE(worn("scope02")) << "nothing before the video ends";
  stepSeconds(40);
  EXPECT_EQ(user().GetFlag(flag), 1);
  EXPECT_TRUE(worn("scope02"));
  EXPECT_FALSE(owned("scope02")) << "worn for free, not bought";
  EXPECT_EQ(user().Coin(), 0);
  EXPECT_EQ(reloaded().GetFlag(flag), 1) << "the reward is saved";
}

TEST_F(ShopTest, TheFreeUseFlagWearsTheItemAgainAndAPurchaseClearsIt) {
  open();
  user().SetFlag(ShopUI::AdFreeFlag("scope02"), 1);
  showItem("scope02");
  EXPECT_EQ(freeTab(), 1);
  shop_->ButtonAct_EquipAdFreeItem();
  EXPECT_TRUE(worn("scope02"));
  EXPECT_EQ(freeTab(), -1) << "worn: no free-use button";
  user().Coin(900);
  shop_->ButtonAct_BuyItem();
  EXPECT_TRUE(owned("scope02"));
  EXPECT_EQ(user().GetFlag(ShopUI::AdFreeFlag("scope02")), 0);
}

TEST_F(ShopTest, PagesAreRememberedPerTypeUntilTheShopCloses) {
  open();
  shop_->ButtonAct_Next();
  EXPECT_EQ(shop_->itemName, "aGun02");
  shop_->TabSelect_Other();
  EXPECT_EQ(shop_->currentItemType, TqItemType::Scope);
  EXPECT_EQ(shop_->otherButtonText->text, "Air Rifle");
  shop_->TabSelect_Other();
  EXPECT_EQ(shop_->itemName, "aGun02") << "back on the rifle shown before";
  shop_->TabSelect_Glove();
  shop_->TabSelect_Other();
  EXPECT_EQ(shop_->currentItemType, TqItemType::Glove) << "gloves have no companion";
  shop_->TabSelect_Airgun();
  EXPECT_EQ(shop_->itemName, "aGun02");
  root_->setActive(false);
  step();
  shop_->currentItemType = TqItemType::Airgun;
  root_->setActive(true);
  step();
  EXPECT_EQ(shop_->itemName, "aGun01") << "a new opening starts from the worn item";
}

TEST_F(ShopTest, BackReturnsToTheStateBeforeTheShop) {
  machine().sendEvent("AIRGUN");
  step();
  machine().sendEvent("SHOP");
  step();
  ASSERT_EQ(machine().activeStateName(), "shop");
  open();
  root_->getComponent<BottomMenuShopUI>()->ButtonAct_Back();
  step();
  EXPECT_EQ(machine().activeStateName(), "airgun");
}

// The template's buttons reach the shop's operations.
TEST_F(ShopTest, TheTemplatesButtonsTurnPagesSwitchTypesBuyAndGoBack) {
  auto press = [&](const std::string& path) {
    plat::Transform* t = root_->transform().find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* b = t->gameObject().getComponent<plat::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->click();
  };
  machine().sendEvent("SHOP");
  step();
  open();
  user().Coin(5000);
  press("Body/Next");
  EXPECT_EQ(shop_->itemName, "aGun02");
  press("Body/Prev");
  EXPECT_EQ(shop_->itemName, "aGun01");
  press("Body/Next");
  press("Body/Action/Buy");
  EXPECT_TRUE(owned("aGun02"));
  EXPECT_EQ(user().Coin(), 3500);
  press("Body/Prev");
  press("Body/Action/Wear");
  EXPECT_TRUE(worn("aGun01"));
  press("Body/Other");
  EXPECT_EQ(shop_->currentItemType, TqItemType::Scope);
  const std::pair<const char*, TqItemType> tabs[] = {{"Body/Types/Shotgun", TqItemType::Shotgun},
                                                     {"Body/Types/AirPistol", TqItemType::Airpistol},
                                                     {"Body/Types/Glove", TqItemType::Glove},
                                                     {"Body/Types/License", TqItemType::License},
                                                     {"Body/Types/Airgun", TqItemType::Airgun}};
  for (const auto& [path, type] : tabs) {
    press(path);
    EXPECT_EQ(shop_->currentItemType, type) << path;
  }
  press("Bottom/Back");
  step();
  EXPECT_EQ(machine().activeStateName(), "title");
}

}  // namespace
