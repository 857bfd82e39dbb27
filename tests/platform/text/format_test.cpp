#include "platform/text/format.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace plat::text {
namespace {

struct CompositeCase {
  const char* format;
  std::vector<Arg> args;
  const char* expected;
};

void expectComposite(std::initializer_list<CompositeCase> cases,
                     const NumberFormat& numbers = invariantNumberFormat()) {
  for (const CompositeCase& c : cases) {
    EXPECT_EQ(formatArgs(numbers, c.format, c.args), c.expected) << "format \"" << c.format << "\"";
  }
}

TEST(CompositeFormat, TheGamesTexts) {
  expectComposite({
      // Count-down and duration clocks.
      {"{0:D2}:{1:D2}:{2:D2}", {1, 2, 3}, "01:02:03"},
      {"{0:D}:{1:D2}", {5, 7}, "5:07"},
      {"{0:D}:{1:D2}", {75, 0}, "75:00"},
      {"{0}.<size=70>{1:00}</size>", {12, 5}, "12.<size=70>05</size>"},
      {" {0}.<size=70>{1:00}</size>", {9, 50}, " 9.<size=70>50</size>"},
      {"{0}<size=22>.{1:00}</size>", {3, 7}, "3<size=22>.07</size>"},
      // Score totals and rewards.
      {"{0:n0}<color=cyan><size=26> {1}</size></color>",
       {1234567, "pts"},
       "1,234,567<color=cyan><size=26> pts</size></color>"},
      {"{0}<size={1}>{2:N0}</size> {3}",
       {"Total ", 25 * 1.2f, 98765, " pts"},
       "Total <size=30.000002>98,765</size>  pts"},
      {"{0:N0}", {int64_t{2000000}}, "2,000,000"},
      {"{0} <color=yellow>({1:0.0})</color>", {"Sensitivity", 1.25f}, "Sensitivity <color=yellow>(1.3)</color>"},
      {"{0:0.0}", {10.45f}, "10.5"},
      {"{0:0.#}", {20.35}, "20.4"},
      {"{0:+0;-#}%", {5}, "+5%"},
      {"{0:+0;-#}%", {-3}, "-3%"},
      {"{0:+0;-#}%", {0}, "+0%"},
      {"{0:p1}", {0.256}, "25.6 %"},
      {"{0}<color=yellow><size=30>/{1}</size></color>", {95.5f, 90}, "95.5<color=yellow><size=30>/90</size></color>"},
      {"{0} {1}-{2}", {"Qualify", 2, 3}, "Qualify 2-3"},
      {"{0}({1}/{2})", {"Play", 1, 3}, "Play(1/3)"},
      {"+{0}", {15}, "+15"},
      {"flag/tex-flag-{0}", {"kr"}, "flag/tex-flag-kr"},
  });
}

TEST(CompositeFormat, EscapesAndAlignment) {
  expectComposite({
      {"{{0}}", {1}, "{0}"},
      {"{{{0}}}", {1}, "{1}"},
      {"100%", {}, "100%"},
      {"{0,5}|", {12}, "   12|"},
      {"{0,-5}|", {12}, "12   |"},
      {"{0,2}|", {12345}, "12345|"},
      {"{0,6:0.0}|", {2.25}, "   2.3|"},
      {"{0,-6:N0}|", {1234}, "1,234 |"},
      {"{0 , -4}|", {"ab"}, "ab  |"},
      {"{0,3}|", {"\xED\x95\x9C"}, "  \xED\x95\x9C|"},  // one character, three bytes
      {"{0:#'}}'}", {5}, "5}"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
  });
}

TEST(CompositeFormat, BadItemsStayAsTheyStand) {
  expectComposite({
      {"{5}", {1}, "{5}"},
      {"a{1}b", {1}, "a{1}b"},
      {"{0", {1}, "{0"},
      {"{0 x", {1}, "{0 x"},
      {"x{}y", {1}, "x{}y"},
      {"{-1}", {1}, "{-1}"},
      {"{a}{0}", {1}, "{a}1"},
      {"{0,}", {1}, "{0,}"},
      {"{0,x}", {1}, "{0,x}"},
      {"{0:D}", {1.5}, "{0:D}"},
      {"{0:F1000}{0}", {1.5}, "{0:F1000}1.5"},
      {"{1000000}", {1}, "{1000000}"},
      {"{0,1000000}", {1}, "{0,1000000}"},
      {"a}b", {}, "a}b"},
      {"}}{", {}, "}{"},
      {"{0:x{y}", {1}, "{0:x{y}"},
      {"", {1}, ""},
      {"{0}", {}, "{0}"},
  });
}

TEST(CompositeFormat, UsesTheCurrentNumberFormat) {
  struct Restore {
    NumberFormat saved = currentNumberFormat();
    ~Restore() { setCurrentNumberFormat(saved); }
  } restore;

  EXPECT_EQ(format("{0:N1}", 1234.56), "1,234.6");
  NumberFormat de;
  de.groupSeparator = ".";
  de.decimalSeparator = ",";
  setCurrentNumberFormat(de);
  EXPECT_EQ(format("{0:N1} {1:0.0} {2}", 1234.56, 0.25f, 1.5), "1.234,6 0,3 1,5");
  EXPECT_EQ(format("{0:N1}", {1234.56}), "1.234,6");
  EXPECT_EQ(formatValue(0.5, "P0"), "50 %");
}

TEST(CompositeFormat, ArgumentKinds) {
  const unsigned short small = 7;
  const long long big = 1234567890123LL;
  const std::string_view view = "view";
  EXPECT_EQ(format("{0} {1} {2} {3} {4} {5}", small, big, true, view, 'c', std::string("s")),
            "7 1234567890123 True view c s");
  EXPECT_EQ(format("no items"), "no items");
  EXPECT_EQ(format("{0}", static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace plat::text
