/*
 * Runs the animation components frame by frame on simulated time and compares what they write to
 * images, sprites, text, transforms, particle systems and materials with values worked out from
 * their curves. The tests follow one pattern: build an object, add the components and set their
 * fields, activate the object so that they start, step the clock, then read the target. A table of
 * rows, each with its own setup and reader, sends the animators that share the same clock rules
 * through one common scenario. The remaining tests cover what is special to a component, such as
 * delays, index clamping, intervals and restored materials.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/anim/curve_animators.hpp"
#include "shell/anim/obj_seq_anim.hpp"
#include "tests/shell/anim/anim_fixture.hpp"

namespace {

using anim_testing::AnimFixture;
using plat::Curve;
using plat::GameObject;
using plat::Vec3;

constexpr plat::Color kBlack{0, 0, 0, 1};
constexpr plat::Color kWhite{1, 1, 1, 1};

class CurveAnimTest : public AnimFixture {};

// One animator on a curve that runs from 0 to 1 over one second (or its own
// equivalent), and how far along it shows its target, 0 to 1.
struct ClockRow {
  const char* name;
  // Chooses the expected values around the pause: a real-time row must reach 0.75 during it and 1
  // after it, a game-time row 0.5 and then 0.75.
  bool realTime;
  // Runs before the object is first activated, so the curve and the end values are in place when
  // the component starts.
  std::function<void(GameObject&)> add;
  // Scales the target's own value back to 0..1, which lets one set of expectations serve colours,
  // positions, angles and rates alike.
  std::function<float(GameObject&)> progress;
  // Steps by the smoothed frame time, which takes some frames to catch up
  // after a pause.
  bool smoothed = false;
};

// Builds the table anew at each call. The lambdas copy the curve instead of referring to it,
// because they run after this function has returned and its local is gone.
std::vector<ClockRow> ClockRows() {
  const Curve unit = Curve::linear(0, 0, 1, 1);
  return {
      {"TqColorAnim", false,
       [unit](GameObject& g) {
         g.addComponent<plat::Image>();
         auto* a = g.addComponent<TqColorAnim>();
         a->animCurve = unit;
         a->startColor = kBlack;
         a->endColor = kWhite;
       },
       [](GameObject& g) { return g.getComponent<plat::Image>()->color.r; }},
      {"TqImageColorAnim on game time", false,
       [unit](GameObject& g) {
         g.addComponent<plat::Image>();
         auto* a = g.addComponent<TqImageColorAnim>();
         a->animCurve = unit;
         a->startColor = kBlack;
         a->endColor = kWhite;
       },
       [](GameObject& g) { return g.getComponent<plat::Image>()->color.g; }},
      {"TqImageColorAnim on real time", true,
       [unit](GameObject& g) {
         g.addComponent<plat::Image>();
         auto* a = g.addComponent<TqImageColorAnim>();
         a->animCurve = unit;
         a->startColor = kBlack;
         a->endColor = kWhite;
         a->ignoreTimeScale = true;
       },
       [](GameObject& g) { return g.getComponent<plat::Image>()->color.b; }},
      {"TqSpriteColorAnim", false,
       [unit](GameObject& g) {
         g.addComponent<plat::SpriteRenderer>();
         auto* a = g.addComponent<TqSpriteColorAnim>();
         a->animCurve = unit;
         // Starts from full transparency, unlike the black used in the rows above, because this
         // row reads its progress from alpha; kBlack has alpha 1 and would show no change there.
         a->startColor = {0, 0, 0, 0};
         a->endColor = kWhite;
       },
       [](GameObject& g) { return g.getComponent<plat::SpriteRenderer>()->color.a; }},
      {"TqTextColorAnim on real time", true,
       [unit](GameObject& g) {
         g.addComponent<plat::Text>();
         auto* a = g.addComponent<TqTextColorAnim>();
         a->animCurve = unit;
         a->startColor = kBlack;
         a->endColor = kWhite;
         a->ignoreTimeScale = true;
       },
       [](GameObject& g) { return g.getComponent<plat::Text>()->color.r; }},
      {"TqLocalPosAnim", false,
       [unit](GameObject& g) {
         auto* a = g.addComponent<TqLocalPosAnim>();
         a->animCurve = unit;
         // Both ends share the height 5, so the motion runs along x alone; its ten units are
         // divided out again by the reader.
         a->pos1 = {0, 5, 0};
         a->pos2 = {10, 5, 0};
       },
       [](GameObject& g) { return g.transform().localPosition().x / 10; }},
      {"TqAnchorPositionAnim", false,
       [unit](GameObject& g) {
         auto* a = g.addComponent<TqAnchorPositionAnim>();
         a->animCurve = unit;
         a->pos1 = {0, 0, 3};
         a->pos2 = {0, 20, 3};
       },
       [](GameObject& g) { return g.rectTransform()->anchoredPosition().y / 20; }},
      {"TqAlphaWaveAnim", false,
       [unit](GameObject& g) {
         auto* a = g.addComponent<TqAlphaWaveAnim>();
         // With a single image the wave has no shift along the list: entry i is ahead by i / n,
         // which is 0 here, so the alpha equals the plain curve value.
         a->spriteArray = {g.addComponent<plat::Image>()};
         a->alphaCurve = unit;
         a->downColor = {1, 1, 1, 0};
         a->upColor = kWhite;
       },
       [](GameObject& g) { return g.getComponent<plat::Image>()->color.a; }},
      {"TqLocalRotAnim on game time", false,
       [](GameObject& g) {
         auto* a = g.addComponent<TqLocalRotAnim>();
         // Ends at 80 degrees, short of 90, so that the angle read back from the rotation is
         // unambiguous and can simply be divided by 80.
         a->animCurve = Curve::linear(0, 0, 1, 80);
         a->z = true;
       },
       [](GameObject& g) { return g.transform().localEulerAngles().z / 80; }},
      {"TqLocalRotAnim on real time", true,
       [](GameObject& g) {
         auto* a = g.addComponent<TqLocalRotAnim>();
         a->animCurve = Curve::linear(0, 0, 1, 80);
         a->y = true;
         a->ignoreTimeScale = true;
       },
       [](GameObject& g) { return g.transform().localEulerAngles().y / 80; }},
      {"TqLocalScaleAnim on game time", false,
       [unit](GameObject& g) {
         auto* a = g.addComponent<TqLocalScaleAnim>();
         a->animCurve = unit;
         // Chooses the axis to scale. The curve runs from 0 to 1, so the x scale can be read
         // directly as the progress.
         a->x = true;
       },
       [](GameObject& g) { return g.transform().localScale().x; }},
      {"TqLocalScaleAnim on real time", true,
       [unit](GameObject& g) {
         auto* a = g.addComponent<TqLocalScaleAnim>();
         a->animCurve = unit;
         a->y = true;
         a->ignoreTimeScale = true;
       },
       [](GameObject& g) { return g.transform().localScale().y; }},
      {"TqParticleRateAnim", false,
       [](GameObject& g) {
         g.addComponent<plat::ParticleSystem>()->playOnAwake = false;
         auto* a = g.addComponent<TqParticleRateAnim>();
         a->rateCrv = Curve::linear(0, 0, 1, 40);
         // The rate follows its curve only once this flag is cleared; the particle test further
         // down leaves it alone and finds its emissionRate unchanged.
         a->dontUseRate = false;
       },
       [](GameObject& g) { return g.getComponent<plat::ParticleSystem>()->emissionRate / 40; }},
      {"TqTextureTilingAnim", false,
       [](GameObject& g) {
         auto* a = g.addComponent<TqTextureTilingAnim>();
         a->render = g.addComponent<plat::ShapeRenderer>();
         // Half a texture per second: the offset is 0.5 after one second, which the reader doubles
         // to 1. It stays below a whole turn during the run, so no wrapping disturbs the reading.
         a->speed = {0.5f, 0};
       },
       [](GameObject& g) {
         return g.getComponent<plat::ShapeRenderer>()->material().textureOffset(plat::kMainTexProperty).x * 2;
       },
       true},
      {"SkyBoxRotation", false,
       [](GameObject& g) { g.addComponent<SkyBoxRotation>()->rotCurve = Curve::linear(0, 0, 1, 360); },
       [](GameObject&) { return plat::RenderSettings::skybox()->getFloat(plat::kRotationProperty) / 360; }},
  };
}

// Every curve animator follows its curve on its own clock: game-time ones
// stand still while the game is paused, real-time ones keep running; each
// starts over whenever its object is enabled.
TEST_F(CurveAnimTest, CurveAnimatorsFollowTheirCurveOnTheirClockAndRestartWhenEnabled) {
  // A fresh material for the SkyBoxRotation row, which would otherwise have nothing of its own to
  // write to and read from.
  plat::RenderSettings::setSkybox(std::make_shared<plat::Material>());
  for (const ClockRow& row : ClockRows()) {
    SCOPED_TRACE(row.name);
    pause(false);
    GameObject& g = make(row.name, nullptr, true);
    row.add(g);
    // An animator that read the global clock instead of the time since its enabling would be 0.3 s
    // ahead, and miss the 0.5 expected below.
    stepSeconds(0.3f);  // the clocks have run before the start
    g.setActive(true);
    stepSeconds(0.5f);
    EXPECT_NEAR(row.progress(g), 0.5f, 0.02f);

    pause(true);
    stepSeconds(0.25f);
    // Real-time rows have gained the quarter second, 0.5 + 0.25; the others must still show the
    // value from before the pause.
    EXPECT_NEAR(row.progress(g), row.realTime ? 0.75f : 0.5f, 0.02f);

    pause(false);
    stepSeconds(0.25f);
    // Game time now totals 0.5 + 0.25 = 0.75 s and real time 1 s. The smoothed row gets the wider
    // tolerance because its frame time is still recovering from the pause.
    EXPECT_NEAR(row.progress(g), row.realTime ? 1.f : 0.75f, row.smoothed ? 0.07f : 0.02f);

    // Both switches happen within one frame. The single step that follows must give one frame's
    // worth of curve, about 0.017; a clock that carried on would show 0.75 or more.
    g.setActive(false);
    g.setActive(true);
    step();
    EXPECT_NEAR(row.progress(g), 1 / 60.f, 0.01f);
    engine().destroy(g);
    step();
  }
}

// Lets the four colour animators run to 0.6, sends OnRefresh and checks the colours before another
// frame passes. This separates writing the start colour at once from merely resetting the clock,
// which would show up one step later.
TEST_F(CurveAnimTest, OnRefreshRestartsAColourCurveAndAppliesItAtOnce) {
  GameObject& g = make("colours", nullptr, true);
  auto* image = g.addComponent<plat::Image>();
  GameObject& sprites = make("sprite");
  auto* drawer = sprites.addComponent<plat::SpriteRenderer>();
  GameObject& label = make("label", nullptr, true);
  auto* text = label.addComponent<plat::Text>();
  const Curve unit = Curve::linear(0, 0, 1, 1);
  auto* color = g.addComponent<TqColorAnim>();
  auto* imageColor = g.addComponent<TqImageColorAnim>();
  imageColor->img = image;  // both on one image: the later one wins each frame
  auto* spriteColor = sprites.addComponent<TqSpriteColorAnim>();
  auto* textColor = label.addComponent<TqTextColorAnim>();
  textColor->ignoreTimeScale = true;
  color->animCurve = imageColor->animCurve = spriteColor->animCurve = textColor->animCurve = unit;
  color->startColor = imageColor->startColor = spriteColor->startColor = textColor->startColor = kBlack;
  color->endColor = imageColor->endColor = spriteColor->endColor = textColor->endColor = kWhite;
  for (GameObject* o : {&g, &sprites, &label}) o->setActive(true);
  stepSeconds(0.6f);
  // These checks stop the test when they fail: finding black after the refresh proves nothing
  // unless the colours had left black before.
  ASSERT_NEAR(image->color.r, 0.6f, 0.02f);
  ASSERT_NEAR(drawer->color.r, 0.6f, 0.02f);
  ASSERT_NEAR(text->color.r, 0.6f, 0.02f);

  // As scenes and buttons call it: by name.
  color->setEnabled(false);
  // The object g carries two animators, one of them disabled by now, so the test asks for at least
  // one receiver and not for an exact number.
  for (GameObject* o : {&g, &sprites, &label}) EXPECT_GE(plat::sendMessage(*o, "OnRefresh"), 1) << o->name();
  EXPECT_EQ(image->color, kBlack);
  EXPECT_EQ(drawer->color, kBlack);
  EXPECT_EQ(text->color, kBlack);
  // Counted from the refresh, the colour is at 0.2; without a restart it would be at 0.8. The
  // image is driven by TqImageColorAnim here, since the other animator on it is switched off.
  stepSeconds(0.2f);
  EXPECT_NEAR(image->color.r, 0.2f, 0.02f);
  EXPECT_NEAR(text->color.r, 0.2f, 0.02f);
}

// The delay reads the curve before its first key; the end of the curve plus
// the delay switches the component off, measured in unscaled curve time.
TEST_F(CurveAnimTest, LocalScaleWaitsOutItsDelayAndSwitchesItselfOffAtTheEnd) {
  GameObject& g = make("scaled");
  // Three different factors, so that a mix-up of axes or a scale applied to the unchosen z would
  // be noticed.
  g.transform().setLocalScale({2, 3, 4});
  auto* a = g.addComponent<TqLocalScaleAnim>();
  a->animCurve.keys = {{0.5f, 1}, {1.5f, 3}};  // 1 before its first key at 0.5
  a->x = a->y = true;
  a->multiplier = 2;
  a->scaleByInitScale = true;
  a->startDelay = 0.25f;
  a->speedMultiflier = 2;
  a->disableOnAnimEnd = true;
  g.setActive(true);
  // The last key at 1.5 plus the delay of 0.25. The speed factor is not divided out: at double
  // speed the curve reaches its last key at 0.25 + 0.75 = 1 s, and its end value is held from
  // there until 1.75 s.
  EXPECT_FLOAT_EQ(a->animLength, 1.75f);
  EXPECT_EQ(g.transform().localScale(), Vec3(4, 6, 4));  // curve(0) × 2 × the first scale; z untouched

  stepSeconds(0.25f);  // the delay
  EXPECT_EQ(g.transform().localScale(), Vec3(4, 6, 4));
  // Halfway between the keys at 0.5 and 1.5 the curve gives 2. With the multiplier 2 and the first
  // scales 2 and 3 that makes 8 for x and 12 for y; the tolerances absorb a frame's difference.
  stepSeconds(0.5f);  // curve read at 2 × 0.5 = 1
  EXPECT_NEAR(g.transform().localScale().x, 2 * 2 * 2, 0.15f);
  EXPECT_NEAR(g.transform().localScale().y, 2 * 2 * 3, 0.2f);

  stepSeconds(0.95f);  // 1.7 s: before the end at 1.75 s
  EXPECT_TRUE(a->enabled());
  EXPECT_TRUE(a->isStart);
  stepSeconds(0.1f);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(a->isStart);
  EXPECT_EQ(g.transform().localScale(), Vec3(2 * 3 * 2, 3 * 3 * 2, 4));  // the curve's end, still applied

  // Enabled again, it starts over from the beginning of the curve.
  a->setEnabled(true);
  EXPECT_TRUE(a->isStart);
  // The factor is still the first scale and not the one reached at the end: 1 × 2 × 2 = 4 for x.
  // Taking the current 12 as the new base would give 24.
  EXPECT_EQ(g.transform().localScale(), Vec3(4, 6, 4));
}

// The counterpart of the test above: the curve ends after half a second, yet two seconds later the
// component is still enabled and z holds the last key's value, while the unchosen x and y stay at
// 1.
TEST_F(CurveAnimTest, WithoutDisableOnAnimEndTheScaleHoldsTheCurvesEnd) {
  GameObject& g = make("scaled");
  auto* a = g.addComponent<TqLocalScaleAnim>();
  a->animCurve = Curve::linear(0, 1, 0.5f, 2);
  a->z = true;
  g.setActive(true);
  stepSeconds(2);
  EXPECT_TRUE(a->enabled());
  EXPECT_EQ(g.transform().localScale(), Vec3(1, 1, 2));
}

// Gives every sprite its own width, 10, 20, 30 and so on at height 20, so that an image's size
// alone tells which sprite it was fitted to.
std::vector<std::shared_ptr<plat::Sprite>> Sprites(int n) {
  std::vector<std::shared_ptr<plat::Sprite>> out;
  for (int i = 0; i < n; ++i)
    out.push_back(plat::Sprite::create(nullptr, {0, 0, 10.f * static_cast<float>(i + 1), 20}));
  return out;
}

// The index is floor(value × n), clamped to the list at both ends.
TEST_F(CurveAnimTest, SequencesClampTheirIndexToTheList) {
  const auto seq = Sprites(3);
  GameObject& drawerObject = make("drawer");
  auto* drawer = drawerObject.addComponent<plat::SpriteRenderer>();
  auto* spriteSeq = drawerObject.addComponent<TqSpriteSeqAnim>();
  spriteSeq->spriteSeq = seq;
  spriteSeq->sprite = drawer;
  // Rises from -1 to 2 within a second, on purpose beyond the 0..1 that maps onto the list, to
  // reach the clamp at both ends.
  spriteSeq->animCurve = Curve::linear(0, -1, 1, 2);
  GameObject& imageObject = make("image", nullptr, true);
  auto* image = imageObject.addComponent<plat::Image>();
  auto* imageSeq = imageObject.addComponent<TqImageSeqAnim>();
  imageSeq->spriteSeq = seq;
  imageSeq->imgSprite = image;
  imageSeq->animCurve = Curve::linear(0, -1, 2, 2);
  imageSeq->animSpeed = 2;  // runs through its two-second curve in one
  drawerObject.setActive(true);
  imageObject.setActive(true);

  struct Row {
    float at;  // seconds since the start
    size_t index;
  };
  // Both read -1 + 3t: the index floor(9t - 3) is negative until t = 1/3
  // and passes the list's end from t = 2/3 on.
  float now = 0;
  // Traced with three sprites: at 0.1 s the value -0.7 gives floor(-2.1) = -3, clamped to 0; at
  // 0.4 s 0.2 gives 0; at 0.5 s 0.5 gives floor(1.5) = 1; at 0.6 s 0.8 gives 2; at 0.9 s 1.7 gives
  // 5, clamped to 2.
  for (Row row : {Row{0.1f, 0}, Row{0.4f, 0}, Row{0.5f, 1}, Row{0.6f, 2}, Row{0.9f, 2}, Row{2.f, 2}}) {
    // The rows hold times since the start, so only the difference to the row before is stepped;
    // they must therefore stay in ascending order.
    stepSeconds(row.at - now);
    now = row.at;
    SCOPED_TRACE(row.at);
    EXPECT_EQ(drawer->sprite, seq[row.index]);
    EXPECT_EQ(image->sprite, seq[row.index]);
    // The image variant also resizes its rectangle to the sprite shown, so the size has to change
    // together with the index.
    EXPECT_EQ(imageObject.rectTransform()->sizeDelta(), seq[row.index]->pixelSize());
  }
}

// With an empty list there is no valid index to clamp to, so both components have to leave the
// sprite that is already there.
TEST_F(CurveAnimTest, SequencesWithoutEntriesLeaveTheirTargetAlone) {
  GameObject& g = make("drawer", nullptr, true);
  auto* drawer = g.addComponent<plat::SpriteRenderer>();
  auto* image = g.addComponent<plat::Image>();
  const auto keep = Sprites(1)[0];
  drawer->sprite = image->sprite = keep;
  g.addComponent<TqSpriteSeqAnim>()->sprite = drawer;
  g.addComponent<TqImageSeqAnim>()->imgSprite = image;
  g.setActive(true);
  stepSeconds(0.5f);
  EXPECT_EQ(drawer->sprite, keep);
  EXPECT_EQ(image->sprite, keep);
}

// A tab group as the animator needs it: its length and its selection.
class RecordingTabs : public plat::Behaviour {
 public:
  int32_t tabLength = 4;
  // Keeps the calls in order with their repeats, so a tab selected again on each frame would show
  // up as duplicates.
  std::vector<int32_t> selected;
  void TabSelect(int32_t num) { selected.push_back(num); }
};

TEST_F(CurveAnimTest, ObjectSequenceSelectsEachTabOnceAndStaysOnTheLast) {
  GameObject& g = make("tabs");
  auto* tabs = g.addComponent<RecordingTabs>();
  auto* a = g.addComponent<TqObjSeqAnimOf<RecordingTabs>>();
  a->objSeq = tabs;
  a->animCurve = Curve::linear(0, 0, 1, 1);
  g.setActive(true);
  // Four tabs over a one-second curve give each a quarter second, or 15 frames, yet one call. In
  // the second half the curve stays at 1, where floor(1 × 4) = 4 is clamped to tab 3 and causes no
  // further call.
  stepSeconds(2);
  EXPECT_EQ(tabs->selected, (std::vector<int32_t>{0, 1, 2, 3}));

  // After each enabling the last selection is forgotten.
  g.setActive(false);
  g.setActive(true);
  step();
  EXPECT_EQ(tabs->selected.back(), 0);
  // Four selections from the first run and one from the restart.
  EXPECT_EQ(tabs->selected.size(), 5u);

  // An empty group selects nothing.
  tabs->tabLength = 0;
  // Long enough for the curve to pass the remaining quarters, so a group that still had its tabs
  // would have received further calls.
  stepSeconds(1);
  EXPECT_EQ(tabs->selected.size(), 5u);
}

TEST_F(CurveAnimTest, AlphaWaveRunsAlongTheListOnlyEveryInterval) {
  GameObject& g = make("wave", nullptr, true);
  std::vector<plat::Image*> images;
  auto* a = g.addComponent<TqAlphaWaveAnim>();
  for (int i = 0; i < 4; ++i) {
    GameObject& child = make("dot" + std::to_string(i), &g, true);
    child.setActive(true);
    images.push_back(child.addComponent<plat::Image>());
    // Opaque red differs from both wave colours, which makes an image that has not been recoloured
    // recognisable.
    images.back()->color = {1, 0, 0, 1};
    a->spriteArray.emplace_back(images.back());
  }
  a->alphaCurve = Curve::linear(0, 0, 1, 1);
  a->downColor = {1, 1, 1, 0};
  a->upColor = kWhite;
  a->interval = 0.25f;
  g.setActive(true);
  stepSeconds(0.2f);
  for (plat::Image* image : images) EXPECT_EQ(image->color, (plat::Color{1, 0, 0, 1}));

  // The first recolouring: the first frame past 0.25 s (16 frames).
  stepSeconds(0.1f);
  // The alpha expected for image i is t + i / 4, held at 1: about 0.27, 0.52, 0.77 and 1 for the
  // four. The 0.3 s stepped so far are 18 frames, and the last two must not recolour anything, or
  // the values would be higher.
  const float t = 16 / 60.f;
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_NEAR(images[i]->color.a, std::min(1.f, t + static_cast<float>(i) / 4), 1e-4f) << i;
  // The next recolouring is due one interval after the frame that did the last one, not at the
  // next multiple of 0.25 s, so the waits add up from frame to frame.
  EXPECT_NEAR(a->intervalTimer - a->startTime, t + 0.25f, 1e-4f);
}

TEST_F(CurveAnimTest, MaterialBlinkShowsTheChangeWhileTheCurveIsAtOneAndRestoresAfterItsDuration) {
  auto normal = std::make_shared<plat::Material>();
  auto flash = std::make_shared<plat::Material>();
  auto other = std::make_shared<plat::Material>();
  GameObject& g = make("blink");
  auto* first = g.addComponent<plat::ShapeRenderer>();
  first->setSharedMaterial(normal);
  GameObject& child = make("second", &g);
  child.setActive(true);
  auto* second = child.addComponent<plat::ShapeRenderer>();
  second->setSharedMaterial(other);
  auto* a = g.addComponent<TqMatChangeAnimation>();
  a->renderObject = {first, second};
  a->changeMat = {flash};  // none for the second renderer
  // Two keys at 0.2 make a sudden drop: the curve is 1 before that time and 0 after it, with no
  // slope between.
  a->animatCurve.keys = {{0, 1}, {0.2f, 1}, {0.2f, 0}, {1, 0}};
  a->duration = 0.5f;
  g.setActive(true);
  // The materials are remembered on activation, in the order of renderObject; later checks rely on
  // these entries.
  ASSERT_EQ(a->defaultMat, (std::vector<std::shared_ptr<plat::Material>>{normal, other}));

  step();
  EXPECT_EQ(first->sharedMaterial(), normal);  // nothing before the start
  EXPECT_TRUE(plat::sendMessage(g, "MatChangeAnimStart"));
  step();
  EXPECT_TRUE(a->isStart);
  EXPECT_EQ(first->sharedMaterial(), flash);
  EXPECT_EQ(second->sharedMaterial(), other);
  // A little over 0.25 s after the start the curve is down at 0, so the first renderer is back to
  // its normal material although the animation, at 0.5 s, has not ended.
  stepSeconds(0.25f);
  EXPECT_EQ(first->sharedMaterial(), normal);
  stepSeconds(0.3f);
  EXPECT_FALSE(a->isStart);
  EXPECT_EQ(first->sharedMaterial(), normal);

  // Enabling puts the remembered materials back.
  first->setSharedMaterial(flash);
  second->setSharedMaterial(flash);
  g.setActive(false);
  // Both renderers carry the flash material at this moment. The expected result shows that
  // enabling uses the materials remembered the first time and does not record the current ones
  // anew.
  g.setActive(true);
  EXPECT_EQ(first->sharedMaterial(), normal);
  EXPECT_EQ(second->sharedMaterial(), other);
}

TEST_F(CurveAnimTest, TextureTilingKeepsTheOffsetsRemainderAndItsSign) {
  GameObject& g = make("belt");
  auto* shape = g.addComponent<plat::ShapeRenderer>();
  auto* a = g.addComponent<TqTextureTilingAnim>();
  a->render = shape;
  a->speed = {3, -3};  // 0.05 a frame
  g.setActive(true);
  step(30);
  const plat::Vec2 offset = shape->material().textureOffset(plat::kMainTexProperty);
  EXPECT_NEAR(offset.x, 0.5f, 1e-3f);  // 1.5 less the whole turn
  // The remainder keeps the direction of travel: -1.5 becomes -0.5. Rounding down instead would
  // leave +0.5.
  EXPECT_NEAR(offset.y, -0.5f, 1e-3f);
  EXPECT_EQ(a->currentOffset, offset);
}

TEST_F(CurveAnimTest, ParticleCurvesDriveOnlyTheValuesTheyAreAllowedTo) {
  GameObject& g = make("sparks");
  auto* ptc = g.addComponent<plat::ParticleSystem>();
  ptc->emissionRate = 7;
  ptc->startSpeed = plat::MinMax(3);
  auto* a = g.addComponent<TqParticleRateAnim>();
  // Rate and speed get curves with values unlike the current 7 and 3, but their flags keep the
  // defaults. Finding 7 and 3 afterwards shows that a curve alone drives nothing.
  a->rateCrv = Curve::constant(50);
  a->speedCrv = Curve::constant(9);
  a->sizeCrv = Curve::linear(0, 0, 1, 2);
  a->dontUseSize = false;
  a->reset = true;
  g.setActive(true);
  ptc->emit(5);
  ASSERT_EQ(ptc->particleCount(), 5);
  stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(ptc->emissionRate, 7);
  EXPECT_FLOAT_EQ(ptc->startSpeed.max, 3);
  // Half a second into a curve from 0 to 2 the size is 1; it is the one value whose flag was
  // cleared.
  EXPECT_NEAR(ptc->startSize.max, 1, 0.05f);
  g.setActive(false);
  g.setActive(true);
  EXPECT_EQ(ptc->particleCount(), 0);  // reset clears them when enabled
}

TEST_F(CurveAnimTest, AddAnimOptionStartsTheNamedClipAtItsTimeAndSpeed) {
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->length = 2;
  clip->wrapMode = plat::WrapMode::Loop;
  struct Row {
    const char* name;
    std::string startAnim;
    bool isRandomStart;
    bool plays;
  };
  for (const Row& row : {Row{"at its start time", "spin", false, true}, Row{"at a random time", "spin", true, true},
                         Row{"an unknown clip", "nope", false, false}, Row{"no clip", "", false, false}}) {
    SCOPED_TRACE(row.name);
    GameObject& g = make(row.name);
    auto* anim = g.addComponent<plat::Animation>();
    // Turned off so that a playing clip can only be the work of TqAddAnimOption.
    anim->playAutomatically = false;
    anim->addClip(clip, "spin");
    auto* a = g.addComponent<TqAddAnimOption>();
    a->startAnim = row.startAnim;
    a->startTime = 0.5f;
    a->isRandomStart = row.isRandomStart;
    a->speed = 2;
    g.setActive(true);
    // No frame passes between activation and these checks, so the start time can be compared
    // exactly. An unknown or empty clip name has to leave the animation stopped.
    EXPECT_EQ(anim->isPlaying(), row.plays);
    if (!row.plays) continue;
    plat::AnimationState* s = anim->state("spin");
    EXPECT_FLOAT_EQ(s->speed(), 2);
    if (row.isRandomStart) {
      // A random start may fall anywhere within the clip, whose length is 2; the configured 0.5
      // does not apply then.
      EXPECT_GE(s->time(), 0);
      EXPECT_LE(s->time(), 2);
    } else {
      EXPECT_FLOAT_EQ(s->time(), 0.5f);
    }
  }
}

}  // namespace
