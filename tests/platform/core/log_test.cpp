// The log goes to the engine that is current, in the one prefix style, and
// a line meant to be given once is given once.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using plat::LogLevel;

class LogTest : public tenring::testing::EngineFixture {};

TEST_F(LogTest, LinesGoToTheCurrentEnginesSink) {
  plat::logWarning("first");
  plat::logError("second");
  plat::logInfo("third");
  auto lines = logged();
  ASSERT_EQ(lines.size(), 3u) << loggedText();
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_EQ(lines[0].text, "first");
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_EQ(lines[2].level, LogLevel::Info);
  EXPECT_EQ(&plat::currentLog(), &engine().log());

  // An engine made inside another one has a log of its own until it goes.
  auto inner = std::make_shared<tenring::testing::LogCapture>();
  {
    plat::EngineOptions o = engine().options();
    o.logSink = inner;
    plat::Engine nested(o);
    plat::logWarning("inner");
  }
  plat::logWarning("outer again");
  ASSERT_EQ(inner->lines().size(), 1u);
  EXPECT_EQ(inner->lines()[0].text, "inner");
  EXPECT_EQ(countLogged(LogLevel::Warning, "inner"), 0);
  EXPECT_EQ(countLogged(LogLevel::Warning, "outer again"), 1);
}

TEST_F(LogTest, WriteOnceGivesEachLineOncePerEngine) {
  EXPECT_TRUE(engine().log().writeOnce(LogLevel::Error, "broken file"));
  EXPECT_FALSE(engine().log().writeOnce(LogLevel::Error, "broken file"));
  EXPECT_TRUE(engine().log().writeOnce(LogLevel::Warning, "broken file")) << "another level is another line";
  EXPECT_TRUE(engine().log().writeOnce(LogLevel::Error, "another file"));
  EXPECT_EQ(countLogged(LogLevel::Error, "broken file"), 1);
  restartEngine();
  EXPECT_TRUE(engine().log().writeOnce(LogLevel::Error, "broken file")) << "a new engine starts afresh";
}

TEST(LogFormat, OnePrefixStyle) {
  EXPECT_EQ(plat::formatLogLine(LogLevel::Info, "ready"), "tenring: ready");
  EXPECT_EQ(plat::formatLogLine(LogLevel::Warning, "a.json: not valid JSON"),
            "tenring: warning: a.json: not valid JSON");
  EXPECT_EQ(plat::formatLogLine(LogLevel::Error, "x"), "tenring: error: x");
}

TEST(LogWithoutEngine, WritesToStandardError) {
  ASSERT_FALSE(plat::Engine::exists());
  EXPECT_TRUE(plat::currentLog().writesToStandardError());
  testing::internal::CaptureStderr();
  plat::logWarning("no engine yet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tenring: warning: no engine yet\n");
}

}  // namespace
