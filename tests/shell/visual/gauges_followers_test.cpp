/*
 * Checks, against worked numbers, components that ease gauges towards a value, copy an anchor's
 * place or turn, hold a world rotation or scale, flip, face along a motion, and keep a place among
 * siblings. The first test runs a table of cases under a parent that is moved, turned and scaled:
 * each case builds its objects, frames pass, and a returned closure checks the outcome. The other
 * tests change the scene between frames and compare each result with an expected one. Two helpers
 * compare vectors and rotations within a small tolerance and print both sides on failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/image.hpp"
#include "shell/visual/followers.hpp"
#include "shell/visual/gauges.hpp"
#include "tests/shell/visual/visual_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Quat;
using plat::Vec3;
namespace math = plat::math;

constexpr float kNear = 1e-4f;

testing::AssertionResult sameVec(Vec3 got, Vec3 want) {
  // The comparisons are strict and all three axes must pass, so a NaN on any axis counts as a
  // difference.
  if (std::abs(got.x - want.x) < kNear && std::abs(got.y - want.y) < kNear && std::abs(got.z - want.z) < kNear)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x << ", "
                                     << want.y << ", " << want.z << ")";
}

testing::AssertionResult sameTurn(Quat got, Quat want) {
  // The angle between the rotations is compared, not their Euler angles, because one rotation has
  // several Euler forms: (0, 0, 180) and (180, 180, 0) are the same turn. Euler angles are worked
  // out just for the message.
  const float off = math::angle(got, want);
  if (off < 0.01f) return testing::AssertionSuccess();
  const Vec3 g = math::eulerDegrees(got), w = math::eulerDegrees(want);
  return testing::AssertionFailure() << "turned (" << g.x << ", " << g.y << ", " << g.z << "), wanted (" << w.x << ", "
                                     << w.y << ", " << w.z << "): " << off << " degrees off";
}

// A fill eased from `from` to `to` over n frames of 1/60 s at speed 6
// (a tenth of the way each frame), before any snap.
float eased(float from, float to, int n) {
  // What is left to go shrinks to 0.9 of itself each frame. From 0.5 to 1 after 10 frames, 0.9^10
  // = 0.349 of the 0.5 is left, about 0.174, so the result is 0.826.
  return to - (to - from) * std::pow(0.9f, static_cast<float>(n));
}

class GaugesFollowersTest : public visual_testing::VisualFixture {
 protected:
  // Placed, turned and scaled, so that world and local placement differ
  // below it.
  GameObject& parent() {
    GameObject& p = make("parent");
    p.transform().setPosition({3, 1, 0});
    p.transform().setEulerAngles({0, 0, 30});
    p.transform().setLocalScale(Vec3(2.f));
    return p;
  }
  // Puts the image on the object before the gauge is added. The cases about a missing image call
  // make() directly instead.
  GameObject& gaugeObject(GameObject* under = nullptr) {
    GameObject& g = make("gauge", under, true);
    g.addComponent<plat::Image>();
    return g;
  }
};

// Each case builds its objects and returns the check made after `frames`
// frames of 1/60 s; the objects go before the next case.
struct Case {
  const char* what;
  int frames;
  // The root is active while a case is arranged, so adding a component enables it at once with its
  // default fields. Cases that need a field in place at enabling switch their own object off
  // first.
  std::function<std::function<void()>(GameObject& root)> arrange;
};

TEST_F(GaugesFollowersTest, GaugesFollowersAndFixersTable) {
  const std::vector<Case> cases = {
      // Gauges.
      {"fill gauge: the first value is shown at once", 0,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpAnim>();
         gauge->Val(0.5f);
         return [&g, gauge] {
           EXPECT_FLOAT_EQ(g.getComponent<plat::Image>()->fillAmount, 0.5f);
           EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.5f);
         };
       }},
      {"fill gauge: a later value is eased towards, a tenth of the way a frame at speed 6", 37,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpAnim>();
         gauge->speed = 6;
         gauge->Val(0.5f);
         // This value arrives before any frame has passed and still counts as a later one: easing
         // starts from the 0.5 that the first value showed at once.
         gauge->Val(1);
         // 37 frames leave 0.0101 to go: not yet within 0.01.
         return [gauge] {
           EXPECT_NEAR(gauge->FillAmount(), eased(0.5f, 1, 37), kNear);
           EXPECT_LT(gauge->FillAmount(), 1.f);
         };
       }},
      {"fill gauge: snaps to the value once within 0.01", 38,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpAnim>();
         gauge->speed = 6;
         gauge->Val(0.5f);
         gauge->Val(1);
         // After 38 frames 0.5 * 0.9^38 = 0.0091 would be left, inside 0.01, so the fill is the
         // exact target. With the 37-frame case this pins the threshold from both sides.
         return [gauge] { EXPECT_EQ(gauge->FillAmount(), 1.f); };
       }},
      {"fill gauge: after a new enabling the first value is shown at once again", 0,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpAnim>();
         gauge->Val(0.2f);
         gauge->Val(0.9f);
         g.setActive(false);
         g.setActive(true);
         // No frame has passed, so easing towards 0.9 never began. A gauge that took 0.4 for a
         // later value would not show it yet when the check runs.
         gauge->Val(0.4f);
         return [gauge] { EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.4f); };
       }},
      {"fill gauge: the effect is hidden when enabled and restarted by later values only", 0,
       [this](GameObject& root) {
         GameObject& effect = make("effect", &root);
         GameObject& g = gaugeObject(&root);
         g.setActive(false);
         auto* gauge = g.addComponent<TqGaugeLerpAnim>();
         gauge->effectObject = &effect;
         g.setActive(true);
         // Kept as a flag now, since the calls below change the effect again before the check
         // runs.
         const bool hiddenOnEnable = !effect.activeSelf();
         gauge->Val(0.3f);
         const bool firstLeftHidden = !effect.activeSelf();
         gauge->Val(0.6f);
         return [&effect, hiddenOnEnable, firstLeftHidden] {
           EXPECT_TRUE(hiddenOnEnable);
           EXPECT_TRUE(firstLeftHidden) << "the first value does not restart the effect";
           EXPECT_TRUE(effect.activeSelf()) << "the second value restarts it";
         };
       }},
      {"fill gauge: without an image the fill reads 0 and writes do nothing", 2,
       [this](GameObject& root) {
         auto* gauge = make("bare", &root).addComponent<TqGaugeLerpAnim>();
         gauge->Val(0.7f);
         gauge->FillAmount(0.3f);
         return [gauge] {
           // The value is remembered without an image; it is the fill that has nowhere to go.
           EXPECT_EQ(gauge->FillAmount(), 0.f);
           EXPECT_FLOAT_EQ(gauge->Val(), 0.7f);
         };
       }},
      {"scale gauge: the first value scales the chosen axes at once", 0,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpScaleAnim>();
         gauge->x = gauge->z = true;
         gauge->Val(0.5f);
         return [&g, gauge] {
           EXPECT_TRUE(sameVec(g.transform().localScale(), {0.5f, 1, 0.5f}));
           EXPECT_FLOAT_EQ(gauge->currentVal, 0.5f);
         };
       }},
      {"scale gauge: a later value is eased towards", 10,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpScaleAnim>();
         gauge->y = true;
         gauge->speed = 6;
         gauge->Val(0.5f);
         gauge->Val(1);
         return [&g] { EXPECT_TRUE(sameVec(g.transform().localScale(), {1, eased(0.5f, 1, 10), 1})); };
       }},
      {"scale gauge: snaps once within 0.01", 38,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpScaleAnim>();
         gauge->y = true;
         gauge->speed = 6;
         gauge->Val(0.5f);
         gauge->Val(1);
         return [&g, gauge] {
           EXPECT_EQ(gauge->currentVal, 1.f);
           EXPECT_EQ(g.transform().localScale().y, 1.f);
         };
       }},
      {"scale gauge: FillAmount scales at once and leaves the value alone", 0,
       [this](GameObject& root) {
         GameObject& g = gaugeObject(&root);
         auto* gauge = g.addComponent<TqGaugeLerpScaleAnim>();
         gauge->x = true;
         gauge->Val(0.8f);
         // Writing through FillAmount changes the x scale to 0.25, while reading through it
         // returns the value, 0.8, so what is written is not what is read back.
         gauge->FillAmount(0.25f);
         return [&g, gauge] {
           EXPECT_TRUE(sameVec(g.transform().localScale(), {0.25f, 1, 1}));
           EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.8f) << "reads the value";
         };
       }},
      {"scale gauge: without an image the fill reads 0", 1,
       [this](GameObject& root) {
         auto* gauge = make("bare", &root).addComponent<TqGaugeLerpScaleAnim>();
         gauge->Val(0.7f);
         return [gauge] { EXPECT_EQ(gauge->FillAmount(), 0.f); };
       }},

      // Followers.
      {"TqLinkPosition copies the anchor's world position", 1,
       [this](GameObject& root) {
         GameObject& anchor = make("anchor");
         // The anchor has no parent, so this is its world position. Copied into the follower's
         // local position instead, it would land near (13.66, 2.54, 2) because of the parent's
         // scale, turn and offset.
         anchor.transform().setPosition({5, -2, 1});
         GameObject& f = make("follower", &root);
         f.addComponent<TqLinkPosition>()->AnchorObj(&anchor);
         return [&f] { EXPECT_TRUE(sameVec(f.transform().position(), {5, -2, 1})); };
       }},
      {"TqLinkPosition with no anchor stays", 1,
       [this](GameObject& root) {
         GameObject& anchor = make("anchor");
         anchor.transform().setPosition({5, -2, 1});
         GameObject& f = make("follower", &root);
         auto* link = f.addComponent<TqLinkPosition>();
         link->AnchorObj(&anchor);
         link->AnchorObj(nullptr);
         // This is the parent's own position: the follower sits at its origin and was not moved.
         return [&f] { EXPECT_TRUE(sameVec(f.transform().position(), {3, 1, 0})); };
       }},
      {"TqLinkRotation copies the anchor's world rotation", 1,
       [this](GameObject& root) {
         GameObject& anchor = make("anchor");
         anchor.transform().setEulerAngles({10, 20, 30});
         GameObject& f = make("follower", &root);
         f.addComponent<TqLinkRotation>()->AnchorObj(&anchor);
         return [&f, &anchor] { EXPECT_TRUE(sameTurn(f.transform().rotation(), anchor.transform().rotation())); };
       }},
      {"TqLinkRotation keeps the last rotation once its anchor is destroyed", 3,
       [this](GameObject& root) {
         GameObject& anchor = make("anchor");
         anchor.transform().setEulerAngles({10, 20, 30});
         GameObject& f = make("follower", &root);
         f.addComponent<TqLinkRotation>()->AnchorObj(&anchor);
         // The anchor goes before the first frame is stepped. The check therefore compares with
         // angles written out as numbers, as there is no anchor left to ask.
         engine().destroy(anchor);
         return [&f] { EXPECT_TRUE(sameTurn(f.transform().rotation(), math::euler({10, 20, 30}))); };
       }},

      // Fixers.
      {"TqWorldRotFix holds the world angles under a turned parent", 1,
       [this](GameObject& root) {
         GameObject& f = make("fixed", &root);
         // The angles are set after the component was enabled, so a frame has to pass before the
         // check. The next case sets them before enabling and needs none.
         f.addComponent<TqWorldRotFix>()->rot = {0, 90, 0};
         return [&f] { EXPECT_TRUE(sameTurn(f.transform().rotation(), math::euler({0, 90, 0}))); };
       }},
      {"TqWorldRotFix holds them from enabling on", 0,
       [this](GameObject& root) {
         GameObject& f = make("fixed", &root);
         f.setActive(false);
         f.addComponent<TqWorldRotFix>()->rot = {45, 0, 0};
         f.setActive(true);
         return [&f] { EXPECT_TRUE(sameTurn(f.transform().rotation(), math::euler({45, 0, 0}))); };
       }},
      {"TqWorldScaleFix makes up for the parent scaled after its creation", 1,
       [this](GameObject& root) {
         GameObject& f = make("fixed", &root);
         f.transform().setLocalScale({1, 2, 3});
         f.addComponent<TqWorldScaleFix>();
         // At creation the world scale is 2 * (1, 2, 3) = (2, 4, 6). Under the new parent scale
         // (4, 1, 2) the local scale has to become 2/4, 4/1, 6/2 = (0.5, 4, 3).
         root.transform().setLocalScale({4, 1, 2});
         return [&f] {
           EXPECT_TRUE(sameVec(f.transform().lossyScale(), {2, 4, 6}));
           EXPECT_TRUE(sameVec(f.transform().localScale(), {0.5f, 4, 3}));
         };
       }},
      {"TqWorldScaleFix leaves a drift within its tolerence", 1,
       [this](GameObject& root) {
         GameObject& f = make("fixed", &root);
         f.addComponent<TqWorldScaleFix>();
         // World x drifts from 2 to 2.0004. Making up for it would give a local x of about 0.9998,
         // so the exact comparison with 1 shows that the scale was left alone.
         root.transform().setLocalScale({2.0004f, 2, 2});
         return [&f] { EXPECT_EQ(f.transform().localScale(), Vec3(1.f)); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& root = parent();
    std::function<void()> check = c.arrange(root);
    step(c.frames);
    check();
    // Anchors are made outside the root and do not go with it, so they are looked up by name. The
    // result is null when a case made none or has destroyed its own.
    for (GameObject* o : {&root, engine().find("anchor")})
      if (o) engine().destroy(*o);
    step();
  }
}

TEST_F(GaugesFollowersTest, FlipObjectTurnsOnlyBeyondTheOffset) {
  struct Row {
    VectorAxis test, flip;
    bool isGreater;
    Vec3 position;
    bool flipped;
  };
  // A position exactly at the offset, 0 here, flips neither way: isGreater asks for more than it,
  // and the opposite setting for less.
  const Row rows[] = {
      {VectorAxis::Y, VectorAxis::Z, true, {0, 0.5f, 0}, true},
      {VectorAxis::Y, VectorAxis::Z, true, {0, 0, 0}, false},
      {VectorAxis::Y, VectorAxis::Z, true, {0, -0.5f, 0}, false},
      {VectorAxis::Y, VectorAxis::Z, false, {0, -0.5f, 0}, true},
      {VectorAxis::Y, VectorAxis::Z, false, {0, 0, 0}, false},
      {VectorAxis::Y, VectorAxis::Z, false, {0, 0.5f, 0}, false},
      // The world position counts, on the test axis only.
      {VectorAxis::X, VectorAxis::Y, true, {0.5f, -3, -3}, true},
      {VectorAxis::Z, VectorAxis::X, true, {3, 3, -0.5f}, false},
  };
  // Not zero, so that a flip has to be added to the rotation the object had, not put in its place.
  const Vec3 original{0, 30, 0};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "test axis " << static_cast<int>(r.test) << ", at (" << r.position.x << ", "
                                    << r.position.y << ", " << r.position.z << "), isGreater " << r.isGreater);
    GameObject& holder = make("holder");
    // The holder alone is moved. The tested object stays at the holder's origin, so its local
    // position is the same in each row and just the world position tells them apart.
    holder.transform().setPosition(r.position);
    GameObject& g = make("flip", &holder);
    g.transform().setEulerAngles(original);
    auto* flip = g.addComponent<TqFlipObject>();
    flip->testAxis = r.test;
    flip->flipAxis = r.flip;
    flip->isGreater = r.isGreater;
    step();
    Vec3 want = original;
    // The axis value serves as the index into the angles. A flip about Z turns (0, 30, 0) into (0,
    // 30, 180), one about Y into (0, 210, 0).
    if (r.flipped) want[static_cast<int>(r.flip)] += 180;
    EXPECT_TRUE(sameTurn(g.transform().rotation(), math::euler(want)));
    // Back over the offset, the original rotation returns.
    holder.transform().setPosition(r.flipped ? Vec3(0.f) : r.position);
    step();
    if (r.flipped) {
      EXPECT_TRUE(sameTurn(g.transform().rotation(), math::euler(original)));
    }
    engine().destroy(holder);
    step();
  }
}

TEST_F(GaugesFollowersTest, RotateToForwardFacesAlongTheMotionOfFrameCountFrames) {
  GameObject& mover = make("mover");
  mover.transform().setPosition({1, 0, 0});
  // The turned part rides on the mover, as in the scenes.
  GameObject& arrow = make("arrow", &mover);
  auto* turn = mover.addComponent<TqRotateToForward>();
  turn->rotAnchor = &arrow.transform();
  // Six frames along +x, then four along +y. The arrow faces from the
  // position four frames before to the position now; in the first frames,
  // from where it was enabled (frame 1) and then from the first position a
  // frame recorded.
  std::vector<Vec3> path;
  for (int i = 1; i <= 6; ++i) path.push_back({1.f + static_cast<float>(i), 0, 0});
  for (int i = 1; i <= 4; ++i) path.push_back({7, static_cast<float>(i), 0});
  std::vector<Vec3> seen{{1, 0, 0}};
  for (size_t f = 0; f < path.size(); ++f) {
    mover.transform().setPosition(path[f]);
    step();
    seen.push_back(path[f]);
    // seen[0] is where it was enabled; seen[k] the position in frame k.
    const size_t frame = f + 1;
    // Frame 1 looks back to seen[0], frames 2 to 5 to seen[1], later ones four entries back. In
    // frame 8 the mover is at (7, 2, 0) and seen[4] is (5, 0, 0), so the direction is (2, 2, 0), a
    // slant of 45 degrees. Taking the maximum first also keeps the unsigned index from wrapping
    // below zero.
    const Vec3 from = frame == 1 ? seen[0] : seen[std::max<size_t>(frame, 5) - 4];
    const Vec3 dir = path[f] - from;
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_TRUE(sameTurn(arrow.transform().rotation(), math::lookRotation(dir, {0, 1, 0})));
  }
  // Enabling again forgets the motion: standing still turns nothing.
  const Quat before = arrow.transform().rotation();
  mover.setActive(false);
  // The jump happens while the object is off. Had the old positions been kept, the next frame
  // would see a long move and turn the arrow.
  mover.transform().setPosition({-5, -5, 0});
  mover.setActive(true);
  step();
  EXPECT_TRUE(sameTurn(arrow.transform().rotation(), before));
}

TEST_F(GaugesFollowersTest, SiblingControlPlacesTheObjectWhenAsked) {
  struct Row {
    const char* what;
    int32_t index;
    bool fromLast, immediatly, everyFrame;
    // Both moments are checked because immediatly decides when the move happens: without it the
    // object still stands at 1 right after enabling.
    int atEnable, afterFrame;
  };
  // Four children: a, b, c and the controlled one, made second (index 1).
  const Row rows[] = {
      {"fromLast 1 is the last place, at the end of the frame", 1, true, false, false, 1, 3},
      {"fromLast 1 at once with immediatly", 1, true, true, false, 3, 3},
      {"index 0 from the front", 0, false, false, false, 1, 0},
      {"fromLast 4 is the first place", 4, true, true, false, 0, 0},
      {"everyFrame waits for the frame", 1, true, false, true, 1, 3},
      {"an index past the end is clamped to the last place", 9, false, true, false, 3, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GameObject& parentObj = make("siblings");
    make("a", &parentObj);
    GameObject& g = make("controlled", &parentObj);
    make("b", &parentObj);
    make("c", &parentObj);
    auto* control = g.addComponent<TqSiblingControl>();
    // Adding the component to an active object has already enabled it with its defaults. Switching
    // the object off and on makes enabling happen again with the row's fields.
    g.setActive(false);
    control->siblingIndex = r.index;
    control->fromLast = r.fromLast;
    control->immediatly = r.immediatly;
    control->everyFrame = r.everyFrame;
    g.setActive(true);
    EXPECT_EQ(g.transform().siblingIndex(), r.atEnable) << "right after enabling";
    step();
    EXPECT_EQ(g.transform().siblingIndex(), r.afterFrame) << "after the frame";
    engine().destroy(parentObj);
    step();
  }
}

TEST_F(GaugesFollowersTest, SiblingControlEveryFrameKeepsItsPlace) {
  GameObject& parentObj = make("siblings");
  GameObject& g = make("controlled", &parentObj);
  make("a", &parentObj);
  auto* control = g.addComponent<TqSiblingControl>();
  control->fromLast = true;
  // With two children the place is 2 - 1 = 1, so the first frame moves the object from 0 to 1.
  control->siblingIndex = 1;
  control->everyFrame = true;
  step();
  ASSERT_EQ(g.transform().siblingIndex(), 1);
  // The newcomer takes the last place, index 2, until the next frame. With three children the
  // place is then 3 - 1 = 2, which puts the controlled object behind it again.
  make("late", &parentObj);
  step();
  EXPECT_EQ(g.transform().siblingIndex(), 2) << "a newcomer does not push it from the last place";
}

}  // namespace
