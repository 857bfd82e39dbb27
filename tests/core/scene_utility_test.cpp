// Placement, holders and geometry on a live engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/register_types.hpp"
#include "core/tq_object.hpp"
#include "core/tq_pair_control.hpp"
#include "core/transform_extension.hpp"
#include "core/utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/template.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Transform;
using plat::Vec3;
using plat::Vec4;

// Each axis is compared on its own with an absolute tolerance, so a failure shows which coordinate
// is off. EXPECT instead of ASSERT lets the calling test carry on and report further mismatches.
void expectNear(Vec3 got, Vec3 want, float tol, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Reset means position 0, scale 1 and no rotation, all relative to the parent. The rotation is
// checked as a single angle away from identity, with a wider tolerance than the other two.
void expectReset(const Transform& t, const std::string& what) {
  expectNear(t.localPosition(), Vec3(0.f), 1e-6f, what + " position");
  expectNear(t.localScale(), Vec3(1.f), 1e-6f, what + " scale");
  EXPECT_NEAR(plat::math::angle(t.localRotation(), plat::math::identity()), 0.f, 1e-3f) << what << " rotation";
}

// Appends the object's name each time it is disabled, which makes the order of deactivation
// visible. The vector is borrowed: set the pointer before the first disable, and keep the vector
// alive as long as the object can still be disabled. With a null log nothing is recorded.
struct DisableLog : plat::Behaviour {
  std::vector<std::string>* log = nullptr;
  void onDisable() override {
    if (log) log->push_back(name());
  }
};

class SceneUtility : public tenring::testing::EngineFixture {
 protected:
  // The base set-up must run first, and the scratch assets must be selected before the writes that
  // rely on them. Wrapped is built from Base and carries a position of its own, so tests can tell
  // which name a copy gets and whether a given placement replaces the stored one.
  void SetUp() override {
    EngineFixture::SetUp();
    useScratchAssets();
    writeAsset("templates/Spark.json", R"({"object": {"name": "Spark", "children": [{"name": "Glow"}]}})");
    writeAsset("templates/Base.json", R"({"object": {"name": "Base"}})");
    writeAsset("templates/Wrapped.json", R"({"object": {"template": "Base", "position": [1, 2, 3]}})");
    writeAsset("resources/props/Shell.prefab.json", R"({"object": {"name": "Shell"}})");
  }

  // Names need not be unique; several tests create objects with equal names on purpose. Without a
  // parent the new object is left at the top level.
  GameObject& make(const char* name, Transform* parent = nullptr) {
    GameObject& g = engine().createObject(name);
    if (parent) g.transform().setParent(parent, false);
    return g;
  }
  // A failed load is recorded as a test failure, but an empty template is still returned, so the
  // caller goes on to its own checks instead of reading a missing value.
  plat::Template templateNamed(const char* name) {
    plat::Result<plat::Template> t = plat::loadTemplateFile(name);
    EXPECT_OK(t);
    return t.valueOr(plat::Template{});
  }
  // Moves a child off its reset placement, to see that reuse resets it.
  static void disturb(GameObject& g) {
    // Position, scale and rotation all leave their reset values, so expectReset also catches a
    // reset that forgets just one of them.
    g.transform().setLocalPosition(Vec3(4, 5, 6));
    g.transform().setLocalScale(Vec3(3.f));
    g.transform().setLocalEulerAngles(Vec3(0, 0, 30));
  }
};

TEST_F(SceneUtility, SetToChildPlacesUnderTheParentOrOnlyRelativeToIt) {
  GameObject& parent = make("parent");
  parent.transform().setPosition(Vec3(10, 0, 0));
  parent.transform().setLocalScale(Vec3(2.f));
  GameObject& home = make("home");
  // Home sits away from the origin, so a local position carried over to it unconverted would give
  // a wrong world position.
  home.transform().setPosition(Vec3(0, 5, 0));

  GameObject& kept = make("kept", &home.transform());
  // The last argument decides whether the object stays under the new parent. World x is 10 + 2 * 1
  // = 12, because the parent's scale of 2 stretches the local offset.
  TqUtility::setToChild(kept, &parent.transform(), Vec3(1, 0, 0), plat::math::euler(Vec3(0, 90, 0)), Vec3(0.5f), true);
  EXPECT_EQ(kept.transform().parent(), &parent.transform());
  expectNear(kept.transform().localPosition(), Vec3(1, 0, 0), 1e-5f, "local position");
  expectNear(kept.transform().position(), Vec3(12, 0, 0), 1e-5f, "world position");
  expectNear(kept.transform().localScale(), Vec3(0.5f), 1e-5f, "local scale");
  expectNear(kept.transform().localEulerAngles(), Vec3(0, 90, 0), 1e-3f, "local rotation");

  GameObject& visitor = make("visitor", &home.transform());
  // With false the parent is only used to work out the placement. Local (0, 1, 0) under a parent
  // at x 10 with scale 2 gives world (10, 2, 0), and that must survive the return to home; a kept
  // local position would end at (0, 6, 0).
  TqUtility::setToChild(visitor, &parent.transform(), Vec3(0, 1, 0), plat::math::identity(), Vec3(1.f), false);
  EXPECT_EQ(visitor.transform().parent(), &home.transform()) << "goes back to its own parent";
  expectNear(visitor.transform().position(), Vec3(10, 2, 0), 1e-5f, "keeps the placement it was given");
  expectNear(visitor.transform().lossyScale(), Vec3(2.f), 1e-5f, "world scale from the parent it visited");

  GameObject& plain = make("plain", &home.transform());
  // The short form takes no placement, so the object is moved off first to prove that the call
  // resets it.
  disturb(plain);
  TqUtility::setToChild(plain, &parent.transform(), true);
  EXPECT_EQ(plain.transform().parent(), &parent.transform());
  expectReset(plain.transform(), "short form");
}

TEST_F(SceneUtility, FillObjectWithoutReuseReplacesEveryChild) {
  GameObject& holder = make("holder");
  GameObject& old = make("Old", &holder.transform());
  // This child already has the name a new copy gets. Without reuse that must not save it.
  GameObject& sameName = make("Spark(clone)", &holder.transform());

  GameObject* copy = TransformExtension::FillObject(holder.transform(), templateNamed("Spark"), false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &sameName);
  EXPECT_EQ(copy->name(), "Spark(clone)");
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  EXPECT_NE(copy->transform().find("Glow"), nullptr);
  expectReset(copy->transform(), "new copy");
  EXPECT_TRUE(old.destroyRequested());
  EXPECT_TRUE(sameName.destroyRequested());
  // Destruction is only requested by the call; the old children leave the holder when the engine
  // steps. Until then a child count would still include them.
  step();
  ASSERT_EQ(holder.transform().childCount(), 1);
  EXPECT_EQ(&holder.transform().child(0)->gameObject(), copy);
}

TEST_F(SceneUtility, FillObjectWithReuseKeepsCopiesOfTheTemplate) {
  GameObject& holder = make("holder");
  const plat::Template spark = templateNamed("Spark");
  GameObject* first = TransformExtension::FillObject(holder.transform(), spark, true);
  ASSERT_NE(first, nullptr);
  step();
  // Moved and switched off, the copy can only pass the checks below if reuse both resets its
  // placement and activates it.
  disturb(*first);
  first->setActive(false);

  GameObject* again = TransformExtension::FillObject(holder.transform(), spark, true);
  EXPECT_EQ(again, first) << "the only child is a copy: reused";
  // No step has run since the call, so an extra child created by it would still show up here.
  EXPECT_EQ(holder.transform().childCount(), 1) << "nothing created";
  EXPECT_TRUE(first->activeSelf());
  expectReset(first->transform(), "reused copy");

  // Several children: matching ones stay, others go, the first match is returned.
  GameObject& other = make("Other", &holder.transform());
  // A name with the suffix twice counts as a copy of Spark as well. It comes after the first
  // match, so it is kept and activated but not returned.
  GameObject& later = make("Spark(clone)(clone)", &holder.transform());
  later.setActive(false);
  GameObject* chosen = TransformExtension::FillObject(holder.transform(), spark, true);
  EXPECT_EQ(chosen, first);
  EXPECT_TRUE(other.destroyRequested());
  EXPECT_FALSE(later.destroyRequested());
  EXPECT_TRUE(later.activeSelf());
  // After the step only the two matching children are left, and Other is gone.
  step();
  EXPECT_EQ(holder.transform().childCount(), 2);
}

TEST_F(SceneUtility, FillObjectWithReuseMakesACopyWhenNothingMatches) {
  GameObject& holder = make("holder");
  GameObject& other = make("Other", &holder.transform());
  GameObject& dying = make("Spark(clone)", &holder.transform());
  // The object stays a child under a matching name until the next step, so matching by name alone
  // would pick it. FillObject has to skip objects whose destruction is already requested.
  engine().destroy(dying);
  GameObject* copy = TransformExtension::FillObject(holder.transform(), templateNamed("Spark"), true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &dying) << "an object being destroyed is not reused";
  EXPECT_TRUE(other.destroyRequested());
  // Both old children go in this step, which leaves the new copy as the single child.
  step();
  ASSERT_EQ(holder.transform().childCount(), 1);
  EXPECT_EQ(holder.transform().child(0)->gameObject().name(), "Spark(clone)");
}

TEST_F(SceneUtility, FillObjectMatchesTheNameTheCopiesGet) {
  // A template that builds another one is named after that one.
  GameObject& holder = make("holder");
  // Wrapped takes its object from Base, so its copies are called Base(clone). Matching against the
  // file name Wrapped would miss this child and build a second one.
  GameObject& existing = make("Base(clone)", &holder.transform());
  EXPECT_EQ(TransformExtension::FillObject(holder.transform(), templateNamed("Wrapped"), true), &existing);

  // A live object as the template.
  GameObject& marker = make("Marker");
  GameObject* copy = TransformExtension::FillObject(holder.transform(), marker, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Marker(clone)");
  // The two calls follow each other without a step, so the copy has to be found even though the
  // engine has had no chance to remove older children.
  EXPECT_EQ(TransformExtension::FillObject(holder.transform(), marker, true), copy);
}

TEST_F(SceneUtility, FillObjectFromResourceLoadsTheTemplateByPath) {
  GameObject& holder = make("holder");
  GameObject& keep = make("keep", &holder.transform());
  // Paths are relative to the resources folder and leave out the .prefab.json ending. The template
  // must be loaded before any child is touched, or a wrong path would empty the holder and put
  // nothing in its place.
  EXPECT_EQ(TransformExtension::FillObjectFromResource(holder.transform(), "props/Missing", false), nullptr);
  EXPECT_FALSE(keep.destroyRequested()) << "a missing template touches nothing";

  GameObject* shell = TransformExtension::FillObjectFromResource(holder.transform(), "props/Shell", false);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->name(), "Shell(clone)");
  EXPECT_EQ(shell->transform().parent(), &holder.transform());
  EXPECT_TRUE(keep.destroyRequested());
  // The same path with reuse finds the copy made above by its name and returns it instead of
  // building another.
  EXPECT_EQ(TransformExtension::FillObjectFromResource(holder.transform(), "props/Shell", true), shell);
}

TEST_F(SceneUtility, ChildrenAreDisabledAndClearedFromTheLast) {
  GameObject& holder = make("holder");
  std::vector<std::string> log;
  // Children are created in the order a, b, c, and the log pointer is set while each is still
  // active, so no disable can go unrecorded.
  for (const char* name : {"a", "b", "c"}) make(name, &holder.transform()).addComponent<DisableLog>()->log = &log;
  GameObject& grandchild = make("a1", holder.transform().child(0));

  TqUtility::setActiveChild(holder, false);
  for (Transform* c : holder.transform().children()) EXPECT_FALSE(c->gameObject().activeSelf());
  // A grandchild's own flag stays true even while its parent is inactive; setActiveChild writes
  // the flag of direct children and nothing deeper.
  EXPECT_TRUE(grandchild.activeSelf()) << "only direct children";
  // The children must be active again before DisableChild, since disabling an object that is
  // already inactive would not call onDisable and the log would stay empty.
  TqUtility::setActiveChild(holder, true);
  for (Transform* c : holder.transform().children()) EXPECT_TRUE(c->gameObject().activeSelf());

  // Switching the children off above was logged as well, so those entries are dropped before the
  // order is checked.
  log.clear();
  TransformExtension::DisableChild(holder.transform());
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));

  // Clear empties the holder but leaves the holder itself alive. The children are gone once the
  // engine has stepped.
  TransformExtension::Clear(holder.transform());
  step();
  EXPECT_EQ(holder.transform().childCount(), 0);
  EXPECT_TRUE(holder.alive());
}

TEST_F(SceneUtility, LayersChangeDownTheWholeTree) {
  GameObject& root = make("root");
  GameObject& child = make("child", &root.transform());
  GameObject& grandchild = make("grandchild", &child.transform());
  GameObject& outside = make("outside");
  // The root passed in is changed too, then its descendants at each depth. An object outside the
  // tree keeps layer 0.
  TqUtility::ChangeLayersRecursively(root.transform(), 5);
  EXPECT_EQ(root.layer(), 5);
  EXPECT_EQ(child.layer(), 5);
  EXPECT_EQ(grandchild.layer(), 5);
  EXPECT_EQ(outside.layer(), 0);
}

TEST_F(SceneUtility, EffectPopPlacesANewCopyLocally) {
  GameObject& parent = make("parent");
  parent.transform().setPosition(Vec3(10, 0, 0));
  parent.transform().setEulerAngles(Vec3(0, 0, 90));
  parent.transform().setLocalScale(Vec3(3.f));
  // Wrapped stores the position (1, 2, 3), yet the copy must end at local (1, 0, 0): the argument
  // replaces the stored position and is not added to it. The turned and scaled parent shows that
  // position and angles are taken as local values and that the local scale stays 1.
  GameObject* copy = TqUtility::effectPop(templateNamed("Wrapped"), &parent.transform(), Vec3(1, 0, 0), Vec3(0, 0, 45));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent.transform());
  expectNear(copy->transform().localPosition(), Vec3(1, 0, 0), 1e-5f, "local position");
  expectNear(copy->transform().localScale(), Vec3(1.f), 1e-5f, "local scale");
  EXPECT_NEAR(copy->transform().localEulerAngles().z, 45.f, 1e-3f);

  GameObject& marker = make("marker");
  // This overload copies a live object instead of a template. With a null parent the given
  // position is a world position.
  GameObject* loose = TqUtility::effectPop(marker, nullptr, Vec3(-2, 3, 4), Vec3(0.f));
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  expectNear(loose->transform().position(), Vec3(-2, 3, 4), 1e-5f, "without a parent");
}

// Counts the two Startup overloads separately to show which one a pop uses. Both pass the call on
// to TqObject, so the object still starts up as it normally would.
struct StartLog : TqObject {
  int plain = 0, withArgument = 0;
  void Startup() override {
    ++plain;
    TqObject::Startup();
  }
  void Startup(const plat::Value& arg) override {
    ++withArgument;
    TqObject::Startup(arg);
  }
};

TEST_F(SceneUtility, EffectPopTakesTheNextRegisteredObject) {
  EXPECT_EQ(TqUtility::effectPop("Spark", Vec3(1, 2, 3)), nullptr) << "no registry yet";
  // The provider has to exist before InsertObject is used; until then a pop by name returns null.
  make("registry").addComponent<GameObjectProvider>();
  GameObject& first = make("Spark");
  GameObject& second = make("Spark");
  // The objects are switched off so that activation by the pop can be seen. They are inserted in
  // the order first, second, and the pops below hand them out in that same order.
  for (GameObject* g : {&first, &second}) {
    g->setActive(false);
    GameObjectProvider::InsertObject(g);
  }
  // The component is added after the object was registered, so the pop has to notice a TqObject
  // that was not there at insertion.
  auto* log = second.addComponent<StartLog>();

  GameObject* popped = TqUtility::effectPop("Spark", Vec3(1, 2, 3));
  EXPECT_EQ(popped, &first);
  EXPECT_TRUE(first.activeSelf()) << "an object without TqObject is simply activated";
  expectNear(first.transform().position(), Vec3(1, 2, 3), 1e-6f, "first pop");

  EXPECT_EQ(TqUtility::effectPop("Spark", Vec3(-4, 0, 9)), &second);
  expectNear(second.transform().position(), Vec3(-4, 0, 9), 1e-6f, "second pop");
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(log->plain, 1);
  EXPECT_EQ(log->withArgument, 0) << "started up without argument";

  // A name that was never registered gives null, just like a missing registry.
  EXPECT_EQ(TqUtility::effectPop("Smoke", Vec3(0.f)), nullptr);
}

TEST_F(SceneUtility, RectToFillCoversTheParent) {
  GameObject& panel = engine().createObject("panel", true);
  panel.rectTransform()->setSizeDelta(plat::Vec2(400, 200));
  GameObject& fill = engine().createObject("fill", true);
  fill.transform().setParent(&panel.transform(), false);
  // Anchor, pivot, position and scale all start with values that RectToFill must overwrite; a
  // property left out would fail its check below.
  plat::RectTransform& r = *fill.rectTransform();
  r.setAnchorMin(plat::Vec2(0.2f));
  r.setPivot(plat::Vec2(0, 1));
  r.setAnchoredPosition(plat::Vec2(30, -20));
  r.setLocalScale(Vec3(2.f));

  // With the anchors stretched over the parent, the size delta is added to the parent's size: 400
  // + 10 = 410 wide and 200 + 10 = 210 high. The centred pivot splits the extra evenly, 5 units
  // beyond each edge.
  TransformExtension::RectToFill(r, 10);
  EXPECT_EQ(r.anchorMin(), plat::Vec2(0.f));
  EXPECT_EQ(r.anchorMax(), plat::Vec2(1.f));
  EXPECT_EQ(r.pivot(), plat::Vec2(0.5f));
  EXPECT_EQ(r.sizeDelta(), plat::Vec2(10.f));
  EXPECT_EQ(r.localScale(), Vec3(1.f));
  expectNear(r.localPosition(), Vec3(0.f), 1e-5f, "local position");
  EXPECT_FLOAT_EQ(r.rect().width, 410.f);
  EXPECT_FLOAT_EQ(r.rect().height, 210.f);
}

TEST_F(SceneUtility, RandomPointsOfABoxColliderScaleTheCentreButDoNotTurnIt) {
  // A fixed seed makes the draws repeatable, so the coverage checks cannot fail now and then by
  // chance.
  plat::rnd::seed(3);
  GameObject& owner = make("box");
  owner.transform().setPosition(Vec3(100, 200, 300));
  owner.transform().setEulerAngles(Vec3(0, 0, 90));
  owner.transform().setLocalScale(Vec3(2, 1, 1));
  auto* box = owner.addComponent<plat::BoxCollider>();
  // The offset is scaled but not turned: 2 * 1 along x gives (102, 200, 300). Turned with the box
  // it would land at (100, 202, 300). The half size after scaling is (2, 4, 3), and the quarter
  // turn makes that 4 in x and 2 in y.
  box->center = Vec3(1, 0, 0);
  box->size = Vec3(2, 8, 6);
  // The centre lands at (102, 200, 300); inside, x spans +-2 and y +-4
  // before the quarter turn about z swaps them.
  const Vec3 centre(102, 200, 300);
  // The limits start inverted, so the first sample replaces both of them.
  Vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 d = TqUtility::getRandomPosFromCollider(*box) - centre;
    lo = glm::min(lo, d);
    hi = glm::max(hi, d);
  }
  const float tol = 1e-3f;
  EXPECT_GE(lo.x, -4 - tol);
  EXPECT_LE(hi.x, 4 + tol);
  EXPECT_GE(lo.y, -2 - tol);
  EXPECT_LE(hi.y, 2 + tol);
  EXPECT_GE(lo.z, -3 - tol);
  EXPECT_LE(hi.z, 3 + tol);
  // Staying inside is not enough, since always returning the centre would pass that. The samples
  // must also come close to the edges in x and y.
  EXPECT_LT(lo.x, -3.8f);
  EXPECT_GT(hi.x, 3.8f);
  EXPECT_LT(lo.y, -1.8f);
  EXPECT_GT(hi.y, 1.8f);
}

TEST_F(SceneUtility, FlatBoxAreas) {
  plat::rnd::seed(4);
  GameObject& owner = make("area");
  owner.transform().setPosition(Vec3(10, 20, 5));
  owner.transform().setLocalScale(Vec3(2, 3, 1));
  auto* box = owner.addComponent<plat::BoxCollider2D>();
  box->offset = plat::Vec2(1, 1);
  box->size = plat::Vec2(4, 6);

  // Offset and position combine to 10 + 2 * 1 = 12 and 20 + 3 * 1 = 23. The owner's z of 5 is
  // dropped, as flat areas lie at z 0.
  expectNear(TqUtility::getCenterPosFromCollider(*box), Vec3(12, 23, 0), 1e-5f, "centre");
  // The factor shrinks the area around its centre. The world size 8 x 18 becomes 4 x 9, so x runs
  // from 12 - 2 to 12 + 2 and y from 23 - 4.5 to 23 + 4.5. The result is ordered left, bottom,
  // right, top.
  const Vec4 bound = TqUtility::getBoundFromCollider(*box, 0.5f);
  EXPECT_FLOAT_EQ(bound.x, 10);
  EXPECT_FLOAT_EQ(bound.y, 18.5f);
  EXPECT_FLOAT_EQ(bound.z, 14);
  EXPECT_FLOAT_EQ(bound.w, 27.5f);

  struct Area {
    const char* name;
    std::function<Vec3()> draw;
    Vec4 expected;  // left, bottom, right, top
  };
  // In local units the box spans x -1 to 3 and y -2 to 4. The margins cut that to 0 to 3 and 0 to
  // 4, which scale and position turn into x 10 to 16 and y 20 to 32. The lambdas capture by
  // reference and are used only inside this test.
  const Area areas[] = {
      {"shrunk by half", [&] { return TqUtility::getRandomPosFromCollider(*box, 0.5f); }, {10, 18.5f, 14, 27.5f}},
      // Margins left 1 and bottom 2: 3 x 4 local units, centre moved by (0.5, 1).
      {"with margins", [&] { return TqUtility::getRandomPosFromCollider(*box, 1, 0, 0, 2); }, {10, 20, 16, 32}},
  };
  for (const Area& a : areas) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 3000; ++i) {
      const Vec3 p = a.draw();
      EXPECT_EQ(p.z, 0.f) << a.name;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Only the width is used to check coverage: the samples must come within 2% of it on the left
    // and right. In y they are only required to stay inside.
    const float span = a.expected.z - a.expected.x;
    EXPECT_GE(lo.x, a.expected.x - 1e-4f) << a.name;
    EXPECT_LE(hi.x, a.expected.z + 1e-4f) << a.name;
    EXPECT_GE(lo.y, a.expected.y - 1e-4f) << a.name;
    EXPECT_LE(hi.y, a.expected.w + 1e-4f) << a.name;
    EXPECT_LT(lo.x, a.expected.x + span * 0.02f) << a.name;
    EXPECT_GT(hi.x, a.expected.z - span * 0.02f) << a.name;
  }
}

// Adds a main camera and a fixed window size to the scene fixture, because the visible area
// depends on both. The aspect ratio 1360 / 768 must match the one in expectedAtFive.
class CameraArea : public SceneUtility {
 protected:
  // The view of a landscape window.
  void configure(plat::EngineOptions& o) override {
    o.screenWidth = 1360;
    o.screenHeight = 768;
  }
  void SetUp() override {
    SceneUtility::SetUp();
    GameObject& cam = make("camera");
    // The tag marks this as the main camera that getBoundary relies on; without one it returns all
    // zeros.
    cam.setTag("MainCamera");
    cam.addComponent<plat::Camera>();  // at the origin, looking along +z, 60 degrees high
  }
  // At distance 5 the view is 5 tan 30 high on each side of the centre.
  static Vec4 expectedAtFive() {
    // Half of the 60 degree view is 30, so the half height is 5 * 0.577 = 2.89 and the half width
    // 2.89 * 1360 / 768 = 5.11.
    const float halfHeight = 5 * std::tan(30 * plat::math::kDeg2Rad);
    const float halfWidth = halfHeight * 1360.f / 768.f;
    return {-halfWidth, -halfHeight, halfWidth, halfHeight};
  }
};

TEST_F(CameraArea, BoundaryIsWhatTheMainCameraSeesAtThePointsDistance) {
  // (3, 0, 4) is 5 away from the camera though only 4 deep.
  const Vec4 b = TqUtility::getBoundary(Vec3(3, 0, 4));
  const Vec4 want = expectedAtFive();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], want[i], 1e-4f) << i;
  GameObject& target = make("target");
  // This point is right above the camera, with no depth at all, but it is also 5 away and so gets
  // the same bounds.
  target.transform().setPosition(Vec3(0, 5, 0));
  const Vec4 fromTransform = TqUtility::getBoundary(target.transform());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fromTransform[i], want[i], 1e-4f) << i;
}

TEST_F(CameraArea, RandomPointsInsideAndOnTheOutline) {
  plat::rnd::seed(8);
  const Vec4 b = expectedAtFive();
  const float w = b.z - b.x, h = b.w - b.y;
  for (int i = 0; i < 2000; ++i) {
    // The point only sets the distance; the samples themselves come back at z 0, not at z 5.
    const Vec3 p = TqUtility::getRandomPosInArea(Vec3(0, 0, 5));
    EXPECT_GE(p.x, b.x - 1e-4f);
    EXPECT_LE(p.x, b.z + 1e-4f);
    EXPECT_GE(p.y, b.y - 1e-4f);
    EXPECT_LE(p.y, b.w + 1e-4f);
    EXPECT_EQ(p.z, 0.f);
  }

  // Each edge gets its share of the outline's length.
  int top = 0, right = 0, bottom = 0, left = 0;
  const int draws = 8000;
  const float tol = 1e-4f;
  for (int i = 0; i < draws; ++i) {
    const Vec3 p = TqUtility::getRandomPosInBoundary(Vec3(0, 0, 5));
    ASSERT_EQ(p.z, 0.f);
    // A point on the outline matches at least one edge within the tolerance. Corners can match
    // two, so the sums below give them to top or bottom and count each draw once.
    const bool onTop = std::abs(p.y - b.w) < tol, onBottom = std::abs(p.y - b.y) < tol;
    const bool onRight = std::abs(p.x - b.z) < tol, onLeft = std::abs(p.x - b.x) < tol;
    ASSERT_TRUE(onTop || onBottom || onRight || onLeft) << p.x << "," << p.y;
    top += onTop;
    bottom += onBottom && !onTop;
    right += onRight && !onTop && !onBottom;
    left += onLeft && !onTop && !onBottom;
  }
  const float outline = 2 * w + 2 * h;
  // With w about 10.22 and h about 5.77, top and bottom should each get about 0.32 of the draws
  // and the sides 0.18. Picking one of four edges evenly would give 0.25 each, which is outside
  // the 0.03 tolerance.
  EXPECT_NEAR(top / float(draws), w / outline, 0.03f);
  EXPECT_NEAR(bottom / float(draws), w / outline, 0.03f);
  EXPECT_NEAR(right / float(draws), h / outline, 0.03f);
  EXPECT_NEAR(left / float(draws), h / outline, 0.03f);
}

TEST_F(SceneUtility, BoundaryWithoutAMainCameraIsEmpty) {
  // A missing camera is not an error: callers get an empty area at the origin and must allow for
  // it.
  EXPECT_EQ(TqUtility::getBoundary(Vec3(1, 2, 3)), Vec4(0.f));
}

TEST_F(SceneUtility, SignedAngleFromUpTowardsTheTarget) {
  GameObject& from = make("from");
  from.transform().setPosition(Vec3(2, 3, 0));
  from.transform().setEulerAngles(Vec3(0, 0, 45));  // only positions count
  GameObject& to = make("to");
  // Angles are measured from straight up and grow counterclockwise, so up-left is 45 and up-right
  // is -45. Straight down is -180, not 180, and a target at the same position gives 0.
  const struct {
    Vec3 offset;
    float angle;
  } rows[] = {
      {{-1, 1, 0}, 45}, {{1, 1, 0}, -45}, {{0, -1, 0}, -180}, {{-1, 0, 0}, 90},
      {{0, 1, 0}, 0},   {{1, 0, 0}, -90}, {{-1, -1, 0}, 135}, {{0, 0, 0}, 0},
  };
  for (const auto& r : rows) {
    to.transform().setPosition(Vec3(2, 3, 0) + r.offset);
    EXPECT_NEAR(TransformExtension::AngleToTarget2D(from.transform(), to.transform()), r.angle, 1e-3f)
        << r.offset.x << "," << r.offset.y;
    // The point overload must agree with the transform overload for each offset.
    EXPECT_NEAR(TransformExtension::AngleToPoint2D(from.transform(), Vec3(2, 3, 0) + r.offset), r.angle, 1e-3f);
  }
}

TEST_F(SceneUtility, GameTimeIsTheEnginesScaledClock) {
  // Thirty default steps make 0.5, so one step counts as 1/60 of a second. At half speed the next
  // thirty add only 0.25, which gives 0.75.
  step(30);
  EXPECT_NEAR(TqUtility::GetMSTime(), 0.5f, 1e-4f);
  engine().setTimeScale(0.5f);
  step(30);
  EXPECT_NEAR(TqUtility::GetMSTime(), 0.75f, 1e-4f);
}

TEST_F(SceneUtility, PairControlIsBuiltFromSceneDataAndShowsAPair) {
  // The types must be registered before the template is instantiated, because the scene data
  // refers to TqPairControl and Text by name.
  registerCoreKitTypes();
  registerCoreKitTypes();  // a second call is harmless
  // The key and val paths start with the name of the row itself, followed by the child that holds
  // the text.
  writeAsset("templates/row.json", R"({"object": {"name": "row", "rect": true,
      "components": [{"type": "TqPairControl", "key": "row/K", "val": "row/V"}],
      "children": [{"name": "K", "rect": true, "components": [{"type": "Text"}]},
                   {"name": "V", "rect": true, "components": [{"type": "Text"}]}]}})");
  plat::Result<GameObject*> made = plat::instantiate(templateNamed("row"));
  ASSERT_OK(made);
  GameObject* row = *made;
  auto* control = row->getComponent<TqPairControl>();
  ASSERT_NE(control, nullptr);
  // Both references must have been resolved to the child texts during instantiation, since init
  // writes straight into them.
  ASSERT_TRUE(control->key);
  ASSERT_TRUE(control->val);
  // Two pair types are accepted by init. The number is written as plain decimal text, with its
  // minus sign and without grouping, and a later call replaces the earlier text.
  control->init(TqStringIntPair{"Power", -15});
  EXPECT_EQ(control->key->text, "Power");
  EXPECT_EQ(control->val->text, "-15");
  control->init(TqStringOpsIntPair{"Zoom", 1200});
  EXPECT_EQ(control->val->text, "1200");
}

}  // namespace
