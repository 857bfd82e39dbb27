// The engine's demo scene loads from the repository's assets and moves.
#include <gtest/gtest.h>

#include "app/demo/demo_components.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

class DemoTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    demo::registerTypes();
    EngineFixture::SetUp();
  }
};

TEST_F(DemoTest, RunsThreeHundredFrames) {
  ASSERT_FALSE(engine().scenes().buildList().empty());
  ASSERT_EQ(engine().scenes().loadImmediately(engine().scenes().buildList().front()), "");
  GameObject* hub = engine().findWithTag("demoHub");
  GameObject* shuttle = engine().find("Shuttle");
  GameObject* moon = engine().find("Moon");
  GameObject* beacon = engine().find("Beacon");
  ASSERT_TRUE(hub && shuttle && moon && beacon);
  Vec3 moonStart = moon->transform().position();
  Vec3 shuttleStart = shuttle->transform().position();
  EXPECT_EQ(shuttleStart, Vec3(-8, -4, 0)) << "its routine starts at once, at the first end";

  step(60);
  EXPECT_NEAR(shuttle->transform().position().x, 0.f, 0.2f) << "halfway along its first 2 s leg";
  step(240);  // five seconds in all
  EXPECT_NEAR(engine().time(), 5.f, 1e-3f);
  EXPECT_GT(glm::length(moon->transform().position() - moonStart), 0.5f);
  EXPECT_NEAR(glm::length(moon->transform().localPosition()), 2.5f, 1e-3f) << "the moon keeps its orbit";
  EXPECT_NEAR(hub->transform().eulerAngles().z, 225.f, 0.5f) << "45 degrees a second for five seconds";
  EXPECT_NEAR(beacon->transform().eulerAngles().z, 90.f, 0.5f) << "450 degrees";

  auto* s = shuttle->getComponent<demo::Shuttle>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->legs, 2) << "two legs of 2 s with a pause of 0.5 s after each";
  EXPECT_TRUE(glm::all(glm::equal(shuttle->transform().position(), shuttleStart, 1e-4f)))
      << "back at its first end after two legs and two pauses";
}

}  // namespace
