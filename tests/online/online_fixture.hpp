#pragma once
// An engine past its boot scene (the start flag is set) with the online
// types registered, reading its assets from the scratch folder, where each
// test writes the configuration it needs; and helpers to make the services
// the way a scene does.
#include <stdlib.h>

#include <string>
#include <vector>

#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "online/register_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/time/clock.hpp"
#include "platform/web/reachability.hpp"
#include "tests/support/engine_fixture.hpp"

namespace online_testing {

class OnlineFixture : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    // A proxy from the environment must not stand between curl and a
    // local server.
    setenv("NO_PROXY", "127.0.0.1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    registerOnlineTypes();
    EngineFixture::SetUp();
    StartFlagState::isStart(true);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    plat::clock::setTestClock(std::nullopt);
    plat::clock::setTestUtcOffset(std::nullopt);
  }
  void configure(plat::EngineOptions& options) override { options.assetDir = scratchAssetDir(); }

  // Writes config/online.json with every role mapped to "id." + role and the
  // time service at `timeServiceURL`. Read on first use, so it must be
  // written before any service asks for it.
  void writeOnlineConfig(const std::string& timeServiceURL = "http://127.0.0.1:9/");
  // The repository's config/game.json in the scratch assets, so that the
  // settings and the save files find their keys.
  void copyGameConfig();

  // The data hub, as the boot scene makes it (a fresh profile: the scratch
  // assets hold no shipped default).
  DataClass& makeHub();
  // The settings object.
  SettingData& makeSettings();
  // The object registry, listing `objects` by their names.
  void makeRegistry(const std::vector<plat::GameObject*>& objects);

  // A root object holding one T, made inactive so the component is in place
  // before its hooks run, then switched on.
  template <class T>
  T& make(const std::string& name) {
    plat::GameObject& g = engine().createObject(name);
    g.setActive(false);
    T* c = g.addComponent<T>();
    g.setActive(true);
    return *c;
  }
};

}  // namespace online_testing
