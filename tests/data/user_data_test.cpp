#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/user_data.hpp"
#include "platform/time/clock.hpp"
#include "tests/data/data_fixture.hpp"

namespace tenring::testing {
namespace {

using Ids = std::vector<std::string>;
const Ids kBase = {"aGun01", "sGun01", "aPistol01", "scope01", "glove01", "bullet01", "goggle01", "license01"};

class UserDataTest : public DataFixture {};

void ExpectNewCareer(const SeasonList* list, TqGameMode mode) {
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 1u);
  const SeasonData& season = *list->front();
  EXPECT_EQ(season.gameMode, mode);
  EXPECT_EQ(season.seasonNum, 0);
  EXPECT_TRUE(season.isPlayable);
  ASSERT_EQ(season.stageList.size(), 1u);
  const StageData& stage = *season.stageList.front();
  EXPECT_EQ(stage.stageNum, 0);
  EXPECT_TRUE(stage.isPlayable);
  EXPECT_EQ(stage.missionList.size(), 3u);
  EXPECT_EQ(stage.missionClearFlag, std::vector<bool>(3, false));
}

TEST_F(UserDataTest, DataInitGivesAnEmptyProfileItsMinimumShapeOnce) {
  UserData user;  // every list missing, as in a bare save
  user.DataInit();
  ASSERT_TRUE(user.purchasedItemList && user.equippedItemList);
  EXPECT_EQ(*user.purchasedItemList, kBase);
  EXPECT_EQ(*user.equippedItemList, kBase);
  ExpectNewCareer(user.airgunSeason.get(), TqGameMode::AirGun);
  ExpectNewCareer(user.shotgunSeason.get(), TqGameMode::ShotGun);
  ExpectNewCareer(user.airpistolSeason.get(), TqGameMode::AirPistol);

  const auto firstSeason = user.shotgunSeason->front();
  const auto firstStage = firstSeason->stageList.front();
  const auto missions = firstStage->missionList;
  user.DataInit();
  EXPECT_EQ(*user.purchasedItemList, kBase);
  EXPECT_EQ(*user.equippedItemList, kBase);
  ASSERT_EQ(user.shotgunSeason->size(), 1u);
  EXPECT_EQ(user.shotgunSeason->front(), firstSeason);
  EXPECT_EQ(firstSeason->stageList.front(), firstStage);
  EXPECT_EQ(firstStage->missionList, missions);
}

TEST_F(UserDataTest, DataInitFillsEmptyListsThatExist) {
  UserData user;
  user.purchasedItemList = std::make_shared<Ids>();
  user.equippedItemList = std::make_shared<Ids>();
  user.airgunSeason = std::make_shared<SeasonList>();
  user.DataInit();
  EXPECT_EQ(*user.purchasedItemList, kBase);
  EXPECT_EQ(*user.equippedItemList, kBase);
  ExpectNewCareer(user.airgunSeason.get(), TqGameMode::AirGun);
}

TEST_F(UserDataTest, DataInitAddsThePistolBaseItemsToAnOlderProfile) {
  UserData user;
  user.purchasedItemList = std::make_shared<Ids>(Ids{"aGun02", "sGun01", "scope03"});
  user.equippedItemList = std::make_shared<Ids>(Ids{"aGun02", "scope03"});
  auto career = std::make_shared<SeasonList>();
  career->push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 0, true));
  career->push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 1, false));
  user.airgunSeason = career;
  user.DataInit();
  EXPECT_EQ(*user.purchasedItemList, (Ids{"aGun02", "sGun01", "scope03", "aPistol01", "goggle01"}));
  EXPECT_EQ(*user.equippedItemList, (Ids{"aGun02", "scope03", "aPistol01", "goggle01"}));
  EXPECT_EQ(user.airgunSeason, career);
  EXPECT_EQ(career->size(), 2u);
  ExpectNewCareer(user.shotgunSeason.get(), TqGameMode::ShotGun);

  // One of the two already owned: only the other is added.
  UserData half;
  half.purchasedItemList = std::make_shared<Ids>(Ids{"goggle01", "aGun01"});
  half.equippedItemList = std::make_shared<Ids>(Ids{"aGun01"});
  half.DataInit();
  EXPECT_EQ(*half.purchasedItemList, (Ids{"goggle01", "aGun01", "aPistol01"}));
  EXPECT_EQ(*half.equippedItemList, (Ids{"aGun01", "aPistol01"}));
}

// A setter, its getter and its channel, for the table below.
struct Property {
  const char* name;
  std::function<void(UserData&, int32_t)> set;
  std::function<int32_t(const UserData&)> get;
  TqAction<int32_t> UserData::*channel;
};

const Property kProperties[] = {
    {"RandomBattle", [](UserData& u, int32_t v) { u.RandomBattle(v); },
     [](const UserData& u) { return u.RandomBattle(); }, &UserData::OnRandomBattleChange},
    {"AdCount", [](UserData& u, int32_t v) { u.AdCount(v); }, [](const UserData& u) { return u.AdCount(); },
     &UserData::OnAdCountChange},
    {"Bucks", [](UserData& u, int32_t v) { u.Bucks(v); }, [](const UserData& u) { return u.Bucks(); },
     &UserData::OnBucksChange},
    {"Coin", [](UserData& u, int32_t v) { u.Coin(v); }, [](const UserData& u) { return u.Coin(); },
     &UserData::OnCoinChange},
    {"License", [](UserData& u, int32_t v) { u.License(v); }, [](const UserData& u) { return u.License(); },
     &UserData::OnLicenseChange},
    {"MaxVsReward", [](UserData& u, int32_t v) { u.MaxVsReward(v); },
     [](const UserData& u) { return static_cast<int32_t>(u.maxVsReward); }, &UserData::OnMaxVsReward},
    {"MedalScoreAirGun", [](UserData& u, int32_t v) { u.MedalScoreAirGun(v); },
     [](const UserData& u) { return u.MedalScoreAirGun(); }, &UserData::OnMedalScoreAirGunChange},
    {"MedalScoreShotgun", [](UserData& u, int32_t v) { u.MedalScoreShotgun(v); },
     [](const UserData& u) { return u.MedalScoreShotgun(); }, &UserData::OnMedalScoreShotgunChaneg},
    {"MedalScoreAirPistol", [](UserData& u, int32_t v) { u.MedalScoreAirPistol(v); },
     [](const UserData& u) { return u.MedalScoreAirPistol(); }, &UserData::OnMedalScoreAirPistolChange},
};

const Property& P(std::string_view name) {
  for (const Property& p : kProperties)
    if (p.name == name) return p;
  ADD_FAILURE() << "no property " << name;
  return kProperties[0];
}

TEST_F(UserDataTest, SettersClampThenRaiseTheirChannelWithTheStoredValue) {
  struct Case {
    const char* property;
    int32_t written;
    int32_t stored;
  } cases[] = {
      {"RandomBattle", -1, -1},
      {"RandomBattle", 2, 2},
      {"AdCount", -3, -3},
      {"AdCount", 7, 7},
      {"Bucks", -1, 0},
      {"Bucks", 25, 25},
      {"Coin", -5, 0},
      {"Coin", 0, 0},
      {"Coin", 1500, 1500},
      {"License", 0, 1},
      {"License", -4, 1},
      {"License", 3, 3},
      {"MaxVsReward", -1, 0},
      {"MaxVsReward", 5, 5},
      {"MedalScoreAirGun", -10, 0},
      {"MedalScoreShotgun", 40, 40},
      {"MedalScoreAirPistol", -1, 0},
  };
  for (const Case& c : cases) {
    const Property& p = P(c.property);
    UserData user;
    std::vector<int32_t> raised;
    TqHandler<int32_t> listener([&](int32_t v) { raised.push_back(v); });
    (user.*p.channel).add_OnAction(listener);
    p.set(user, c.written);
    EXPECT_EQ(p.get(user), c.stored) << c.property << " set to " << c.written;
    EXPECT_EQ(raised, std::vector<int32_t>{c.stored}) << c.property << " set to " << c.written;
  }
}

TEST_F(UserDataTest, MaxVsRewardAlwaysReadsThree) {
  UserData user;
  EXPECT_EQ(user.MaxVsReward(), 3);
  user.MaxVsReward(0);
  EXPECT_EQ(user.MaxVsReward(), 3);
  user.MaxVsReward(5);
  EXPECT_EQ(user.MaxVsReward(), 3);
  EXPECT_EQ(user.maxVsReward.value(), 5);
}

TEST_F(UserDataTest, MedalScoresRaiseTheirOwnChannelThenTheSharedOne) {
  UserData user;
  std::vector<std::string> order;
  TqHandler<int32_t> air([&](int32_t v) { order.push_back("air " + std::to_string(v)); });
  TqHandler<int32_t> shot([&](int32_t v) { order.push_back("shot " + std::to_string(v)); });
  TqHandler<int32_t> pistol([&](int32_t v) { order.push_back("pistol " + std::to_string(v)); });
  TqHandler<> any([&] { order.push_back("any"); });
  user.OnMedalScoreAirGunChange.add_OnAction(air);
  user.OnMedalScoreShotgunChaneg.add_OnAction(shot);
  user.OnMedalScoreAirPistolChange.add_OnAction(pistol);
  user.OnMedalScoreChange.add_OnAction(any);

  user.SetMedalScore(TqGameMode::ShotGun, 20);
  user.SetMedalScore(TqGameMode::AirGun, 10);
  user.SetMedalScore(TqGameMode::AirPistol, -3);
  user.SetMedalScore(static_cast<TqGameMode>(3), 99);
  EXPECT_EQ(order, (std::vector<std::string>{"shot 20", "any", "air 10", "any", "pistol 0", "any"}));
  EXPECT_EQ(user.GetMedalScore(TqGameMode::ShotGun), 20);
  EXPECT_EQ(user.GetMedalScore(TqGameMode::AirGun), 10);
  EXPECT_EQ(user.GetMedalScore(static_cast<TqGameMode>(3)), 0);
}

TEST_F(UserDataTest, TimeStampsStorePlainAndRaise) {
  UserData user;
  std::vector<double> battle, bucks;
  TqHandler<double> onBattle([&](double v) { battle.push_back(v); });
  TqHandler<double> onBucks([&](double v) { bucks.push_back(v); });
  user.OnLastRandomBattleTimeChange.add_OnAction(onBattle);
  user.OnLastFreeBucksTimeChange.add_OnAction(onBucks);
  user.LastRandomBattleTime(45000.25);
  user.LastFreeBucksTime(-1.5);
  EXPECT_EQ(user.lastRandomBattleTime, 45000.25);
  EXPECT_EQ(user.LastFreeBucksTime(), -1.5);
  EXPECT_EQ(battle, std::vector<double>{45000.25});
  EXPECT_EQ(bucks, std::vector<double>{-1.5});
}

TEST_F(UserDataTest, PerDisciplineValuesAndTheRecentDiscipline) {
  UserData user;
  user.DataInit();
  user.SetRecentSeasonNum(TqGameMode::ShotGun, 4);
  user.SetRecentStageNum(TqGameMode::ShotGun, 37);
  user.SetRecentSeasonNum(TqGameMode::AirPistol, 2);
  user.SetRecentStageNum(static_cast<TqGameMode>(7), 5);
  user.shotgunVSTotalReward = 900;
  EXPECT_EQ(user.recentShotgungunSeasonNum, 4);
  EXPECT_EQ(user.recentShotgunStageNum, 37);
  EXPECT_EQ(user.recentAirpistolSeasonNum, 2);
  EXPECT_EQ(user.GetRecentStageNum(static_cast<TqGameMode>(7)), 0);
  EXPECT_EQ(user.GetRecentSeasonNum(static_cast<TqGameMode>(-1)), 0);
  EXPECT_EQ(user.GetSeasonData(static_cast<TqGameMode>(3)), nullptr);
  EXPECT_EQ(user.GetVSTotalReward(static_cast<TqGameMode>(3)), 0);

  user.recentGameMode = TqGameMode::ShotGun;
  EXPECT_EQ(user.GetRecentSeasonNum(), 4);
  EXPECT_EQ(user.GetRecentStageNum(), 37);
  EXPECT_EQ(user.GetVSTotalReward(), 900);
  EXPECT_EQ(user.GetSeasonData(), user.shotgunSeason.get());
  user.SetRecentStageNum(38);
  EXPECT_EQ(user.recentShotgunStageNum, 38);
  EXPECT_EQ(user.recentAirgunStageNum, 0);
  // The list itself, not a copy.
  user.GetSeasonData()->push_back(std::make_shared<SeasonData>(TqGameMode::ShotGun, 1, true));
  EXPECT_EQ(user.shotgunSeason->size(), 2u);
}

TEST_F(UserDataTest, CostPaymentFollowsTheBalanceAndTheType) {
  struct Case {
    const char* what;
    int32_t coins, bucks;
    TqCost cost;
    bool payable;
    int32_t coinsAfter, bucksAfter;
    std::vector<int32_t> coinRaises, bucksRaises;
  } cases[] = {
      {"coins short by one", 9, 0, {TqCostType::coin, 10}, false, 9, 0, {}, {}},
      {"exact coins", 10, 0, {TqCostType::coin, 10}, true, 0, 0, {0}, {}},
      {"bucks with change", 0, 5, {TqCostType::bucks, 3}, true, 0, 2, {}, {2}},
      {"bucks short", 500, 2, {TqCostType::bucks, 3}, false, 500, 2, {}, {}},
      {"coins are not bucks", 100, 0, {TqCostType::bucks, 50}, false, 100, 0, {}, {}},
      {"free", 0, 0, {TqCostType::free, 0}, true, 0, 0, {}, {}},
      {"free with an amount", 3, 3, {TqCostType::free, 50}, true, 3, 3, {}, {}},
      {"not available", 1000, 1000, {TqCostType::notAvailable, 0}, false, 1000, 1000, {}, {}},
      {"unknown type", 1000, 1000, {static_cast<TqCostType>(7), 1}, false, 1000, 1000, {}, {}},
  };
  for (const Case& c : cases) {
    UserData user;
    user.coin = c.coins;
    user.bucks = c.bucks;
    std::vector<int32_t> coinRaises, bucksRaises;
    TqHandler<int32_t> onCoin([&](int32_t v) { coinRaises.push_back(v); });
    TqHandler<int32_t> onBucks([&](int32_t v) { bucksRaises.push_back(v); });
    user.OnCoinChange.add_OnAction(onCoin);
    user.OnBucksChange.add_OnAction(onBucks);
    EXPECT_EQ(user.IsExistCost(c.cost), c.payable) << c.what;
    EXPECT_TRUE(coinRaises.empty() && bucksRaises.empty()) << c.what << ": the test changed something";
    EXPECT_EQ(user.ConsumeCost(c.cost), c.payable) << c.what;
    EXPECT_EQ(user.Coin(), c.coinsAfter) << c.what;
    EXPECT_EQ(user.Bucks(), c.bucksAfter) << c.what;
    EXPECT_EQ(coinRaises, c.coinRaises) << c.what;
    EXPECT_EQ(bucksRaises, c.bucksRaises) << c.what;
  }
}

TEST_F(UserDataTest, AddCostCreditsOnlyCurrencies) {
  UserData user;
  std::vector<int32_t> coinRaises;
  TqHandler<int32_t> onCoin([&](int32_t v) { coinRaises.push_back(v); });
  user.OnCoinChange.add_OnAction(onCoin);
  user.AddCost(TqCost(TqCostType::coin, 50));
  user.AddCost(TqCost(TqCostType::bucks, 5));
  user.AddCost(TqCostType::coin, 70);
  user.AddCost(TqCost(TqCostType::free, 100));
  user.AddCost(TqCost(TqCostType::notAvailable, 100));
  user.AddCost(static_cast<const TqCost*>(nullptr));
  const TqCost bonus(TqCostType::bucks, 10);
  user.AddCost(&bonus);
  EXPECT_EQ(user.Coin(), 120);
  EXPECT_EQ(user.Bucks(), 15);
  EXPECT_EQ(coinRaises, (std::vector<int32_t>{50, 120}));

  user.coin = std::numeric_limits<int32_t>::max() - 5;
  user.AddCost(TqCostType::coin, 100);
  EXPECT_EQ(user.Coin(), std::numeric_limits<int32_t>::max());
  user.AddCost(TqCostType::coin, -std::numeric_limits<int32_t>::max());
  EXPECT_EQ(user.Coin(), 0);
}

TEST_F(UserDataTest, FlagsAreMinusOneUntilSetAndKeepScrambledKeys) {
  UserData user;
  EXPECT_EQ(user.GetFlag("aGun03-AdFree"), -1);
  user.SetFlag("aGun03-AdFree", 0);
  EXPECT_EQ(user.GetFlag("aGun03-AdFree"), 0);
  user.SetFlag("aGun03-AdFree", 1);
  user.SetFlag("glove03-AdFree", 7);
  EXPECT_EQ(user.GetFlag("aGun03-AdFree"), 1);
  EXPECT_EQ(user.GetFlag("glove03-AdFree"), 7);
  EXPECT_EQ(user.GetFlag("scope04-AdFree"), -1);

  ASSERT_TRUE(user.flag);
  EXPECT_EQ(user.flag->size(), 2u);
  for (const auto& [key, value] : *user.flag) {
    EXPECT_EQ(key.find("AdFree"), std::string::npos) << key;
    EXPECT_NE(value.cryptoKey(), value.value());
    EXPECT_NE(value.hiddenValue(), value.value());
  }
  EXPECT_EQ(user.flag->count(plat::scrambler::apply("glove03-AdFree")), 1u);
}

// True when the four bytes of `value` occur anywhere in the object's own storage.
bool HoldsPlainNumber(const UserData& user, int32_t value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&user);
  for (size_t i = 0; i + sizeof value <= sizeof user; ++i)
    if (std::memcmp(bytes + i, &value, sizeof value) == 0) return true;
  return false;
}

TEST_F(UserDataTest, ObscuredValuesRoundTripWithoutHoldingThePlainNumber) {
  const int32_t secret = 0x3C5A7E19;
  const std::function<void(UserData&)> writes[] = {
      [&](UserData& u) { u.Coin(secret); },
      [&](UserData& u) { u.Bucks(secret); },
      [&](UserData& u) { u.License(secret); },
      [&](UserData& u) { u.RandomBattle(secret); },
      [&](UserData& u) { u.AdCount(secret); },
      [&](UserData& u) { u.MaxVsReward(secret); },
      [&](UserData& u) { u.MedalScoreAirGun(secret); },
      [&](UserData& u) { u.MedalScoreShotgun(secret); },
      [&](UserData& u) { u.MedalScoreAirPistol(secret); },
      [&](UserData& u) { u.airgunVSTotalReward = secret; },
      [&](UserData& u) { u.shotgunVSTotalReward = secret; },
      [&](UserData& u) { u.airpistolVSTotalReward = secret; },
  };
  const std::function<int32_t(const UserData&)> reads[] = {
      [](const UserData& u) { return u.Coin(); },
      [](const UserData& u) { return u.Bucks(); },
      [](const UserData& u) { return u.License(); },
      [](const UserData& u) { return u.RandomBattle(); },
      [](const UserData& u) { return u.AdCount(); },
      [](const UserData& u) { return u.maxVsReward.value(); },
      [](const UserData& u) { return u.MedalScoreAirGun(); },
      [](const UserData& u) { return u.MedalScoreShotgun(); },
      [](const UserData& u) { return u.MedalScoreAirPistol(); },
      [](const UserData& u) { return u.GetVSTotalReward(TqGameMode::AirGun); },
      [](const UserData& u) { return u.GetVSTotalReward(TqGameMode::ShotGun); },
      [](const UserData& u) { return u.GetVSTotalReward(TqGameMode::AirPistol); },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    UserData user;
    ASSERT_FALSE(HoldsPlainNumber(user, secret));
    writes[i](user);
    EXPECT_EQ(reads[i](user), secret) << "field " << i;
    EXPECT_FALSE(HoldsPlainNumber(user, secret)) << "field " << i;
  }
  // The scan does see a number that is stored in the clear.
  UserData plain;
  plain.version = secret;
  EXPECT_TRUE(HoldsPlainNumber(plain, secret));
}

class AttendanceTest : public UserDataTest {
 protected:
  void SetUp() override {
    UserDataTest::SetUp();
    plat::clock::setTestUtcOffset(plat::TimeSpan::fromHours(9));
  }
  void TearDown() override {
    plat::clock::setTestClock(std::nullopt);
    plat::clock::setTestUtcOffset(std::nullopt);
    UserDataTest::TearDown();
  }
  // Local time of the test clock.
  void setLocalNow(int year, int month, int day, int hour, int minute) {
    plat::clock::setTestClock(plat::DateTime::fromParts(year, month, day, hour, minute).addHours(-9));
  }
};

TEST_F(AttendanceTest, OncePerLocalCalendarDay) {
  UserData user;
  setLocalNow(2024, 5, 10, 8, 30);
  EXPECT_TRUE(user.CheckLastAttendanceDate()) << "a fresh profile gets the gift";
  user.UpdateLastAttendanceDate();
  EXPECT_EQ(user.lastAttendanceDate, plat::clock::toOADate(plat::DateTime::fromParts(2024, 5, 10)));
  EXPECT_FALSE(user.CheckLastAttendanceDate());
  setLocalNow(2024, 5, 10, 23, 59);
  EXPECT_FALSE(user.CheckLastAttendanceDate());
  setLocalNow(2024, 5, 11, 0, 1);
  EXPECT_TRUE(user.CheckLastAttendanceDate()) << "just after local midnight";
  setLocalNow(2024, 5, 9, 12, 0);
  EXPECT_FALSE(user.CheckLastAttendanceDate()) << "a clock turned back gives nothing";
}

TEST_F(UserDataTest, GetEquippedItemOfWearsTheBaseItemWhenNoneOfTheTypeIsWorn) {
  makeBaseItems();
  makeItem("glove02", TqItemType::Glove);
  UserData user;
  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Glove), "") << "no worn list";

  user.purchasedItemList = std::make_shared<Ids>(Ids{"aGun01", "glove01"});
  user.equippedItemList = std::make_shared<Ids>(Ids{"aGun01"});
  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Glove), "glove01");
  EXPECT_EQ(*user.purchasedItemList, (Ids{"aGun01", "glove01"}));
  EXPECT_EQ(*user.equippedItemList, (Ids{"aGun01", "glove01"}));
  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Glove), "glove01");
  EXPECT_EQ(user.equippedItemList->size(), 2u);

  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Goggle), "goggle01");
  EXPECT_EQ(*user.purchasedItemList, (Ids{"aGun01", "glove01", "goggle01"}));

  user.equippedItemList = std::make_shared<Ids>(Ids{"unknown99", "glove02", "aGun01"});
  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Glove), "glove02");
  EXPECT_EQ(user.GetEquippedItemOf(TqItemType::Airgun), "aGun01");
  EXPECT_EQ(user.GetEquippedItemOf(static_cast<TqItemType>(5)), "");
}

TEST_F(UserDataTest, EquipItemReplacesTheWornItemOfItsType) {
  makeBaseItems();
  ItemStatic& scope3 = makeItem("scope03", TqItemType::Scope);
  ItemStatic& scope5 = makeItem("scope05", TqItemType::Scope);
  ItemStatic& glove4 = makeItem("glove04", TqItemType::Glove);
  UserData user;
  user.DataInit();
  user.EquipItem(scope3);
  Ids expected = kBase;
  std::erase(expected, "scope01");
  expected.push_back("scope03");
  EXPECT_EQ(*user.equippedItemList, expected);
  user.EquipItem(scope5);
  expected.back() = "scope05";
  EXPECT_EQ(*user.equippedItemList, expected);
  EXPECT_EQ(*user.purchasedItemList, kBase) << "ownership is the caller's";

  user.equippedItemList = std::make_shared<Ids>(Ids{"aGun01"});
  user.EquipItem(glove4);
  EXPECT_EQ(*user.equippedItemList, (Ids{"aGun01", "glove04"})) << "the base glove was worn, then replaced";
}

TEST_F(UserDataTest, OptionValuesComeFromTheFirstWornItemWithThatOption) {
  using T = ItemOption::OptionType;
  makeBaseItems();
  makeItem("glove03", TqItemType::Glove, {T::Stability, 0.2f});
  makeItem("aGun05", TqItemType::Airgun, {T::Stability, 0.35f});
  makeItem("scope04", TqItemType::Scope, {T::TimeScale, 0.3f});
  UserData user;
  EXPECT_EQ(user.GetEquippedItemOptionOf(T::Stability), 0.f) << "no worn list";
  user.equippedItemList = std::make_shared<Ids>(Ids{"aGun05", "scope04", "glove03"});
  EXPECT_FLOAT_EQ(user.GetEquippedItemOptionOf(T::Stability), 0.35f);
  EXPECT_FLOAT_EQ(user.GetEquippedItemOptionOf(T::TimeScale), 0.3f);
  EXPECT_EQ(user.GetEquippedItemOptionOf(T::barrelScale), 0.f);
  *user.equippedItemList = {"glove03", "scope04", "aGun05"};
  EXPECT_FLOAT_EQ(user.GetEquippedItemOptionOf(T::Stability), 0.2f);
}

TEST_F(UserDataTest, FocusStageOpensOnTheRecentOrTheLastPlayableStage) {
  auto seasonWith = [](int stages, int playable) {
    auto s = std::make_shared<SeasonData>(TqGameMode::AirGun, 0, true);
    for (int i = 1; i < stages; ++i)
      s->stageList.push_back(std::make_shared<StageData>(TqGameMode::AirGun, i, i < playable));
    return s;
  };
  struct Case {
    int stages, playable;
    int recentSeason, recentStage;
    int asked;
    int expected;
  } cases[] = {
      {13, 13, 0, 12, 0, 12},  // the recent stage is the last entry
      {20, 20, 0, 12, 0, 13},  // not the last: the one after it
      {20, 20, 1, 12, 0, 19},  // another season: the last playable, the last entry
      {20, 15, 1, 12, 0, 15},  // last playable is 14, not the last entry
      {5, 5, 0, 40, 0, 4},     // a recent stage beyond the list falls back
  };
  for (const Case& c : cases) {
    UserData user;
    user.airgunSeason = std::make_shared<SeasonList>();
    user.airgunSeason->push_back(seasonWith(c.stages, c.playable));
    user.airgunSeason->push_back(seasonWith(1, 1));
    user.recentAirgunSeasonNum = c.recentSeason;
    user.recentAirgunStageNum = c.recentStage;
    EXPECT_EQ(user.GetFocusStage(TqGameMode::AirGun, c.asked), c.expected)
        << c.stages << " stages, recent " << c.recentSeason << "/" << c.recentStage;
  }
  UserData none;
  EXPECT_EQ(none.GetFocusStage(TqGameMode::AirGun, 0), 0);
  none.DataInit();
  EXPECT_EQ(none.GetFocusStage(TqGameMode::AirGun, 3), 0);
}

}  // namespace
}  // namespace tenring::testing
