// The catalogue files the game ships, checked against the rules the game
// code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "data/bg_static.hpp"
#include "data/boost_static.hpp"
#include "data/catalogue_loader.hpp"
#include "data/item_option_static.hpp"
#include "data/item_static.hpp"
#include "data/season_static.hpp"
#include "tests/data/data_fixture.hpp"

namespace tenring::testing {
namespace {

using OT = ItemOption::OptionType;

// Loads the real catalogue folder before each test. The tests then read the records through the
// static lookups of each record type, not through the load result.
class ShippedCatalogueTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    result_ = CatalogueLoader::LoadFolder(repositoryAssetDir() / "catalogues");
    // A fatal failure in SetUp() makes the test framework skip the test body, so no test goes on
    // with a catalogue that failed to load.
    ASSERT_TRUE(result_.ok()) << result_.error->message();
  }
  CatalogueLoadResult result_;
};

// Ties an item type to the word its ids begin with and to the smallest number of items its list
// may have.
struct TypeWord {
  TqItemType type;
  const char* word;
  int atLeast;
};
// Has to name every item type that occurs: the id test adds up the lists of these types and
// expects the sum to equal the whole catalogue.
const TypeWord kTypes[] = {
    {TqItemType::Airgun, "aGun", 6}, {TqItemType::Shotgun, "sGun", 6},    {TqItemType::Airpistol, "aPistol", 6},
    {TqItemType::Scope, "scope", 4}, {TqItemType::Bullet, "bullet", 4},   {TqItemType::Goggle, "goggle", 4},
    {TqItemType::Glove, "glove", 4}, {TqItemType::License, "license", 4},
};

// 7 becomes "07" and 12 stays "12". Numbers from 100 on simply grow to three digits.
std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

TEST_F(ShippedCatalogueTest, LoadsWithoutAWarning) {
  // The message after the check is built only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(result_.warnings.empty()) << result_.warnings.front();
  EXPECT_GT(result_.recordCount, 0);
}

TEST_F(ShippedCatalogueTest, EveryIdTheCodeNamesExists) {
  struct Need {
    const char* word;
    TqItemType type;
    // The highest number that must exist, counted from 1: 4 for "aGun" asks for aGun01 to aGun04.
    // For scopes and gloves this asks for more than the minimum list size in kTypes.
    int upTo;
  } needs[] = {
      // Base items of every type, and the opponents' ranges.
      {"aGun", TqItemType::Airgun, 4}, {"sGun", TqItemType::Shotgun, 4},    {"aPistol", TqItemType::Airpistol, 1},
      {"scope", TqItemType::Scope, 7}, {"bullet", TqItemType::Bullet, 4},   {"goggle", TqItemType::Goggle, 1},
      {"glove", TqItemType::Glove, 5}, {"license", TqItemType::License, 4},
  };
  for (const Need& n : needs) {
    for (int i = 1; i <= n.upTo; ++i) {
      const std::string id = n.word + TwoDigits(i);
      const ItemStatic* item = ItemStatic::Find(id);
      // Fatal, because the next line reads through the pointer.
      ASSERT_NE(item, nullptr) << id;
      EXPECT_EQ(item->itemType, n.type) << id;
    }
  }
}

TEST_F(ShippedCatalogueTest, IdsAreTheTypeWordAndConsecutiveNumbers) {
  for (const TypeWord& t : kTypes) {
    const ItemStatic::List& list = *ItemStatic::GetList(t.type);
    EXPECT_GE(static_cast<int>(list.size()), t.atLeast) << t.word;
    // List position and id number move together: page 0 holds number 01, page 1 number 02. A gap,
    // a repeated number or a wrong order in the catalogue breaks the match at the first item
    // affected.
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i]->Id(), t.word + TwoDigits(static_cast<int>(i) + 1)) << "shop page " << i << " of " << t.word;
  }
  size_t typed = 0;
  for (const TypeWord& t : kTypes) typed += ItemStatic::GetList(t.type)->size();
  EXPECT_EQ(typed, ItemStatic::list().size()) << "an item of no known type";
}

TEST_F(ShippedCatalogueTest, BaseItemsAreFreeAndPlainAndTheRestCanBeBought) {
  std::set<std::string> names;
  for (const ItemStatic* item : ItemStatic::list()) {
    const std::string& id = item->Id();
    EXPECT_FALSE(item->itemName.empty()) << id;
    // insert() reports false when the name is already in the set, so the failure names the second
    // item that uses it.
    EXPECT_TRUE(names.insert(item->itemName).second) << id << ": name key shared";
    EXPECT_FALSE(item->showcasePrefabPath.empty()) << id;
    // The base item of a type is recognised by its number alone. It is what a player has without
    // paying, so it must cost nothing, need no licence and give no bonus.
    if (id.ends_with("01")) {
      EXPECT_EQ(item->cost.type, TqCostType::free) << id;
      EXPECT_EQ(item->itemOption.optionType, OT::None) << id;
      EXPECT_EQ(item->limitLicense, 0) << id;
      EXPECT_FALSE(item->isAdFreeAvailable) << id;
    } else {
      // The shop sells only coin and bucks prices.
      EXPECT_TRUE(item->cost.type == TqCostType::coin || item->cost.type == TqCostType::bucks) << id;
      EXPECT_GT(item->cost.amount, 0) << id;
    }
  }
}

TEST_F(ShippedCatalogueTest, PlayResourcesArePresentWhereThePlayCodeReadsThem) {
  for (const ItemStatic* item : ItemStatic::list()) {
    const std::string& id = item->Id();
    // A shotgun needs two prefabs, so its case checks the second and then falls through to the
    // check of the first. Gloves are shown by a material instead of a prefab, and licences have
    // nothing to show in play. A new item type needs a case here, or it passes unchecked.
    switch (item->itemType) {
      case TqItemType::Shotgun:
        EXPECT_FALSE(item->playablePrefab2Path.empty()) << id << ": the barrel";
        [[fallthrough]];
      case TqItemType::Airgun:
      case TqItemType::Airpistol:
      case TqItemType::Scope:
      case TqItemType::Bullet:
      case TqItemType::Goggle: EXPECT_FALSE(item->playablePrefabPath.empty()) << id; break;
      case TqItemType::Glove: EXPECT_FALSE(item->playableMatPath.empty()) << id; break;
      case TqItemType::License: break;
    }
  }
}

TEST_F(ShippedCatalogueTest, PricesLicencesAndOptionsRiseAlongTheShopPages) {
  for (const TypeWord& t : kTypes) {
    const ItemStatic::List& list = *ItemStatic::GetList(t.type);
    // Coin and bucks prices are followed separately because their amounts cannot be compared.
    // Coins 100 and 200 followed by bucks 5 is a valid order; another coin price after that is
    // not.
    int lastCoins = 0, lastBucks = 0, lastLicence = 0;
    float lastOption = 0;
    bool bucksSeen = false;
    // Starts at the second item. The free base item is not priced in coins, so it would enter the
    // else branch and mark bucks as seen, and every coin price after it would fail.
    for (size_t i = 1; i < list.size(); ++i) {
      const ItemStatic& item = *list[i];
      // Neighbouring items may share a licence level, so equality is allowed here, unlike for
      // prices and option values.
      EXPECT_GE(item.limitLicense, lastLicence) << item.Id();
      lastLicence = item.limitLicense;
      if (item.cost.type == TqCostType::coin) {
        EXPECT_FALSE(bucksSeen) << item.Id() << ": a coin price after a bucks price";
        EXPECT_GT(item.cost.amount, lastCoins) << item.Id();
        lastCoins = item.cost.amount;
      } else {
        bucksSeen = true;
        EXPECT_GT(item.cost.amount, lastBucks) << item.Id();
        lastBucks = item.cost.amount;
      }
      // Items without an option are passed over and do not reset the last value, so the next
      // option still has to beat the last one seen.
      if (item.itemOption.optionType != OT::None) {
        EXPECT_GT(item.itemOption.optionValue, lastOption) << item.Id();
        lastOption = item.itemOption.optionValue;
      }
    }
  }
}

TEST_F(ShippedCatalogueTest, LicenceLevelsCanBeReachedInOrder) {
  const ItemStatic::List& licences = ItemStatic::licenseList();
  // The first licence is the free one at level 0, so four licences give levels 0 to 3.
  const int top = static_cast<int>(licences.size()) - 1;  // buying page p sets the level to p
  // Page p may ask for at most level p - 1, the level that the licence before it gives. Page 1
  // must therefore ask for 0; a licence that needed its own level could not be bought.
  for (int page = 1; page <= top; ++page)
    EXPECT_LT(licences[static_cast<size_t>(page)]->limitLicense, page) << licences[static_cast<size_t>(page)]->Id();
  std::set<int> levels;
  for (const ItemStatic* item : ItemStatic::list()) {
    EXPECT_GE(item->limitLicense, 0) << item->Id();
    EXPECT_LE(item->limitLicense, top) << item->Id() << ": no licence reaches this level";
    levels.insert(item->limitLicense);
  }
  // The loop above keeps every level within 0 to top. If there are also top + 1 different levels,
  // each one must occur, so no licence is without an item that needs it.
  EXPECT_EQ(static_cast<int>(levels.size()), top + 1) << "every licence opens something";
}

TEST_F(ShippedCatalogueTest, EachOptionTypeBelongsToOneItemTypeAndHasItsPicture) {
  // Collects the item types seen for each option. Many items may carry the same option as long as
  // they are of one type, since a set keeps a type once.
  std::map<OT, std::set<TqItemType>> carriers;
  for (const ItemStatic* item : ItemStatic::list()) {
    const ItemOption& o = item->itemOption;
    if (o.optionType == OT::None) {
      EXPECT_EQ(o.optionValue, 0.f) << item->Id();
      // Leaves before the picture lookup: an item without an option needs no picture and is not
      // entered as a carrier.
      continue;
    }
    carriers[o.optionType].insert(item->itemType);
    EXPECT_GT(o.optionValue, 0.f) << item->Id();
    EXPECT_LT(o.optionValue, 1.f) << item->Id() << ": sway or clay speed would reach zero";
    const ItemOptionStatic* picture = ItemOptionStatic::Find(o.optionType);
    ASSERT_NE(picture, nullptr) << item->Id() << ": no picture for " << OptionTypeName(o.optionType);
    EXPECT_FALSE(picture->showcaseSprite.empty());
    EXPECT_FALSE(picture->descString.empty());
  }
  for (const auto& [type, itemTypes] : carriers)
    EXPECT_EQ(itemTypes.size(), 1u) << OptionTypeName(type) << " is carried by more than one item type";
  EXPECT_EQ(carriers.count(OT::Zoom), 0u) << "Zoom has no reader";
  // Every option that works has a carrier, so every discipline has something to buy.
  for (OT t : {OT::TimeScale, OT::barrelScale, OT::Stability, OT::slowScale, OT::TimeScale2, OT::Zoom2})
    EXPECT_EQ(carriers.count(t), 1u) << OptionTypeName(t);
}

TEST_F(ShippedCatalogueTest, PistolZoomKeepsAFieldOfViewAtTheTopBoostLevel) {
  const BoostStatic* zoom = BoostStatic::Find("zoom");
  ASSERT_NE(zoom, nullptr);
  const float topLevel = static_cast<float>(zoom->boostCost.size());
  for (const ItemStatic* item : ItemStatic::list()) {
    if (item->itemOption.optionType != OT::Zoom2) continue;
    // The narrowest view: the best boost level on top of the item's own zoom. With two levels the
    // boost takes 1.2 from 3.5, which leaves 2.3, so an option value may be at most 0.65 for the
    // result to stay at 1 or more.
    const float fov = 3.5f - 2.f * item->itemOption.optionValue - 0.6f * topLevel;
    EXPECT_GE(fov, 1.f) << item->Id();
  }
}

TEST_F(ShippedCatalogueTest, BoostsSlowAndZoomWithTwoLevels) {
  for (const char* key : {"slow", "zoom"}) {
    const BoostStatic* boost = BoostStatic::Find(key);
    ASSERT_NE(boost, nullptr) << key;
    EXPECT_EQ(boost->itemId, key);
    // The refund of an unplayed match returns price rows 0 and 1 only.
    EXPECT_EQ(boost->boostCost.size(), 2u) << key;
    EXPECT_EQ(boost->boostValue.size(), boost->boostCost.size()) << key;
    EXPECT_TRUE(boost->isPercentage) << key;
    EXPECT_FALSE(boost->boostIcon.empty());
    EXPECT_FALSE(boost->boostDescString.empty());
    // Starting from 0 makes the first level positive as well as each later one larger: 10 then 20
    // passes, while 0 then 20 or 20 then 20 does not.
    int last = 0;
    for (int32_t v : boost->boostValue) {
      EXPECT_GT(v, last) << key;
      EXPECT_LT(v, 100) << key << ": clays would stop";
      last = v;
    }
    for (const TqCost& c : boost->boostCost) {
      EXPECT_TRUE(c.type == TqCostType::coin || c.type == TqCostType::bucks) << key;
      EXPECT_GT(c.amount, 0) << key;
    }
  }
}

// Holds the upper limits for one way of shooting, which the score and star tests compare the
// season records with.
struct Discipline {
  TqGameMode mode;
  const char* name;
  int maxTotal;  // the most a qualification can score
  int maxStars;  // the stars a match can really give
};
// Qualification: air 6 shots of 0 to 10, shotgun 12 shots of 0 or 1. Stars:
// 7 qualifications of 3 missions; the air "exactly 60" mission is left out.
const Discipline kDisciplines[] = {
    {TqGameMode::AirGun, "air rifle", 60, 14},
    {TqGameMode::ShotGun, "shotgun", 12, 21},
    {TqGameMode::AirPistol, "air pistol", 60, 14},
};

TEST_F(ShippedCatalogueTest, SeasonCountsCoverEveryLookup) {
  const size_t air = SeasonStatic::airgunList().size();
  const size_t shot = SeasonStatic::shotgunList().size();
  const size_t pistol = SeasonStatic::airpistolList().size();
  // Ten entries are needed because more than 9 seasons must exist; the same minimum applies to all
  // three lists.
  EXPECT_GE(air, 10u) << "the hundred-golds achievement needs more than 9 seasons";
  EXPECT_GE(shot, 10u);
  EXPECT_GE(pistol, 10u);
  EXPECT_GE(air, pistol) << "the pistol menu venue uses the air-rifle records";
  // Equal counts, so that the unlock bound over the whole catalogue treats
  // every discipline alike.
  EXPECT_EQ(air, shot);
  EXPECT_EQ(air, pistol);
  // The three lists together must account for every record, so a season with any other mode would
  // show here.
  EXPECT_EQ(SeasonStatic::list().size(), air + shot + pistol);

  for (size_t s = 0; s < air; ++s)
    EXPECT_EQ(SeasonStatic::airgunList()[s]->name(), "airgunSeason" + TwoDigits(static_cast<int>(s) + 1));
  for (const Discipline& d : kDisciplines)
    for (const SeasonStatic* season : *SeasonStatic::GetList(d.mode)) EXPECT_EQ(season->gameMode, d.mode);
}

TEST_F(ShippedCatalogueTest, TargetScoresStartEasyAndStayWithinWhatCanBeShot) {
  for (const Discipline& d : kDisciplines) {
    const SeasonStatic::List& seasons = *SeasonStatic::GetList(d.mode);
    for (size_t s = 0; s < seasons.size(); ++s) {
      const SeasonStatic& season = *seasons[s];
      // Below any possible target, so the first stage compared always passes. It is reset for each
      // season, because a new season may start easier than the last one ended.
      int previous = -1;
      for (int stage = 0; stage < 100; ++stage) {
        const float raw = season.targetScoreCurve.evaluate(static_cast<float>(stage));
        EXPECT_GE(raw, 0.f) << season.name() << " stage " << stage;
        EXPECT_LE(raw, static_cast<float>(d.maxTotal)) << season.name() << " stage " << stage;
        const int target = season.GetTargetScore(stage);
        // The curve's range is checked for all 100 stages, but the target only for those ending in
        // 0, 1, 2, 4, 5, 6 or 7, the seven qualifications in each ten. The skipped stages leave
        // the previous target alone, so stage 4 is compared with stage 2.
        if (stage % 10 == 3 || stage % 10 > 7) continue;
        EXPECT_GT(target, 0) << season.name() << " stage " << stage;
        EXPECT_GE(target, previous) << season.name() << " stage " << stage << ": a later stage is easier";
        previous = target;
        if (s > 0) {
          // Compares the same stage in neighbouring seasons: a later season may be equally hard
          // but not easier.
          EXPECT_GE(target, seasons[s - 1]->GetTargetScore(stage)) << season.name() << " stage " << stage;
        }
      }
      // 97 is the last stage below 100 that the loop does not skip, so this compares the first and
      // last qualifications of the season.
      EXPECT_LT(season.GetTargetScore(0), season.GetTargetScore(97)) << season.name() << ": no rise in the season";
    }
    EXPECT_LT(seasons.back()->GetTargetScore(0), d.maxTotal) << d.name;
  }
}

TEST_F(ShippedCatalogueTest, StarLimitsRewardsAndUnlockPrices) {
  for (const Discipline& d : kDisciplines) {
    const SeasonStatic::List& seasons = *SeasonStatic::GetList(d.mode);
    int lastUnlock = -1;
    for (size_t s = 0; s < seasons.size(); ++s) {
      const SeasonStatic& season = *seasons[s];
      // One limit for each ten of the 100 stages that the score test walks through.
      ASSERT_EQ(season.finalStarLimit.size(), 10u) << season.name();
      for (int32_t limit : season.finalStarLimit) {
        EXPECT_GE(limit, 1) << season.name();
        EXPECT_LE(limit, d.maxStars) << season.name();
      }
      // Fatal, because the next lines read rewards 0 to 2 by index. The rewards may be equal but
      // must not fall from one to the next.
      ASSERT_EQ(season.finalRankReward.size(), 3u) << season.name();
      EXPECT_LE(season.finalRankReward[0].amount, season.finalRankReward[1].amount) << season.name();
      EXPECT_LE(season.finalRankReward[1].amount, season.finalRankReward[2].amount) << season.name();
      for (const TqCost& c : season.finalRankReward) EXPECT_GT(c.amount, 0) << season.name();
      // Paid as coins whatever its type: authored as coins.
      EXPECT_EQ(season.clearReward.type, TqCostType::coin) << season.name();
      EXPECT_GT(season.clearReward.amount, 0) << season.name();
      EXPECT_NE(season.firstGoldReward.type, TqCostType::notAvailable) << season.name();
      EXPECT_GT(season.firstGoldReward.amount, 0) << season.name();
      if (s == 0) {
        EXPECT_EQ(season.unlockCost.type, TqCostType::free) << season.name();
      } else {
        EXPECT_TRUE(season.unlockCost.type == TqCostType::coin || season.unlockCost.type == TqCostType::bucks)
            << season.name();
        // Coin and bucks amounts share one rising sequence here, unlike the item prices, which are
        // followed by currency. The free first season does not touch the last amount.
        EXPECT_GT(season.unlockCost.amount, lastUnlock) << season.name();
        lastUnlock = season.unlockCost.amount;
      }
      EXPECT_FALSE(season.showcaseSpriteName.empty()) << season.name();
    }
  }
}

TEST_F(ShippedCatalogueTest, EveryVenueNamedHasARecord) {
  for (const SeasonStatic* season : SeasonStatic::list()) {
    EXPECT_NE(BgStatic::Find(season->backgroundSceneName), nullptr)
        << season->name() << ": " << season->backgroundSceneName;
  }
  // These venues are looked up by fixed names, so they must exist even if no season uses them.
  for (const char* fixed : {"bg-bonus", "bg-1", "bg-2"}) EXPECT_NE(BgStatic::Find(fixed), nullptr) << fixed;
  // A repeated name would take two places in the list but one in the dictionary, so equal sizes
  // show that the names are unique.
  EXPECT_EQ(BgStatic::list().size(), BgStatic::dict().size());
}

}  // namespace
}  // namespace tenring::testing
