#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "data/character_data.hpp"
#include "platform/math/random.hpp"
#include "tests/data/data_fixture.hpp"

namespace tenring::testing {
namespace {

class CharacterTest : public DataFixture {};

TEST(FlagCode, NamesAndValuesFollowTheTable) {
  struct Case {
    int value;
    const char* name;
  } cases[] = {{0, "undefined"}, {1, "alb"},  {2, "and"},  {16, "chn"}, {27, "fra"}, {30, "ger"}, {35, "ina"},
               {41, "ita"},      {43, "jpn"}, {47, "kor"}, {71, "por"}, {75, "rus"}, {91, "uzb"}, {92, "vnm"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FlagCodeName(static_cast<FlagCodeEnum>(c.value)), c.name) << c.value;
    ASSERT_TRUE(ParseFlagCode(c.name).has_value()) << c.name;
    EXPECT_EQ(static_cast<int>(*ParseFlagCode(c.name)), c.value) << c.name;
  }
  EXPECT_EQ(FlagCodeName(static_cast<FlagCodeEnum>(93)), "");
  EXPECT_EQ(FlagCodeName(static_cast<FlagCodeEnum>(-1)), "");
  EXPECT_FALSE(ParseFlagCode("xyz").has_value());
  EXPECT_FALSE(ParseFlagCode("and_").has_value());
  std::set<std::string_view> names;
  for (int v = 0; v < kFlagCodeCount; ++v) names.insert(FlagCodeName(static_cast<FlagCodeEnum>(v)));
  EXPECT_EQ(names.size(), 93u) << "every value has its own name";
}

TEST_F(CharacterTest, TablesAreFilledByEveryConstructor) {
  plat::rnd::seed(5);
  const CharacterData made[] = {CharacterData(), CharacterData(true, false), CharacterData("a", "b", "c", "kor", "")};
  for (const CharacterData& c : made) {
    ASSERT_EQ(c.firstName.size(), 36u);
    ASSERT_EQ(c.lastName.size(), 35u);
    EXPECT_EQ(c.iconURL.size(), 11u);
    EXPECT_EQ(c.firstName.front(), "Vegetable");
    EXPECT_EQ(c.firstName[16], "Francesco");
    EXPECT_EQ(c.firstName.back(), "Monocled");
    EXPECT_EQ(c.lastName.front(), "Vacation");
    EXPECT_EQ(c.lastName[20], "Npc");
    EXPECT_EQ(c.lastName.back(), "Scorpio");
    EXPECT_EQ(c.equipData,
              (std::vector<std::string>{"aGun01", "sGun01", "scope01", "glove01", "bullet01", "license01"}));
  }
  EXPECT_EQ(made[0].flagCode, "undefined");
  EXPECT_TRUE(made[0].equippedItemList->empty());
}

TEST_F(CharacterTest, GeneratedOpponentsDrawWithinTheirRanges) {
  plat::rnd::seed(21);
  const std::regex guestId("Guest_[0-9]{7}");
  const std::regex item("(aGun0[1-4]),(sGun0[1-4]),(scope0[1-7]),(glove0[1-5]),(bullet0[1-4]),(license0[1-4])");
  std::set<std::string> flags, items;
  std::set<std::string> firsts, lasts;
  const std::regex digitsPattern("[1-9][0-9]{2,5}");
  for (int i = 0; i < 3000; ++i) {
    const bool aiBot = i % 2 == 0;
    CharacterData c(true, aiBot);
    EXPECT_TRUE(c.isBot);
    EXPECT_EQ(c.isAIBot, aiBot);
    ASSERT_TRUE(std::regex_match(c.id, guestId)) << c.id;
    const int number = std::stoi(c.id.substr(6));
    EXPECT_GE(number, 1111111);
    EXPECT_LT(number, 9999999);

    if (aiBot) {
      EXPECT_EQ(c.name, "AIBot");
      EXPECT_EQ(c.avatarURL, "sample-icon2");
    } else {
      // A first-name word, a last-name word and three to six digits, no spaces.
      bool matched = false;
      for (const std::string& f : c.firstName) {
        if (c.name.rfind(f, 0) != 0) continue;
        for (const std::string& l : c.lastName) {
          if (c.name.compare(f.size(), l.size(), l) != 0) continue;
          const std::string digits = c.name.substr(f.size() + l.size());
          if (std::regex_match(digits, digitsPattern)) {
            matched = true;
            firsts.insert(f);
            lasts.insert(l);
          }
        }
      }
      EXPECT_TRUE(matched) << c.name;
      EXPECT_NE(std::find(c.iconURL.begin(), c.iconURL.end(), c.avatarURL), c.iconURL.end()) << c.avatarURL;
    }

    flags.insert(c.flagCode);
    ASSERT_EQ(c.equippedItemList->size(), 6u);
    std::string joined;
    for (const std::string& id : *c.equippedItemList) joined += (joined.empty() ? "" : ",") + id;
    EXPECT_TRUE(std::regex_match(joined, item)) << joined;
    for (const std::string& id : *c.equippedItemList) items.insert(id);
  }
  // Values 1 to 91: never undefined, never vnm, and all others appear.
  EXPECT_EQ(flags.count("undefined"), 0u);
  EXPECT_EQ(flags.count("vnm"), 0u);
  EXPECT_EQ(flags.size(), 91u);
  EXPECT_EQ(items.size(), 4u + 4 + 7 + 5 + 4 + 4) << "every id of the opponents' ranges is drawn";
  EXPECT_EQ(firsts.size(), 36u);
  EXPECT_EQ(lasts.size(), 35u);
}

TEST_F(CharacterTest, ReceivedCharacterWearsSixListedItemsOrTheDefault) {
  CharacterData six("Guest_1234567", "Rival", "pic", "kor", "aGun03,sGun02,scope07,glove05,bullet04,license02");
  EXPECT_EQ(six.id, "Guest_1234567");
  EXPECT_EQ(six.name, "Rival");
  EXPECT_EQ(six.avatarURL, "pic");
  EXPECT_EQ(six.flagCode, "kor");
  EXPECT_FALSE(six.isBot);
  EXPECT_EQ(*six.equippedItemList,
            (std::vector<std::string>{"aGun03", "sGun02", "scope07", "glove05", "bullet04", "license02"}));
  for (std::string_view list : {"aGun02,sGun03", "", "a,b,c,d,e,f,g", "a,b,c,d,e"}) {
    CharacterData c("x", "y", "z", "undefined", list);
    EXPECT_EQ(*c.equippedItemList, c.equipData) << "list \"" << list << "\"";
  }
  CharacterData emptyParts("x", "y", "z", "undefined", ",,,,,");
  EXPECT_EQ(emptyParts.equippedItemList->size(), 6u) << "six parts, even empty ones, are used as they are";
}

TEST_F(CharacterTest, ItemRecordsOfAGeneratedOpponent) {
  makeItem("aGun03", TqItemType::Airgun);
  makeItem("glove02", TqItemType::Glove);
  makeItem("goggle01", TqItemType::Goggle);
  CharacterData c("x", "y", "z", "kor", "aGun03,sGun02,scope07,glove02,bullet04,license02");
  ASSERT_NE(c.GetItemStaticOf(TqItemType::Airgun), nullptr);
  EXPECT_EQ(c.GetItemStaticOf(TqItemType::Airgun)->Id(), "aGun03");
  EXPECT_EQ(c.GetItemStaticOf(TqItemType::Glove)->Id(), "glove02");
  EXPECT_EQ(c.GetItemStaticOf(TqItemType::Goggle), nullptr) << "no goggles worn, none substituted";
  EXPECT_EQ(c.GetItemStaticOf(TqItemType::Shotgun), nullptr) << "sGun02 is not in this catalogue";
}

TEST_F(CharacterTest, PlainComputerOpponentsAskForTheirPictureToBeCached) {
  std::vector<std::string> asked;
  CharacterData::SetAvatarCacheHook([&](const std::string& url) { asked.push_back(url); });
  CharacterData bot(true, true);
  CharacterData named(true, false);
  CharacterData guest(false, false);
  EXPECT_EQ(asked, std::vector<std::string>{"sample-icon2"});
  restartEngine();
  CharacterData again(true, true);
  EXPECT_EQ(asked.size(), 1u) << "the hook belongs to the engine that set it";
}

}  // namespace
}  // namespace tenring::testing
