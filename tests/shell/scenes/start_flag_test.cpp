// The boot scene's start flag: set by the first StartFlag, kept by a second
// one (which goes away), cleared when the application quits, and what the
// run-long services wait for.
#include "shell/scenes/start_flag.hpp"

#include <gtest/gtest.h>

#include "data/start_flag_state.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "shell/register_types.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

class StartFlagTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerShellTypes();
    EngineFixture::SetUp();
    StartFlagState::isStart(false);
  }
};

TEST_F(StartFlagTest, TheFirstFlagSetsItASecondGoesAwayAndQuittingClearsIt) {
  plat::GameObject& boot = engine().createObject("boot");
  boot.addComponent<StartFlag>();
  EXPECT_TRUE(StartFlag::isStart());

  plat::Ref<plat::GameObject> again(&engine().createObject("boot again"));
  again->addComponent<StartFlag>();
  step();
  EXPECT_FALSE(again) << "the boot scene loaded a second time keeps the flag and drops its copy";
  EXPECT_TRUE(StartFlag::isStart());

  engine().quit();
  EXPECT_FALSE(StartFlag::isStart()) << "quitting the application clears the flag";
}

TEST_F(StartFlagTest, RunLongServicesComeToLifeOnlyAfterTheFlag) {
  plat::Ref<plat::GameObject> early(&engine().createObject("ads before the boot"));
  early->addComponent<AdHandler>();
  step();
  EXPECT_FALSE(early);

  engine().createObject("boot").addComponent<StartFlag>();
  plat::GameObject& later = engine().createObject("ads");
  auto* ads = later.addComponent<AdHandler>();
  step();
  EXPECT_EQ(AdHandler::Instance(), ads);
}

}  // namespace
