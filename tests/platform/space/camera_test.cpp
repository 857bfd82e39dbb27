#include "platform/space/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/space/render_target.hpp"
#include "tests/platform/space/space_fixture.hpp"

namespace {

using plat::Camera;
using plat::Rect;
using plat::Vec2;
using plat::Vec3;
using plat::Vec4;
using space_test::expectNear;

// Every expected value below is worked by hand from the camera's placement:
// camera-space q = (right, up, forward) components of (world - position);
// perspective viewport = 0.5 + 0.5 * q.xy / (q.z * tan(fov / 2) * (aspect, 1)),
// orthographic viewport = 0.5 + 0.5 * q.xy / (size * (aspect, 1)); the screen
// point is pixelRect.xy + viewport * pixelRect.size. Screen: 800 x 400.
struct ConversionCase {
  const char* name;
  Vec3 position, euler;
  float fov;
  bool ortho;
  float size;
  Rect viewport;
  int targetW, targetH;  // 0: the screen
  Rect pixelRect;
  Vec3 world, viewportPoint, screenPoint;
};

const ConversionCase kCases[] = {
    {"perspective centred",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {1, 0.5f, 2},
     {0.625f, 0.625f, 2},
     {500, 250, 2}},
    {"perspective lower left",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {-4, -2, 4},
     {0.25f, 0.25f, 4},
     {200, 100, 4}},
    // tan 30 = 0.577350; 0.5 / (3 * 0.577350) = 0.288675
    {"perspective fov 60",
     {0, 0, 0},
     {0, 0, 0},
     60,
     false,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {0, 1, 3},
     {0.5f, 0.788675f, 3},
     {400, 315.4701f, 3}},
    {"orthographic",
     {0, 0, -10},
     {0, 0, 0},
     60,
     true,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {5, 2.5f, 3},
     {0.75f, 0.75f, 13},
     {600, 300, 13}},
    // Yaw 90: forward +x, right -z.
    {"yawed 90",
     {1, 2, 3},
     {0, 90, 0},
     90,
     false,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {5, 3, 1},
     {0.625f, 0.625f, 4},
     {500, 250, 4}},
    // Pitch 90: forward -y, up +z.
    {"pitched down",
     {0, 0, 0},
     {90, 0, 0},
     90,
     false,
     5,
     {0, 0, 1, 1},
     0,
     0,
     {0, 0, 800, 400},
     {1, -4, 2},
     {0.5625f, 0.75f, 4},
     {450, 300, 4}},
    {"quarter viewport",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0.5f, 0.25f, 0.5f, 0.5f},
     0,
     0,
     {400, 100, 400, 200},
     {1, 0.5f, 2},
     {0.625f, 0.625f, 2},
     {650, 225, 2}},
    // Aspect 0.5.
    {"tall viewport",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0, 0, 0.25f, 1},
     0,
     0,
     {0, 0, 200, 400},
     {1, 0.5f, 2},
     {1, 0.625f, 2},
     {200, 250, 2}},
    // Clamped to the right half of the screen: aspect 1.
    {"viewport past the edge",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0.5f, 0, 1, 1},
     0,
     0,
     {400, 0, 400, 400},
     {1, 0.5f, 2},
     {0.75f, 0.625f, 2},
     {700, 250, 2}},
    {"square render target",
     {0, 0, 0},
     {0, 0, 0},
     90,
     false,
     5,
     {0, 0, 1, 1},
     256,
     256,
     {0, 0, 256, 256},
     {1, 0.5f, 2},
     {0.75f, 0.625f, 2},
     {192, 160, 2}},
    // Yaw -90: forward -x, right +z; left half of the screen, aspect 1.
    {"orthographic yawed, half viewport",
     {0, 0, 0},
     {0, -90, 0},
     60,
     true,
     2,
     {0, 0, 0.5f, 1},
     0,
     0,
     {0, 0, 400, 400},
     {-3, 1, 1},
     {0.75f, 0.75f, 3},
     {300, 300, 3}},
};

class CameraConversion : public space_test::SpaceFixture, public ::testing::WithParamInterface<ConversionCase> {
 protected:
  Camera& makeCamera(const ConversionCase& c) {
    auto& g = place("cam", c.position, c.euler);
    auto* cam = g.addComponent<Camera>();
    cam->fieldOfView = c.fov;
    cam->orthographic = c.ortho;
    cam->orthographicSize = c.size;
    cam->viewport = c.viewport;
    if (c.targetW > 0) {
      plat::RenderTargets::create("view", c.targetW, c.targetH);
      cam->targetTexture = "view";
    }
    return *cam;
  }
};

TEST_P(CameraConversion, MatchesHandComputedValues) {
  const ConversionCase& c = GetParam();
  Camera& cam = makeCamera(c);
  EXPECT_EQ(cam.pixelRect(), c.pixelRect);
  expectNear(cam.worldToViewportPoint(c.world), c.viewportPoint, 1e-5f, "world to viewport");
  expectNear(cam.worldToScreenPoint(c.world), c.screenPoint, 1e-3f, "world to screen");
  expectNear(cam.viewportToWorldPoint(c.viewportPoint), c.world, 1e-4f, "viewport to world");
  expectNear(cam.screenToWorldPoint(c.screenPoint), c.world, 1e-4f, "screen to world");
}

TEST_P(CameraConversion, MatricesAgreeWithConversions) {
  const ConversionCase& c = GetParam();
  Camera& cam = makeCamera(c);
  Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * Vec4(c.world, 1.f);
  Vec3 ndc = Vec3(clip) / clip.w;
  EXPECT_NEAR((ndc.x + 1) / 2, c.viewportPoint.x, 1e-5f);
  EXPECT_NEAR((ndc.y + 1) / 2, c.viewportPoint.y, 1e-5f);
  EXPECT_NEAR((cam.viewMatrix() * Vec4(c.world, 1.f)).z, c.viewportPoint.z, 1e-5f);
  // Depth runs 0 at the near plane to 1 at the far plane.
  for (float depth : {cam.nearClipPlane, cam.farClipPlane}) {
    Vec4 p = cam.projectionMatrix() * cam.viewMatrix() * Vec4(cam.viewportToWorldPoint({0.3f, 0.8f, depth}), 1.f);
    EXPECT_NEAR(p.z / p.w, depth == cam.nearClipPlane ? 0.f : 1.f, 1e-4f);
  }
}

TEST_P(CameraConversion, RoundTripsThroughViewportAndScreen) {
  const ConversionCase& c = GetParam();
  Camera& cam = makeCamera(c);
  const Vec3 points[] = {{3, -2, 7}, {-1.5f, 4, 20}, {0.25f, 0.5f, 1.5f}};
  for (Vec3 offset : points) {
    // Keep the point in front of the camera whatever its turn.
    Vec3 p = cam.viewportToWorldPoint({0.5f, 0.5f, offset.z}) + offset * 0.1f;
    expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint(p)), p, 1e-4f, "viewport round trip");
    expectNear(cam.screenToWorldPoint(cam.worldToScreenPoint(p)), p, 1e-4f, "screen round trip");
  }
}

TEST_P(CameraConversion, RayThroughAScreenPointPassesThroughItsWorldPoints) {
  const ConversionCase& c = GetParam();
  Camera& cam = makeCamera(c);
  Vec3 fwd = cam.transform().forward();
  Rect r = cam.pixelRect();
  plat::Ray centre = cam.screenPointToRay(r.center());
  expectNear(centre.direction, fwd, 1e-5f, "centre ray direction");
  expectNear(centre.origin, c.position + fwd * cam.nearClipPlane, 1e-5f, "centre ray origin");

  Vec2 px{r.x + r.width * 0.8f, r.y + r.height * 0.3f};
  plat::Ray ray = cam.screenPointToRay(px);
  EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
  expectNear(ray.origin, cam.screenToWorldPoint({px.x, px.y, cam.nearClipPlane}), 1e-5f, "ray origin");
  Vec3 far = cam.screenToWorldPoint({px.x, px.y, 30});
  float along = glm::dot(far - ray.origin, ray.direction);
  expectNear(ray.at(along), far, 1e-3f, "ray passes through the depth-30 point");
  if (c.ortho) expectNear(ray.direction, fwd, 1e-6f, "orthographic rays are parallel");
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraConversion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

class CameraRegistry : public space_test::SpaceFixture {
 protected:
  Camera* camera(const char* name, const char* tag, float depth = 0) {
    auto& g = engine().createObject(name);
    g.setTag(tag);
    auto* c = g.addComponent<Camera>();
    c->depth = depth;
    return c;
  }
};

TEST_F(CameraRegistry, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = camera("ui", "UICamera");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = camera("a", "MainCamera");
  Camera* b = camera("b", "MainCamera");
  EXPECT_EQ(Camera::main(), a);
  EXPECT_EQ(plat::findCameraWithTag("UICamera"), ui);
  EXPECT_EQ(plat::findCameraWithTag("Nothing"), nullptr);

  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->setEnabled(true);
  EXPECT_EQ(Camera::main(), a);
  engine().destroy(a->gameObject());
  step();
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject().setActive(true);
  EXPECT_EQ(Camera::main(), b);
}

TEST_F(CameraRegistry, AllCamerasAreTheActiveEnabledOnesByDepth) {
  Camera* high = camera("high", "Untagged", 5);
  Camera* low = camera("low", "Untagged", -1);
  Camera* mid1 = camera("mid1", "Untagged", 2);
  Camera* off = camera("off", "Untagged", 0);
  Camera* mid2 = camera("mid2", "Untagged", 2);
  off->setEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{low, mid1, mid2, high}));
}

TEST_F(CameraRegistry, AFreshEngineStartsWithoutCameras) {
  camera("a", "MainCamera");
  ASSERT_NE(Camera::main(), nullptr);
  restartEngine();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraRegistry, TargetSizeComesFromTheRenderTargetOrTheScreen) {
  Camera* c = camera("scope", "Untagged");
  c->targetTexture = "scopeView";
  EXPECT_EQ(c->targetSize(), Vec2(800, 400)) << "an unknown target falls back to the screen";
  plat::RenderTargets::create("scopeView", 512, 256);
  EXPECT_EQ(c->targetSize(), Vec2(512, 256));
  plat::RenderTargets::create("scopeView", 300, 300);
  EXPECT_EQ(c->pixelRect(), (Rect{0, 0, 300, 300}));
  ASSERT_NE(plat::RenderTargets::get("scopeView"), nullptr);
  EXPECT_EQ(plat::RenderTargets::all().size(), 1u);
  restartEngine();
  EXPECT_EQ(plat::RenderTargets::get("scopeView"), nullptr);
}

}  // namespace
