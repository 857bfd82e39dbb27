#include "online/ads/ad_state.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/log.hpp"
#include "tests/online/ads/ads_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using ads_testing::AdsFixture;
using plat::ads::AdOp;

class AdStateTest : public AdsFixture {};

TEST_F(AdStateTest, ShippedFileGivesEightDistinctIds) {
  const plat::Result<AdState> read = AdState::Read((repositoryAssetDir() / "config" / "ads.json").string());
  ASSERT_OK(read);
  const AdState& s = *read;
  const std::set<std::string> ids = {
      s.androidAppId,          s.iosAppId,          s.androidBannerId,      s.iosBannerId,
      s.androidInterstitialId, s.iosInterstitialId, s.androidRewardVideoId, s.iosRewardVideoId};
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_EQ(ids.count(""), 0u);
}

TEST_F(AdStateTest, TheCurrentEngineReadsItsAssetsOnce) {
  const AdState* s = AdState::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->androidBannerId, ads_testing::kBannerId);
  EXPECT_EQ(s->iosRewardVideoId, "unit.ios.reward");
  writeAsset("config/ads.json", "{}");
  EXPECT_EQ(AdState::Instance(), s) << "read on first use only";
}

TEST_F(AdStateTest, BadFilesNameTheKey) {
  struct Case {
    const char* text;
    const char* error;  // the end of the message
  };
  const Case cases[] = {
      {"[]", "expected a JSON object"},
      {R"({"androidAppId": "a"})", "iosAppId: expected a non-empty text"},
      {R"({"androidAppId": 3})", "androidAppId: expected a non-empty text"},
      {R"({"androidAppId": "a", "iosAppId": "b", "androidBannerId": ""})",
       "androidBannerId: expected a non-empty text"},
  };
  for (const Case& c : cases) {
    writeAsset("config/bad.json", c.text);
    const std::string file = (scratchAssetDir() / "config" / "bad.json").string();
    EXPECT_EQ(tenring::testing::messageOf(AdState::Read(file)), file + ": " + c.error) << c.text;
  }
}

TEST_F(AdStateTest, WithoutTheFileNoAdIsRequestedAndTheFaultIsLoggedOnce) {
  std::filesystem::remove(scratchAssetDir() / "config" / "ads.json");
  AdHandler& h = makeHandler();
  stepSeconds(1);
  h.ShowBanner();
  h.RequestInterstitial();
  h.RequestRewardVideo();
  std::vector<bool> answers;
  ADSController::ShowVideo([&](bool ok) { answers.push_back(ok); });
  h.ShowInterstitial([&](bool ok) { answers.push_back(ok); });
  stepSeconds(1);
  EXPECT_EQ(sdk().ops(), std::vector<AdOp>{AdOp::Initialize});
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(countLogged(plat::LogLevel::Error, "ads.json: no such file"), 1) << loggedText();
}

}  // namespace
