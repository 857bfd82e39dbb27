// The demo scene loads from the repository's assets and every part of it
// works: routines and updates move things, the state machine blinks the
// beacon, its animator runs, the pool recycles sparks, the label follows the
// language, and the draw list holds what the camera and the canvas show.
#include <gtest/gtest.h>

#include "app/demo/demo_components.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/pool/pools.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

class DemoTest : public tenring::testing::EngineFixture {
 protected:
  // Both registrations come before the scene is loaded, so the scene's objects can be built from
  // platform and demo types alike. A failed load is fatal here, and googletest then skips the test
  // body, so no test runs on a half-made scene.
  void SetUp() override {
    plat::registerPlatformTypes();
    demo::registerTypes();
    EngineFixture::SetUp();
    ASSERT_OK(engine().scenes().loadImmediately("demo"));
  }
};

// The two step calls add up to 300 frames, which the time check pins to 5 s, so a frame is 1/60 s.
// The expected values below all follow from that.
TEST_F(DemoTest, ThingsMoveOnTheirClocks) {
  GameObject* hub = engine().findWithTag("demoHub");
  GameObject* shuttle = engine().find("Shuttle");
  GameObject* moon = engine().find("Moon");
  ASSERT_TRUE(hub && shuttle && moon);
  Vec3 moonStart = moon->transform().position();
  Vec3 shuttleStart = shuttle->transform().position();
  // Compared before the first step: loading the scene has already put the shuttle at this end.
  EXPECT_EQ(shuttleStart, Vec3(-4.5f, -7, 0)) << "its routine starts at once, at the first end";

  // 60 frames are 1 s, half of a 2 s leg, so x has gone from -4.5 to about 0.
  step(60);
  EXPECT_NEAR(shuttle->transform().position().x, 0.f, 0.2f) << "halfway along its first 2 s leg";
  step(240);  // five seconds in all
  EXPECT_NEAR(engine().time(), 5.f, 1e-3f);
  EXPECT_GT(glm::length(moon->transform().position() - moonStart), 0.5f);
  // The local position is measured from the parent, so its length is the orbit's radius of 2.5,
  // however far the parent has turned.
  EXPECT_NEAR(glm::length(moon->transform().localPosition()), 2.5f, 1e-3f) << "the moon keeps its orbit";
  EXPECT_NEAR(hub->transform().eulerAngles().z, 225.f, 0.5f) << "45 degrees a second for five seconds";

  auto* s = shuttle->getComponent<demo::Shuttle>();
  ASSERT_NE(s, nullptr);
  // 2 + 0.5 + 2 + 0.5 is exactly 5 s, so the check falls just as the second pause ends. With more
  // frames the shuttle could be off its end again, so change the step counts and these numbers
  // together.
  EXPECT_EQ(s->legs, 2) << "two legs of 2 s with a pause of 0.5 s after each";
  EXPECT_TRUE(glm::all(glm::equal(shuttle->transform().position(), shuttleStart, 1e-4f)))
      << "back at its first end after two legs and two pauses";
}

TEST_F(DemoTest, TheStateMachineBlinksTheAnimatedBeacon) {
  // The pointer is taken once and used while the beacon is hidden too: hiding clears its active
  // flag and keeps the object.
  GameObject* beacon = engine().find("Beacon");
  auto* flow = plat::fsm::findMachine("DemoFlow");
  ASSERT_TRUE(beacon && flow);
  auto* animator = beacon->getComponent<plat::Animator>();
  ASSERT_NE(animator, nullptr);
  step(2);
  EXPECT_EQ(flow->activeStateName(), "shown");
  EXPECT_TRUE(beacon->activeSelf());
  EXPECT_TRUE(animator->currentStateInfo(0).isName("pop")) << "the controller starts in its default state";
  // The samples fall at about 0.03, 1.13 and 2.13 s. The extra 0.1 s keeps them a little past the
  // switches between the two states, and it carries over, so the later wait can be a plain second.
  stepSeconds(1.1f);
  EXPECT_EQ(flow->activeStateName(), "hidden");
  EXPECT_FALSE(beacon->activeSelf());
  stepSeconds(1.0f);
  EXPECT_EQ(flow->activeStateName(), "shown");
  EXPECT_TRUE(beacon->activeSelf());
}

TEST_F(DemoTest, SparksComeFromThePoolAndGoBack) {
  auto* fountain = engine().findFirstOfType<demo::SparkFountain>();
  ASSERT_NE(fountain, nullptr);
  stepSeconds(4.0f);
  plat::SpawnPool* pool = plat::Pools::get("demoSparks");
  ASSERT_NE(pool, nullptr);
  // 4 s divided by 0.4 s is 10 sparks; 9 is accepted because the last one falls on the edge of the
  // time stepped.
  EXPECT_GE(fountain->spawned, 9) << "one every 0.4 s";
  // Each lives 1.2 s, so about three are out at a time and the rest are reused.
  EXPECT_LE(pool->spawnedCount(), 4);
  // Copies out plus copies waiting are all the pool holds. Without reuse the nine or more sparks
  // would need as many copies, so a limit of 6 tells the two apart.
  EXPECT_LE(pool->spawnedCount() + pool->availableCount(), 6) << "copies are reused, not made anew";
}

TEST_F(DemoTest, TheLabelFollowsTheLanguage) {
  GameObject* title = engine().find("Title");
  ASSERT_NE(title, nullptr);
  auto* text = title->getComponent<plat::Text>();
  ASSERT_NE(text, nullptr);
  step();
  EXPECT_EQ(text->text, "Tenring");
  plat::Localization::setLanguage("korean");
  // No step lies between the change of language and this check, so the label must follow at once
  // and not on its next update.
  EXPECT_EQ(text->text, plat::Localization::get("demoTitle"));
  EXPECT_NE(text->text, "Tenring");
  // A click switches back, with a click sound.
  auto* click = title->getComponent<plat::AudioSource>();
  ASSERT_NE(click, nullptr);
  // Silent before the click, so the sound found after it comes from the click.
  EXPECT_FALSE(click->isPlaying());
  engine().input().mouseDown(0, {10, 10});
  step();
  EXPECT_EQ(plat::Localization::language(), "english");
  EXPECT_EQ(text->text, "Tenring");
  EXPECT_TRUE(click->isPlaying());
}

TEST_F(DemoTest, MusicLoopsFromTheStart) {
  GameObject* music = engine().find("Music");
  ASSERT_NE(music, nullptr);
  auto* source = music->getComponent<plat::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip, nullptr) << "the synthesised menu music";
  EXPECT_TRUE(source->isPlaying());
  // Half a second past the clip's length, when a source that played only once would have stopped.
  stepSeconds(source->clip->length + 0.5f);
  EXPECT_TRUE(source->isPlaying()) << "it loops";
}

TEST_F(DemoTest, TheDrawListHoldsTheShapesAndTheCanvas) {
  step(3);
  const plat::DrawList& list = plat::RenderSystem::current().drawList();
  // The exact count also guards the indexing below: with an empty list the test stops here. The
  // item counts are lower bounds, so the scene may gain shapes.
  ASSERT_EQ(list.cameras.size(), 1u);
  EXPECT_GE(list.cameras[0].itemCount, 5u) << "hub, moons, shuttle, beacon";
  ASSERT_EQ(list.canvases.size(), 1u);
  EXPECT_GE(list.canvases[0].itemCount, 2u) << "the banner and its title";
}

}  // namespace
