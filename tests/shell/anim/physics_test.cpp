/*
 * Tests components that act on rigid bodies or turn objects: bursting fragments, added velocity,
 * changes of damping, spins and a popped-out bullet model. Forces show up as velocity after a
 * step, so the tests that compute exact results pass a frame time of 0.02 s and derive the numbers
 * from it. Fixtures build the object trees while the parent is inactive; activating it is what
 * starts the component. Randomness is either set to zero or checked against the limits of its
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/item_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/space/rigidbody.hpp"
#include "shell/anim/physics_anims.hpp"
#include "tests/shell/anim/anim_fixture.hpp"

namespace {

using anim_testing::AnimFixture;
using plat::GameObject;
using plat::Rigidbody;
using plat::Vec3;

class PhysicsAnimTest : public AnimFixture {
 protected:
  // Removes gravity and angular damping, so that the velocities found later come from the
  // component under test.
  Rigidbody* body(GameObject& g) {
    auto* b = g.addComponent<Rigidbody>();
    b->useGravity = false;
    b->angularDrag = 0;
    return b;
  }
};

class FragmentTest : public PhysicsAnimTest {
 protected:
  void SetUp() override {
    PhysicsAnimTest::SetUp();
    burst_ = &make("burst");
    burst_->transform().setPosition({0, 5, 0});
    // Two pieces at distance 1 and one at 2: the first and the last are compared to show how the
    // push weakens with distance.
    for (Vec3 p : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 2)}) {
      GameObject& piece = make("piece", burst_);
      piece.setActive(true);
      piece.transform().setLocalPosition(p);
      // A tilt other than zero, so that the replay test can tell a restored rotation from one that
      // was merely cleared.
      piece.transform().setLocalEulerAngles({0, 0, 10});
      body(piece);
      pieces_.push_back(&piece);
    }
    fragment_ = burst_->addComponent<TqFragment>();
    // With no variation in power and no spin the pieces fly straight and repeatably; tests that
    // need variation set it themselves.
    fragment_->exploPowerVariable = 0;
    fragment_->torqueSpeed = 0;
    fragment_->life = 1;
  }
  GameObject* burst_ = nullptr;
  std::vector<GameObject*> pieces_;
  TqFragment* fragment_ = nullptr;
};

TEST_F(FragmentTest, PiecesWaitKinematicUntilTheBurstThenFlyOutFromTheCentre) {
  // Disabling the component before its object is activated separates preparation from burst: the
  // pieces are collected and made kinematic, but nothing is thrown until it is enabled below.
  fragment_->setEnabled(false);
  burst_->setActive(true);  // created, not yet enabled
  EXPECT_EQ(fragment_->fragmentCount, 3);
  ASSERT_EQ(fragment_->fragmentObjectArray.size(), 3u);
  for (GameObject* p : pieces_) EXPECT_TRUE(p->getComponent<Rigidbody>()->isKinematic);
  step(5);
  for (GameObject* p : pieces_) EXPECT_EQ(p->getComponent<Rigidbody>()->velocity, Vec3(0.f));

  fragment_->setEnabled(true);
  EXPECT_TRUE(fragment_->isActive);
  step(3);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    SCOPED_TRACE(i);
    // The start positions are local to the burst object, whose origin is the centre, so the
    // normalized start position is also the expected direction of flight.
    const Vec3 start = fragment_->fragmentObjectPos[i];
    const Vec3 moved = pieces_[i]->transform().localPosition() - start;
    EXPECT_GT(glm::dot(moved, glm::normalize(start)), 0.01f) << "away from the centre";
    EXPECT_NEAR(glm::length(glm::cross(moved, glm::normalize(start))), 0, 1e-4f) << "straight out";
  }
  // Nearer pieces are pushed harder: the push falls off with distance.
  EXPECT_GT(glm::length(pieces_[0]->getComponent<Rigidbody>()->velocity),
            glm::length(pieces_[2]->getComponent<Rigidbody>()->velocity));
}

TEST_F(FragmentTest, PiecesExpireAfterTheirLifeOnGameTimeAndReplayAtEveryEnabling) {
  fragment_->lifeVariable = 0.4f;  // each between 0.8 and 1.2 s
  burst_->setActive(true);
  // The entries of lifeArray are end times on the clock, not durations, so they are compared with
  // the start time plus 0.8 to 1.2 s.
  const float start = fragment_->startTime;
  for (float end : fragment_->lifeArray) {
    EXPECT_GE(end, start + 0.8f - 1e-4f);
    EXPECT_LE(end, start + 1.2f + 1e-4f);
  }
  // Just short of the shortest possible life; the 0.5 s after the pause brings the total to 1.25
  // s, past the longest.
  stepSeconds(0.75f);
  EXPECT_EQ(fragment_->fragmentCount, 3);

  pause(true);
  stepSeconds(1);
  EXPECT_EQ(fragment_->fragmentCount, 3);
  for (GameObject* p : pieces_) EXPECT_TRUE(p->activeSelf());
  pause(false);

  stepSeconds(0.5f);
  EXPECT_EQ(fragment_->fragmentCount, 0);
  for (GameObject* p : pieces_) EXPECT_FALSE(p->activeSelf());
  // An end time of -1 marks a piece as expired, which keeps it from being counted down again on
  // later frames.
  for (float end : fragment_->lifeArray) EXPECT_EQ(end, -1);
  stepSeconds(0.5f);
  EXPECT_EQ(fragment_->fragmentCount, 0) << "an expired piece is counted once";

  burst_->setActive(false);
  burst_->setActive(true);
  EXPECT_EQ(fragment_->fragmentCount, 3);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    EXPECT_TRUE(pieces_[i]->activeSelf());
    EXPECT_EQ(pieces_[i]->transform().localPosition(), fragment_->fragmentObjectPos[i]);
    EXPECT_NEAR(pieces_[i]->transform().localEulerAngles().z, 10, 1e-3f);
    EXPECT_EQ(pieces_[i]->getComponent<Rigidbody>()->velocity, Vec3(0.f)) << "at rest until the push";
  }
  step(2);
  for (size_t i = 0; i < pieces_.size(); ++i)
    EXPECT_NE(pieces_[i]->transform().localPosition(), fragment_->fragmentObjectPos[i]) << i;
}

TEST_F(FragmentTest, TheSteadyForceAndTheSpinFollowTheSettings) {
  // Without the burst's own push, any downward speed found later comes from the steady force.
  fragment_->exploPower = 0;
  fragment_->force = {0, -1, 0};
  fragment_->torqueSpeed = 3;
  burst_->setActive(true);
  for (GameObject* p : pieces_) {
    const Vec3 w = p->getComponent<Rigidbody>()->angularVelocity;
    EXPECT_NE(w, Vec3(0.f));
    // The spin setting bounds each axis separately, so the total turning speed may exceed 3.
    EXPECT_LE(std::abs(w.x), 3);
    EXPECT_LE(std::abs(w.y), 3);
    EXPECT_LE(std::abs(w.z), 3);
  }
  stepSeconds(0.5f);
  for (GameObject* p : pieces_) EXPECT_LT(p->getComponent<Rigidbody>()->velocity.y, 0);
  // Paused, nothing pushes or moves.
  pause(true);
  const Vec3 held = pieces_[0]->transform().position();
  stepSeconds(0.5f);
  EXPECT_EQ(pieces_[0]->transform().position(), held);
}

TEST_F(PhysicsAnimTest, FragmentMaterialsSwitchBetweenTheFirstAndTheReplacements) {
  auto first = std::make_shared<plat::Material>();
  auto second = std::make_shared<plat::Material>();
  auto burnt = std::make_shared<plat::Material>();
  auto glowing = std::make_shared<plat::Material>();
  GameObject& g = make("pieces");
  std::vector<plat::ShapeRenderer*> drawers;
  // The two pieces start with different materials to show which of them becomes the default.
  for (const auto& m : {first, second}) {
    GameObject& piece = make("piece", &g);
    piece.setActive(true);
    drawers.push_back(piece.addComponent<plat::ShapeRenderer>());
    drawers.back()->setSharedMaterial(m);
  }
  auto* s = g.addComponent<TqFragmentMatSwitch>();
  s->replaceMat = {burnt, glowing};
  g.setActive(true);
  EXPECT_EQ(s->defaultMat, first);
  s->ReplaceMat(1);
  for (auto* d : drawers) EXPECT_EQ(d->sharedMaterial(), glowing);
  // The list holds indices 0 and 1; 2 and -1 lie just outside it and must leave the drawers as
  // they are.
  s->ReplaceMat(2);
  s->ReplaceMat(-1);
  for (auto* d : drawers) EXPECT_EQ(d->sharedMaterial(), glowing);
  s->SetToDefaultMat();
  // The default is a single material taken from the first piece, so the second piece receives it
  // as well and not the one it began with.
  for (auto* d : drawers) EXPECT_EQ(d->sharedMaterial(), first);
}

TEST_F(PhysicsAnimTest, AddVelocityPushesAlongTheChosenAxesOnceOrEveryFrame) {
  struct Row {
    const char* name;
    bool isLocal;
    bool initVelocity;
    Vec3 direction;
  };
  // The power points along z, which the object's turn maps to world x when its own axes are used.
  // With initVelocity the earlier upward speed of 5 is dropped first; without it the push adds 10
  // × 0.02 = 0.2 along z, giving the direction (0, 5, 0.2).
  for (Row row : {Row{"own axes", true, true, {1, 0, 0}}, Row{"world axes", false, true, {0, 0, 1}},
                  Row{"keeping its speed", false, false, glm::normalize(Vec3(0, 5, 0.2f))}}) {
    SCOPED_TRACE(row.name);
    GameObject& g = make("shell");
    g.transform().setEulerAngles({0, 90, 0});  // its own z points along world x
    Rigidbody* b = body(g);
    b->velocity = {0, 5, 0};
    auto* a = g.addComponent<TqAddVelocity>();
    a->power = {0, 0, 10};
    a->isLocal = row.isLocal;
    a->initVelocity = row.initVelocity;
    g.setActive(true);
    step(1, 0.02f);
    const Vec3 v = b->velocity;
    EXPECT_NEAR(glm::dot(glm::normalize(v), row.direction), 1, 1e-4f);
    // Without everyframe that was all.
    step(5, 0.02f);
    // Exact equality is possible because neither gravity nor a second push acts on the body.
    EXPECT_EQ(b->velocity, v);
    // Switched on while the component is running, so the setting has to be read again after the
    // start.
    a->everyframe = true;
    step(5, 0.02f);
    EXPECT_GT(glm::length(b->velocity), glm::length(v));
    engine().destroy(g);
    step();
  }
}

TEST_F(PhysicsAnimTest, AddDragSetsTheSecondDampingOncePlacedOnTheChosenAxes) {
  struct Row {
    const char* name;
    bool isLocal;
    bool useX;
    bool second;  // the second damping comes at the mark
  };
  // The parent sits at x = 10. Moved to local x 2.95 the object is within 0.1 of the mark at 3,
  // but its world x is 12.95, so only the local row reaches it.
  for (Row row : {Row{"world mark", false, true, false}, Row{"local mark", true, true, true},
                  Row{"no axis chosen", true, false, false}}) {
    SCOPED_TRACE(row.name);
    GameObject& parent = make("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.setActive(true);
    GameObject& g = make("shell", &parent);
    Rigidbody* b = body(g);
    b->angularDrag = 0.3f;
    auto* d = g.addComponent<TqAddDrag>();
    d->initDrag = 1;
    // A negative value means that the body keeps its own damping, here the 0.3 set above.
    d->initAngularDrag = -1;  // left alone
    d->drag = 5;
    d->angularDrag = 6;
    d->isLocal = row.isLocal;
    d->useX = row.useX;
    d->posX = 3;
    d->tolerance = 0.1f;
    g.setActive(true);
    EXPECT_FLOAT_EQ(b->drag, 1);
    EXPECT_FLOAT_EQ(b->angularDrag, 0.3f);
    // With no axis chosen there is no mark to wait for: the component counts as done from the
    // start, and the second damping does not follow.
    EXPECT_EQ(d->isSetted, !row.useX);
    step();
    EXPECT_FLOAT_EQ(b->drag, 1);
    // The 7s on y and z show that unchosen axes play no part in the comparison.
    g.transform().setLocalPosition({2.95f, 7, 7});  // world x 12.95
    step();
    EXPECT_FLOAT_EQ(b->drag, row.second ? 5 : 1);
    EXPECT_FLOAT_EQ(b->angularDrag, row.second ? 6 : 0.3f);
    engine().destroy(parent);
    step();
  }
}

TEST_F(PhysicsAnimTest, AddDragByTimeSetsTheSecondDampingAfterItsGameTime) {
  GameObject& g = make("shell");
  Rigidbody* b = body(g);
  auto* d = g.addComponent<TqAddDragByTime>();
  d->initDrag = 0.5f;
  d->initAngularDrag = 0.25f;
  d->drag = 4;
  // Leaves the angular damping at its first value of 0.25 when the second stage comes.
  d->angularDrag = -1;
  d->time = 0.5f;
  g.setActive(true);
  EXPECT_FLOAT_EQ(b->drag, 0.5f);
  EXPECT_FLOAT_EQ(b->angularDrag, 0.25f);
  // The paused second is twice the waiting time, so a timer on real time would already have
  // switched the damping.
  pause(true);
  stepSeconds(1);
  EXPECT_FLOAT_EQ(b->drag, 0.5f);
  pause(false);
  stepSeconds(0.45f);
  EXPECT_FLOAT_EQ(b->drag, 0.5f);
  stepSeconds(0.1f);
  EXPECT_FLOAT_EQ(b->drag, 4);
  EXPECT_FLOAT_EQ(b->angularDrag, 0.25f);
  EXPECT_TRUE(d->isSetted);
}

// The angle turned about z, in degrees, 0..360.
float TurnedZ(const GameObject& g) {
  return g.transform().localEulerAngles().z;
}

TEST_F(PhysicsAnimTest, SpinsTurnOnTheirClockEveryFrameOrAtEveryPhysicsStep) {
  struct Row {
    const char* name;
    bool withBody;
    bool ignoreTimeScale;
    bool paused;
    // For SpinFixed 26 frames of 0.02 s make 0.52 s, and at 90 degrees a second 46.8; if the clock
    // stops after the first frame, 1.8 remain. SpinFixedInterval makes three steps of 10 degrees
    // in the full run and none in a single frame.
    float spin, interval;  // degrees after the run
  };
  // One running frame of 0.02 s, then 25 more, paused or not.
  for (Row row :
       {Row{"game time", false, false, false, 46.8f, 30}, Row{"game time, paused", false, false, true, 1.8f, 0},
        Row{"real time, paused", false, true, true, 46.8f, 30},
        Row{"with a body, game time", true, false, false, 46.8f, 30},
        Row{"with a body, paused", true, false, true, 1.8f, 0}}) {
    SCOPED_TRACE(row.name);
    GameObject& g = make("spin");
    GameObject& h = make("stepped");
    if (row.withBody) {
      body(g)->isKinematic = true;
      body(h)->isKinematic = true;
    }
    auto* s = g.addComponent<SpinFixed>();
    s->rotationsPerSecond = {0, 0, 0.25f};  // 90 degrees a second
    s->ignoreTimeScale = row.ignoreTimeScale;
    auto* i = h.addComponent<SpinFixedInterval>();
    i->rotationsPerSecond = {0, 0, 10};  // degrees at each step
    // The wait of 0.15 s is first exceeded on the eighth frame, at 0.16 s, and counted anew from
    // there: 0.31 is passed at 0.32 and 0.47 at 0.48. The next would be due at 0.63, after the run
    // has ended.
    i->interval = 0.15f;                 // at 0.16, 0.32 and 0.48 s of its clock
    i->ignoreTimeScale = row.ignoreTimeScale;
    g.setActive(true);
    h.setActive(true);
    // One frame before the pause, so the paused rows must hold an angle already reached and not
    // just remain at zero.
    step(1, 0.02f);
    pause(row.paused);
    step(25, 0.02f);
    EXPECT_NEAR(TurnedZ(g), row.spin, 0.05f);
    EXPECT_NEAR(TurnedZ(h), row.interval, 0.01f);
    pause(false);
    engine().destroy(g);
    engine().destroy(h);
    step(30, 0.02f);  // the smoothed frame time settles again before the next row
  }
}

TEST_F(PhysicsAnimTest, SpinRandomRangeIsDrawnPerAxisWhenEnabled) {
  GameObject& g = make("spin");
  auto* s = g.addComponent<SpinFixed>();
  s->rotationsPerSecond = {1, 0, 0};
  // The range reaches to both sides of the set value: 1 ± 0.5 on x and 0 ± 0.25 on z. With a range
  // of 0, y has to stay exactly 0.
  s->rotationRandomRange = {0.5f, 0, 0.25f};
  g.setActive(true);
  const Vec3 first = s->realRotationPerSecond;
  EXPECT_GE(first.x, 0.5f);
  EXPECT_LE(first.x, 1.5f);
  EXPECT_EQ(first.y, 0);
  EXPECT_GE(first.z, -0.25f);
  EXPECT_LE(first.z, 0.25f);
  g.setActive(false);
  g.setActive(true);
  // A new draw is made at each enabling; equal vectors would need the same random values on x and
  // z twice.
  EXPECT_NE(s->realRotationPerSecond, first);
}

class PopOutTest : public PhysicsAnimTest {
 protected:
  void SetUp() override {
    PhysicsAnimTest::SetUp();
    // The path given to the item below leaves out the leading folder and the file ending, so this
    // file is what it resolves to.
    writeAsset("resources/items/play/bullet02.prefab.json", R"({"object": {"name": "bullet02"}})");
    GameObject& item = make("bullet02");
    auto* bullet = item.addComponent<ItemStatic>();
    bullet->itemType = TqItemType::Bullet;
    bullet->playablePrefabPath = "items/play/bullet02";
    item.setActive(true);
    ASSERT_EQ(ItemStatic::Find("bullet02"), bullet);
  }
  // Sets up the data hub with a profile that has one item equipped. Its ASSERT only leaves this
  // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void wear(const std::string& id) {
    GameObject& hub = make("DataClass");
    hub.addComponent<DataClass>();
    hub.setActive(true);
    ASSERT_EQ(DataClass::Instance(), hub.getComponent<DataClass>());
    auto profile = std::make_shared<UserData>();
    profile->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{id});
    DataClass::Instance()->userData = profile;
  }
  // The popper: a holder for the model, a body and a point below it.
  GameObject& popper() {
    GameObject& g = make("shellPop");
    GameObject& holder = make("meshPoint", &g);
    holder.setActive(true);
    // A leftover child in the holder: it has to be gone once a model is placed and still there
    // when none is found.
    make("stale", &holder).setActive(true);
    GameObject& point = make("exploPoint", &g);
    point.setActive(true);
    // Directly below the body, so that a push away from this point goes straight up.
    point.transform().setLocalPosition({0, -1, 0});
    auto* p = g.addComponent<PtcPopOut>();
    p->bulletMeshPoint = &holder.transform();
    p->exploPoint = &point.transform();
    p->bulletRigid = body(g);
    p->pow = 100;
    p->torque = {0, 0, 5};
    return g;
  }
};

TEST_F(PopOutTest, ThrowsTheWornBulletsModelUpAwayFromThePoint) {
  ASSERT_NO_FATAL_FAILURE(wear("bullet02"));
  GameObject& g = popper();
  g.setActive(true);
  plat::Transform& holder = *g.transform().find("meshPoint");
  step(1, 0.02f);
  ASSERT_EQ(holder.childCount(), 1);
  EXPECT_EQ(holder.child(0)->name(), "bullet02(clone)");

  const Rigidbody& b = *g.getComponent<Rigidbody>();
  EXPECT_GT(b.velocity.y, 0);
  // Allows a sideways part of 2 percent, little more than one degree off the vertical.
  EXPECT_LT(std::abs(b.velocity.x), b.velocity.y * 0.02f);
  EXPECT_LT(std::abs(b.velocity.z), b.velocity.y * 0.02f);
  // One factor of 0.8 to 1.2 on the turning push, over one step.
  EXPECT_EQ(b.angularVelocity.x, 0);
  EXPECT_EQ(b.angularVelocity.y, 0);
  // The torque of 5 acting for 0.02 s gives 0.1, which the random factor spreads from 0.08 to
  // 0.12.
  EXPECT_GE(b.angularVelocity.z, 5 * 0.8f * 0.02f - 1e-4f);
  EXPECT_LE(b.angularVelocity.z, 5 * 1.2f * 0.02f + 1e-4f);
}

TEST_F(PopOutTest, WithoutAWornModelTheHolderIsLeftAndThePushStillComes) {
  struct Row {
    const char* name;
    const char* worn;  // nullptr: no data hub
  };
  // The order matters: wear() creates a hub that this loop does not remove, so the row without one
  // has to come first.
  for (Row row : {Row{"no data hub", nullptr}, Row{"an id outside the catalogue", "bullet99"}}) {
    SCOPED_TRACE(row.name);
    if (row.worn) {
      ASSERT_NO_FATAL_FAILURE(wear(row.worn));
    }
    GameObject& g = popper();
    g.setActive(true);
    step(1, 0.02f);
    const plat::Transform& holder = *g.transform().find("meshPoint");
    ASSERT_EQ(holder.childCount(), 1);
    EXPECT_EQ(holder.child(0)->name(), "stale");
    // The push does not depend on finding a model, so the body must rise in both rows.
    EXPECT_GT(g.getComponent<Rigidbody>()->velocity.y, 0);
    engine().destroy(g);
    step();
  }
}

}  // namespace
