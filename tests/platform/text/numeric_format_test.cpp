#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/format.hpp"

namespace plat::text {
namespace {

struct ValueCase {
  Arg value;
  const char* format;
  const char* expected;
};

void expectTable(std::initializer_list<ValueCase> cases, const NumberFormat& numbers = invariantNumberFormat()) {
  for (const ValueCase& c : cases) {
    EXPECT_EQ(formatValue(c.value, c.format, numbers), c.expected) << "format \"" << c.format << "\"";
  }
}

TEST(NumericFormat, StandardFormatsOfIntegers) {
  expectTable({
      {1234567, "N0", "1,234,567"},
      {1234567, "n0", "1,234,567"},
      {-1234567, "N0", "-1,234,567"},
      {999, "N0", "999"},
      {1234, "N", "1,234.00"},
      {5, "D2", "05"},
      {-5, "D3", "-005"},
      {123, "D2", "123"},
      {7, "D", "7"},
      {0, "D2", "00"},
      {12, "F1", "12.0"},
      {12, "P0", "1,200 %"},
      {12345, "G3", "1.23E+04"},
      {12345, "G", "12345"},
      {12345, "E2", "1.23E+004"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFF"},
      {int64_t{-5000000000}, "X", "FFFFFFFED5FA0E00"},
      {std::numeric_limits<uint64_t>::max(), "", "18446744073709551615"},
      {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {std::numeric_limits<uint64_t>::max(), "X", "FFFFFFFFFFFFFFFF"},
  });
}

TEST(NumericFormat, CustomFormatsOfIntegers) {
  expectTable({
      {5, "00", "05"},           {123, "00", "123"},
      {0, "00", "00"},           {5, "0.0", "5.0"},
      {999, "0.0", "999.0"},     {-150, "0.0", "-150.0"},
      {5, "+0;-#", "+5"},        {-3, "+0;-#", "-3"},
      {0, "+0;-#", "+0"},        {0, "0;-0;'zero'", "zero"},
      {1500, "#,##0", "1,500"},  {1500000, "#,#", "1,500,000"},
      {123456789, "0,,", "123"}, {123456789, "#,##0,K", "123,457K"},
      {42, "'#'0", "#42"},       {42, "\\#0", "#42"},
      {42, "0 pts", "42 pts"},   {0, "#", ""},
      {7, "0%", "700%"},
  });
}

TEST(NumericFormat, StandardFormatsRoundTheExactBinaryValueTiesToEven) {
  expectTable({
      {2.5, "F0", "2"},
      {3.5, "F0", "4"},
      {0.5, "F0", "0"},
      {0.125, "F2", "0.12"},
      {0.375, "F2", "0.38"},
      {2.675, "F2", "2.67"},  // 2.67499999999999982236431605997495353221893310546875
      {1.005, "F2", "1.00"},
      {0.0046, "F2", "0.00"},
      {0.0051, "F2", "0.01"},
      {0.12345, "P", "12.35 %"},  // just above the tie in binary
      {0.125, "P0", "12 %"},
  });
}

TEST(NumericFormat, CustomFormatsRoundFifteenDigitsHalfUp) {
  expectTable({
      {2.5, "0", "3"},
      {0.5, "0", "1"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.68"},  // 15 digits 2.67500000000000, then half up
      {1.005, "0.00", "1.01"},
      {2.25, "0.#", "2.3"},
      {-2.5, "0", "-3"},
  });
}

TEST(NumericFormat, FloatsUseSevenDigitsInCustomFormats) {
  // 10.45f is 10.44999980926513671875: as a float it shows as 10.45000,
  // as the same value in a double it does not.
  expectTable({
      {10.45f, "0.0", "10.5"},
      {static_cast<double>(10.45f), "0.0", "10.4"},
      {1.25f, "0.0", "1.3"},
      {2.345678f, "0.#", "2.3"},
      {1.5f, "0.#", "1.5"},
      {1.0f, "0.#", "1"},
      {0.1f, "F10", "0.1000000015"},
  });
}

TEST(NumericFormat, StandardFormatsOfFloatingPoint) {
  expectTable({
      {1234567.891, "N2", "1,234,567.89"},
      {1234567.891, "N0", "1,234,568"},
      {2468.0, "N", "2,468.00"},
      {0.5, "p1", "50.0 %"},
      {0.5, "P", "50.00 %"},
      {0.1234, "p1", "12.3 %"},
      {-0.25, "P0", "-25 %"},
      {12.5, "P0", "1,250 %"},
      {12345.6789, "E", "1.234568E+004"},
      {12345.6789, "e2", "1.23e+004"},
      {0.0, "E2", "0.00E+000"},
      {12345.6789, "G", "12345.6789"},
      {12345.6789, "G7", "12345.68"},
      {123456789.0, "G7", "1.234568E+08"},
      {0.0001, "G", "0.0001"},
      {0.00001, "g", "1e-05"},
      {12345.6789, "F", "12345.68"},
      {12345.6789, "F0", "12346"},
      {32.5, "C",
       "\xC2\xA4"
       "32.50"},
      {-32.5, "C0",
       "(\xC2\xA4"
       "32)"},
      {0.1, "R", "0.1"},
      {32.5, "E10", "3.2500000000E+001"},
  });
}

TEST(NumericFormat, NegativeZeroKeepsItsSign) {
  expectTable({
      {-0.0, "", "-0"},
      {-0.0, "0.0", "-0.0"},
      {-0.01, "0.0", "-0.0"},
      {-0.04, "0", "-0"},
      {-0.001, "N2", "-0.00"},
      {-0.001, "F1", "-0.0"},
      {0.0, "", "0"},
  });
}

TEST(NumericFormat, CustomPatternsOfTheGame) {
  // Abbreviated and sized numbers, clocks and signed boosts.
  expectTable({
      {0.5, "#.##", ".5"},
      {999.0, "#.", "999"},
      {12.345, "#.#", "12.3"},
      {1.234567, "#.##", "1.23"},
      {0.0, "#.##", ""},
      {0.5, "#.", "1"},
      {1.5f, "0.#", "1.5"},
      {999.0, "0.0", "999.0"},
      {-150.0, "0.0", "-150.0"},
      {10.0, "0.#", "10"},
      {10.25, "0.#", "10.3"},
      {7, "00", "07"},
      {25, "+0;-#", "+25"},
      {-10, "+0;-#", "-10"},
  });
}

TEST(NumericFormat, DefaultTextIsTheShortestRoundTrip) {
  struct FloatCase {
    float value;
    const char* expected;
  };
  for (const FloatCase& c : std::initializer_list<FloatCase>{
           {0.1f, "0.1"},
           {1e-5f, "1E-05"},
           {1.5f, "1.5"},
           {100.0f, "100"},
           {25 * 1.2f, "30.000002"},
           {16777216.0f, "16777216"},
           {123456789.0f, "123456790"},
           {1e8f, "100000000"},
           {1e9f, "1E+09"},
           {-4567.89101f, "-4567.891"},
           {3.4028235e38f, "3.4028235E+38"},
           {1e-45f, "1E-45"},
           // On a midpoint to its neighbour: the shorter 33564670 would read
           // back only by tie-breaking, which the runtime does not count on.
           {33564672.0f, "33564672"},
       }) {
    EXPECT_EQ(defaultText(c.value, invariantNumberFormat()), c.expected) << c.expected;
  }
  struct DoubleCase {
    double value;
    const char* expected;
  };
  for (const DoubleCase& c : std::initializer_list<DoubleCase>{
           {0.1, "0.1"},
           {1.0 / 3, "0.3333333333333333"},
           {1.618033988749895, "1.618033988749895"},
           {-4567.89101, "-4567.89101"},
           {1e15, "1000000000000000"},
           {1e16, "10000000000000000"},
           {1e17, "1E+17"},
           {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
           {std::numeric_limits<double>::denorm_min(), "5E-324"},
           {123e20, "1.2300000000000001E+22"},
           {1e23, "9.999999999999999E+22"},
       }) {
    EXPECT_EQ(defaultText(c.value, invariantNumberFormat()), c.expected) << c.expected;
  }
}

TEST(NumericFormat, NonFiniteValuesIgnoreTheFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  expectTable({
      {std::nan(""), "", "NaN"},
      {std::nan(""), "D", "NaN"},
      {inf, "N2", "Infinity"},
      {-inf, "0.0", "-Infinity"},
      {std::numeric_limits<float>::infinity(), "", "Infinity"},
  });
}

TEST(NumericFormat, TextsAndFlagsIgnoreTheFormat) {
  expectTable({
      {true, "", "True"},
      {false, "N2", "False"},
      {"pts", "0.0", "pts"},
      {std::string("\xED\x95\x9C"), "", "\xED\x95\x9C"},
      {'x', "", "x"},
  });
}

TEST(NumericFormat, FormatsTheTypeRejects) {
  const NumberFormat inv = invariantNumberFormat();
  EXPECT_FALSE(tryFormatValue(1.5, "D", inv));
  EXPECT_FALSE(tryFormatValue(1.5f, "X2", inv));
  EXPECT_FALSE(tryFormatValue(5, "R", inv));
  EXPECT_FALSE(tryFormatValue(5, "Q", inv));
  EXPECT_FALSE(tryFormatValue(5, "F1000", inv));
  EXPECT_FALSE(tryFormatValue(5.0, "N99999999999999999999", inv));
  // A letter not followed by digits only is a custom format, not an error.
  EXPECT_EQ(tryFormatValue(5, "Q5x", inv), "Q5x");
  // formatValue falls back to the default text.
  EXPECT_EQ(formatValue(1.5, "D", inv), "1.5");
}

TEST(NumericFormat, CultureSeparatorsAndPercentLayout) {
  NumberFormat de;
  de.groupSeparator = ".";
  de.decimalSeparator = ",";
  expectTable(
      {
          {1234567.891, "N2", "1.234.567,89"},
          {1234567, "N0", "1.234.567"},
          {2.25, "0.0", "2,3"},
          {0.5, "#.##", ",5"},
          {0.123, "P1", "12,3 %"},
          {1500, "#,##0", "1.500"},
          {-0.5, "", "-0,5"},
          {1.5e-7, "", "1,5E-07"},
      },
      de);

  NumberFormat tight;
  tight.percentSpace = false;
  tight.negativeSign = "\xE2\x88\x92";  // U+2212 minus
  expectTable(
      {
          {0.5, "P0", "50%"},
          {-0.5, "P0",
           "\xE2\x88\x92"
           "50%"},
          {-3, "",
           "\xE2\x88\x92"
           "3"},
          {-3.5, "0.0",
           "\xE2\x88\x92"
           "3.5"},
      },
      tight);

  NumberFormat ungrouped;
  ungrouped.groupSize = 0;
  expectTable({{1234567, "N0", "1234567"}, {1234567, "#,##0", "1234567"}}, ungrouped);

  NumberFormat fours;
  fours.groupSize = 4;
  expectTable({{123456789, "N0", "1,2345,6789"}, {123456789, "#,##0", "1,2345,6789"}}, fours);
}

}  // namespace
}  // namespace plat::text
