/*
 * Drives the gun by direct touch calls and by simulated mouse and finger input, and checks when it
 * fires, cancels, turns, sways and stops at its limits; the aim timer and the dressing of a worn
 * pistol are tested as well. The fixture plays the rest of the game by filling GunLinks with
 * functions that hold a state string, log events and count calls. A normal shot runs through
 * StartTouch, DragTouch and EndTouch, and starts only from the aim-ready state. Time moves only
 * through step, so each hold is an exact number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/item_option.hpp"
#include "data/item_static.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/char_outfit.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "ingame/gun/touch_handler.hpp"
#include "ingame/gun/tracking_aim_point.hpp"
#include "ingame/register_types.hpp"
#include "ingame/screens/time_limit.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/transform.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace tenring::testing {
namespace {

using plat::Vec2;
constexpr float kDt = 1.f / 64;  // exact in binary: n frames make exactly n / 64 s
// The middle of a screen of 768 by 1360, and well inside the start area that makeGun sets, so a
// press here can start an aim.
const Vec2 kCentre{384, 680};

// A gun on a rig, the touch handler without a UI camera (positions are
// pixels), and an in-game machine played by the test through the links:
// "AIMSTART" goes to "aim", "RELOAD" back to "aim-ready".
class GunTest : public ShellFixture {
 protected:
  // Read afresh by the gun through inGameState, so a test can put the game into another state just
  // by assigning to it.
  std::string state = "aim-ready";
  std::vector<std::string> events;
  int fired = 0, gaugeStops = 0, clayStops = 0, limitReloads = 0;
  TouchHandler* touch = nullptr;
  GunControl* gun = nullptr;
  // Stays null for the air rifle, which turns the rig itself and has no crosshair in these tests.
  plat::RectTransform* hair = nullptr;

  void SetUp() override {
    ShellFixture::SetUp();
    registerInGameTypes();
    startShell({});
    GunLinks& l = GunLinks::get();
    l.inGameState = [this] { return state; };
    l.sendInGameEvent = [this](std::string_view e) {
      events.emplace_back(e);
      // The event moves the state only from aim-ready. In a state such as clayShooting1 it is
      // logged and the state stays as it is.
      if (e == "AIMSTART") state = state == "aim-ready" ? "aim" : state;
      if (e == "RELOAD") state = "aim-ready";
    };
    l.gameFire = [this] { ++fired; };
    l.targetAirStop = [this] { ++gaugeStops; };
    l.clayStopFire = [this] { ++clayStops; };
    l.timeLimitReload = [this] { ++limitReloads; };
    touch = engine().createObject("Touch").addComponent<TouchHandler>();
  }

  // Equips one item carrying Stability `stability` (none at 0).
  void wear(float stability) {
    // The item is filled in while inactive, so it becomes active with its type and option already
    // set. Tests call this before makeGun, so that the gun is built with the glove already worn.
    plat::GameObject& g = engine().createObject("glove03");
    g.setActive(false);
    auto* item = g.addComponent<ItemStatic>();
    item->itemType = TqItemType::Glove;
    item->itemOption = {ItemOption::OptionType::Stability, stability};
    g.setActive(true);
    DataClass* hub = engine().createObject("DataClass").addComponent<DataClass>();
    ASSERT_TRUE(hub->userData);
    hub->userData->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"glove03"});
  }

  // Builds the rig inactive, so the style, the speeds and the crosshair are in place when
  // GunControl becomes active. The limits are set after the first frame.
  void makeGun(TqGameStyle style, float speed = 1) {
    plat::GameObject& rig = engine().createObject("rig");
    rig.setActive(false);
    gun = rig.addComponent<GunControl>();
    gun->gameStyle = style;
    gun->shotgunSpeed = speed;
    gun->angularSpeed = 0.01f;
    if (style != TqGameStyle::AirGun) {
      plat::GameObject& h = engine().createObject("Hairs", true);
      hair = h.rectTransform();
      auto* aim = h.addComponent<TrackingAimPoint>();
      aim->anchor = hair;
      gun->circleAimPoint = aim;
    }
    rig.setActive(true);
    step(1, kDt);
    // The start area: the middle of the screen; the band: the whole height.
    gun->SetLimitArea({{184, 1080}, {584, 280}});
    // Index 0 is one corner and index 1 the opposite one. For the crosshair the corners (-300,
    // 500) and (300, -500) allow x from -300 to 300 and y from -500 to 500.
    gun->SetLimitAllArea(0, 0, 1360);
    gun->SetLimitAllArea(1, 0, 0);
    gun->SetlimitMoveArea(0, -300, 500);
    gun->SetlimitMoveArea(1, 300, -500);
  }

  // Input is only queued by these calls; the frame that follows lets the touch handler see it.
  // Each helper therefore adds one frame to the time held.
  void press(Vec2 p) {
    engine().input().mouseDown(0, p);
    step(1, kDt);
  }
  void dragTo(Vec2 p) {
    engine().input().mouseMove(p);
    step(1, kDt);
  }
  void release(Vec2 p) {
    engine().input().mouseUp(0, p);
    step(1, kDt);
  }
  // The aim started by hand (no frame), then `frames` frames held still.
  void holdAim(int frames) {
    // StartTouch is called directly so that no frame is spent on the press, which makes the hold
    // exactly the number of frames asked for.
    gun->StartTouch(kCentre);
    ASSERT_EQ(state, "aim");
    step(frames, kDt);
  }
};

// The line lies at half a second: 32 frames are 0.5 s and fire, 31 are 0.484 s and cancel. The
// fixed binary step keeps the two sides from blurring through rounding.
TEST_F(GunTest, AQuickReleaseCancelsTheShotAndALateOneFires) {
  struct Case {
    TqGameStyle style;
    int frames;  // held, at 1/64 s
    bool fires;
  };
  const Case cases[] = {
      {TqGameStyle::AirGun, 25, false},    {TqGameStyle::AirGun, 31, false},   {TqGameStyle::AirGun, 32, true},
      {TqGameStyle::AirPistol, 25, false}, {TqGameStyle::AirPistol, 32, true}, {TqGameStyle::AirPistol, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(c.style) << ", " << c.frames << " frames");
    makeGun(c.style);
    state = "aim-ready";
    events.clear();
    fired = gaugeStops = limitReloads = 0;
    holdAim(c.frames);
    gun->EndTouch(kCentre);
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    EXPECT_EQ(events,
              (c.fires ? std::vector<std::string>{"AIMSTART"} : std::vector<std::string>{"AIMSTART", "RELOAD"}));
    // A cancel stops the gauge, reloads the time limit and sends RELOAD, which returns the game to
    // aim-ready. A shot does none of these through the gun.
    EXPECT_EQ(gaugeStops, c.fires ? 0 : 1);
    EXPECT_EQ(limitReloads, c.fires ? 0 : 1);
    EXPECT_TRUE(gun->isReady);
    EXPECT_FALSE(gun->isMove);
    engine().destroy(gun->gameObject());
    // The old rig is gone before the next row builds its own, so only one gun takes part in each
    // row.
    step(1, kDt);
  }
}

TEST_F(GunTest, TheShotgunsFirstShotCancelsAndStopsTheClays) {
  makeGun(TqGameStyle::ShotGun);
  // In this state the gun starts its hold without sending AIMSTART, so RELOAD is the only event
  // expected. Twenty frames are 0.31 s, short enough to count as a cancel.
  state = "clayShooting1";
  gun->StartTouch(kCentre);
  step(20, kDt);
  gun->EndTouch(kCentre);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(clayStops, 1);
  EXPECT_EQ(events, std::vector<std::string>{"RELOAD"});
}

TEST_F(GunTest, APressOutsideTheStartAreaOrBeforeTheAimDoesNothing) {
  makeGun(TqGameStyle::AirGun);
  // The start area spans x 184 to 584 and y 280 to 1080. The first point is left of it, the second
  // above it, and the third outside on both axes.
  for (Vec2 p : {Vec2{100, 680}, Vec2{384, 1200}, Vec2{700, 100}}) {
    press(p);
    release(p);
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(fired, 0);

  // Before the aim-ready state nothing starts and a release fires nothing.
  state = "shotInfo";
  press(kCentre);
  EXPECT_FALSE(gun->isMove);
  // The state is switched to aim by hand although no touch was accepted, so the release shows that
  // the state alone is not enough to fire.
  state = "aim";
  release(kCentre);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(events.empty());

  // A release while the machine has not yet gone to "aim" fires nothing either.
  state = "aim-ready";
  // Replaces the fixture's hook with one that only logs, so AIMSTART goes out but the state stays
  // at aim-ready. The 40 frames that follow are 0.625 s, long enough to fire, so only the state
  // can hold the shot back.
  GunLinks::get().sendInGameEvent = [this](std::string_view e) { events.emplace_back(e); };
  press(kCentre);
  step(40, kDt);
  release(kCentre);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(events, std::vector<std::string>{"AIMSTART"});
}

TEST_F(GunTest, TheMouseAimsAndFiresThroughTheTouchHandler) {
  makeGun(TqGameStyle::AirPistol, 1);
  press(kCentre);
  EXPECT_EQ(state, "aim");
  dragTo(kCentre + Vec2(40, -30));
  // With the frames of the press and the drag, the hold is about a second, well past the half
  // second a shot needs.
  step(63, kDt);
  release(kCentre + Vec2(40, -30));
  EXPECT_EQ(fired, 1);
}

// A desktop with a touch screen, or the scripted player's finger: the
// fingers aim although the machine reports a mouse.
TEST_F(GunTest, AFingerAimsOnADesktopToo) {
  engine().input().setTouchSupported(false);
  makeGun(TqGameStyle::AirPistol, 1);
  plat::Input& in = engine().input();
  in.touchDown(1, kCentre);
  step(1, kDt);
  ASSERT_EQ(state, "aim");
  in.touchMove(1, kCentre + Vec2(10, 0));
  step(40, kDt);
  // gunDragPos holds the pointer's position itself, not its distance from where the touch began.
  EXPECT_EQ(gun->gunDragPos, kCentre + Vec2(10, 0));
  in.touchUp(1, kCentre + Vec2(10, 0));
  step(1, kDt);
  EXPECT_EQ(fired, 1);
}

TEST_F(GunTest, OnlyTheFirstFingerAims) {
  engine().input().setTouchSupported(true);
  makeGun(TqGameStyle::AirPistol, 1);
  plat::Input& in = engine().input();
  in.touchDown(1, kCentre);
  step(1, kDt);
  ASSERT_EQ(state, "aim");
  // The second finger goes down, moves and lifts while the first is still held. None of this may
  // change the drag position or end the aim.
  in.touchDown(2, {600, 300});
  step(1, kDt);
  in.touchMove(2, {700, 200});
  step(1, kDt);
  EXPECT_EQ(gun->gunDragPos, kCentre) << "the second finger does not drag";
  in.touchUp(2, {700, 200});
  // The first finger has now been held for more than 0.5 s, so a lift wrongly taken from the
  // second finger would have fired.
  step(40, kDt);
  EXPECT_EQ(fired, 0) << "nor does it fire";
  in.touchMove(1, kCentre + Vec2(10, 0));
  step(1, kDt);
  EXPECT_EQ(gun->gunDragPos, kCentre + Vec2(10, 0));
  in.touchUp(1, kCentre + Vec2(10, 0));
  step(1, kDt);
  EXPECT_EQ(fired, 1);
}

TEST_F(GunTest, TheRifleTurnsAtARateSetByTheDragAndTheSensitivity) {
  // The expected rate is drag * angularSpeed * sensitivity: 20 * 0.01 * 0.5 = 0.1 degrees per
  // second, or 0.05 degrees after the half second stepped. Dragging sideways turns the yaw, and
  // dragging down raises the pitch value.
  struct Case {
    float sensitive;
    Vec2 drag;
    float yawPerSecond, pitchPerSecond;
  };
  // angularSpeed 0.01 degrees per second per unit of drag.
  const Case cases[] = {
      {1.f, {20, 0}, 0.2f, 0.f},
      {0.5f, {20, 0}, 0.1f, 0.f},
      {2.f, {-10, 0}, -0.2f, 0.f},
      {1.f, {0, -30}, 0.f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sensitive " << c.sensitive << " drag " << c.drag.x << "," << c.drag.y);
    settings().sensitive = c.sensitive;
    makeGun(TqGameStyle::AirGun);
    state = "aim-ready";
    gun->StartTouch(kCentre);
    // The aim does not start at zero but somewhere in a small range, so the turn is measured as a
    // difference from this reading, and the range itself is checked separately.
    const plat::Vec3 start = gun->angular;
    EXPECT_GE(start.x, 0.f);
    EXPECT_LE(start.x, 0.3f);
    EXPECT_LE(std::abs(start.y), 0.15f);
    gun->DragTouch(kCentre + c.drag);
    step(32, kDt);  // half a second
    EXPECT_NEAR(gun->angular.y - start.y, c.yawPerSecond * 0.5f, 1e-4f);
    EXPECT_NEAR(gun->angular.x - start.x, c.pitchPerSecond * 0.5f, 1e-4f);
    engine().destroy(gun->gameObject());
    step(1, kDt);
  }
}

// A drag of 5000 units asks for 50 degrees per second, 100 degrees in the two seconds stepped, so
// both axes run into their limits. The pitch range is uneven, from -1.6 to 8, while the yaw goes
// 0.5 either way.
TEST_F(GunTest, TheRifleStaysWithinItsTurnLimitsHoweverFarTheDrag) {
  makeGun(TqGameStyle::AirGun);
  const Vec2 drags[] = {{5000, -5000}, {-5000, 5000}};
  const plat::Vec3 limits[] = {{8, 0.5f, 0}, {-1.6f, -0.5f, 0}};
  for (int i = 0; i < 2; ++i) {
    state = "aim-ready";
    gun->StartTouch(kCentre);
    gun->DragTouch(kCentre + drags[i]);
    step(128, kDt);
    EXPECT_FLOAT_EQ(gun->angular.x, limits[i].x);
    EXPECT_FLOAT_EQ(gun->angular.y, limits[i].y);
    gun->EndTouch(kCentre);
  }
}

// The largest sway seen over one breath, in degrees (rifle) or canvas units.
class SwayTest : public GunTest, public ::testing::WithParamInterface<std::tuple<TqGameStyle, float>> {};

TEST_P(SwayTest, TheBreathShrinksWithStability) {
  const auto [style, stability] = GetParam();
  // At 0 nothing is worn and no hub is made, so this also covers a gun without any equipped item.
  if (stability > 0) wear(stability);
  makeGun(style);
  EXPECT_FLOAT_EQ(gun->breathRank, 1 - stability);
  holdAim(32);
  float most = 0;
  // 448 frames are 7 s, and the largest value over that whole time is kept.
  for (int i = 0; i < 64 * 7; ++i) {
    step(1, kDt);
    // The rifle's sway is the gap between the steady aim angle and the pitch the rig really has.
    // deltaAngle is needed because Euler angles wrap: a pitch of 359.95 against an aim of 0 is a
    // gap of 0.05, not 359.95. For the pistol the crosshair is not dragged, so its height is the
    // sway.
    float sway = style == TqGameStyle::AirGun
                     ? plat::math::deltaAngle(gun->angular.x, gun->transform().localEulerAngles().x)
                     : hair->anchoredPosition().y;
    most = std::max(most, std::abs(sway));
  }
  const float full = style == TqGameStyle::AirGun ? 0.05f : style == TqGameStyle::ShotGun ? 5.f : 3.f;
  // Stability takes its share off the full sway: at 0.5 the rifle's 0.05 becomes 0.025. The
  // tolerance is a share of the full sway rather than of the expected one, so it does not shrink
  // to nothing at a stability of 1.
  EXPECT_NEAR(most, full * (1 - stability), full * 0.02f);
}

// Each of the two styles runs with each of the three stabilities, six runs in all.
INSTANTIATE_TEST_SUITE_P(Styles, SwayTest,
                         ::testing::Combine(::testing::Values(TqGameStyle::AirGun, TqGameStyle::AirPistol),
                                            ::testing::Values(0.f, 0.5f, 1.f)));

TEST_F(GunTest, TheCrosshairFollowsTheDragTimesSpeedWithinItsArea) {
  struct Case {
    float speed, sensitive;
    Vec2 drag, expected;
  };
  // The target is drag * speed * sensitivity, clamped on each axis: 40 * 2 * 0.5 stays 40, while
  // 400 * 3 = 1200 stops at 300.
  const Case cases[] = {
      {1.f, 1.f, {40, -30}, {40, -30}},       {2.f, 1.f, {40, -30}, {80, -60}},
      {2.f, 0.5f, {40, -30}, {40, -30}},      {3.f, 1.f, {400, 900}, {300, 500}},  // clamped to the corner
      {1.f, 1.f, {-900, -900}, {-300, -500}},                                      // and the other one
  };
  wear(1.f);  // no sway
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " drag " << c.drag.x << "," << c.drag.y);
    settings().sensitive = c.sensitive;
    makeGun(TqGameStyle::AirPistol, c.speed);
    state = "aim-ready";
    gun->StartTouch(kCentre);
    gun->DragTouch(kCentre + c.drag);
    step(2, kDt);
    // Read after two frames, while the crosshair should still be on its way to the target.
    const Vec2 early = hair->anchoredPosition();
    // Only rows that are not clamped in x get this check. A drag far past the edge could bring the
    // crosshair to its limit within two frames, so being short of it would prove nothing.
    if (c.speed * c.sensitive * c.drag.x == c.expected.x) {
      EXPECT_LT(std::abs(early.x), std::abs(c.expected.x)) << "eased, not jumped";
    }
    step(64, kDt);
    EXPECT_NEAR(hair->anchoredPosition().x, c.expected.x, 0.01f);
    EXPECT_NEAR(hair->anchoredPosition().y, c.expected.y, 0.01f);
    gun->EndTouch(kCentre);
    step(64, kDt);
    EXPECT_NEAR(glm::length(hair->anchoredPosition()), 0.f, 0.1f) << "back to the centre after the shot";
    engine().destroy(gun->gameObject());
    // The crosshair is an object of its own and not a child of the rig, so destroying the gun does
    // not remove it.
    engine().destroy(hair->gameObject());
    step(1, kDt);
  }
}

// No frame passes between press and release, yet both shots fire: the bonus style has no minimum
// hold. The offsets add up over the shots, 50 + 30 = 80 and 10 - 40 = -30.
TEST_F(GunTest, TheBonusCrosshairAddsEachShotsDrag) {
  makeGun(TqGameStyle::Bonus);
  state = "aim";
  gun->StartTouch(kCentre);
  gun->DragTouch(kCentre + Vec2(50, 10));
  gun->EndTouch(kCentre);
  gun->StartTouch(kCentre);
  gun->DragTouch(kCentre + Vec2(30, -40));
  gun->EndTouch(kCentre);
  EXPECT_EQ(gun->gunSecondPos, Vec2(80, -30));
  EXPECT_EQ(fired, 2);
}

TEST_F(GunTest, TheAimTimeRunsOutAndFiresOnce) {
  makeGun(TqGameStyle::AirGun);
  plat::GameObject& g = engine().createObject("scopeTime");
  auto* time = g.addComponent<ScopeAimTime>();
  auto* ring = g.addComponent<ImageCircleGauge>();
  time->gauge = ring;
  time->StartAim();
  EXPECT_FLOAT_EQ(time->gaugeFullTime, 5.f) << "no worn time option, no slow boost";
  // A full ring would stand for 20 s, so 5 s fill 5 / 20 = 0.25 of it. After 4 s one second is
  // left, which is 1 / 20, and the colour has gone 4 / 5 of the way.
  EXPECT_FLOAT_EQ(ring->fillAmt, 0.25f) << "a quarter turn per 5 seconds";
  EXPECT_FLOAT_EQ(ring->colorAmt, 0.f) << "the start colour";
  step(64 * 4, kDt);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(time->isAim);
  EXPECT_NEAR(ring->fillAmt, 1.f / 20, 0.002f) << "a second left";
  EXPECT_NEAR(ring->colorAmt, 0.8f, 0.01f) << "most of the way to the end colour";
  // Seven seconds have now passed against a limit of 5. The two seconds beyond it show that the
  // timer switches itself off and does not fire again.
  step(64 * 3, kDt);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(time->isAim);
  EXPECT_EQ(time->gaugeTime, 0.f);

  // A stopped gauge never fires.
  time->StartAim();
  // One second of aiming, then a stop, then six seconds more: enough to pass the 5 s limit if the
  // stopped gauge were still running.
  step(64, kDt);
  time->StopAim();
  step(64 * 6, kDt);
  EXPECT_EQ(fired, 1);
}

// The scope's view shows from the press to the shot, the cancel or the
// time-out; the tracking mark joins it a second into the aim.
TEST_F(GunTest, TheScopeViewShowsOnlyWhileAiming) {
  makeGun(TqGameStyle::AirGun);
  plat::GameObject& g = engine().createObject("scopeTime");
  // Kept inactive until both views are assigned, so that the component has them in hand when it
  // first becomes active and hides them.
  g.setActive(false);
  auto* time = g.addComponent<ScopeAimTime>();
  plat::GameObject& view = engine().createObject("view");
  plat::GameObject& tracking = engine().createObject("tracking");
  time->aimView = &view;
  time->targetTrackingObj = &tracking;
  g.setActive(true);
  step(1, kDt);
  EXPECT_FALSE(view.activeSelf()) << "hidden before the first aim";
  EXPECT_FALSE(tracking.activeSelf());

  // The lengths avoid the two edges: 2 s lies past the tracking mark's first second, 0.25 s before
  // it, and 6 s beyond the 5 s limit, where the view has to be closed without StopAim.
  struct Case {
    const char* end;
    float seconds;  // aimed before the end
  } cases[] = {{"shot", 2}, {"cancel", 0.25f}, {"time-out", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    time->StartAim();
    EXPECT_TRUE(view.activeSelf());
    EXPECT_FALSE(tracking.activeSelf());
    step(static_cast<int>(c.seconds * 64), kDt);
    EXPECT_EQ(tracking.activeSelf(), c.seconds > 1 && c.seconds < 5);
    EXPECT_EQ(view.activeSelf(), c.seconds < 5);
    if (c.seconds < 5) time->StopAim();  // the shot and the cancel stop the gauge alike
    EXPECT_FALSE(view.activeSelf());
    EXPECT_FALSE(tracking.activeSelf());
  }
  // The first two rows end with StopAim, which does not fire, so the single shot comes from the
  // row that ran out.
  EXPECT_EQ(fired, 1) << "only the time-out fires by itself";
}

TEST_F(GunTest, AreasClampAndHalveAsTheirOperationsSay) {
  makeGun(TqGameStyle::ShotGun);
  struct Case {
    Vec2 in, out;
  };
  // ChangePosition edits the point in place and clamps each axis by itself: (10, -501) keeps its x
  // and only y moves to -500.
  const Case cases[] = {{{0, 0}, {0, 0}}, {{-400, 0}, {-300, 0}}, {{400, 600}, {300, 500}}, {{10, -501}, {10, -500}}};
  for (const Case& c : cases) {
    Vec2 p = c.in;
    gun->ChangePosition(p);
    EXPECT_EQ(p, c.out);
  }
  // The angle is first brought into the half turn either side of zero and then halved: 350 counts
  // as -10 and gives -5, and -200 counts as 160 and gives 80.
  EXPECT_FLOAT_EQ(GunControl::HarfAngle(350), -5);
  EXPECT_FLOAT_EQ(GunControl::HarfAngle(-200), 80);
  EXPECT_FLOAT_EQ(GunControl::HarfAngle(90), 45);
}

// A worn model takes the layer of the place it fills: the first-person
// rig's own layer, which the camera rig draws with a camera that does not
// zoom, so the pistol keeps its size while the view closes in.
TEST_F(GunTest, AWornModelDrawsOnTheLayerOfItsPlace) {
  // The asset names no layer, so the layer checked later can only come from the place. The item's
  // path leaves out the resources folder and the file ending that are written here.
  writeAsset("resources/items/play/aPistol07.prefab.json",
             R"({"object": {"name": "aPistol07", "children": [{"name": "grip"}]}})");
  plat::GameObject& item = engine().createObject("aPistol07");
  item.setActive(false);
  auto* pistol = item.addComponent<ItemStatic>();
  pistol->itemType = TqItemType::Airpistol;
  pistol->playablePrefabPath = "items/play/aPistol07";
  item.setActive(true);
  DataClass* hub = engine().createObject("DataClass").addComponent<DataClass>();
  ASSERT_TRUE(hub->userData);
  hub->userData->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aPistol07"});

  constexpr int kFirstPersonLayer = 9;
  plat::GameObject& rig = engine().createObject("rig");
  rig.setActive(false);
  plat::GameObject& point = engine().createObject("gunBodyPoint");
  // The point has its parent and its layer before the rig becomes active, since that is when the
  // outfit can start dressing it.
  point.transform().setParent(&rig.transform());
  point.setLayer(kFirstPersonLayer);
  auto* outfit = rig.addComponent<AirpistolCharOutfit>();
  outfit->gunBodyPoint = &point.transform();
  rig.setActive(true);
  step(1, kDt);
  // An ASSERT, because the next line takes child 0 and there has to be one.
  ASSERT_EQ(point.transform().childCount(), 1) << "the worn pistol was dressed";
  plat::Transform* made = point.transform().child(0);
  EXPECT_EQ(made->gameObject().layer(), kFirstPersonLayer);
  ASSERT_NE(made->find("grip"), nullptr);
  EXPECT_EQ(made->find("grip")->gameObject().layer(), kFirstPersonLayer) << "and every part of it";
}

}  // namespace
}  // namespace tenring::testing
