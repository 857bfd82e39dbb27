#include "platform/text/parse.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/text/format.hpp"

namespace plat::text {
namespace {

NumberFormat germanLike() {
  NumberFormat de;
  de.groupSeparator = ".";
  de.decimalSeparator = ",";
  return de;
}

TEST(ParseNumber, AcceptedDoubles) {
  struct Case {
    const char* text;
    double expected;
  };
  const NumberFormat inv = invariantNumberFormat();
  for (const Case& c : std::initializer_list<Case>{
           {"0", 0.0},
           {"10.5", 10.5},
           {"  -3.25\t", -3.25},
           {"+7", 7.0},
           {".5", 0.5},
           {"5.", 5.0},
           {"1,234.5", 1234.5},
           {"1,2,3", 123.0},
           {"1.5e3", 1500.0},
           {"1.5E-3", 0.0015},
           {"2e+2", 200.0},
           {"0.1", 0.1},
           {"1e400", std::numeric_limits<double>::infinity()},
           {"-1e400", -std::numeric_limits<double>::infinity()},
           {"1e-400", 0.0},
           {"4.9e-324", std::numeric_limits<double>::denorm_min()},
           {"Infinity", std::numeric_limits<double>::infinity()},
           {"-infinity", -std::numeric_limits<double>::infinity()},
           {"\xE2\x88\x9E", std::numeric_limits<double>::infinity()},
       }) {
    const std::optional<double> parsed = parseDouble(c.text, inv);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
  EXPECT_TRUE(std::isnan(*parseDouble("NaN", inv)));
  EXPECT_TRUE(std::signbit(*parseDouble("-0", inv)));
  // The nearest double, not an accumulation of rounding errors.
  EXPECT_EQ(*parseDouble("2.67499999999999982236431605997495353221893310546875", inv), 2.675);
  EXPECT_EQ(*parseDouble("9007199254740993", inv), 9007199254740992.0);  // tie goes to even
}

TEST(ParseNumber, RejectedText) {
  const NumberFormat inv = invariantNumberFormat();
  for (const char* text : {"", "   ", "-", "+", ".", "1.2.3", "1e", "1e+", "abc", "12abc", "1 2", ",5", "--1", "0x10",
                           "1,234.5,6", "5%", "1.5f"}) {
    EXPECT_FALSE(parseDouble(text, inv)) << '"' << text << '"';
    EXPECT_FALSE(parseFloat(text, inv)) << '"' << text << '"';
  }
}

TEST(ParseNumber, CultureConventions) {
  const NumberFormat de = germanLike();
  EXPECT_EQ(*parseDouble("1.234,5", de), 1234.5);
  EXPECT_EQ(*parseDouble("10,5", de), 10.5);
  EXPECT_EQ(*parseDouble("1.5", de), 15.0);  // "." groups digits there
  EXPECT_FALSE(parseDouble("1,2,3", de));
  NumberFormat minus;
  minus.negativeSign = "\xE2\x88\x92";
  EXPECT_EQ(*parseDouble("\xE2\x88\x92"
                         "2.5",
                         minus),
            -2.5);
  EXPECT_EQ(*parseInt("\xE2\x88\x92"
                      "12",
                      minus),
            -12);
}

TEST(ParseNumber, FloatsRoundOnceToTheNearestFloat) {
  // 1.00000005960464477539062500001 lies just above the midpoint between
  // 1 and the next float: going through double first would land on 1.
  const std::optional<float> f = parseFloat("1.00000005960464477539062500001", invariantNumberFormat());
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(*parseFloat("1e39", invariantNumberFormat()), std::numeric_limits<float>::infinity());
  EXPECT_EQ(*parseFloat("1e-50", invariantNumberFormat()), 0.0f);
  EXPECT_EQ(*parseFloat("0.1", invariantNumberFormat()), 0.1f);
}

TEST(ParseNumber, FormattedTextReadsBack) {
  // The game rounds by formatting and parsing back, in the current culture.
  const NumberFormat de = germanLike();
  for (const NumberFormat& numbers : {invariantNumberFormat(), de}) {
    for (float value : {10.45f, 9.95f, 0.05f, 123.456f, -7.25f}) {
      const std::string text = formatValue(value, "0.0", numbers);
      const std::optional<float> back = parseFloat(text, numbers);
      ASSERT_TRUE(back) << text;
      EXPECT_EQ(formatValue(*back, "0.0", numbers), text);
      EXPECT_NEAR(*back, value, 0.05f + 1e-6f);
    }
    for (float value : {0.1f, 1e-5f, 3.4028235e38f, 1.17549435e-38f, 33564672.0f}) {
      const std::optional<float> back = parseFloat(defaultText(value, numbers), numbers);
      ASSERT_TRUE(back);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value))
          << defaultText(value, numbers);
    }
  }
}

TEST(ParseNumber, Integers) {
  const NumberFormat inv = invariantNumberFormat();
  EXPECT_EQ(parseInt("42", inv), 42);
  EXPECT_EQ(parseInt("  -17 ", inv), -17);
  EXPECT_EQ(parseInt("+5", inv), 5);
  EXPECT_EQ(parseInt("007", inv), 7);
  EXPECT_EQ(parseInt("9223372036854775807", inv), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(parseInt("-9223372036854775808", inv), std::numeric_limits<int64_t>::min());
  for (const char* text :
       {"", "-", "9223372036854775808", "-9223372036854775809", "1.0", "1,000", "1e3", "12a", " 1 2 "}) {
    EXPECT_FALSE(parseInt(text, inv)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace plat::text
