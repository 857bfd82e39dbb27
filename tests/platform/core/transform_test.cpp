// Placement in the hierarchy: world and local placement under a turned and
// scaled parent, re-parenting, looking at points, sibling order and the rect
// layout of screen elements.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "tests/platform/core/test_components.hpp"

namespace coretest {
namespace {

using plat::GameObject;
using plat::Quat;
using plat::RectTransform;
using plat::Transform;
using plat::Vec2;
using plat::Vec3;
namespace math = plat::math;

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
::testing::AssertionResult near(Vec2 a, Vec2 b, float eps = 1e-3f) {
  return near(Vec3(a, 0.f), Vec3(b, 0.f), eps);
}
// Same rotation (q and -q are the same turn).
::testing::AssertionResult sameTurn(Quat a, Quat b) {
  if (std::abs(glm::dot(a, b)) > 1 - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ";
}

class TransformTest : public CoreTest {
 protected:
  // A parent at (1, 2, 3), turned 90 degrees about +y (which takes +x to -z)
  // and stretched twice along its own x.
  Transform& turnedParent() {
    Transform& p = engine().createObject("Parent").transform();
    p.setPosition({1, 2, 3});
    p.setRotation(math::angleAxis(90, {0, 1, 0}));
    p.setLocalScale({2, 1, 1});
    return p;
  }
  Transform& childOf(Transform& parent, const char* name = "Child") {
    Transform& c = engine().createObject(name).transform();
    c.setParent(&parent, false);
    return c;
  }
};

TEST_F(TransformTest, LocalToWorldUnderATurnedScaledParent) {
  Transform& p = turnedParent();
  Transform& c = childOf(p);
  c.setLocalPosition({1, 0, 0});
  // Scale first (x doubles), then the turn takes +x to -z, then the offset.
  EXPECT_TRUE(near(c.position(), {1, 2, 1}));
  EXPECT_TRUE(near(c.lossyScale(), {2, 1, 1}));
  EXPECT_TRUE(near(c.forward(), {1, 0, 0})) << "the parent's turn takes +z to +x";

  c.setPosition({5, 5, 5});
  EXPECT_TRUE(near(c.position(), {5, 5, 5}));
  EXPECT_TRUE(near(c.localPosition(), {-1, 3, 4}));

  Quat world = math::angleAxis(30, {0, 0, 1});
  c.setRotation(world);
  EXPECT_TRUE(sameTurn(c.rotation(), world));
  EXPECT_TRUE(sameTurn(p.rotation() * c.localRotation(), world));
}

TEST_F(TransformTest, PointsAndDirectionsRoundTripThroughADeepChain) {
  Transform& p = turnedParent();
  Transform& c = childOf(p);
  c.setLocalPosition({0.5f, -1, 2});
  c.setLocalEulerAngles({10, 20, 30});
  c.setLocalScale({1, 3, 1});
  Transform& g = childOf(c, "Grandchild");
  g.setLocalPosition({1, 1, 1});
  g.setLocalEulerAngles({0, -45, 0});
  for (Vec3 v : {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-4, 0.5f, 7)}) {
    EXPECT_TRUE(near(g.inverseTransformPoint(g.transformPoint(v)), v, 1e-3f));
    EXPECT_TRUE(near(g.inverseTransformDirection(g.transformDirection(v)), v, 1e-3f));
    EXPECT_TRUE(near(g.transformPoint(v), Vec3(g.localToWorldMatrix() * plat::Vec4(v, 1)), 1e-3f));
  }
  EXPECT_TRUE(near(g.transformPoint({0, 0, 0}), g.position(), 1e-3f));
  Vec3 before = g.position();
  g.setPosition(before);
  EXPECT_TRUE(near(g.position(), before, 1e-3f));
}

struct ReparentCase {
  const char* name;
  bool keepWorld;
  Vec3 world;
  Vec3 local;
  Vec3 lossyScale;
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsWorldOrLocalPlacement) {
  const ReparentCase& k = GetParam();
  Transform& p = engine().createObject("Parent").transform();
  p.setPosition({1, 2, 3});
  p.setRotation(math::angleAxis(90, {0, 1, 0}));
  p.setLocalScale({2, 2, 2});
  Transform& c = engine().createObject("Child").transform();
  c.setPosition({3, 0, 0});
  ASSERT_TRUE(c.setParent(&p, k.keepWorld));
  EXPECT_EQ(c.parent(), &p);
  EXPECT_TRUE(near(c.position(), k.world));
  EXPECT_TRUE(near(c.localPosition(), k.local));
  EXPECT_TRUE(near(c.lossyScale(), k.lossyScale));
  if (k.keepWorld) {
    EXPECT_TRUE(sameTurn(c.rotation(), math::identity()));
  }

  ASSERT_TRUE(c.setParent(nullptr, true));
  EXPECT_TRUE(near(c.position(), k.world)) << "back at the root, world placement stays";
  EXPECT_TRUE(near(c.lossyScale(), k.lossyScale));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"keepWorld", true, {3, 0, 0}, {1.5f, -1, 1}, {1, 1, 1}},
                                           ReparentCase{"keepLocal", false, {1, 2, -3}, {3, 0, 0}, {2, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
  Transform& a = engine().createObject("A").transform();
  Transform& b = childOf(a, "B");
  Transform& c = childOf(b, "C");
  EXPECT_FALSE(a.setParent(&c));
  EXPECT_FALSE(a.setParent(&a));
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.root(), &a);
  EXPECT_TRUE(c.isChildOf(a));
  EXPECT_EQ(a.find("B/C"), &c);
  EXPECT_EQ(a.find("B/X"), nullptr);
}

TEST_F(TransformTest, LookAt) {
  Transform& t = engine().createObject("Eye").transform();
  t.setPosition({1, 1, 1});
  t.lookAt({1, 1, 5});
  EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
  t.lookAt({4, 1, 1});
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(t.up(), {0, 1, 0}));
  t.lookAt({1, 5, 1}, {0, 0, 1});
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
  EXPECT_TRUE(near(t.up(), {0, 0, 1}));

  // Under a turned parent the world forward still points at the target.
  Transform& c = childOf(turnedParent(), "Eye2");
  c.setLocalPosition({1, 1, 1});
  Vec3 target{-3, 4, 10};
  c.lookAt(target);
  EXPECT_TRUE(near(c.forward(), glm::normalize(target - c.position())));
  EXPECT_NEAR(glm::dot(c.right(), Vec3(0, 1, 0)), 0.f, 1e-4f) << "no roll: right stays level";
}

std::vector<std::string> namesOf(const std::vector<Transform*>& v) {
  std::vector<std::string> out;
  out.reserve(v.size());
  for (Transform* t : v) out.push_back(t->gameObject().name());
  return out;
}

TEST_F(TransformTest, SiblingOrder) {
  Transform& p = engine().createObject("P").transform();
  Transform& a = childOf(p, "a");
  Transform& b = childOf(p, "b");
  Transform& c = childOf(p, "c");
  using N = std::vector<std::string>;
  EXPECT_EQ(namesOf(p.children()), (N{"a", "b", "c"}));
  c.setSiblingIndex(0);
  EXPECT_EQ(namesOf(p.children()), (N{"c", "a", "b"}));
  EXPECT_EQ(a.siblingIndex(), 1);
  a.setAsLastSibling();
  EXPECT_EQ(namesOf(p.children()), (N{"c", "b", "a"}));
  b.setSiblingIndex(99);
  EXPECT_EQ(namesOf(p.children()), (N{"c", "a", "b"}));
  b.setAsFirstSibling();
  EXPECT_EQ(namesOf(p.children()), (N{"b", "c", "a"}));
  EXPECT_EQ(p.child(2), &a);

  Transform& r2 = engine().createObject("R2").transform();
  EXPECT_EQ(r2.siblingIndex(), p.siblingIndex() + 1) << "roots are ordered in their scene";
  r2.setAsFirstSibling();
  EXPECT_EQ(r2.siblingIndex(), 0);
  EXPECT_EQ(p.siblingIndex(), 1);
}

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // World lower-left and upper-right corners in a 400x300 parent, then in an
  // 800x600 one; the parent is centred on the origin.
  Vec2 small0, small1, large0, large1;
};

class RectLayoutTest : public TransformTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayoutTest, FollowsTheParentRect) {
  const RectCase& k = GetParam();
  GameObject& parent = engine().createObject("Canvas", true);
  RectTransform* pr = parent.rectTransform();
  ASSERT_NE(pr, nullptr);
  pr->setSizeDelta({400, 300});
  GameObject& child = engine().createObject("Panel", true);
  child.transform().setParent(&parent.transform(), false);
  RectTransform* r = child.rectTransform();
  r->setAnchorMin(k.anchorMin);
  r->setAnchorMax(k.anchorMax);
  r->setPivot(k.pivot);
  r->setSizeDelta(k.sizeDelta);
  r->setAnchoredPosition(k.anchoredPosition);

  auto check = [&](Vec2 lo, Vec2 hi) {
    auto corners = r->worldCorners();
    EXPECT_TRUE(near(Vec2(corners[0]), lo));
    EXPECT_TRUE(near(Vec2(corners[2]), hi));
    plat::Rect rect = r->rect();
    EXPECT_NEAR(rect.width, hi.x - lo.x, 1e-3f);
    EXPECT_NEAR(rect.height, hi.y - lo.y, 1e-3f);
    EXPECT_NEAR(rect.x, -k.pivot.x * rect.width, 1e-3f);
    EXPECT_NEAR(rect.y, -k.pivot.y * rect.height, 1e-3f);
    // The pivot sits at the local position.
    EXPECT_TRUE(near(Vec2(child.transform().position()), lo + (hi - lo) * k.pivot));
  };
  {
    SCOPED_TRACE("400x300");
    check(k.small0, k.small1);
  }
  pr->setSizeDelta({800, 600});
  {
    SCOPED_TRACE("800x600");
    check(k.large0, k.large1);
  }
  EXPECT_TRUE(near(r->anchoredPosition(), k.anchoredPosition)) << "the layout is kept, not the result";
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectLayoutTest,
                         ::testing::Values(RectCase{"centred",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {100, 50},
                                                    {10, 20},
                                                    {-40, -5},
                                                    {60, 45},
                                                    {-40, -5},
                                                    {60, 45}},
                                           RectCase{"topRightCorner",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {50, 20},
                                                    {-5, -5},
                                                    {145, 125},
                                                    {195, 145},
                                                    {345, 275},
                                                    {395, 295}},
                                           RectCase{"stretchedBoth",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {-40, -60},
                                                    {-10, -10},
                                                    {-190, -130},
                                                    {170, 110},
                                                    {-390, -280},
                                                    {370, 260}},
                                           RectCase{"stretchedAcross",
                                                    {0, 0.5f},
                                                    {1, 0.5f},
                                                    {0.5f, 0},
                                                    {-20, 30},
                                                    {0, 10},
                                                    {-190, 10},
                                                    {190, 40},
                                                    {-390, 10},
                                                    {390, 40}},
                                           RectCase{"bottomBand",
                                                    {0.25f, 0},
                                                    {0.75f, 0.2f},
                                                    {0, 0},
                                                    {0, 0},
                                                    {5, 5},
                                                    {-95, -145},
                                                    {105, -85},
                                                    {-195, -295},
                                                    {205, -175}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, OffsetSettersMoveOneEdgeEach) {
  GameObject& parent = engine().createObject("Canvas", true);
  parent.rectTransform()->setSizeDelta({400, 300});
  GameObject& child = engine().createObject("Panel", true);
  child.transform().setParent(&parent.transform(), false);
  RectTransform* r = child.rectTransform();
  r->setAnchorMin({0, 0});
  r->setAnchorMax({1, 1});
  r->setPivot({0.25f, 0.75f});
  r->setOffsetMin({10, 20});
  r->setOffsetMax({-30, -40});
  EXPECT_TRUE(near(r->offsetMin(), {10, 20}));
  EXPECT_TRUE(near(r->offsetMax(), {-30, -40}));
  auto corners = r->worldCorners();
  EXPECT_TRUE(near(Vec2(corners[0]), {-190, -130}));
  EXPECT_TRUE(near(Vec2(corners[2]), {170, 110}));

  r->setOffsetMin({0, 0});
  EXPECT_TRUE(near(r->offsetMax(), {-30, -40})) << "the other edge stays";
  corners = r->worldCorners();
  EXPECT_TRUE(near(Vec2(corners[0]), {-200, -150}));
  EXPECT_TRUE(near(Vec2(corners[2]), {170, 110}));
}

TEST_F(TransformTest, RectCornersFollowAScaledParent) {
  GameObject& parent = engine().createObject("Canvas", true);
  parent.rectTransform()->setSizeDelta({400, 300});
  parent.transform().setLocalScale({2, 2, 1});
  parent.transform().setPosition({10, 0, 0});
  GameObject& child = engine().createObject("Panel", true);
  child.transform().setParent(&parent.transform(), false);
  RectTransform* r = child.rectTransform();
  r->setAnchorMin({0, 0});
  r->setAnchorMax({0, 0});
  r->setPivot({0, 0});
  r->setSizeDelta({10, 10});
  auto corners = r->worldCorners();
  EXPECT_TRUE(near(corners[0], {10 - 400, -300, 0}));
  EXPECT_TRUE(near(corners[2], {10 - 380, -280, 0}));
  // A world position given to a rect child lands as an anchored position.
  child.transform().setPosition({10, 0, 0});
  EXPECT_TRUE(near(r->anchoredPosition(), {200, 150}));
}

}  // namespace
}  // namespace coretest
