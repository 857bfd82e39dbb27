// The shipped default profile: its readable source, the resource the build
// makes from it, and the JSON form both use.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/default_profile.hpp"
#include "data/profile_binding_json.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_const_config.hpp"
#include "tests/data/save_test_support.hpp"
#include "tests/support/result_assertions.hpp"

namespace tenring::testing {
namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::filesystem::path kSource = std::filesystem::path(TENRING_ASSET_DIR) / "data" / "default_profile.json";
const std::filesystem::path kConfig = std::filesystem::path(TENRING_ASSET_DIR) / "config" / "game.json";

SaveCipher gameCipher() {
  const plat::Result<TqGameConfig> config = TqGameConfigFile::read(kConfig.string());
  EXPECT_TRUE(config) << tenring::testing::messageOf(config);
  return *SaveCipher::FromText(config->encryptKey1, config->encryptKey2);
}

TEST(DefaultProfile, TheBuiltResourceHoldsTheSource) {
  const std::filesystem::path built =
      std::filesystem::path(TENRING_GENERATED_ASSET_DIR) / "resources" / "data" / "userData.bytes";
  std::ifstream in(built, std::ios::binary);
  ASSERT_TRUE(in) << built << " was not built";
  const plat::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto file = SaveFileFormat::DecryptAndDeserialize<TqFileData>(bytes, gameCipher());
  ASSERT_TRUE(file) << file.error().message();
  auto source = DefaultProfile::FromJson(readText(kSource));
  ASSERT_TRUE(source) << source.error().message();
  EXPECT_EQ(Plain(**file), Plain(**source));
  EXPECT_EQ((*file)->fileName, "userData");
  auto user = (*file)->FileBodyAs<UserData>();
  ASSERT_TRUE(user);
  // A new player starts at licence level 0 (docs/economy.md), which only a
  // saved profile can hold: the property keeps 1 at least.
  EXPECT_EQ(user->License(), 0);
  EXPECT_GT(user->Coin(), 0);
  EXPECT_GT(user->Bucks(), 0);
}

TEST(DefaultProfile, TheSameSourceAlwaysGivesTheSameBytes) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tenring-default-profile-test";
  std::filesystem::remove_all(dir);
  ASSERT_OK(DefaultProfile::Generate(kSource, kConfig, dir / "a" / "userData.bytes"));
  ASSERT_OK(DefaultProfile::Generate(kSource, kConfig, dir / "b" / "userData.bytes"));
  EXPECT_EQ(readText(dir / "a" / "userData.bytes"), readText(dir / "b" / "userData.bytes"));
  EXPECT_FALSE(DefaultProfile::Generate(dir / "none.json", kConfig, dir / "c.bytes"));
  std::filesystem::remove_all(dir);
}

TEST(DefaultProfile, MistakesInTheSourceNameTheMember) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"fileBody": {"coins": 5}})", "fileBody.coins: unknown member"},
      {R"({"fileBody": {"coin": "many"}})", "fileBody.coin: expected a whole number"},
      {R"({"fileBody": {"coin": 4294967296}})", "fileBody.coin: out of the 32-bit range"},
      {R"({"fileBody": {"recentGameMode": "Bow"}})",
       "fileBody.recentGameMode: expected one of AirGun, ShotGun, AirPistol"},
      {R"({"fileBody": {"airgunSeason": [{"stageList": [{"missionList": [{"missionType": "Nope"}]}]}]}})",
       "fileBody.airgunSeason[0].stageList[0].missionList[0].missionType: expected one of Bullseye"},
      {R"({"version": "one"})", "version: expected a version"},
      {R"({"writeTime": "yesterday"})", "writeTime: expected yyyy-MM-dd"},
      {R"({"fileName": "userData"})", "fileBody: the shipped default must hold a profile"},
      {R"([1, 2])", "expected an object"},
      {R"({"fileBody": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    auto file = DefaultProfile::FromJson(c.json);
    ASSERT_FALSE(file) << c.json;
    EXPECT_NE(file.error().message().find(c.message), std::string::npos) << c.json << ": " << file.error().message();
  }
}

TEST(ProfileJsonForm, ReadsBackWhatItWrites) {
  for (const auto& user : {MakeOddProfile(), MakeCareer(3, 10, 5), MakeBareProfile()}) {
    const auto json = ProfileJson::FromUserData(*user);
    auto back = ProfileJson::ToUserData(nlohmann::json::parse(json.dump()));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(ProfileJson::FromUserData(**back), json);
  }
  auto file = FileOf(MakeCareer(1, 2, 3));
  file->readTime = plat::DateTime::fromParts(2023, 1, 2, 3, 4, 5, 6, plat::DateTime::Kind::Utc);
  auto back = ProfileJson::ToTqFileData(ProfileJson::FromTqFileData(*file));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ((*back)->readTime, file->readTime);
  EXPECT_EQ((*back)->readTime.kind, plat::DateTime::Kind::Utc);
  EXPECT_EQ((*back)->writeTime, file->writeTime);
  EXPECT_EQ((*back)->version, file->version);
}

TEST(ProfileJsonForm, ShowsFlagsByTheirPlainIds) {
  auto user = MakeBareProfile();
  user->SetFlag("aGun03-AdFree", 1);
  const auto json = ProfileJson::FromUserData(*user);
  EXPECT_EQ(json["flag"], (nlohmann::json{{"aGun03-AdFree", 1}}));
  EXPECT_EQ(json.count("flagScrambled"), 0u);
  auto back = ProfileJson::ToUserData(json);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->GetFlag("aGun03-AdFree"), 1);
}

}  // namespace
}  // namespace tenring::testing
