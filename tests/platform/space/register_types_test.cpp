#include "platform/space/register_types.hpp"

#include <gtest/gtest.h>

#include "platform/core/template.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/physics.hpp"
#include "platform/space/render_target.hpp"
#include "tests/platform/space/space_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

class SceneData : public space_test::SpaceFixture {
 protected:
  void SetUp() override {
    SpaceFixture::SetUp();
    registerSpaceTypes();
    registerSpaceTypes();  // a second call is harmless
    useScratchAssets();
  }
  Result<GameObject*> build(const std::string& objectJson) {
    writeAsset("templates/t.json", "{\"object\": " + objectJson + "}");
    Result<Template> t = loadTemplateFile("t");
    if (!t) return std::move(t).error();
    return instantiate(*t);
  }
};

TEST_F(SceneData, EveryFieldIsReadFromData) {
  auto built = build(R"({"name": "rig", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 35, "nearClipPlane": 0.1, "farClipPlane": 50, "orthographic": true,
       "orthographicSize": 3, "depth": 2, "viewport": [0.1, 0.2, 0.5, 0.6], "clearColor": [1, 0, 0],
       "clearDepthOnly": true, "cullingMask": 4294967040, "targetTexture": "scope",
       "targetWidth": 320, "targetHeight": 240},
      {"type": "SphereCollider", "center": [1, 2, 3], "radius": 4, "isTrigger": true},
      {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4]},
      {"type": "CapsuleCollider", "center": [0, 0, 1], "radius": 0.25, "height": 3, "direction": 2},
      {"type": "PlaneCollider", "size": [10, 20], "enabled": false},
      {"type": "BoxCollider2D", "offset": [1, -1], "size": [6, 2], "isTrigger": true},
      {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "useGravity": false, "velocity": [1, 2, 3],
       "angularVelocity": [0, 1, 0], "drag": 0.5, "angularDrag": 0.2, "maxAngularVelocity": 50}]})");
  ASSERT_OK(built);
  GameObject* g = *built;

  auto* cam = g->getComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 35);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_EQ(cam->farClipPlane, 50);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->orthographicSize, 3);
  EXPECT_EQ(cam->depth, 2);
  EXPECT_EQ(cam->viewport, (Rect{0.1f, 0.2f, 0.5f, 0.6f}));
  EXPECT_EQ(cam->clearColor, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(cam->clearDepthOnly);
  EXPECT_EQ(cam->cullingMask, 0xffffff00u);
  EXPECT_EQ(cam->targetTexture, "scope");
  RenderTarget* target = RenderTargets::get("scope");
  ASSERT_NE(target, nullptr) << "the camera declares its render target as it awakes";
  EXPECT_EQ(target->width, 320);
  EXPECT_EQ(target->height, 240);
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_FLOAT_EQ(cam->pixelRect().width, 160);

  auto* s = g->getComponent<SphereCollider>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->center, Vec3(1, 2, 3));
  EXPECT_EQ(s->radius, 4);
  EXPECT_TRUE(s->isTrigger);
  auto* b = g->getComponent<BoxCollider>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->center, Vec3(0, 1, 0));
  EXPECT_EQ(b->size, Vec3(2, 3, 4));
  EXPECT_FALSE(b->isTrigger);
  auto* c = g->getComponent<CapsuleCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->center, Vec3(0, 0, 1));
  EXPECT_EQ(c->radius, 0.25f);
  EXPECT_EQ(c->height, 3);
  EXPECT_EQ(c->direction, 2);
  auto* p = g->getComponent<PlaneCollider>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->size, Vec2(10, 20));
  EXPECT_FALSE(p->enabled());
  auto* b2 = g->getComponent<BoxCollider2D>();
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b2->offset, Vec2(1, -1));
  EXPECT_EQ(b2->size, Vec2(6, 2));
  EXPECT_TRUE(b2->isTrigger);
  auto* rb = g->getComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 2.5f);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->velocity, Vec3(1, 2, 3));
  EXPECT_EQ(rb->angularVelocity, Vec3(0, 1, 0));
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag, 0.2f);
  EXPECT_EQ(rb->maxAngularVelocity, 50);

  // The loaded colliders take part in the ray test; the disabled plane does not.
  auto hits = Physics::raycastAll(Ray{{0, -50, 0}, {0, 1, 0}});
  EXPECT_EQ(hits.size(), 3u);
  for (auto& h : hits) EXPECT_NE(h.collider, p);
}

TEST_F(SceneData, BadValuesAreLoadErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* expectInError;
  } cases[] = {
      {R"({"type": "Camera", "viewport": [0, 0, 1]})", "viewport"},
      {R"({"type": "Camera", "cullingMask": "all"})", "cullingMask"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
      {R"({"type": "CapsuleCollider", "direction": -1})", "axis"},
      {R"({"type": "Rigidbody", "mass": 0})", "mass above zero"},
      {R"({"type": "Rigidbody", "mass": "heavy"})", "mass"},
      {R"({"type": "SphereCollider", "isTrigger": 1})", "isTrigger"},
      {R"({"type": "BoxCollider", "size": [1, 2]})", "size"},
      {R"({"type": "Collider"})", "cannot be created"},
  };
  for (const Case& c : cases) {
    Result<GameObject*> g = build(std::string(R"({"name": "bad", "components": [)") + c.component + "]}");
    EXPECT_FALSE(g) << c.component;
    const std::string error = tenring::testing::messageOf(g);
    EXPECT_NE(error.find(c.expectInError), std::string::npos) << c.component << " gave: " << error;
  }
}

}  // namespace
