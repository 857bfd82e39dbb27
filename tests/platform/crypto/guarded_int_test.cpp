#include "platform/crypto/guarded_int.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace plat {
namespace {

const std::int32_t kValues[] = {0, 1, -1, 2, 42, -1000, 0x12345678, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

// Neither stored word may give the plain value away.
void expectHidden(const GuardedInt& g, std::int32_t v) {
  EXPECT_NE(g.cryptoKey(), 0);
  EXPECT_NE(g.cryptoKey(), v);
  EXPECT_NE(g.hiddenValue(), v);
  EXPECT_EQ(g.cryptoKey() ^ g.hiddenValue(), v);
}

TEST(GuardedInt, RoundTripsValuesWithoutHoldingThemPlain) {
  for (std::int32_t v : kValues) {
    SCOPED_TRACE(v);
    const GuardedInt constructed(v);
    EXPECT_EQ(constructed.value(), v);
    EXPECT_EQ(static_cast<std::int32_t>(constructed), v);
    expectHidden(constructed, v);

    GuardedInt assigned(7);
    assigned = v;
    EXPECT_EQ(assigned.value(), v);
    expectHidden(assigned, v);
  }
}

TEST(GuardedInt, KeysDifferBetweenInstancesAndAssignments) {
  std::set<std::int32_t> keys;
  GuardedInt reassigned;
  for (int i = 0; i < 64; ++i) {
    keys.insert(GuardedInt(5).cryptoKey());
    reassigned = 5;
    keys.insert(reassigned.cryptoKey());
  }
  // 128 draws of 32 bits: a handful of collisions would already be a fault.
  EXPECT_GT(keys.size(), 120u);
}

TEST(GuardedInt, FromPartsRestoresPersistedRecords) {
  for (std::int32_t v : kValues) {
    SCOPED_TRACE(v);
    const GuardedInt original(v);
    const GuardedInt restored = GuardedInt::fromParts(original.cryptoKey(), original.hiddenValue());
    EXPECT_EQ(restored.value(), v);
    EXPECT_EQ(restored.cryptoKey(), original.cryptoKey());
    EXPECT_EQ(restored.hiddenValue(), original.hiddenValue());
  }
  // A record written by a writer that used the key 0, or a key equal to the
  // value, is re-keyed so the plain value still never sits in the object.
  const std::pair<std::int32_t, std::int32_t> exposing[] = {{0, 1234}, {0, INT_MIN}, {77, 0}};
  for (const auto& [key, hidden] : exposing) {
    SCOPED_TRACE(hidden);
    const GuardedInt g = GuardedInt::fromParts(key, hidden);
    EXPECT_EQ(g.value(), key ^ hidden);
    expectHidden(g, key ^ hidden);
  }
}

TEST(GuardedInt, ArithmeticGoesThroughTheValueAndWraps) {
  GuardedInt g(10);
  g += 5;
  EXPECT_EQ(g, 15);
  g -= 20;
  EXPECT_EQ(g, -5);
  g *= -3;
  EXPECT_EQ(g, 15);
  g /= 4;
  EXPECT_EQ(g, 3);
  g %= 2;
  EXPECT_EQ(g, 1);
  EXPECT_EQ(g++, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(--g, 1);
  expectHidden(g, 1);
  EXPECT_EQ(g + 1, 2);  // plain int arithmetic through the conversion

  GuardedInt top(INT_MAX);
  ++top;
  EXPECT_EQ(top, INT_MIN);
  GuardedInt bottom(INT_MIN);
  bottom /= -1;
  EXPECT_EQ(bottom, INT_MIN);
  bottom = INT_MIN;
  bottom %= -1;
  EXPECT_EQ(bottom, 0);
}

TEST(GuardedInt, EqualityComparesValuesNotParts) {
  const GuardedInt a(99), b(99), c(100);
  ASSERT_NE(a.cryptoKey(), b.cryptoKey());
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a == 99);
  EXPECT_TRUE(99 == a);
  EXPECT_TRUE(a < c);
}

TEST(Scrambler, RoundTripsAnyTextToPrintableAscii) {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
  const std::string cases[] = {
      "",
      "a",
      "stage_clear_flag",
      "\xEF\xBF\xBD\xEF\xBF\xBD",                   // replacement characters
      "\xF0\x9F\x8E\xAF \xED\x95\x9C\xEA\xB8\x80",  // emoji and Hangul
      std::string("nul\0inside", 10),
      allBytes,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    const std::string scrambled = scrambler::apply(text);
    EXPECT_EQ(scrambled.size(), text.size() * 2);
    for (char c : scrambled) {
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << int(c);
    }
    EXPECT_EQ(scrambler::apply(text), scrambled);
    EXPECT_EQ(scrambler::revert(scrambled), text);
    EXPECT_EQ(scrambler::tryRevert(scrambled), text);
  }
}

TEST(Scrambler, FollowsTheDocumentedTransform) {
  // Save files depend on this exact form: XOR with 5a c3 1e 97 6d b4 28 f1,
  // cycling, then lowercase hex.
  EXPECT_EQ(scrambler::apply("id"), "33a7");
  EXPECT_EQ(scrambler::apply(std::string(9, '\0')), "5ac31e976db428f15a");
  EXPECT_NE(scrambler::apply("ab"), scrambler::apply("ba"));
}

TEST(Scrambler, RejectsTextItCannotHaveProduced) {
  for (const char* bad : {"3", "33a", "zz", "33A7", "33 a7", "0x"}) {
    EXPECT_FALSE(scrambler::tryRevert(bad).has_value()) << bad;
    EXPECT_EQ(scrambler::revert(bad), "") << bad;
  }
}

}  // namespace
}  // namespace plat
