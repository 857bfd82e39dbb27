#include <gtest/gtest.h>

#include <cmath>

#include "platform/space/physics.hpp"
#include "tests/platform/space/space_fixture.hpp"

namespace {

using namespace plat;
using space_test::expectNear;

constexpr float kDt = 0.02f;

class Bodies : public space_test::SpaceFixture {
 protected:
  Rigidbody& body(Vec3 at, bool gravity = true) {
    auto* b = place("body", at).addComponent<Rigidbody>();
    b->useGravity = gravity;
    b->angularDrag = 0;
    return *b;
  }
  // One frame of one physics step.
  void physicsSteps(int n) { step(n, kDt); }
};

TEST_F(Bodies, FallsUnderGravityForOneSecond) {
  Rigidbody& b = body({0, 10, 0});
  physicsSteps(50);
  const float g = 9.81f, t = 1;
  EXPECT_NEAR(b.velocity.y, -g * t, 1e-4f);
  float y = b.transform().position().y;
  // Semi-implicit Euler falls g t dt / 2 further than the exact g t^2 / 2.
  EXPECT_NEAR(10 - y, g * t * t / 2, g * t * kDt / 2 + 1e-4f);
  EXPECT_NEAR(10 - y, g * (t * t + t * kDt) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(b.velocity.x, 0);
  EXPECT_FLOAT_EQ(b.transform().position().x, 0);
}

TEST_F(Bodies, GravityIsPerEngineAndSettable) {
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  Physics::setGravity({1, 0, 0});
  Rigidbody& b = body({0, 0, 0});
  physicsSteps(10);
  EXPECT_NEAR(b.velocity.x, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(b.velocity.y, 0);
  restartEngine();
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  // The new engine got systems of its own: its bodies move.
  Rigidbody& fresh = body({0, 0, 0});
  physicsSteps(1);
  EXPECT_LT(fresh.transform().position().y, 0);
}

TEST_F(Bodies, DragDampsTowardsTerminalVelocity) {
  Rigidbody& coasting = body({0, 0, 0}, false);
  coasting.drag = 5;
  coasting.velocity = {10, 0, 0};
  physicsSteps(1);
  EXPECT_NEAR(coasting.velocity.x, 10 / (1 + 5 * kDt), 1e-5f);
  EXPECT_NEAR(coasting.transform().position().x, 10 / (1 + 5 * kDt) * kDt, 1e-6f);

  // Under gravity, v settles where (v + g dt) / (1 + d dt) = v, at g / d.
  Rigidbody& falling = body({0, 0, 0});
  falling.drag = 2;
  physicsSteps(500);
  EXPECT_NEAR(falling.velocity.y, -9.81f / 2, 1e-3f);
}

TEST_F(Bodies, KinematicAndInactiveBodiesStayPut) {
  Rigidbody& k = body({1, 2, 3});
  k.isKinematic = true;
  k.velocity = {5, 0, 0};
  k.angularVelocity = {0, 3, 0};
  k.addForce({100, 0, 0}, ForceMode::Impulse);
  k.addExplosionForce(500, {1, 2, 2}, 10);
  Rigidbody& asleep = body({0, 0, 0});
  asleep.gameObject().setActive(false);
  physicsSteps(50);
  EXPECT_EQ(k.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(k.transform().rotation(), math::identity());
  EXPECT_EQ(k.velocity, Vec3(5, 0, 0));
  EXPECT_EQ(asleep.transform().position(), Vec3(0));
  asleep.gameObject().setActive(true);
  physicsSteps(1);
  EXPECT_LT(asleep.transform().position().y, 0);
}

TEST_F(Bodies, ForceModesAndMass) {
  struct Case {
    ForceMode mode;
    float mass;
    float expectedAfterOneStep;
  } cases[] = {
      {ForceMode::Force, 2, 10.f / 2 * kDt},
      {ForceMode::Acceleration, 2, 10.f * kDt},
      {ForceMode::Impulse, 2, 10.f / 2},
      {ForceMode::VelocityChange, 2, 10.f},
  };
  for (const Case& c : cases) {
    Rigidbody& b = body({0, 0, 0}, false);
    b.mass = c.mass;
    b.addForce({10, 0, 0}, c.mode);
    physicsSteps(1);
    EXPECT_NEAR(b.velocity.x, c.expectedAfterOneStep, 1e-5f) << static_cast<int>(c.mode);
    // A force lasts one step only.
    physicsSteps(1);
    EXPECT_NEAR(b.velocity.x, c.expectedAfterOneStep, 1e-5f) << static_cast<int>(c.mode);
    engine().destroy(b.gameObject());
  }
}

TEST_F(Bodies, RelativeForceFollowsTheBodysAxes) {
  Rigidbody& b = body({0, 0, 0}, false);
  b.transform().setEulerAngles({0, 90, 0});  // forward is +x
  b.addRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  expectNear(b.velocity, {3, 0, 0}, 1e-5f);
}

TEST_F(Bodies, ExplosionPushesNearerBodiesHarderAndNothingBeyondItsRadius) {
  const Vec3 centre{0, 0, 0};
  const float distances[] = {1, 4, 8, 10, 12};
  std::vector<Rigidbody*> bs;
  for (float d : distances) {
    // Spread round the centre, so each is pushed its own way.
    Vec3 dir = glm::normalize(Vec3(std::cos(d), 0.3f, std::sin(d)));
    bs.push_back(&body(centre + dir * d, false));
    bs.back()->addExplosionForce(500, centre, 10);
  }
  physicsSteps(1);
  for (size_t i = 0; i < bs.size(); ++i) {
    Rigidbody& b = *bs[i];
    float d = distances[i];
    float expected = d >= 10 ? 0 : 500 * (1 - d / 10) * kDt;  // mass 1, Force over one step
    EXPECT_NEAR(glm::length(b.velocity), expected, 1e-3f) << "distance " << d;
    if (expected > 0) {
      Vec3 away = glm::normalize(b.transform().position() - centre);
      EXPECT_GT(glm::dot(glm::normalize(b.velocity), away), 0.9999f) << "distance " << d;
    }
  }
  EXPECT_GT(glm::length(bs[0]->velocity), glm::length(bs[1]->velocity));
  EXPECT_GT(glm::length(bs[1]->velocity), glm::length(bs[2]->velocity));
}

TEST_F(Bodies, ExplosionAsImpulseWithUpwardsModifier) {
  Rigidbody& b = body({2, 0, 0}, false);
  b.mass = 2;
  // Direction from (0, -2, 0), strength from the true distance 2 of radius 10.
  b.addExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);
  expectNear(b.velocity, Vec3(1, 1, 0) * (100 * 0.8f / 2 / std::sqrt(2.f)), 1e-4f);
  // A body at the centre goes straight up; a radius of zero reaches everywhere.
  Rigidbody& c = body({5, 5, 5}, false);
  c.addExplosionForce(10, {5, 5, 5}, 1, 0, ForceMode::VelocityChange);
  expectNear(c.velocity, {0, 10, 0}, 1e-5f);
  Rigidbody& far = body({0, 0, 1000}, false);
  far.addExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  expectNear(far.velocity, {0, 0, 10}, 1e-5f);
}

TEST_F(Bodies, AngularVelocityTurnsTheBodyInRadiansPerSecond) {
  Rigidbody& b = body({0, 0, 0}, false);
  b.angularVelocity = {0, 1, 0};
  physicsSteps(50);
  // One radian about +y turns forward from +z towards +x.
  expectNear(b.transform().forward(), {std::sin(1.f), 0, std::cos(1.f)}, 1e-4f);

  Rigidbody& fast = body({0, 0, 0}, false);
  fast.angularVelocity = {0, 0, 200};
  physicsSteps(1);
  EXPECT_NEAR(glm::length(fast.angularVelocity), fast.maxAngularVelocity, 1e-4f);

  Rigidbody& pushed = body({0, 0, 0}, false);
  pushed.mass = 4;
  pushed.addTorque({0, 8, 0}, ForceMode::Impulse);
  expectNear(pushed.angularVelocity, {0, 2, 0}, 1e-5f);
}

TEST_F(Bodies, MovesAreAppliedAtTheNextPhysicsStep) {
  Rigidbody& k = body({0, 0, 0});
  k.isKinematic = true;
  Quat turned = math::euler({0, 30, 0});
  k.moveRotation(turned);
  k.movePosition({4, 5, 6});
  EXPECT_EQ(k.transform().position(), Vec3(0));
  physicsSteps(1);
  EXPECT_EQ(k.transform().position(), Vec3(4, 5, 6));
  EXPECT_LT(math::angle(k.transform().rotation(), turned), 1e-3f);
  physicsSteps(5);
  EXPECT_EQ(k.transform().position(), Vec3(4, 5, 6));
}

}  // namespace
