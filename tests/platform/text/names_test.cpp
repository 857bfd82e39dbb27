#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/text/ascii.hpp"
#include "platform/text/enum_table.hpp"
#include "platform/text/number_format.hpp"

namespace plat::text {
namespace {

TEST(EnumTable, NamesAndValues) {
  const EnumTable flags{{0, "undefined"}, {1, "kr"}, {2, "us"}, {7, "jp"}, {8, "korea"}, {8, "kr2"}};
  EXPECT_EQ(flags.name(1), "kr");
  EXPECT_EQ(flags.name(8), "korea");  // the first listed of two
  EXPECT_FALSE(flags.name(3));
  EXPECT_EQ(flags.value("jp"), 7);
  EXPECT_EQ(flags.value("kr2"), 8);
  EXPECT_FALSE(flags.value("JP"));  // case-sensitive
  EXPECT_FALSE(flags.value(""));
  EXPECT_EQ(flags.nameOr(2), "us");
  EXPECT_EQ(flags.nameOr(5), "5");
  EXPECT_EQ(flags.nameOr(-12), "-12");
}

TEST(EnumTable, KeepsItsOwnCopyOfTheNames) {
  std::string name = "temporary";
  const EnumTable table{{3, name}};
  name.assign("overwritten");
  EXPECT_EQ(table.name(3), "temporary");
}

TEST(Ascii, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(toUpper("kr"), "KR");
  EXPECT_EQ(toUpper("a-z_09 {x}"), "A-Z_09 {X}");
  EXPECT_EQ(toUpper("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");  // é stays as it is
  EXPECT_EQ(toUpper("\xED\x95\x9C"), "\xED\x95\x9C");
  EXPECT_EQ(toLower("AbC\xC3\x89"), "abc\xC3\x89");
  EXPECT_EQ(toUpper(""), "");
}

TEST(NumberFormat, DeviceConventionsLeaveTheProcessLocaleAlone) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const NumberFormat device = numberFormatFromLocale();
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
  EXPECT_FALSE(device.decimalSeparator.empty());
  EXPECT_NE(device.decimalSeparator, device.groupSeparator);
}

TEST(NumberFormat, TheCLocaleReadsAsInvariant) {
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(numberFormatFromLocale(), invariantNumberFormat());
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(NumberFormat, InvariantConventions) {
  const NumberFormat inv = invariantNumberFormat();
  EXPECT_EQ(inv.groupSeparator, ",");
  EXPECT_EQ(inv.decimalSeparator, ".");
  EXPECT_EQ(inv.groupSize, 3);
  EXPECT_TRUE(inv.percentSpace);
  EXPECT_EQ(currentNumberFormat(), inv);
}

}  // namespace
}  // namespace plat::text
