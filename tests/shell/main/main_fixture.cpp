/*
 * Prepares the surroundings in which tests of the main controller run: a small JSON scene, a
 * three-state graph and ad settings are written as assets, real templates, clips and configs are
 * copied beside them, and the shell is started on the result. Files and clock are in place before
 * startShell. After that openScene loads a scene and makes the singletons which control, hub and
 * machine dereference, so a test calls it before using them. The clock, the ad layer and the probe
 * journal are shared beyond one fixture object, which is why set-up and teardown reset or replace
 * them.
 */
#include "tests/shell/main/main_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_object_provider.hpp"
#include "data/setting_data.hpp"
#include "match/data_class.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/time/clock.hpp"
#include "shell/main/game_control.hpp"
#include "tests/support/result_assertions.hpp"

namespace main_testing {

namespace {

// The registry is a singleton while SetUp runs for every test, so the address of a static key
// marks the registration as done and later calls return early. The strings given here are the
// names a by-name message has to use.
void registerProbe() {
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<BackProbe>("BackProbe")
      .method("BackEvent", &BackProbe::BackEvent)
      .method("ButtonActSelect", &BackProbe::ButtonActSelect);
}

// The main scene's pieces the controller uses. "transition" is a plain
// registry object here: the test only sees that it is started up.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Registry", "components": [
    {"type": "GameObjectProvider", "grabAnchor": [{"ref": "Canvas/UIAnchor"}, {"ref": "Canvas/UIAnchorOver"}],
     "preparedObjects": [{"ref": "Canvas/transition"}, {"ref": "Canvas/gamePause"}]}]},
  {"name": "Prefabs", "components": [{"type": "PrefabProvider", "prefabObject": [{"ref": "Prefabs/Templates/pause"}]}],
   "children": [{"name": "Templates", "active": false, "rect": true,
                 "children": [{"template": "pause", "name": "pause"}]}]},
  {"name": "Resources", "components": [{"type": "TqResourceProvider", "isPrimary": true, "resourcesList": [
    {"name": "attendanceGift", "path": "ui/attendanceGift", "type": "prefab"}]}]},
  {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}],
   "children": [
     {"name": "UIAnchor", "tag": "UIAnchor", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"name": "UIAnchorOver", "tag": "UIAnchorOver", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
      "children": [{"template": "loading", "name": "loading", "active": false},
                   {"template": "toaster", "name": "toaster"}]},
     {"name": "transition", "active": false},
     {"name": "gamePause", "active": false}]},
  {"name": "MainFsm", "components": [{"type": "StateMachine", "graph": "main"}]},
  {"name": "GameControl", "components": [{"type": "GameControl", "fsm": {"ref": "MainFsm"}}]}
]})";

// In "title" a BACK event leads to "stray", in "season" it leads back to "title". "stray" has no
// way out, so a BACK that reached the machine in "title" stays visible in its state.
constexpr const char* kGraph = R"({"name": "main", "start": "title", "states": [
  {"name": "title", "transitions": {"BACK": "stray", "AIRGUN": "season"}},
  {"name": "season", "transitions": {"BACK": "title"}},
  {"name": "stray"}]})";

}  // namespace

// One list serves all probes, so the entries keep the order of calls across objects. It outlives a
// test, hence the clear in SetUp.
std::vector<std::string>& BackProbe::journal() {
  static std::vector<std::string> calls;
  return calls;
}

void MainFixture::engineMade(plat::Engine& engine) {
  ShellFixture::engineMade(engine);
  auto sdk = std::make_unique<plat::ads::ScriptedAdSdk>(engine);
  // The raw pointer is taken before ownership moves to the ad layer; it is only good while that
  // layer keeps this SDK.
  sdk_ = sdk.get();
  plat::ads::setSdk(std::move(sdk));
}

void MainFixture::SetUp() {
  ShellFixture::SetUp();
  registerProbe();
  BackProbe::journal().clear();
  const std::filesystem::path repo = repositoryAssetDir();
  // An ASSERT inside the lambda returns from the lambda alone. Each call is therefore wrapped in
  // ASSERT_NO_FATAL_FAILURE, which makes SetUp stop too when a file is missing.
  auto copy = [&](const std::string& rel) {
    ASSERT_TRUE(std::filesystem::exists(repo / rel)) << rel;
    writeAsset(rel, tenring::testing::readFileText(repo / rel));
  };
  for (const char* t : {"pause", "attendanceGift", "toaster", "toast-text", "toast-image", "loading"})
    ASSERT_NO_FATAL_FAILURE(copy(std::string("templates/") + t + ".json"));
  // The directory is enumerated, so a new dialogue clip is picked up without a change here.
  for (const auto& entry : std::filesystem::directory_iterator(repo / "clips" / "dialogs"))
    ASSERT_NO_FATAL_FAILURE(copy("clips/dialogs/" + entry.path().filename().string()));
  ASSERT_NO_FATAL_FAILURE(copy("resources/ui/attendanceGift.prefab.json"));
  ASSERT_NO_FATAL_FAILURE(copy("localization/english.json"));
  ASSERT_NO_FATAL_FAILURE(copy("config/online.json"));
  // All eight ids differ, so an id passed on to the ad layer shows which entry it came from.
  writeAsset("config/ads.json", R"({"androidAppId": "a", "iosAppId": "b", "androidBannerId": "banner",
    "iosBannerId": "d", "androidInterstitialId": "inter", "iosInterstitialId": "f",
    "androidRewardVideoId": "video", "iosRewardVideoId": "h"})");
  writeAsset("fsm/main.fsm.json", kGraph);
  writeAsset("scenes/title.json", kScene);
  writeAsset("scenes/other.json", kScene);
  writeSceneList({"title", "other"});
  // Set before the shell starts, so that start-up code already reads the fixed time.
  setClock(plat::DateTime::fromParts(2024, 5, 10, 9));
  ASSERT_NO_FATAL_FAILURE(startShell({"click"}));
}

// The overrides are global and would otherwise reach the next test.
void MainFixture::TearDown() {
  plat::clock::setTestClock(std::nullopt);
  plat::clock::setTestUtcOffset(std::nullopt);
  ShellFixture::TearDown();
}

// With an offset of zero local time and UTC coincide: nine o'clock passed in is stored as nine UTC
// and reads as nine local.
void MainFixture::setClock(plat::DateTime localNow) {
  plat::clock::setTestUtcOffset(plat::TimeSpan());
  localNow.kind = plat::DateTime::Kind::Utc;
  plat::clock::setTestClock(localNow);
}

// Settings and hub are made only when none is alive, so a repeated call reuses those that survived
// the load. A failed ASSERT ends this method only, not the calling test.
void MainFixture::openScene(const std::string& name, bool ads) {
  ASSERT_OK(engine().scenes().loadImmediately(name, plat::LoadMode::Single));
  if (!SettingData::Instance()) engine().createObject("Settings").addComponent<SettingData>();
  if (!DataClass::Instance()) {
    auto* h = engine().createObject("DataClass").addComponent<DataClass>();
    // Adding the component must already have made it the instance, before its data is initialised.
    ASSERT_EQ(DataClass::Instance(), h);
    h->DataInit();
  }
  if (ads) {
    engine().createObject("adHandler").addComponent<AdHandler>();
    stepSeconds(1);  // initialised, the full-screen ads preloaded
  }
  step();
  ASSERT_NE(GameControl::Instance(), nullptr);
}

GameControl& MainFixture::control() const {
  return *GameControl::Instance();
}

DataClass& MainFixture::hub() const {
  return *DataClass::Instance();
}

plat::fsm::StateMachine& MainFixture::machine() const {
  return *control().fsm.get();
}

plat::GameObject& MainFixture::screenLayer() const {
  return *engine().findWithTag("UIAnchor");
}

plat::GameObject& MainFixture::overlayLayer() const {
  return *engine().findWithTag("UIAnchorOver");
}

plat::GameObject& MainFixture::probe(const std::string& name, const std::string& tag, plat::GameObject& parent) {
  plat::GameObject& g = engine().createObject(name, true);
  g.transform().setParent(&parent.transform(), false);
  g.setTag(tag);
  g.addComponent<BackProbe>();
  return g;
}

// An object marked for destruction can still be listed as a child, so it is left out explicitly.
// The prefix must match at position 0: "pause" does not count "gamePause", and an empty prefix
// counts every active child.
int MainFixture::countOpen(const plat::GameObject& layer, const std::string& prefix) const {
  int n = 0;
  for (plat::Transform* c : layer.transform().children()) {
    const plat::GameObject& g = c->gameObject();
    if (g.activeSelf() && !g.destroyRequested() && g.name().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

bool MainFixture::profileSaved() const {
  return std::filesystem::exists(dataDir() / "userData.bytes");
}

// Removing a file that does not exist is no error for std::filesystem::remove, so this also works
// when nothing was saved.
void MainFixture::forgetSave() const {
  for (const char* f : {"userData.bytes", "userData_backup.bytes", "userData_copy.bytes"})
    std::filesystem::remove(dataDir() / f);
}

}  // namespace main_testing
