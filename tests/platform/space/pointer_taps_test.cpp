#include "platform/space/pointer_taps.hpp"

#include <gtest/gtest.h>

#include "platform/space/camera.hpp"
#include "platform/space/physics.hpp"
#include "tests/platform/space/space_fixture.hpp"

namespace {

using namespace plat;

class TapCounter : public Behaviour {
 public:
  int taps = 0;
  int* outliving = nullptr;  // counts taps where the test can read it after the object is gone
  bool destroyOwnObject = false;
  void onPointerDown() override {
    ++taps;
    if (outliving) ++*outliving;
    if (destroyOwnObject) Engine::current().destroy(gameObject());
  }
};

// A main camera at z -10 looking along +z at a unit sphere at the origin,
// which fills the middle of the 800 x 400 screen.
class Taps : public space_test::SpaceFixture {
 protected:
  void SetUp() override {
    SpaceFixture::SetUp();
    GameObject& cam = place("cam", {0, 0, -10});
    cam.setTag("MainCamera");
    camera_ = cam.addComponent<Camera>();
    GameObject& target = place("target", {0, 0, 0});
    target.addComponent<SphereCollider>()->radius = 1;
    first_ = target.addComponent<TapCounter>();
    second_ = target.addComponent<TapCounter>();
    bystander_ = place("bystander", {50, 0, 0}).addComponent<TapCounter>();
  }
  void tapTouch(Vec2 at, int finger = 1) {
    engine().input().touchDown(finger, at);
    step();
    engine().input().touchUp(finger, at);
    step();
  }
  const Vec2 kCentre{400, 200};
  Camera* camera_ = nullptr;
  TapCounter *first_ = nullptr, *second_ = nullptr, *bystander_ = nullptr;
};

TEST_F(Taps, ATouchOnTheColliderReachesEveryBehaviourOfItsObject) {
  tapTouch(kCentre);
  EXPECT_EQ(first_->taps, 1);
  EXPECT_EQ(second_->taps, 1);
  EXPECT_EQ(bystander_->taps, 0);
  tapTouch({20, 20});
  EXPECT_EQ(first_->taps, 1) << "a touch beside the sphere hits nothing";
}

TEST_F(Taps, OnlyTheFrameATouchBeginsCounts) {
  engine().input().touchDown(1, kCentre);
  step(5);
  EXPECT_EQ(first_->taps, 1);
  // A second finger in the same frame as a move of the first.
  engine().input().touchMove(1, kCentre + Vec2(1, 0));
  engine().input().touchDown(2, kCentre);
  step();
  EXPECT_EQ(first_->taps, 2);
}

TEST_F(Taps, TheMouseCountsOnlyWithoutTouches) {
  engine().input().mouseDown(0, kCentre);
  step();
  EXPECT_EQ(first_->taps, 1);
  engine().input().mouseUp(0, kCentre);
  step();
  engine().input().touchDown(1, {10, 10});
  engine().input().mouseDown(0, kCentre);
  step();
  EXPECT_EQ(first_->taps, 1) << "the mouse is ignored while a finger is down";
  engine().input().mouseDown(1, kCentre);
  step();
  EXPECT_EQ(first_->taps, 1) << "other buttons do not tap";
}

TEST_F(Taps, TheBlockerKeepsTouchesFromColliders) {
  std::vector<Vec2> asked;
  setPointerBlocker([&](Vec2 p) {
    asked.push_back(p);
    return p.x < 500;
  });
  tapTouch(kCentre);
  EXPECT_EQ(first_->taps, 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], kCentre);
  // The same sphere, seen to the right of the blocked strip.
  camera_->transform().setPosition({-4.62f, 0, -10});
  Vec3 seen = camera_->worldToScreenPoint(Vec3(0));
  ASSERT_GT(seen.x, 520);
  tapTouch({seen.x, seen.y});
  EXPECT_EQ(first_->taps, 1);
  camera_->transform().setPosition({0, 0, -10});
  setPointerBlocker(nullptr);
  tapTouch(kCentre);
  EXPECT_EQ(first_->taps, 2);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(Taps, TheNearestColliderTakesTheTap) {
  GameObject& shield = place("shield", {0, 0, -5});
  auto* shieldBox = shield.addComponent<BoxCollider>();
  shieldBox->size = {4, 4, 0.1f};
  shieldBox->isTrigger = true;
  auto* shieldCounter = shield.addComponent<TapCounter>();
  tapTouch(kCentre);
  EXPECT_EQ(shieldCounter->taps, 1);
  EXPECT_EQ(first_->taps, 0);
  // Triggers take taps too; a layer the camera does not render does not.
  shield.setLayer(3);
  camera_->cullingMask = ~(1u << 3);
  tapTouch(kCentre);
  EXPECT_EQ(shieldCounter->taps, 1);
  EXPECT_EQ(first_->taps, 1);
}

TEST_F(Taps, DisabledBehavioursAndMissingCamerasGetNothing) {
  second_->setEnabled(false);
  tapTouch(kCentre);
  EXPECT_EQ(first_->taps, 1);
  EXPECT_EQ(second_->taps, 0);
  camera_->gameObject().setTag("Untagged");
  tapTouch(kCentre);
  EXPECT_EQ(first_->taps, 1);
  // Outside the main camera's viewport, where its ray would still strike a
  // wall behind the sphere.
  camera_->gameObject().setTag("MainCamera");
  camera_->viewport = {0.5f, 0, 0.5f, 1};
  GameObject& wall = place("wall", {0, 0, 5});
  wall.addComponent<BoxCollider>()->size = {1000, 1000, 1};
  auto* wallCounter = wall.addComponent<TapCounter>();
  tapTouch({100, 200});
  EXPECT_EQ(wallCounter->taps, 0);
  EXPECT_EQ(first_->taps, 1);
  tapTouch({600, 200});
  EXPECT_EQ(first_->taps, 2);
  tapTouch({790, 10});
  EXPECT_EQ(wallCounter->taps, 1);
}

TEST_F(Taps, AHandlerMayDestroyItsOwnObject) {
  int firstTaps = 0, secondTaps = 0;
  first_->outliving = &firstTaps;
  second_->outliving = &secondTaps;
  first_->destroyOwnObject = true;
  tapTouch(kCentre);
  EXPECT_EQ(firstTaps, 1);
  EXPECT_EQ(secondTaps, 1) << "the other behaviours of the object still get the tap";
  EXPECT_FALSE(Physics::raycast(Vec3(0, 0, -10), Vec3(0, 0, 1)));
  tapTouch(kCentre);
  EXPECT_EQ(firstTaps, 1);
}

}  // namespace
