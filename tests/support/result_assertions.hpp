#pragma once
// EXPECT_OK and ASSERT_OK: a plat::Result holds a value (or is a success);
// on a failure the error's message is printed. messageOf for tests of
// failures.
#include <gtest/gtest.h>

#include <string>

namespace tenring::testing {

template <class R>
::testing::AssertionResult isOk(const char* expression, const R& result) {
  if (result.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << expression << " failed: " << result.error().message();
}

// The message of a failed result; "" for a success, so that a check of what
// the message says fails as well.
template <class R>
std::string messageOf(const R& result) {
  return result.ok() ? std::string() : result.error().message();
}

}  // namespace tenring::testing

#define EXPECT_OK(result) EXPECT_PRED_FORMAT1(::tenring::testing::isOk, result)
#define ASSERT_OK(result) ASSERT_PRED_FORMAT1(::tenring::testing::isOk, result)
