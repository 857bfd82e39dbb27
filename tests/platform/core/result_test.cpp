#include "platform/core/result/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using plat::Error;
using plat::Result;

enum class DiskFault { Missing, Damaged };
enum class NetFault { Missing, Refused };

TEST(ErrorTest, TheMessageJoinsThePartsThatAreSet) {
  struct Case {
    Error error;
    const char* message;
  } cases[] = {
      {Error("cannot start xdg-open", "", "No such file or directory"),
       "cannot start xdg-open: No such file or directory"},
      {Error::at("offset 12", "truncated record"), "offset 12: truncated record"},
      {Error("cannot load scene 'a'", "scenes/a.json", "not JSON"), "cannot load scene 'a': scenes/a.json: not JSON"},
      {Error::because("needs a variable"), "needs a variable"},
      {Error(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.message(), c.message);
}

TEST(ErrorTest, AnErrorSeenFromOutsideNamesTheOuterPlaceFirst) {
  Error field = Error::at("field 'speed'", "expected a number");
  const Error object = field.in("object 'Car', component 'Mover'");
  EXPECT_EQ(object.where, "object 'Car', component 'Mover': field 'speed'");
  EXPECT_EQ(field.where, "field 'speed'") << "in() on a named error copies it";
  EXPECT_EQ(std::move(field).in("scenes/a.json").in("").message(), "scenes/a.json: field 'speed': expected a number");
  EXPECT_EQ(Error::because("bad").in("file.json").where, "file.json");
}

TEST(ErrorTest, KindsOfDifferentEnumerationsNeverMatch) {
  const Error missing = Error::because("no file", DiskFault::Missing);
  EXPECT_TRUE(missing.is(DiskFault::Missing));
  EXPECT_FALSE(missing.is(DiskFault::Damaged));
  EXPECT_FALSE(missing.is(NetFault::Missing)) << "same value, other enumeration";
  EXPECT_EQ(missing.kind.as<DiskFault>(), DiskFault::Missing);
  EXPECT_EQ(missing.kind.as<NetFault>(), std::nullopt);
  EXPECT_FALSE(missing.kind.none());
  EXPECT_TRUE(Error{}.kind.none());
  EXPECT_FALSE(Error{}.is(DiskFault::Missing));
}

Result<int> half(int n) {
  if (n % 2) return Error("cannot halve", std::to_string(n), "odd");
  return n / 2;
}

TEST(ResultTest, HoldsTheValueOrTheError) {
  const Result<int> good = half(8);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 4);
  EXPECT_EQ(good.valueOr(-1), 4);
  const Result<int> bad = half(7);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message(), "cannot halve: 7: odd");
  EXPECT_EQ(bad.valueOr(-1), -1);

  Result<std::string> text = "built from a literal";
  EXPECT_EQ(text->size(), 20u);
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 3);
}

TEST(ResultTest, AResultWithoutValueIsASuccessUnlessGivenAnError) {
  const Result<void> done;
  EXPECT_TRUE(done.ok());
  const Result<void> failed = Error::because("disk full", DiskFault::Damaged);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().is(DiskFault::Damaged));
}

TEST(ResultDeathTest, ReadingTheMissingSideIsAProgrammingError) {
  EXPECT_DEATH((void)*half(3), "value\\(\\) called on an error: cannot halve: 3: odd");
  EXPECT_DEATH((void)half(2).error(), "error\\(\\) called on a value");
  EXPECT_DEATH((void)Result<void>().error(), "error\\(\\) called on a success");
}

}  // namespace
