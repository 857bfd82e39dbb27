#include <gtest/gtest.h>

#include <string>

#include "data/app_data.hpp"
#include "data/level_manager.hpp"
#include "data/settings_register_types.hpp"
#include "data/tq_setting.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/font.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

constexpr plat::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class AppDataTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerSettingsTypes();
    EngineFixture::SetUp();
  }
  // Loads a scene of the given objects from the scratch assets.
  plat::Result<void> loadScene(const std::string& objects) {
    useScratchAssets();
    writeAsset("scenes/app.json", R"({"objects": [)" + objects + "]}");
    writeSceneList({"app"});
    return engine().scenes().loadImmediately("app");
  }
};

const char* const kAppDataScene = R"(
  {"name": "figure-air", "active": false},
  {"name": "figure-shot", "active": false},
  {"name": "App", "components": [{"type": "AppData",
    "charAirgun": "figure-air", "charShotgun": "figure-shot", "char1stAirgun": "figure-shot",
    "airgunSeasonBtnColor": [0.2, 0.55, 0.95, 1], "shotgunSeasonBtnColor": [0.95, 0.5, 0.15, 1],
    "airpistolSeasonBtnColor": [0.3, 0.75, 0.4, 1], "airpistolStageBtnColor": [0.5, 0.85, 0.55, 1],
    "matchRewardCost": [{"type": "coin", "amount": 100}, {"type": "coin", "amount": 500},
                        {"type": "coin", "amount": 2000}, {"type": "coin", "amount": 10000}],
    "randomBattleMatchReward": {"type": "coin", "amount": 500},
    "randomBattleCost": {"type": "bucks", "amount": 3},
    "medalScore": [10, 20, 40],
    "localData": [{"localCode": "korean", "font": {"family": "Noto Sans CJK KR"}, "defaultFontScale": 0.9},
                  {"localCode": "japanese", "defaultLineSpacing": 1.2},
                  {"localCode": "korean", "defaultFontScale": 0.5}]}]}
)";

TEST_F(AppDataTest, AuthoredValuesLoadFromTheScene) {
  ASSERT_OK(loadScene(kAppDataScene));
  AppData* app = AppData::Instance();
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(app->matchRewardCost.size(), 4u);
  EXPECT_EQ(app->matchRewardCost[3], TqCost(TqCostType::coin, 10000));
  EXPECT_EQ(app->randomBattleCost, TqCost(TqCostType::bucks, 3));
  EXPECT_EQ(app->medalScore, (std::vector<int32_t>{10, 20, 40}));

  EXPECT_EQ(app->GetSeasonBtnColor(TqGameMode::ShotGun), (plat::Color{0.95f, 0.5f, 0.15f, 1}));
  EXPECT_EQ(app->GetStageBtnColor(TqGameMode::AirPistol), (plat::Color{0.5f, 0.85f, 0.55f, 1}));
  for (int mode : {3, 7, -1}) {
    EXPECT_EQ(app->GetSeasonBtnColor(static_cast<TqGameMode>(mode)), kGrey) << mode;
    EXPECT_EQ(app->GetStageBtnColor(static_cast<TqGameMode>(mode)), kGrey) << mode;
  }

  ASSERT_NE(app->GetCharObj(TqGameMode::AirGun), nullptr);
  EXPECT_EQ(app->GetCharObj(TqGameMode::AirGun)->name(), "figure-air");
  EXPECT_EQ(app->GetChar1stObj(TqGameMode::AirGun)->name(), "figure-shot");
  EXPECT_EQ(app->GetCharObj(TqGameMode::AirPistol), nullptr) << "not set";
  EXPECT_EQ(app->GetCharObj(static_cast<TqGameMode>(5)), nullptr);

  const LocalData* korean = app->GetLocalData("korean");
  ASSERT_NE(korean, nullptr);
  EXPECT_FLOAT_EQ(korean->defaultFontScale, 0.9f) << "the first entry of a code wins";
  ASSERT_NE(korean->font, nullptr);
  EXPECT_EQ(korean->font->family, "Noto Sans CJK KR");
  EXPECT_FLOAT_EQ(app->GetLocalData("japanese")->defaultLineSpacing, 1.2f);
  EXPECT_EQ(app->GetLocalData("arabic"), nullptr);
}

TEST_F(AppDataTest, AMalformedEntryNamesTheField) {
  struct Case {
    std::string component;
    std::string names;
  };
  const Case cases[] = {
      {R"({"type": "AppData", "matchRewardCost": [{"type": "coin", "amount": "lots"}]})", "matchRewardCost[0].amount"},
      {R"({"type": "AppData", "randomBattleCost": {"type": "gold", "amount": 1}})", "randomBattleCost.type"},
      {R"({"type": "AppData", "localData": [{"localCode": "korean", "fontScale": 2}]})", "localData[0].fontScale"},
      {R"({"type": "AppData", "charAirgun": "no-such-object"})", "charAirgun"},
  };
  for (const Case& c : cases) {
    const std::string error =
        tenring::testing::messageOf(loadScene(R"({"name": "App", "components": [)" + c.component + "]}"));
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_NE(error.find("AppData"), std::string::npos) << error;
  }
}

TEST_F(AppDataTest, BonusStageRewardDropsAfterTheFirstTry) {
  AppData* app = engine().createObject("App").addComponent<AppData>();
  struct Case {
    int tryCount, reward;
  };
  for (Case c : {Case{-1, 10}, Case{0, 10}, Case{1, 10}, Case{2, 5}, Case{3, 5}, Case{50, 5}})
    EXPECT_EQ(app->GetRewardForBonusStage(c.tryCount), c.reward) << c.tryCount;
}

TEST_F(AppDataTest, ASecondAppDataDestroysItself) {
  AppData* first = engine().createObject("first").addComponent<AppData>();
  engine().createObject("second").addComponent<AppData>();
  step();
  EXPECT_EQ(AppData::Instance(), first);
  EXPECT_EQ(engine().find("second"), nullptr);
  engine().destroy(first->gameObject());
  step();
  EXPECT_EQ(AppData::Instance(), nullptr);
}

TEST_F(AppDataTest, TqSettingRegistersItselfWhenCreated) {
  EXPECT_EQ(TqSetting::Instance(), nullptr);
  ASSERT_OK(loadScene(R"({"name": "Old", "components": [{"type": "TqSetting",
    "data": {"enableSound": true, "musicVolume": 0.25, "controlType": "ScreenTilt"}}]})"));
  ASSERT_NE(TqSetting::Instance(), nullptr);
  EXPECT_TRUE(TqSetting::Instance()->data.enableSound);
  EXPECT_FALSE(TqSetting::Instance()->data.enableMusic);
  EXPECT_FLOAT_EQ(TqSetting::Instance()->data.musicVolume, 0.25f);
  EXPECT_EQ(TqSetting::Instance()->data.controlType, TqControlType::ScreenTilt);
}

class LevelManagerTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerSettingsTypes();
    EngineFixture::SetUp();
    useScratchAssets();
    std::string many;
    for (int i = 0; i < 300; ++i) many += std::string(i ? "," : "") + R"({"name": "b)" + std::to_string(i) + R"("})";
    writeAsset("scenes/a.json", R"({"objects": [{"name": "in-a"}]})");
    writeAsset("scenes/b.json", R"({"objects": [)" + many + "]}");
    writeSceneList({"a", "b"});
    ASSERT_OK(engine().scenes().loadImmediately("a"));
  }
};

TEST_F(LevelManagerTest, LoadsTheSceneThenCallsBackAndGoesAway) {
  int calls = 0;
  bool bWasLoadedAtCallback = false;
  LevelManager::Load("b", [&] {
    ++calls;
    bWasLoadedAtCallback = engine().find("b299") != nullptr;
  });
  ASSERT_NE(engine().find("LevelManager"), nullptr);
  engine().scenes().setObjectsPerFrame(50);
  step(3);
  EXPECT_EQ(calls, 0) << "the build takes several frames";
  step(30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(bWasLoadedAtCallback);
  EXPECT_EQ(engine().scenes().activeScene().name(), "b");
  EXPECT_EQ(engine().find("in-a"), nullptr);
  EXPECT_EQ(engine().find("LevelManager"), nullptr);
  step(10);
  EXPECT_EQ(calls, 1) << "called back once";
}

TEST_F(LevelManagerTest, AFailedLoadStillCallsBackOnce) {
  writeAsset("scenes/broken.json", R"({"objects": [{"name": "half"},)");  // cut short
  writeSceneList({"a", "b", "broken"});
  for (const char* scene : {"nowhere", "broken"}) {
    SCOPED_TRACE(scene);
    int calls = 0;
    bool aWasThereAtCallback = false;
    LevelManager::Load(scene, [&] {
      ++calls;
      aWasThereAtCallback = engine().find("in-a") != nullptr;
    });
    EXPECT_EQ(calls, 0) << "not from inside Load";
    step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aWasThereAtCallback);
    EXPECT_EQ(engine().scenes().activeScene().name(), "a");
    EXPECT_EQ(engine().find("LevelManager"), nullptr);
  }
}

TEST_F(LevelManagerTest, NoCallbackIsFine) {
  LevelManager::Load("b", nullptr);
  step(40);
  EXPECT_EQ(engine().scenes().activeScene().name(), "b");
}

}  // namespace
