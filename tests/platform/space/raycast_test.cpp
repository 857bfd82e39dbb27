#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/space/physics.hpp"
#include "tests/platform/space/space_fixture.hpp"

namespace {

using namespace plat;
using space_test::expectNear;

const float kS = std::sqrt(0.5f);  // sin 45 = cos 45

// One shape on one object, one ray, and where the ray must first meet it
// (worked by hand from the shape and its transform).
struct ShapeCase {
  const char* name;
  Vec3 position, euler, scale;
  std::function<Collider*(GameObject&)> add;
  Ray ray;
  bool hits;
  float distance;
  Vec3 normal;
};

Collider* sphere(GameObject& g, Vec3 center, float radius) {
  auto* c = g.addComponent<SphereCollider>();
  c->center = center;
  c->radius = radius;
  return c;
}
Collider* box(GameObject& g, Vec3 center, Vec3 size) {
  auto* c = g.addComponent<BoxCollider>();
  c->center = center;
  c->size = size;
  return c;
}
Collider* capsule(GameObject& g, float radius, float height, int direction) {
  auto* c = g.addComponent<CapsuleCollider>();
  c->radius = radius;
  c->height = height;
  c->direction = direction;
  return c;
}
Collider* plane(GameObject& g, Vec2 size) {
  auto* c = g.addComponent<PlaneCollider>();
  c->size = size;
  return c;
}

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

const ShapeCase kShapes[] = {
    // Radius 0.5 times the largest scale 3.
    {"sphere scaled by its largest axis",
     {0, 0, 10},
     {0, 0, 0},
     {1, 3, 2},
     [](GameObject& g) { return sphere(g, Vec3(0), 0.5f); },
     kAlongZ,
     true,
     8.5f,
     {0, 0, -1}},
    {"sphere grazed outside its radius",
     {0, 0, 10},
     {0, 0, 0},
     {1, 3, 2},
     [](GameObject& g) { return sphere(g, Vec3(0), 0.5f); },
     {{1.6f, 0, 0}, {0, 0, 1}},
     false,
     0,
     {}},
    // Centre (1,0,0) scaled by 2 then turned by yaw 90 lands at (0,0,-2) from the object.
    {"sphere centre offset scaled and turned",
     {0, 0, 10},
     {0, 90, 0},
     {2, 2, 2},
     [](GameObject& g) {
       return sphere(g, {1, 0, 0}, 0.5f);
     },
     kAlongZ,
     true,
     7,
     {0, 0, -1}},
    // Off-centre hit: at (0.6,0,10-0.8) on a unit sphere at z 10.
    {"sphere off-centre normal",
     {0, 0, 10},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return sphere(g, Vec3(0), 1); },
     {{0.6f, 0, 0}, {0, 0, 1}},
     true,
     9.2f,
     {0.6f, 0, -0.8f}},
    {"sphere behind the ray",
     {0, 0, -10},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return sphere(g, Vec3(0), 1); },
     kAlongZ,
     false,
     0,
     {}},
    {"ray starting inside a sphere",
     {0, 0, 0.5f},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return sphere(g, Vec3(0), 1); },
     kAlongZ,
     false,
     0,
     {}},
    // Half width 1 after scale 2 in x.
    {"box scaled wide, inside the width",
     {0, 0, 10},
     {0, 0, 0},
     {2, 1, 1},
     [](GameObject& g) { return box(g, Vec3(0), Vec3(1)); },
     {{0.9f, 0, 0}, {0, 0, 1}},
     true,
     9.5f,
     {0, 0, -1}},
    {"box scaled wide, past the width",
     {0, 0, 10},
     {0, 0, 0},
     {2, 1, 1},
     [](GameObject& g) { return box(g, Vec3(0), Vec3(1)); },
     {{1.1f, 0, 0}, {0, 0, 1}},
     false,
     0,
     {}},
    // Yaw 45: the local +x face has normal (s, 0, -s) and lies where
    // dot(p - c, n) = 1; from x = 0.5 that is z = 10 - (1 - 0.5 s) / s.
    {"box turned 45 degrees",
     {0, 0, 10},
     {0, 45, 0},
     {1, 1, 1},
     [](GameObject& g) { return box(g, Vec3(0), Vec3(2)); },
     {{0.5f, 0, 0}, {0, 0, 1}},
     true,
     10 - (1 - 0.5f * kS) / kS,
     {kS, 0, -kS}},
    // Centre (0,0,-2) scaled by 0.5 in z: the box spans z 8.5..9.5.
    {"box centre offset scaled",
     {0, 0, 10},
     {0, 0, 0},
     {1, 1, 0.5f},
     [](GameObject& g) {
       return box(g, {0, 0, -2}, Vec3(1, 1, 2));
     },
     kAlongZ,
     true,
     8.5f,
     {0, 0, -1}},
    // From the side: enters through the face at x = -1.
    {"box struck from the side",
     {0, 0, 10},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return box(g, Vec3(0), Vec3(2)); },
     {{-5, 0.5f, 10.5f}, {1, 0, 0}},
     true,
     4,
     {-1, 0, 0}},
    // Along x: radius 0.5, height 3 x 2 = 6, so the segment runs x -2.5..2.5.
    {"capsule side",
     {0, 0, 10},
     {0, 0, 0},
     {2, 1, 1},
     [](GameObject& g) { return capsule(g, 0.5f, 3, 0); },
     {{2, 0, 0}, {0, 0, 1}},
     true,
     9.5f,
     {0, 0, -1}},
    // End cap centred at x 2.5: from x 2.8 the entry is 0.4 short of z 10.
    {"capsule end cap",
     {0, 0, 10},
     {0, 0, 0},
     {2, 1, 1},
     [](GameObject& g) { return capsule(g, 0.5f, 3, 0); },
     {{2.8f, 0, 0}, {0, 0, 1}},
     true,
     9.6f,
     {0.6f, 0, -0.8f}},
    {"capsule past its end",
     {0, 0, 10},
     {0, 0, 0},
     {2, 1, 1},
     [](GameObject& g) { return capsule(g, 0.5f, 3, 0); },
     {{3.1f, 0, 0}, {0, 0, 1}},
     false,
     0,
     {}},
    // Along y turned by roll 90 onto the world x axis, y scale 2: the same
    // shape as above, struck end-on.
    {"capsule turned, struck end-on",
     {0, 0, 10},
     {0, 0, 90},
     {1, 2, 1},
     [](GameObject& g) { return capsule(g, 0.5f, 3, 1); },
     {{-10, 0, 10}, {1, 0, 0}},
     true,
     7,
     {-1, 0, 0}},
    // Radius 0.5 x 3 = 1.5 from the larger cross scale; height 1 x 1 is less
    // than the diameter, so the capsule is a sphere of radius 1.5.
    {"capsule shorter than its diameter",
     {0, 0, 10},
     {0, 0, 0},
     {3, 1, 1},
     [](GameObject& g) { return capsule(g, 0.5f, 1, 1); },
     kAlongZ,
     true,
     8.5f,
     {0, 0, -1}},
    {"plane from above",
     {0, -1, 0},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(0)); },
     {{0, 5, 0}, {0, -1, 0}},
     true,
     6,
     {0, 1, 0}},
    {"plane from below",
     {0, -1, 0},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(0)); },
     {{3, -5, 7}, {0, 1, 0}},
     true,
     4,
     {0, -1, 0}},
    // Pitch -90 stands the plane up facing -z; its local z runs up the world y.
    {"plane stood up as a wall",
     {0, 0, 10},
     {-90, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(0)); },
     {{40, -30, 0}, {0, 0, 1}},
     true,
     10,
     {0, 0, -1}},
    {"finite plane inside",
     {0, 0, 10},
     {-90, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(2, 2)); },
     {{0.9f, 0.9f, 0}, {0, 0, 1}},
     true,
     10,
     {0, 0, -1}},
    {"finite plane past its width",
     {0, 0, 10},
     {-90, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(2, 2)); },
     {{1.1f, 0, 0}, {0, 0, 1}},
     false,
     0,
     {}},
    {"finite plane past its height",
     {0, 0, 10},
     {-90, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(2, 2)); },
     {{0, 1.1f, 0}, {0, 0, 1}},
     false,
     0,
     {}},
    {"finite plane widened by scale",
     {0, 0, 10},
     {-90, 0, 0},
     {3, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(2, 2)); },
     {{2.9f, 0, 0}, {0, 0, 1}},
     true,
     10,
     {0, 0, -1}},
    {"plane parallel to the ray",
     {0, -1, 0},
     {0, 0, 0},
     {1, 1, 1},
     [](GameObject& g) { return plane(g, Vec2(0)); },
     kAlongZ,
     false,
     0,
     {}},
};

class ShapeRay : public space_test::SpaceFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRay, FirstEntryMatchesHandComputedValues) {
  const ShapeCase& c = GetParam();
  GameObject& g = place("shape", c.position, c.euler, c.scale);
  Collider* col = c.add(g);
  auto hit = Physics::raycast(c.ray);
  ASSERT_EQ(hit.has_value(), c.hits);
  if (!c.hits) return;
  EXPECT_EQ(hit->collider, col);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  expectNear(hit->point, c.ray.origin + c.ray.direction * c.distance, 1e-4f, "point");
  expectNear(hit->normal, c.normal, 1e-4f, "normal");
  // The same answer at exactly that distance, none just short of it.
  EXPECT_TRUE(Physics::raycast(c.ray, c.distance + 1e-4f).has_value());
  EXPECT_FALSE(Physics::raycast(c.ray, c.distance - 1e-3f).has_value());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRay, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

class SkewedBox : public space_test::SpaceFixture {};

// A box turned 45 degrees under a parent stretched along x is sheared into a
// rhombus: its local +x face runs along (2, 0, 1), so its normal is
// (1, 0, -2) / sqrt 5, not the stretched local normal. From x = sqrt 2 the
// ray meets that face at its middle, (sqrt 2, 0, 10 - sqrt 0.5).
TEST_F(SkewedBox, NormalIsPerpendicularToTheShearedFace) {
  GameObject& parent = place("parent", {0, 0, 10}, {0, 0, 0}, {2, 1, 1});
  GameObject& child = engine().createObject("child");
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalEulerAngles({0, 45, 0});
  Collider* b = box(child, Vec3(0), Vec3(2));
  auto hit = Physics::raycast(Vec3(std::sqrt(2.f), 0, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, b);
  EXPECT_NEAR(hit->distance, 10 - kS, 1e-4f);
  expectNear(hit->normal, Vec3(1, 0, -2) / std::sqrt(5.f), 1e-4f, "normal");
}

// Three unit spheres on the z axis at 5, 10 and 15, made out of order.
class RaySelection : public space_test::SpaceFixture {
 protected:
  void SetUp() override {
    SpaceFixture::SetUp();
    for (float z : {10.f, 15.f, 5.f}) {
      GameObject& g = place("s", {0, 0, z});
      spheres_[static_cast<int>(z / 5) - 1] = static_cast<SphereCollider*>(sphere(g, Vec3(0), 1));
    }
  }
  SphereCollider* at(float z) const { return spheres_[static_cast<int>(z / 5) - 1]; }
  SphereCollider* spheres_[3] = {};
};

TEST_F(RaySelection, NearestFirstWithinMaximumDistance) {
  auto hit = Physics::raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, at(5));
  EXPECT_FLOAT_EQ(hit->distance, 4);

  auto all = Physics::raycastAll(kAlongZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, at(5));
  EXPECT_EQ(all[1].collider, at(10));
  EXPECT_EQ(all[2].collider, at(15));
  EXPECT_FLOAT_EQ(all[2].distance, 14);

  EXPECT_EQ(Physics::raycastAll(kAlongZ, 9.5f).size(), 2u);
  EXPECT_FALSE(Physics::raycast(kAlongZ, 3.9f));
  // The ray from the far side meets the far sphere first.
  auto back = Physics::raycast(Vec3(0, 0, 30), Vec3(0, 0, -1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->collider, at(15));
}

TEST_F(RaySelection, DistancesAreInWorldUnitsWhateverTheDirectionLength) {
  auto hit = Physics::raycast(Vec3(0), Vec3(0, 0, 7), 4.5f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 4);
  EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0)));
  EXPECT_FALSE(Physics::raycast(kAlongZ, -1));
}

TEST_F(RaySelection, TriggersAreHitOnlyWhenAsked) {
  at(5)->isTrigger = true;
  EXPECT_EQ(Physics::raycast(kAlongZ)->collider, at(5));
  EXPECT_EQ(Physics::raycast(kAlongZ, Physics::kInfinity, Physics::kAllLayers, false)->collider, at(10));
  EXPECT_EQ(Physics::raycastAll(kAlongZ, Physics::kInfinity, Physics::kAllLayers, false).size(), 2u);
}

TEST_F(RaySelection, LayerMaskSelectsByTheObjectsLayer) {
  at(5)->gameObject().setLayer(8);
  at(10)->gameObject().setLayer(31);
  EXPECT_EQ(Physics::raycast(kAlongZ, Physics::kInfinity, ~(1u << 8))->collider, at(10));
  EXPECT_EQ(Physics::raycast(kAlongZ, Physics::kInfinity, 1u << 31)->collider, at(10));
  EXPECT_EQ(Physics::raycast(kAlongZ, Physics::kInfinity, 1u)->collider, at(15));
  EXPECT_FALSE(Physics::raycast(kAlongZ, Physics::kInfinity, 0));
  auto eight = Physics::raycastAll(kAlongZ, Physics::kInfinity, 1u << 8);
  ASSERT_EQ(eight.size(), 1u);
  EXPECT_EQ(eight[0].collider, at(5));
}

TEST_F(RaySelection, DisabledCollidersAndInactiveObjectsAreIgnored) {
  at(5)->setEnabled(false);
  EXPECT_EQ(Physics::raycast(kAlongZ)->collider, at(10));
  at(10)->gameObject().setActive(false);
  EXPECT_EQ(Physics::raycast(kAlongZ)->collider, at(15));
  at(5)->setEnabled(true);
  EXPECT_EQ(Physics::raycast(kAlongZ)->collider, at(5));

  // Under an inactive parent, and destroyed.
  GameObject& parent = engine().createObject("parent");
  at(5)->transform().setParent(&parent.transform());
  parent.setActive(false);
  EXPECT_EQ(Physics::raycast(kAlongZ)->collider, at(15));
  engine().destroy(*at(15));
  step();
  EXPECT_FALSE(Physics::raycast(kAlongZ));
}

TEST_F(RaySelection, ShapesFollowTheirParentsTransform) {
  // Parent at z 20 scaled 2: a child sphere at local z -1 sits at z 18 with radius 2.
  GameObject& parent = place("parent", {3, 0, 20}, {0, 0, 0}, {2, 2, 2});
  GameObject& child = engine().createObject("child");
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({0, 0, -1});
  auto* s = static_cast<SphereCollider*>(sphere(child, Vec3(0), 1));
  auto hit = Physics::raycast(Vec3(3, 0, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, s);
  EXPECT_FLOAT_EQ(hit->distance, 16);
  parent.transform().setPosition({3, 0, 40});
  EXPECT_FLOAT_EQ(Physics::raycast(Vec3(3, 0, 0), Vec3(0, 0, 1))->distance, 36);
}

TEST_F(RaySelection, AFreshEngineHasNoColliders) {
  ASSERT_TRUE(Physics::raycast(kAlongZ));
  restartEngine();
  EXPECT_FALSE(Physics::raycast(kAlongZ));
}

TEST_F(RaySelection, ColliderReportsItsObjectsTagAndLayer) {
  GameObject& g = at(5)->gameObject();
  g.setTag("target");
  g.setLayer(4);
  auto hit = Physics::raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->collider->compareTag("target"));
  EXPECT_EQ(hit->collider->tag(), "target");
  EXPECT_EQ(hit->collider->layer(), 4);
}

}  // namespace
