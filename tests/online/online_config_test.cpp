#include "online/online_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "online/ntp_time.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using online_testing::OnlineFixture;

class OnlineConfigFileTest : public OnlineFixture {};

TEST_F(OnlineConfigFileTest, ShippedFileMapsEveryRoleToItsOwnId) {
  const plat::Result<OnlineConfig> read =
      OnlineConfigFile::read((repositoryAssetDir() / "config" / "online.json").string());
  ASSERT_OK(read);
  const OnlineConfig& c = *read;
  EXPECT_EQ(c.timeServiceURL.rfind("https://", 0), 0u);
  EXPECT_EQ(c.timeServiceURL.back(), '/');
  std::set<std::string> ids;
  for (auto role : OnlineConfigFile::AchievementRoles()) ids.insert(c.achievementIds.at(std::string(role)));
  for (auto role : OnlineConfigFile::LeaderboardRoles()) ids.insert(c.leaderboardIds.at(std::string(role)));
  EXPECT_EQ(ids.size(), OnlineConfigFile::AchievementRoles().size() + OnlineConfigFile::LeaderboardRoles().size());
}

TEST_F(OnlineConfigFileTest, BadFilesNameWhatIsWrongAndGiveNothing) {
  struct Case {
    const char* text;
    const char* error;  // the end of the message
  };
  const Case cases[] = {
      {"[1, 2]", "expected a JSON object"},
      {"{",
       "not valid JSON (line 1, column 2: syntax error while parsing object key - unexpected end of input; "
       "expected string literal)"},
      {R"({"achievements": {}, "leaderboards": {}})", "missing the section \"networkTime\""},
      {R"({"networkTime": {"serviceURL": 5}})", "networkTime.serviceURL: expected a text"},
      {R"({"networkTime": {"serviceURL": "ftp://time/"}})",
       "networkTime.serviceURL: expected an http or https address"},
      {R"({"networkTime": {"serviceURL": "http://time/"}})", "missing the section \"achievements\""},
      {R"({"networkTime": {"serviceURL": "http://time/"}, "achievements": {"achievement_air_rifle_novice": ""}})",
       "achievements.achievement_air_rifle_novice: expected a non-empty text"},
  };
  for (const Case& c : cases) {
    writeAsset("config/bad.json", c.text);
    const std::string file = (scratchAssetDir() / "config" / "bad.json").string();
    EXPECT_EQ(tenring::testing::messageOf(OnlineConfigFile::read(file)), file + ": " + c.error) << c.text;
  }
  const std::string missing =
      tenring::testing::messageOf(OnlineConfigFile::read((scratchAssetDir() / "config" / "none.json").string()));
  EXPECT_NE(missing.find("none.json: no such file"), std::string::npos) << missing;
}

TEST_F(OnlineConfigFileTest, AFolderAddressGetsItsSlashAndThePage) {
  writeOnlineConfig("http://time.test/base");
  ASSERT_OK(OnlineConfigFile::current());
  EXPECT_EQ(OnlineConfigFile::current()->timeServiceURL, "http://time.test/base/");
  EXPECT_EQ(NTPTime::RequestURL(), "http://time.test/base/actualtime.cgi?fajz=zkep2v");
}

TEST_F(OnlineConfigFileTest, WithoutAFileTheTimeRequestFailsAtOnce) {
  EXPECT_EQ(NTPTime::RequestURL(), "");
  EXPECT_EQ(countLogged(plat::LogLevel::Error, "online.json"), 1) << loggedText();
  NTPTime& ntp = make<NTPTime>("ntp");
  int calls = 0;
  bool ok = true;
  ntp.GetWWWTime([&](bool success, plat::DateTime) {
    ++calls;
    ok = success;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ntp.isReady);
}

}  // namespace
