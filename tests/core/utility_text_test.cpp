#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/double_extension.hpp"
#include "core/utility.hpp"
#include "core/values.hpp"
#include "platform/text/number_format.hpp"

namespace {

using namespace std::chrono_literals;

// Texts follow the device's number format; each test states the one it
// expects and the process-wide setting is put back afterwards.
class NumberTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = plat::text::currentNumberFormat();
    plat::text::setCurrentNumberFormat(plat::text::invariantNumberFormat());
  }
  void TearDown() override { plat::text::setCurrentNumberFormat(saved_); }

  static plat::text::NumberFormat dotsForGroups() {
    plat::text::NumberFormat f;
    f.groupSeparator = ".";
    f.decimalSeparator = ",";
    return f;
  }

 private:
  plat::text::NumberFormat saved_;
};

TEST_F(NumberTexts, AbbreviatedNumbers) {
  struct Row {
    double num;
    bool capital;
    const char* text;
  };
  const Row rows[] = {
      {999, true, "999.0"},      {1000, true, "1K"},      {1e18, false, "1e"},      {1500, true, "1.5K"},
      {1500, false, "1.5k"},     {2345678, true, "2.3M"}, {12345, true, "12.3K"},   {-150, true, "-150.0"},
      {-5000, false, "-5000.0"}, {0, false, "0.0"},       {2.5e9, false, "2.5g"},   {7e12, true, "7T"},
      {3.2e15, false, "3.2p"},   {4e19, true, "40E"},     {999999, false, "1000k"}, {12.34, true, "12.3"},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::intToSimple(r.num, r.capital), r.text) << r.num;
}

TEST_F(NumberTexts, SizedNumbers) {
  struct Row {
    double a;
    int len;
    const char* text;
  };
  const Row rows[] = {
      {0, 3, "0"},       {999, 3, "999"},       {1000, 3, "1A"},   {12345, 3, "12.3A"}, {1234567, 3, "1.23B"},
      {0.5, 3, ".5"},    {-12345, 3, "-12.3A"}, {1e306, 3, "1CX"}, {1500, 1, "2A"},     {1234567, 5, "1.2346B"},
      {26e78, 3, "26Z"}, {1e81, 3, "1AA"},      {5e159, 3, "5BA"}, {-0.25, 3, "-.25"},  {123456, 2, "123A"},
  };
  for (const Row& r : rows) EXPECT_EQ(DoubleExtension::SizedString(r.a, r.len), r.text) << r.a;
}

TEST_F(NumberTexts, SizedNumbersInThreeSizes) {
  struct Row {
    double a;
    const char* text;
  };
  const Row rows[] = {
      {12345, "<size=40>12</size><size=20>.3</size><size=40>A</size>"},
      {-1234567, "-<size=40>1</size><size=20>.23</size><size=40>B</size>"},
      {999, "<size=40>999</size><size=40></size>"},
      {0.5, "<size=40>0</size><size=20>.5</size><size=40></size>"},
  };
  for (const Row& r : rows) EXPECT_EQ(DoubleExtension::SizedString(r.a, 3, 40, 20), r.text) << r.a;

  plat::text::setCurrentNumberFormat(dotsForGroups());
  EXPECT_EQ(DoubleExtension::SizedString(12345, 3), "12,3A");
  EXPECT_EQ(DoubleExtension::SizedString(12345, 3, 40, 20), "<size=40>12</size><size=20>,3</size><size=40>A</size>");
}

TEST(DoubleExtensionUnits, RunFromLettersToLetterPairs) {
  const struct {
    int k;
    const char* name;
  } rows[] = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {102, "CX"}, {104, "CZ"}};
  for (const auto& r : rows) EXPECT_EQ(DoubleExtension::unit[static_cast<size_t>(r.k)], r.name) << r.k;
}

TEST_F(NumberTexts, CountDownClock) {
  struct Row {
    float seconds;
    int decimals;
    const char* text;
  };
  const Row rows[] = {
      {5.7f, 0, "05"},        {75, 0, "01:15"},          {3725, 0, "1:02:05"}, {59.9f, 0, "59"},
      {60, 0, "01:00"},       {3600, 0, "1:00:00"},      {0, 0, "00"},         {86399, 0, "23:59:59"},
      {36000, 0, "10:00:00"}, {5.25f, 2, "05.25"},       {5.25f, 3, "05.250"}, {75.5f, 1, "01:15.5"},
      {0.75f, 1, "00.7"},     {3725.5f, 1, "1:02:05.5"},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::GetTimeString(r.seconds, r.decimals), r.text) << r.seconds;
}

TEST_F(NumberTexts, DurationClock) {
  struct Row {
    std::chrono::nanoseconds time;
    const char* text;
    int seconds;
  };
  const Row rows[] = {
      {24h + 2h + 3min + 4s, "01:02:03", 4},
      {10 * 24h, "10:00:00", 0},
      {25h, "01:01:00", 0},
      {5min + 7s, "5:07", 7},
      {9s, "0:09", 9},
      {59min + 59s + 900ms, "59:59", 59},
      {1h + 5s, "01:00:05", 5},
      {23h + 59min + 59s, "23:59:59", 59},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TqUtility::GetTimeString(r.time), r.text) << r.time.count();
    EXPECT_EQ(TqUtility::GetTimeSeconds(r.time), r.seconds) << r.time.count();
  }
}

TEST_F(NumberTexts, OrdinalsWithColours) {
  struct Row {
    int num;
    bool capital;
    const char* text;
  };
  const Row rows[] = {
      {1, false, "<color=red>1</color><color=white>st</color>"},
      {2, false, "<color=red>2</color><color=white>nd</color>"},
      {3, false, "<color=red>3</color><color=white>rd</color>"},
      {1, true, "<color=red>1</color><color=white>ST</color>"},
      {2, true, "<color=red>2</color><color=white>ND</color>"},
      {3, true, "<color=red>3</color><color=white>RD</color>"},
      {4, false, "<color=red>4</color><color=white>th</color>"},
      {11, false, "<color=red>11</color><color=white>th</color>"},
      {22, true, "<color=red>22</color><color=white>TH</color>"},
      {0, false, "<color=red>0</color><color=white>th</color>"},
      {1234, false, "<color=red>1,234</color><color=white>th</color>"},
      {-1234, false, "<color=red>-1,234</color><color=white>th</color>"},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::numberToOrdinary(r.num, "red", "white", r.capital), r.text) << r.num;

  plat::text::setCurrentNumberFormat(dotsForGroups());
  EXPECT_EQ(TqUtility::numberToOrdinary(1234, "red", "white", false),
            "<color=red>1.234</color><color=white>th</color>");
}

TEST_F(NumberTexts, PlainOrdinals) {
  struct Row {
    int num;
    bool capital;
    const char* text;
  };
  const Row rows[] = {
      {1, false, "1st"},   {2, false, "2nd"},   {3, false, "3rd"},   {4, false, "4th"},
      {11, false, "11th"}, {12, false, "12th"}, {13, false, "13th"}, {21, false, "21th"},
      {23, false, "23th"}, {0, false, "0th"},   {-2, false, "-2th"}, {1, true, "1ST"},
      {2, true, "2ND"},    {3, true, "3RD"},    {4, true, "4TH"},    {1234, false, "1234th"},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::numberToOrdinary(r.num, r.capital), r.text) << r.num;
}

TEST_F(NumberTexts, RanksByLanguage) {
  struct Row {
    int num;
    bool highWord;
    const char* code;
    const char* text;
  };
  const Row rows[] = {
      {0, false, "korean", "-위"},
      {3, false, "korean", "3위"},
      {-1, true, "korean", "-위"},
      {0, false, "english", "-th"},
      {0, true, "english", "-th"},
      {2, false, "english", "2nd"},
      {2, true, "english", "2ND"},
      {12, false, "english", "12th"},
      {-4, false, "japanese", "-位"},
      {5, false, "japanese", "5位"},
      {1234, false, "korean", "1234위"},
      {1, false, "french", ""},
      {1, false, "", ""},
      {1, false, "English", ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TqUtility::getNumberSeqString(r.num, r.highWord, r.code), r.text) << r.num << " " << r.code;
}

TEST(CostPrefix, NamesTheirPrefix) {
  const struct {
    const char* name;
    const char* prefix;
  } rows[] = {
      {"cash", "[ffdd55]USD [-]"}, {"coin", "(c)"}, {"ruby", "(r)"}, {"bucks", "(b)"}, {"isNotSale", "Not sale"},
      {"isMaxUpgrade", "Max"},     {"Coin", ""},    {"", ""},        {"free", ""}};
  for (const auto& r : rows) EXPECT_EQ(TqUtility::getCostPrefix(r.name), r.prefix) << r.name;
}

TEST_F(NumberTexts, PairTexts) {
  const std::vector<TqStringIntPair> stats{{"Power", 3}, {"Speed", -12}};
  EXPECT_EQ(TqUtility::pairToText(stats, "yellow", ", "),
            "Power <color=yellow>3</color>, Speed <color=yellow>-12</color>");
  EXPECT_EQ(TqUtility::pairToText(stats, "", "\n"), "Power 3\nSpeed -12");
  EXPECT_EQ(TqUtility::pairToText(stats), "Power 3Speed -12");
  EXPECT_EQ(TqUtility::pairToText(std::vector<TqStringIntPair>{{"Zoom", 2}}, "", " / "), "Zoom 2")
      << "no separator after the last pair";
  EXPECT_EQ(TqUtility::pairToText(std::vector<TqStringOpsIntPair>{}, "red", ", "), "");
  EXPECT_EQ(TqUtility::pairToText(std::vector<TqStringOpsIntPair>{{"Aim", 1200}}, "red"),
            "Aim <color=red>1200</color>");
}

TEST(RangeList, HoldsTheValuesOfItsPieces) {
  struct Row {
    const char* ranges;
    int val;
    bool in;
  };
  const Row rows[] = {
      {"1-3,7,10-", 8, false}, {"1-3,7,10-", 12, true}, {"1-3,7,10-", 2, true},  {"1-3,7,10-", 1, true},
      {"1-3,7,10-", 3, true},  {"1-3,7,10-", 7, true},  {"1-3,7,10-", 10, true}, {"1-3,7,10-", 0, false},
      {"1-3,7,10-", 9, false}, {"-5", 5, true},         {"-5", -100, true},      {"-5", 6, false},
      {",,4,,", 4, true},      {",,4,,", 0, false},     {"", 0, false},          {"5-3", 4, false},
      {"5-3", 5, false},       {"0", 0, true},          {"12", 1, false},        {"2-2", 2, true},
      {"x,4", 4, true},        {"x-", 4, false},        {" 4 ", 4, true},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::isRangeIn(r.ranges, r.val), r.in) << r.ranges << " " << r.val;
}

TEST(ListWindow, CentresOnThePositionInsideTheList) {
  struct Row {
    int size, windowSize, windowPos;
    TqUtility::ListWindow window;
  };
  const Row rows[] = {
      {5, 10, 2, {0, 5}},  {10, 10, 3, {0, 10}}, {10, 4, 1, {0, 4}}, {10, 4, 2, {0, 4}},     {10, 4, 5, {3, 7}},
      {10, 4, 8, {6, 10}}, {10, 4, 9, {6, 10}},  {10, 5, 2, {0, 5}}, {10, 5, 3, {0, 5}},     {10, 5, 5, {2, 7}},
      {10, 5, 8, {5, 10}}, {10, 5, 9, {5, 10}},  {0, 3, 0, {0, 0}},  {100, 7, 50, {46, 53}},
  };
  for (const Row& r : rows) {
    const TqUtility::ListWindow w = TqUtility::GetListWindow(r.size, r.windowSize, r.windowPos);
    EXPECT_EQ(w, r.window) << r.size << " " << r.windowSize << " " << r.windowPos << " gave " << w.first << ".."
                           << w.end;
  }
}

TEST(RankBlock, EqualScoresShareARank) {
  struct Row {
    std::vector<int> scores;
    std::vector<int> ranks;
  };
  const Row rows[] = {
      {{100, 90, 90, 80}, {0, 1, 1, 2}},
      {{}, {}},
      {{5}, {0}},
      {{3, 3, 3}, {0, 0, 0}},
      {{1, 2, 3}, {2, 1, 0}},
      {{7, 7, 5, 5, 5, 1}, {0, 0, 1, 1, 1, 2}},
      // Unsorted input collects a value again after a change, so a later
      // rank counts the repeat.
      {{5, 3, 5}, {0, 2, 0}},
  };
  for (const Row& r : rows) EXPECT_EQ(TqUtility::GetRankBlock(r.scores), r.ranks);
  EXPECT_EQ(TqUtility::GetRankBlock(std::vector<float>{10.5f, 10.5f, 9.8f}), (std::vector<int>{0, 0, 1}));
}

TEST(ListHelpers, IndexAndWrappedElement) {
  const std::vector<int> list{10, 20, 30};
  const struct {
    int index;
    int element;
  } rows[] = {{0, 10}, {2, 30}, {3, 10}, {4, 20}, {-1, 30}, {-3, 10}, {-4, 30}, {-7, 30}};
  for (const auto& r : rows) EXPECT_EQ(TqUtility::getObjectFromList(list, r.index), r.element) << r.index;
  EXPECT_EQ(TqUtility::getObjectFromList(std::vector<int>{}, 5), 0);
  EXPECT_EQ(TqUtility::getObjectFromList(std::vector<std::string>{}, 0), "");

  const std::vector<std::string> names{"aGun01", "scope", "scope"};
  EXPECT_EQ(TqUtility::getIndexOfArray(names, "scope"), 1);
  EXPECT_EQ(TqUtility::getIndexOfArray(names, "glove"), -1);
  EXPECT_EQ(TqUtility::getIndexOfArray(std::vector<int>{}, 0), -1);
}

TEST(Blends, InverseLerpOfDoubles) {
  struct Row {
    double start, end, current;
    bool onlyRight, clamp;
    float result;
  };
  const Row rows[] = {
      {0, 10, 5, false, false, 0.5f}, {10, 0, 5, false, false, 0.5f},         {10, 0, 2, false, false, 0.8f},
      {10, 0, 2, true, false, 0.2f},  {0, 10, 15, false, false, 1.5f},        {0, 10, 15, false, true, 1.f},
      {0, 10, -5, false, true, 0.f},  {0, 10, -5, false, false, -0.5f},       {5, 5, 100, false, false, 1.f},
      {5, 5, -100, true, true, 1.f},  {1e15, 3e15, 2e15, false, false, 0.5f},
  };
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(TqUtility::InverseLerpDouble(r.start, r.end, r.current, r.onlyRight, r.clamp), r.result)
        << r.start << " " << r.end << " " << r.current;
}

TEST(Geometry, EllipseAndHitPoint) {
  using plat::Vec3;
  const struct {
    Vec3 pos;
    float disX, disY;
    bool inside;
  } ellipse[] = {
      {{1, 0, 0}, 2, 1, true},    {{2, 0, 0}, 2, 1, true},   {{2.1f, 0, 0}, 2, 1, false}, {{0, 1.01f, 0}, 2, 1, false},
      {{1, 0.5f, 0}, 2, 1, true}, {{1, 0, 100}, 2, 1, true}, {{0, 0, 0}, 0, 1, false},    {{0, 0, 0}, 1, -1, false},
  };
  for (const auto& e : ellipse)
    EXPECT_EQ(TqUtility::IsEllipseCollision(e.pos + Vec3(3, -4, 0), Vec3(3, -4, 7), e.disX, e.disY), e.inside)
        << e.pos.x << "," << e.pos.y;

  const struct {
    Vec3 dealer, suffer;
    float radius;
    Vec3 hit;
  } hits[] = {
      {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}},
      {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
      {{1, 1, 1}, {1, 1, 1.000001f}, 5, {1, 1, 1}},
      {{1, 2, 3}, {1, 2, 13}, 4, {1, 2, 7}},
  };
  for (const auto& h : hits) {
    const Vec3 got = TqUtility::getHitPoint(h.dealer, h.suffer, h.radius);
    EXPECT_NEAR(got.x, h.hit.x, 1e-5f);
    EXPECT_NEAR(got.y, h.hit.y, 1e-5f);
    EXPECT_NEAR(got.z, h.hit.z, 1e-5f);
  }
}

}  // namespace
