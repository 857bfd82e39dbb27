#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/utility.hpp"
#include "platform/math/random.hpp"

namespace {

constexpr int kDraws = 30000;

std::map<std::string, int> drawMany(const char* source) {
  plat::rnd::seed(20240611);
  std::map<std::string, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[TqUtility::parseMarkupStringToCodeString(source)];
  return counts;
}

// Each outcome's share of the draws within 0.02 of what the markup gives
// it; with 30000 draws that is more than five standard deviations.
void expectShares(const char* source, const std::map<std::string, double>& shares) {
  const auto counts = drawMany(source);
  for (const auto& [text, count] : counts) EXPECT_TRUE(shares.count(text)) << source << " gave the unexpected " << text;
  for (const auto& [text, share] : shares) {
    const auto it = counts.find(text);
    const double got = it == counts.end() ? 0 : static_cast<double>(it->second) / kDraws;
    EXPECT_NEAR(got, share, 0.02) << source << " -> " << text;
  }
}

TEST(RandomChoiceMarkup, PicksEachItemOfABlockEquallyOften) {
  const double third = 1.0 / 3;
  expectShares("[a,b,(c d)]", {{"a", third}, {"b", third}, {"(c d)", third}});
  expectShares("[(x),(y),z]", {{"(x)", third}, {"(y)", third}, {"z", third}});
  expectShares("[one two]", {{"one", 0.5}, {"two", 0.5}});
  expectShares("[key:1, key:2]", {{"key:1", 0.5}, {"key:2", 0.5}});
}

TEST(RandomChoiceMarkup, ResolvesEveryBlockOfTheText) {
  expectShares("x[a,b] y[c,d]!", {{"xa yc!", 0.25}, {"xa yd!", 0.25}, {"xb yc!", 0.25}, {"xb yd!", 0.25}});
  // The inner block goes first and its choice becomes an item of the outer one.
  expectShares("[[a,b],c]", {{"a", 0.25}, {"b", 0.25}, {"c", 0.5}});
}

TEST(RandomChoiceMarkup, LeavesTextWithoutBlocksAlone) {
  const struct {
    const char* source;
    const char* result;
  } rows[] = {
      {"plain text", "plain text"},
      {"[a-b]", "[a-b]"},  // '-' cannot be part of a block
      {"[]", "[]"},
      {"[a,b", "[a,b"},
      {"(c d)", "(c d)"},
      {"", ""},
      {"[ , ]", ""},  // a block without items
  };
  for (const auto& r : rows) EXPECT_EQ(TqUtility::parseMarkupStringToCodeString(r.source), r.result) << r.source;
}

TEST(RandomChoiceMarkup, SelectFromABlockDirectly) {
  EXPECT_EQ(TqUtility::selectFromRandomBlock("[only]"), "only");
  EXPECT_EQ(TqUtility::selectFromRandomBlock("[(solo group)]"), "(solo group)");
  EXPECT_EQ(TqUtility::selectFromRandomBlock("[ ,, ]"), "");
  EXPECT_EQ(TqUtility::selectFromRandomBlock(""), "");
}

}  // namespace
