/*
 * Builds the scene for the screen tests in a fixed order: the unlock dialog's template is loaded
 * and listed with the prefab provider, then come the season records, the data hub and last the
 * main machine. The tests then make their own inactive objects and look for opened dialogs among
 * the children of the screen layer. After an engine restart, bootAgain() brings back the settings,
 * the records and the hub, but no machine. The advertising variant installs its scripted SDK
 * whenever an engine is made.
 */
#include "tests/shell/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/prefab_provider.hpp"
#include "data/season_static.hpp"
#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/support/result_assertions.hpp"

namespace screens_testing {

namespace {}  // namespace

void ScreensFixture::SetUp() {
  DialogFixture::SetUp();
  if (HasFatalFailure()) return;
  const std::string unlock = "templates/dlg-unlockSeason.json";
  // The file is put among the test's own assets first, so that the load by name below finds it.
  writeAsset(unlock, tenring::testing::readFileText(repositoryAssetDir() / unlock));
  // The unlock dialog joins the shipped templates.
  auto templ = plat::loadTemplateFile("dlg-unlockSeason");
  ASSERT_TRUE(templ) << tenring::testing::messageOf(templ);
  // The new template goes beside the others. Without an object named "Templates" their place is
  // taken from the parent of the provider's first prefab, so that list must not be empty.
  plat::GameObject* holder = engine().find("Templates");
  if (!holder) {
    PrefabProvider* p = PrefabProvider::Instance();
    ASSERT_NE(p, nullptr);
    holder = p->prefabObject.front()->transform().parent()
                 ? &p->prefabObject.front()->transform().parent()->gameObject()
                 : nullptr;
  }
  ASSERT_NE(holder, nullptr);
  auto copy = plat::instantiate(*templ, &holder->transform());
  ASSERT_TRUE(copy) << tenring::testing::messageOf(copy);
  (*copy)->setName("dlg-unlockSeason");
  // Added after the renaming, so the provider lists the copy under the plain template name.
  PrefabProvider::Instance()->prefabObject.emplace_back(*copy);

  // The records exist before DataInit() runs, and bootAgain() keeps the same order.
  makeCatalogue();
  auto* hub = engine().createObject("DataClass").addComponent<DataClass>();
  ASSERT_EQ(DataClass::Instance(), hub);
  hub->DataInit();
  makeMachine();
}

// Each record is filled while inactive and then activated, so it never wakes half set. MakeList()
// comes last, when all three are in place.
void ScreensFixture::makeCatalogue() {
  for (int i = 0; i < 3; ++i) {
    plat::GameObject& g = engine().createObject("airgunSeason0" + std::to_string(i + 1));
    g.setActive(false);
    auto* s = g.addComponent<SeasonStatic>();
    s->gameMode = TqGameMode::AirGun;
    s->finalStarLimit.assign(10, kStarLimit);
    s->unlockCost = TqCost(TqCostType::coin, kSeasonPrice);
    g.setActive(true);
  }
  SeasonStatic::MakeList();
}

void ScreensFixture::makeMachine() {
  // The states vs and game answer no event; a test that has to leave them calls setState().
  static const char* kGraph = R"({"start": "airgun", "states": [
      {"name": "airgun", "transitions": {"SELECT_SEASON_SINGLE": "stageSelect", "SELECT_SEASON_VS": "vs"}},
      {"name": "stageSelect", "transitions": {"SELECT_STAGE": "game"}},
      {"name": "vs"}, {"name": "game"}]})";
  auto graph = plat::fsm::parseGraph(nlohmann::json::parse(kGraph), "main", "");
  ASSERT_TRUE(graph) << tenring::testing::messageOf(graph);
  auto* fsm = engine().createObject("GameControl").addComponent<plat::fsm::StateMachine>();
  ASSERT_TRUE(fsm->setGraph(*graph));
  step();
  SetMainStateMachine(fsm);
  // Set only here, so machine() means the machine of the first engine and not one made after a
  // restart.
  machine_ = fsm;
}

// The object is switched off before it gets a parent or components, so nothing added by the test
// runs early.
plat::GameObject& ScreensFixture::make(const std::string& name, plat::GameObject* parent) {
  plat::GameObject& g = engine().createObject(name);
  g.setActive(false);
  if (parent) g.transform().setParent(&parent->transform());
  return g;
}

DataClass& ScreensFixture::hub() const {
  return *DataClass::Instance();
}

// Looked up through the hub on each call, so it follows a hub made by bootAgain().
UserData& ScreensFixture::user() const {
  return *DataClass::Instance()->userData;
}

// Matches the start of the name among active direct children: "dlg" counts the plain dialog and
// "dlg-unlockSeason" alike.
int ScreensFixture::openCopies(const std::string& name) const {
  int n = 0;
  for (plat::Transform* child : screenLayer().transform().children())
    if (child->gameObject().name().rfind(name, 0) == 0 && child->gameObject().activeSelf()) ++n;
  return n;
}

// The last match in child order wins; null when nothing matches.
plat::GameObject* ScreensFixture::lastCopy(const std::string& name) const {
  plat::GameObject* found = nullptr;
  for (plat::Transform* child : screenLayer().transform().children())
    if (child->gameObject().name().rfind(name, 0) == 0 && child->gameObject().activeSelf())
      found = &child->gameObject();
  return found;
}

void ScreensFixture::bootAgain() {
  // The flag comes first, before the objects that are made again below.
  StartFlagState::isStart(true);
  engine().createObject("Settings").addComponent<SettingData>();
  makeCatalogue();
  auto* hub = engine().createObject("DataClass").addComponent<DataClass>();
  hub->DataInit();
}

void AdScreensFixture::engineMade(plat::Engine& engine) {
  ScreensFixture::engineMade(engine);
  auto sdk = std::make_unique<plat::ads::ScriptedAdSdk>(engine);
  // The pointer is taken before ownership moves away, and again for each new engine, so it always
  // means the latest SDK.
  sdk_ = sdk.get();
  plat::ads::setSdk(std::move(sdk));
}

void AdScreensFixture::SetUp() {
  ScreensFixture::SetUp();
  if (HasFatalFailure()) return;
  writeAsset("config/ads.json", R"({"androidAppId": "a", "iosAppId": "b", "androidBannerId": "c",
      "iosBannerId": "d", "androidInterstitialId": "e", "iosInterstitialId": "f",
      "androidRewardVideoId": "g", "iosRewardVideoId": "h"})");
}

}  // namespace screens_testing
