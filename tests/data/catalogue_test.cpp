#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bg_static.hpp"
#include "data/boost_static.hpp"
#include "data/catalogue_loader.hpp"
#include "data/item_option_static.hpp"
#include "data/item_static.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/season_static.hpp"
#include "data/start_flag_state.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "tests/data/data_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace tenring::testing {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> Ids(const ItemStatic::List& list) {
  std::vector<std::string> out;
  for (const ItemStatic* i : list) out.push_back(i->Id());
  return out;
}

class CatalogueTest : public DataFixture {};

TEST_F(CatalogueTest, FirstRecordOfAKeyWinsAndRecordsSwitchThemselvesOff) {
  ItemStatic& first = makeItem("scope02", TqItemType::Scope);
  ItemStatic& second = makeItem("scope02", TqItemType::Bullet);
  EXPECT_EQ(ItemStatic::Find("scope02"), &first);
  EXPECT_EQ(ItemStatic::dict().size(), 1u);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_FALSE(second.gameObject().activeSelf());
  ItemStatic::MakeList();
  EXPECT_EQ(Ids(ItemStatic::bulletList()), std::vector<std::string>{});
  EXPECT_EQ(Ids(ItemStatic::scopeList()), std::vector<std::string>{"scope02"});

  SeasonStatic& s1 = makeSeason("airgunSeason01", TqGameMode::AirGun, 10);
  makeSeason("airgunSeason01", TqGameMode::AirGun, 20);
  EXPECT_EQ(SeasonStatic::Find("airgunSeason01"), &s1);
}

TEST_F(CatalogueTest, OptionPicturesRegisterByOptionTypeAndBoostsByName) {
  auto option = [&](const std::string& name, ItemOption::OptionType type, const std::string& sprite) {
    plat::GameObject& g = engine().createObject(name);
    g.setActive(false);
    auto* o = g.addComponent<ItemOptionStatic>();
    o->optionType = type;
    o->showcaseSprite = sprite;
    g.setActive(true);
    return o;
  };
  ItemOptionStatic* a = option("one", ItemOption::OptionType::Stability, "first");
  option("two", ItemOption::OptionType::Stability, "second");
  ItemOptionStatic* c = option("three", ItemOption::OptionType::Zoom2, "third");
  EXPECT_EQ(ItemOptionStatic::Find(ItemOption::OptionType::Stability), a);
  EXPECT_EQ(ItemOptionStatic::Find(ItemOption::OptionType::Zoom2), c);
  EXPECT_EQ(ItemOptionStatic::Find(ItemOption::OptionType::TimeScale), nullptr);

  plat::GameObject& g = engine().createObject("zoom");
  auto* boost = g.addComponent<BoostStatic>();
  EXPECT_EQ(boost->itemId, "zoom");
  EXPECT_EQ(BoostStatic::Find("zoom"), boost);
  EXPECT_FALSE(g.activeSelf());
}

TEST_F(CatalogueTest, RecordsMadeBeforeTheBootSceneRanAreNotRegistered) {
  StartFlagState::isStart(false);
  ItemStatic& early = makeItem("glove02", TqItemType::Glove);
  EXPECT_EQ(ItemStatic::Find("glove02"), nullptr);
  EXPECT_FALSE(early.gameObject().activeSelf()) << "still inert";
  StartFlagState::isStart(true);
  ItemStatic& later = makeItem("glove02", TqItemType::Glove);
  EXPECT_EQ(ItemStatic::Find("glove02"), &later);
}

TEST_F(CatalogueTest, EachEngineStartsWithEmptyCataloguesAndNoStartFlag) {
  makeBaseItems();
  makeSeason("airgunSeason01", TqGameMode::AirGun);
  ASSERT_EQ(ItemStatic::list().size(), 8u);
  restartEngine();
  EXPECT_FALSE(StartFlagState::isStart());
  EXPECT_TRUE(ItemStatic::dict().empty());
  EXPECT_TRUE(ItemStatic::list().empty());
  EXPECT_TRUE(ItemStatic::airgunList().empty());
  EXPECT_TRUE(SeasonStatic::dict().empty());
  EXPECT_TRUE(BoostStatic::dict().empty());
}

TEST_F(CatalogueTest, MakeListSortsByIdAndSplitsByType) {
  for (const char* id : {"scope10", "aGun02", "scope02", "aPistol01", "aGun01", "scope01", "license03"})
    makeItem(id, id[0] == 's'   ? TqItemType::Scope
                 : id[1] == 'G' ? TqItemType::Airgun
                 : id[1] == 'P' ? TqItemType::Airpistol
                                : TqItemType::License);
  EXPECT_TRUE(ItemStatic::list().empty()) << "lists are made by MakeList only";
  ItemStatic::MakeList();
  EXPECT_EQ(Ids(ItemStatic::list()),
            (std::vector<std::string>{"aGun01", "aGun02", "aPistol01", "license03", "scope01", "scope02", "scope10"}));
  EXPECT_EQ(Ids(ItemStatic::scopeList()), (std::vector<std::string>{"scope01", "scope02", "scope10"}));
  EXPECT_EQ(Ids(*ItemStatic::GetList(TqItemType::Airgun)), (std::vector<std::string>{"aGun01", "aGun02"}));
  EXPECT_EQ(ItemStatic::GetList(TqItemType::Goggle), &ItemStatic::goggleList());
  EXPECT_TRUE(ItemStatic::GetList(TqItemType::Goggle)->empty());
  EXPECT_EQ(ItemStatic::GetList(static_cast<TqItemType>(5)), nullptr);

  makeSeason("shotgunSeason02", TqGameMode::ShotGun);
  makeSeason("airgunSeason02", TqGameMode::AirGun);
  makeSeason("shotgunSeason01", TqGameMode::ShotGun);
  makeSeason("airgunSeason01", TqGameMode::AirGun);
  makeSeason("airpistolSeason01", TqGameMode::AirPistol);
  SeasonStatic::MakeList();
  std::vector<std::string> keys;
  for (const SeasonStatic* s : SeasonStatic::list()) keys.push_back(s->name());
  EXPECT_EQ(keys, (std::vector<std::string>{"airgunSeason01", "airgunSeason02", "airpistolSeason01", "shotgunSeason01",
                                            "shotgunSeason02"}));
  EXPECT_EQ(SeasonStatic::GetSeasonStatic(TqGameMode::ShotGun, 1)->name(), "shotgunSeason02");
  EXPECT_EQ(SeasonStatic::GetSeasonStatic(TqGameMode::AirGun, 0)->name(), "airgunSeason01");
  EXPECT_EQ(SeasonStatic::GetSeasonStatic(TqGameMode::AirPistol, 1), nullptr);
  EXPECT_EQ(SeasonStatic::GetSeasonStatic(static_cast<TqGameMode>(3), 0), nullptr);
}

TEST_F(CatalogueTest, ADestroyedRecordLeavesItsDictionaryAndLists) {
  ItemStatic& item = makeItem("bullet02", TqItemType::Bullet);
  makeItem("bullet03", TqItemType::Bullet);
  ItemStatic::MakeList();
  engine().destroy(item.gameObject());
  step();
  EXPECT_EQ(ItemStatic::Find("bullet02"), nullptr);
  EXPECT_EQ(Ids(ItemStatic::list()), std::vector<std::string>{"bullet03"});
  EXPECT_EQ(Ids(ItemStatic::bulletList()), std::vector<std::string>{"bullet03"});
}

// Catalogue files written to the scratch folder.
class LoaderTest : public DataFixture {
 protected:
  std::filesystem::path file(const std::string& name, std::string_view text) {
    writeAsset("catalogues/" + name, text);
    return scratchAssetDir() / "catalogues" / name;
  }
};

constexpr const char* kItems = R"({
  "type": "ItemStatic",
  "records": {
    "glove02": {"itemType": "Glove", "itemName": "item-glove02", "showcasePrefabPath": "items/show/glove02",
                "itemOption": {"optionType": "Stability", "optionValue": 0.1},
                "limitLicense": 0, "cost": {"type": "coin", "amount": 1000}, "isAdFreeAvailable": true},
    "glove01": {"itemType": 20, "itemName": "item-glove01", "showcasePrefabPath": "items/show/glove01",
                "limitLicense": 0, "cost": {"type": "free", "amount": 0}}
  }
})";

TEST_F(LoaderTest, BuildsRegistersAndListsTheRecords) {
  CatalogueLoadResult r = CatalogueLoader::LoadFiles({file("items.json", kItems)});
  ASSERT_TRUE(r.ok()) << r.error->message();
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.recordCount, 2);
  ItemStatic* glove = ItemStatic::Find("glove02");
  ASSERT_NE(glove, nullptr);
  EXPECT_EQ(glove->itemType, TqItemType::Glove);
  EXPECT_EQ(glove->itemName, "item-glove02");
  EXPECT_EQ(glove->itemOption, (ItemOption{ItemOption::OptionType::Stability, 0.1f}));
  EXPECT_EQ(glove->cost, TqCost(TqCostType::coin, 1000));
  EXPECT_TRUE(glove->isAdFreeAvailable);
  EXPECT_EQ(ItemStatic::Find("glove01")->itemOption.optionType, ItemOption::OptionType::None);
  EXPECT_EQ(Ids(ItemStatic::gloveList()), (std::vector<std::string>{"glove01", "glove02"}));
  EXPECT_FALSE(glove->gameObject().activeSelf());
  EXPECT_EQ(glove->gameObject().transform().parent()->gameObject().name(), "catalogue-items");
}

TEST_F(LoaderTest, RecordsSurviveASceneLoad) {
  writeSceneList({"next"});
  writeAsset("scenes/next.json", R"({"objects": [{"name": "empty"}]})");
  writeAsset("catalogues/items.json", kItems);
  useScratchAssets();
  StartFlagState::isStart(true);
  ASSERT_TRUE(CatalogueLoader::LoadFiles({scratchAssetDir() / "catalogues/items.json"}).ok());
  ASSERT_OK(engine().scenes().loadImmediately("next"));
  step(2);
  ASSERT_NE(ItemStatic::Find("glove02"), nullptr);
  EXPECT_TRUE(ItemStatic::Find("glove02")->alive());
}

TEST_F(LoaderTest, TheBootComponentLoadsTheNamedFilesOfItsFolder) {
  writeAsset("catalogues/boosts.json", R"({"type": "BoostStatic", "records": {
      "slow": {"boostIcon": "boost-slow", "boostDescString": "d", "isPercentage": true,
               "boostValue": [20, 40], "boostCost": [{"type": "coin", "amount": 200}, {"type": "coin", "amount": 500}]}}})");
  writeAsset("scenes/boot.json", R"({"objects": [{"name": "catalogues", "components": [
      {"type": "CatalogueLoader", "folder": "catalogues", "files": ["boosts.json"]}]}]})");
  writeSceneList({"boot"});
  useScratchAssets();
  StartFlagState::isStart(true);
  ASSERT_OK(engine().scenes().loadImmediately("boot"));
  BoostStatic* slow = BoostStatic::Find("slow");
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->boostValue, (std::vector<int32_t>{20, 40}));
  EXPECT_EQ(slow->boostCost[1], TqCost(TqCostType::coin, 500));
  ASSERT_EQ(BoostStatic::list().size(), 1u);
  auto* loader = engine().findFirstOfType<CatalogueLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->result().ok()) << loader->result().error->message();
}

TEST_F(LoaderTest, AKeyDefinedTwiceKeepsTheFirstAndWarns) {
  auto a = file("a.json", kItems);
  auto b = file("b.json", R"({"type": "ItemStatic", "records": {
      "glove02": {"itemType": "Glove", "itemName": "other", "showcasePrefabPath": "x", "limitLicense": 3,
                  "cost": {"type": "coin", "amount": 9}}}})");
  CatalogueLoadResult r = CatalogueLoader::LoadFiles({a, b});
  ASSERT_TRUE(r.ok()) << r.error->message();
  EXPECT_EQ(ItemStatic::Find("glove02")->itemName, "item-glove02");
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_THAT(r.warnings[0], HasSubstr("b.json"));
  EXPECT_THAT(r.warnings[0], HasSubstr("'glove02'"));
  EXPECT_THAT(r.warnings[0], HasSubstr("the first one is kept"));
}

TEST_F(LoaderTest, WarnsWhenNothingCouldRegister) {
  StartFlagState::isStart(false);
  CatalogueLoadResult r = CatalogueLoader::LoadFiles({file("items.json", kItems)});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(ItemStatic::dict().empty());
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_THAT(r.warnings[0], HasSubstr("boot scene"));
}

TEST_F(LoaderTest, AnOptionValueWithoutAnOptionTypeWarns) {
  CatalogueLoadResult r = CatalogueLoader::LoadFiles({file("items.json", R"({"type": "ItemStatic", "records": {
      "aGun02": {"itemType": "Airgun", "itemName": "n", "showcasePrefabPath": "s", "limitLicense": 0,
                 "cost": {"type": "coin", "amount": 5}, "itemOption": {"optionType": "None", "optionValue": 0.2}}}})")});
  ASSERT_TRUE(r.ok()) << r.error->message();
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_THAT(r.warnings[0], HasSubstr("field 'itemOption.optionValue'"));
}

TEST_F(LoaderTest, TheErrorNamesTheFileTheRecordAndTheField) {
  auto path = file("items.json", R"({"type": "ItemStatic", "records": {
      "aGun02": {"itemType": "Airgun", "itemName": "n", "showcasePrefabPath": "s", "limitLicense": 0,
                 "cost": {"type": "coin", "amount": "1500"}}}})");
  CatalogueLoadResult r = CatalogueLoader::LoadFiles({path});
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->message(),
            path.string() + ": object 'aGun02', component 'ItemStatic', field 'cost.amount': expected a whole number");
}

TEST_F(LoaderTest, MalformedFilesStopTheLoad) {
  const std::string item = R"("itemType": "Airgun", "itemName": "n", "showcasePrefabPath": "s", "limitLicense": 0)";
  const std::string coin = R"("cost": {"type": "coin", "amount": 10})";
  auto items = [&](const std::string& record) {
    return R"({"type": "ItemStatic", "records": {"aGun02": {)" + record + "}}}";
  };
  const std::string season =
      R"("gameMode": "ShotGun", "showcaseSpriteName": "s", "backgroundSceneName": "bg",
         "targetScoreCurve": [[0, 5], [99, 8]], "firstGoldReward": {"type": "bucks", "amount": 5},
         "clearReward": {"type": "coin", "amount": 50}, "unlockCost": {"type": "free", "amount": 0})";
  const std::string ten = R"("finalStarLimit": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10])";
  const std::string three =
      R"("finalRankReward": [{"type": "coin", "amount": 1}, {"type": "coin", "amount": 2}, {"type": "coin", "amount": 3}])";
  auto seasons = [&](const std::string& record) {
    return R"({"type": "SeasonStatic", "records": {"shotgunSeason01": {)" + record + "}}}";
  };
  struct Case {
    std::string text;
    std::vector<std::string> expected;  // parts of the message
  } cases[] = {
      {items(item + R"(, "cost": {"type": "gems", "amount": 10})"),
       {"object 'aGun02'", "field 'cost.type'", "unknown value \"gems\""}},
      {items(item + R"(, "cost": {"type": "coin", "amount": -5})"), {"field 'cost.amount'", "negative"}},
      {items(item + R"(, "cost": {"type": "coin", "amount": 5, "currency": 1})"),
       {"field 'cost.currency'", "unknown key"}},
      {items(item + R"(, "cost": {"type": "coin"})"), {"field 'cost.amount'", "missing"}},
      {items(item + R"(, "cost": 10)"), {"field 'cost'", "expected {\"type\", \"amount\"}"}},
      {items(item), {"object 'aGun02'", "field 'cost'", "missing"}},
      {items(item + ", " + coin + R"(, "colour": "red")"), {"field 'colour'", "unknown field"}},
      {items(item + ", " + coin + R"(, "type": "ItemStatic")"), {"field 'type'", "unknown field"}},
      {items(R"("itemType": "Rifle", "itemName": "n", "showcasePrefabPath": "s", "limitLicense": 0, )" + coin),
       {"field 'itemType'", "unknown value \"Rifle\""}},
      {items(R"("itemType": 5, "itemName": "n", "showcasePrefabPath": "s", "limitLicense": 0, )" + coin),
       {"field 'itemType'", "not an item type: 5"}},
      {items(item + ", " + coin + R"(, "itemOption": {"optionType": "Sharpness", "optionValue": 1})"),
       {"field 'itemOption.optionType'"}},
      {items(item + ", " + coin + R"(, "isAdFreeAvailable": "yes")"), {"field 'isAdFreeAvailable'", "true or false"}},
      {seasons(season + ", " + three + R"(, "finalStarLimit": [1, 2, 3])"),
       {"object 'shotgunSeason01'", "component 'SeasonStatic'", "field 'finalStarLimit'", "found 3"}},
      {seasons(
           season + ", " + ten +
           R"(, "finalRankReward": [{"type": "coin", "amount": 1}, {"type": "gold", "amount": 2}, {"type": "coin", "amount": 3}])"),
       {"field 'finalRankReward[1].type'"}},
      {seasons(season + ", " + ten + R"(, "finalRankReward": [{"type": "coin", "amount": 1}])"),
       {"field 'finalRankReward'", "expected 3 entries"}},
      {seasons(R"("gameMode": "ShotGun", "showcaseSpriteName": "s", "backgroundSceneName": "bg",
                  "targetScoreCurve": "steep", "firstGoldReward": {"type": "bucks", "amount": 5},
                  "clearReward": {"type": "coin", "amount": 50}, "unlockCost": {"type": "free", "amount": 0}, )" +
               ten + ", " + three),
       {"field 'targetScoreCurve'"}},
      {seasons(R"("gameMode": 4, "showcaseSpriteName": "s", "backgroundSceneName": "bg",
                  "targetScoreCurve": [[0, 5]], "firstGoldReward": {"type": "bucks", "amount": 5},
                  "clearReward": {"type": "coin", "amount": 50}, "unlockCost": {"type": "free", "amount": 0}, )" +
               ten + ", " + three),
       {"field 'gameMode'", "not a discipline"}},
      {R"({"type": "BoostStatic", "records": {"zoom": {"boostIcon": "i", "boostDescString": "d", "isPercentage": true,
          "boostValue": [15, 30, 45], "boostCost": [{"type": "coin", "amount": 200}, {"type": "coin", "amount": 500}]}}})",
       {"object 'zoom'", "field 'boostValue'", "as many values as prices"}},
      {R"({"type": "ItemStatic", "records": {"aGun02": {)" + item + ", " + coin + "}, \"aGun02\": {" + item + ", " +
           coin + "}}}",
       {"items.json", "\"aGun02\" appears twice"}},
      {R"({"type": "ItemStatic", "records": {"aGun02": {"itemType": "Airgun",}}})",
       {"items.json", "not valid JSON", "line 1"}},
      {R"({"type": "WeaponStatic", "records": {}})", {"items.json", "field 'type'", "unknown catalogue type"}},
      {R"({"type": "ItemStatic", "records": [], "extra": 1})", {"field 'extra'", "unknown key"}},
      {R"({"type": "ItemStatic", "records": []})", {"field 'records'"}},
      {R"({"type": "ItemStatic", "records": {"a/b": {}}})", {"'/'"}},
      {R"([1, 2])", {"items.json", "expected {\"type\""}},
  };
  for (const Case& c : cases) {
    restartEngine();
    registerCatalogueTypes();
    StartFlagState::isStart(true);
    // A valid file read first must not register either.
    auto good = file("boosts.json", R"({"type": "BoostStatic", "records": {"slow": {"boostIcon": "i",
        "boostDescString": "d", "isPercentage": true, "boostValue": [1], "boostCost": [{"type": "coin", "amount": 1}]}}})");
    CatalogueLoadResult r = CatalogueLoader::LoadFiles({good, file("items.json", c.text)});
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_THAT(r.error->message(), HasSubstr("items.json")) << c.text;
    for (const std::string& part : c.expected) EXPECT_THAT(r.error->message(), HasSubstr(part)) << c.text;
    EXPECT_TRUE(BoostStatic::dict().empty()) << c.text;
    EXPECT_TRUE(ItemStatic::dict().empty()) << c.text;
    EXPECT_TRUE(SeasonStatic::dict().empty()) << c.text;
  }
}

TEST_F(LoaderTest, AMissingFileIsAnError) {
  CatalogueLoadResult r = CatalogueLoader::LoadFolder(scratchAssetDir() / "nowhere", {"items.json"});
  ASSERT_TRUE(r.error);
  EXPECT_THAT(r.error->message(), HasSubstr("items.json: cannot be read"));
}

}  // namespace
}  // namespace tenring::testing
