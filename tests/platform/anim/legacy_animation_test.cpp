// The legacy clip player: the default clip, play by name, stop, states.
#include <gtest/gtest.h>

#include "tests/platform/anim/anim_fixture.hpp"

namespace animtest {
namespace {

using namespace plat;

class LegacyAnimation : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    up_ = clip(R"({"length": 1, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 8]],
                                            "interpolation": "linear"}]})",
               "up");
    spin_ = clip(R"({"length": 2, "wrapMode": "loop", "curves": [{"property": "localEulerAngles.z",
                   "keys": [[0, 0], [2, 90]], "interpolation": "linear"}]})",
                 "spin");
  }
  Animation& make(GameObject& g, bool automatic = true) {
    auto* a = g.addComponent<Animation>();
    a->playAutomatically = automatic;
    a->clip = up_;
    a->clips = {up_, spin_};
    return *a;
  }
  static float y(GameObject& g) { return g.transform().localPosition().y; }
  std::shared_ptr<AnimationClip> up_, spin_;
};

TEST_F(LegacyAnimation, PlaysTheDefaultClipAutomaticallyWhenEnabled) {
  GameObject& g = engine().createObject("G");
  g.setActive(false);
  Animation& a = make(g);
  EXPECT_TRUE(a.hasDefaultClip());
  EXPECT_FALSE(a.isPlaying());
  g.setActive(true);
  EXPECT_TRUE(a.isPlaying("up"));
  frames(5);
  EXPECT_NEAR(y(g), 4.f, 1e-4);

  GameObject& manual = engine().createObject("Manual");
  manual.setActive(false);
  Animation& m = make(manual, false);
  manual.setActive(true);
  EXPECT_FALSE(m.isPlaying());
  EXPECT_TRUE(m.play());
  EXPECT_TRUE(m.isPlaying("up"));
}

TEST_F(LegacyAnimation, PlayByNameStopsTheOthers) {
  GameObject& g = object("G");
  Animation& a = make(g, false);
  ASSERT_TRUE(a.play("up"));
  frames(3);
  ASSERT_TRUE(a.play("spin"));
  EXPECT_TRUE(a.isPlaying("spin"));
  EXPECT_FALSE(a.isPlaying("up"));
  EXPECT_FLOAT_EQ(a.state("up")->time(), 0.f) << "stopped clips are rewound";
  frames(1);
  const float yAtSwitch = y(g);
  frames(4);
  EXPECT_FLOAT_EQ(y(g), yAtSwitch) << "the stopped clip no longer drives its property";
  EXPECT_NEAR(g.transform().localEulerAngles().z, 22.5f, 1e-3);
  EXPECT_FALSE(a.play("fly"));
  EXPECT_FALSE(a.play("fly"));
  EXPECT_TRUE(a.isPlaying("spin"));
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "animation of 'G' has no clip 'fly'"), 1) << "named once";
}

TEST_F(LegacyAnimation, PlayingAClipAlreadyPlayingGoesOn) {
  GameObject& g = object("G");
  Animation& a = make(g, false);
  a.play("spin");
  frames(3);
  a.play("spin");
  EXPECT_FLOAT_EQ(a.state("spin")->time(), 0.25f);
}

TEST_F(LegacyAnimation, StopRewindsAndKeepsThePose) {
  GameObject& g = object("G");
  Animation& a = make(g, false);
  a.play("up");
  frames(3);
  a.stop();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FLOAT_EQ(a.state("up")->time(), 0.f);
  frames(2);
  EXPECT_NEAR(y(g), 2.f, 1e-4);
}

TEST_F(LegacyAnimation, WrapModesDecideWhatHappensAtTheEnd) {
  struct Case {
    WrapMode mode;
    bool playingAfter;
    float yAfter;  // after 1.25 s of a one-second clip rising 0 to 8
  } cases[] = {
      {WrapMode::Once, false, 8.f},
      {WrapMode::ClampForever, true, 8.f},
      {WrapMode::Loop, true, 2.f},
      {WrapMode::PingPong, true, 6.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    GameObject& g = object("G");
    Animation& a = make(g, false);
    a.wrapMode = c.mode;
    a.play("up");
    frames(11);
    EXPECT_EQ(a.isPlaying("up"), c.playingAfter);
    EXPECT_NEAR(y(g), c.yAfter, 1e-4);
    engine().destroy(g);
    frames(1);
  }
}

TEST_F(LegacyAnimation, StateTimeSpeedAndLength) {
  GameObject& g = object("G");
  Animation& a = make(g, false);
  AnimationState* s = a.state("spin");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(a.state("fly"), nullptr);
  EXPECT_FLOAT_EQ(s->length(), 2.f);
  EXPECT_FALSE(s->enabled());
  s->setTime(1.f);
  s->setSpeed(2.f);
  a.play("spin");
  frames(1);
  EXPECT_NEAR(g.transform().localEulerAngles().z, 45.f, 1e-3);
  frames(2);
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  EXPECT_FLOAT_EQ(s->normalizedTime(), 0.75f);
  EXPECT_TRUE(s->enabled());
}

TEST_F(LegacyAnimation, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
  GameObject& g = object("G");
  GameObject& h = object("H");
  Animation& a = make(g, false);
  Animation& b = make(h, false);
  b.updateMode = Animation::UpdateMode::UnscaledTime;
  a.play("up");
  b.play("up");
  engine().setTimeScale(0);
  frames(3);
  EXPECT_FLOAT_EQ(a.state("up")->time(), 0.f);
  EXPECT_FLOAT_EQ(b.state("up")->time(), 0.25f);
}

}  // namespace
}  // namespace animtest
