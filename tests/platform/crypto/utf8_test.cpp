#include "platform/crypto/utf8.hpp"

#include <gtest/gtest.h>

#include <random>

#include "platform/crypto/crypto.hpp"

namespace plat::crypto {
namespace {

// U+FFFD in UTF-8.
const std::string R = "\xEF\xBF\xBD";

std::string lossy(std::string_view bytes) {
  return utf8DecodeLossy(asBytes(bytes));
}

TEST(Utf8Lossy, ReplacesEachMaximalSubpart) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ascii and NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"two, three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF"},
      {"edges of the ranges", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
      {"lone continuation bytes", "\x80\xBF", R + R},
      {"C0 and C1 never lead", "\xC0\xAF\xC1\xBF", R + R + R + R},
      {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
      {"overlong four-byte", "\xF0\x80\x80\xAF", R + R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"F5..FF never lead", "\xF5\xFE\xFF", R + R + R},
      {"truncated three-byte at end", "a\xE2\x82", "a" + R},
      {"truncated four-byte at end", "\xF0\x9F\x8E", R},
      {"truncated then ASCII",
       "\xE2\x82"
       "A",
       R + "A"},
      {"truncated then a new lead", "\xE2\xC3\xA9", R + "\xC3\xA9"},
      // The example of the Unicode Standard, section 3.9.
      {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lossy(c.in), c.out) << c.name;
    EXPECT_EQ(isValidUtf8(asBytes(c.in)), c.in == c.out) << c.name;
  }
}

TEST(Utf8Lossy, DecodesADigestAsStoredKeysAre) {
  // MD5("") = d4 1d 8c d9 8f 00 b2 04 e9 80 09 98 ec f8 42 7e.
  const std::string expected =
      R + "\x1d" + R + "\xd9\x8f" + std::string(1, '\0') + R + "\x04" + R + "\x09" + R + R + R + "B~";
  EXPECT_EQ(utf8DecodeLossy(md5({})), expected);
}

TEST(Utf8Lossy, AlwaysGivesWellFormedTextAndKeepsValidText) {
  std::mt19937 rng(3);
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes(rng() % 24);
    // Bias towards bytes that start or continue sequences.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : 0x80 + rng() % 0x78);
    const std::string out = utf8DecodeLossy(bytes);
    ASSERT_TRUE(isValidUtf8(asBytes(out))) << round;
    if (isValidUtf8(bytes)) {
      EXPECT_EQ(out, std::string(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(utf8DecodeLossy(asBytes(out)), out);
  }
}

TEST(Utf8Bytes, CopiesTheBytes) {
  const std::string text("h\xC3\xA9\0x", 5);
  EXPECT_EQ(utf8Bytes(text), (Bytes{'h', 0xC3, 0xA9, 0, 'x'}));
}

}  // namespace
}  // namespace plat::crypto
