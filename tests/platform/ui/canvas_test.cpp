/*
 * Checks how a canvas turns a screen size into canvas units, where its elements land, and in what
 * order canvases and cameras are drawn. The tests build objects through the fixture, change the
 * screen or run a frame, then read the recorded items, canvases and cameras through drawn().
 * Expected rects are worked out in canvas units against a 768 x 1360 reference, and multiplied by
 * the scale where a check is in pixels.
 */
#include "platform/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/material.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/render_target.hpp"
#include "platform/ui/image.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;
using ui_test::Layout;

class Canvases : public ui_test::UiFixture {
 protected:
  // Where a UI item's rect lands in canvas units (lower-left, upper-right).
  static Rect inCanvas(const UiItem& item) {
    // Two opposite corners are enough for matrices that move and scale; under a rotation the
    // result would not be the item's bounds.
    Vec4 lo = item.matrix * Vec4(item.rect.x, item.rect.y, 0, 1);
    Vec4 hi = item.matrix * Vec4(item.rect.x + item.rect.width, item.rect.y + item.rect.height, 0, 1);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // Null when the object drew nothing. The callers below dereference the result, so the pass's
  // item count is asserted to be 3 first.
  const UiItem* itemOf(const GameObject& g) {
    for (const UiItem& i : drawn().uiItems)
      if (i.objectId == g.instanceId()) return &i;
    return nullptr;
  }
};

void expectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.05f) << what;
  EXPECT_NEAR(got.y, want.y, 0.05f) << what;
  EXPECT_NEAR(got.width, want.width, 0.05f) << what;
  EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

TEST_F(Canvases, AnchoredRectsFollowTheScreenAtBothOrientations) {
  Canvas& c = canvas("UI");
  GameObject& corner = element(c, "corner", {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}});
  GameObject& bottom = element(c, "bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 100}, {0, 50}});
  GameObject& stretch = element(c, "stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // With the anchors in opposite corners the offsets are insets from the canvas edges: 20 + 20 off
  // the width and 30 + 40 off the height, hence the W - 40 by H - 70 expected below.
  stretch.rectTransform()->setOffsetMin({20, 30});
  stretch.rectTransform()->setOffsetMax({-20, -40});
  for (GameObject* g : {&corner, &bottom, &stretch}) g->addComponent<Image>();

  struct Screen {
    int w, h;
    float scale;
    Vec2 size;
  } screens[] = {
      {768, 1360, 1.f, {768, 1360}},
      {1360, 768, 768.f / 1360.f, {1360.f * 1360.f / 768.f, 1360}},
  };
  for (const Screen& s : screens) {
    // On 1360 x 768 the ratios to the reference are 1.77 and 0.565; the smaller one wins, so the
    // canvas keeps its height of 1360 units and widens to about 2408.
    setScreen(s.w, s.h);
    const float W = s.size.x, H = s.size.y;
    EXPECT_NEAR(c.scaleFactor(), s.scale, 1e-5f);
    EXPECT_NEAR(c.size().x, W, 0.05f);
    EXPECT_NEAR(c.size().y, H, 0.05f);
    Rect root = c.rectTransform()->rect();
    EXPECT_NEAR(root.width, W, 0.05f) << "the root rect is the canvas";
    EXPECT_NEAR(root.height, H, 0.05f);

    ASSERT_EQ(drawn().canvases.size(), 1u);
    const CanvasPass& pass = drawn().canvases[0];
    EXPECT_EQ(pass.cameraIndex, -1);
    EXPECT_NEAR(pass.size.x, W, 0.05f);
    EXPECT_NEAR(pass.scaleFactor, s.scale, 1e-5f);
    EXPECT_EQ(pass.pixelRect, (Rect{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)}));
    ASSERT_EQ(pass.itemCount, 3u);

    expectRect(inCanvas(*itemOf(corner)), {W - 110, H - 60, 100, 50}, "corner");
    expectRect(inCanvas(*itemOf(bottom)), {W / 2 - 100, 50, 200, 100}, "bottom");
    expectRect(inCanvas(*itemOf(stretch)), {20, 30, W - 40, H - 70}, "stretch");

    // The world places an overlay's elements in screen pixels.
    auto px = corner.rectTransform()->worldCorners();
    // Corner 2 is the upper right and corner 0 the lower left. The 10-unit margin shrinks with the
    // scale: in landscape it is 5.65 pixels, putting the corner near (1354.4, 762.4).
    EXPECT_NEAR(px[2].x, s.w - 10 * s.scale, 0.05f);
    EXPECT_NEAR(px[2].y, s.h - 10 * s.scale, 0.05f);
    EXPECT_NEAR(px[0].x, s.w - 110 * s.scale, 0.05f);
  }
}

TEST_F(Canvases, ExpandKeepsTheReferenceInsideAnyScreen) {
  struct Case {
    int w, h;
  } cases[] = {{768, 1360}, {1360, 768}, {1080, 1920}, {1440, 3040}, {1536, 2048}, {640, 1136}, {2048, 1536}};
  for (const Case& s : cases) {
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    // Expand takes the smaller of the two ratios, so neither side falls below the reference. For
    // 1080 x 1920 they are 1.406 and 1.412, giving 768 x 1365.3 units.
    float scale = Canvas::scaleFor({W, H}, {768, 1360}, CanvasScaleMode::Expand, 0, 1);
    Vec2 size(W / scale, H / scale);
    EXPECT_NEAR(size.y, std::max(1360.f, 768.f / W * H), 0.01f) << s.w << "x" << s.h;
    EXPECT_NEAR(size.x, std::max(768.f, 1360.f / H * W), 0.01f) << s.w << "x" << s.h;
  }
  EXPECT_FLOAT_EQ(Canvas::scaleFor({1536, 1360}, {768, 1360}, CanvasScaleMode::Shrink, 0, 1), 2.f);
  // The ratios are 2 and 0.5. A match of 0.5 blends them on a logarithmic scale, giving 1, where a
  // plain average would give 1.25.
  EXPECT_FLOAT_EQ(Canvas::scaleFor({1536, 680}, {768, 1360}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1), 1.f);
  EXPECT_FLOAT_EQ(Canvas::scaleFor({100, 100}, {768, 1360}, CanvasScaleMode::ConstantPixelSize, 0, 3), 3.f);
}

TEST_F(Canvases, CameraCanvasesDrawWithTheirCameraAndOverlaysLast) {
  GameObject& camObject = engine().createObject("cam");
  camObject.transform().setPosition({0, 0, -10});
  auto* cam = camObject.addComponent<Camera>();
  cam->orthographic = true;
  cam->viewport = {0.5f, 0, 0.5f, 1};
  // The orders run against the expected result: sorting by order alone would put the overlay at
  // -100 ahead of the camera canvas at 50.
  Canvas& overlay = canvas("overlay", -100);
  Canvas& world = canvas("world", 50);
  world.renderMode = CanvasRenderMode::ScreenSpaceCamera;
  world.worldCamera = cam;
  world.planeDistance = 5;
  element(overlay, "a").addComponent<Image>();
  element(world, "b").addComponent<Image>();
  step();

  ASSERT_EQ(drawn().canvases.size(), 2u);
  const CanvasPass& first = drawn().canvases[0];
  EXPECT_EQ(first.objectId, world.gameObject().instanceId()) << "camera canvases come before overlays";
  EXPECT_EQ(first.cameraIndex, 0);
  // The right half of the 768 x 1360 screen.
  EXPECT_EQ(first.pixelRect, (Rect{384, 0, 384, 1360}));
  // The camera covers half the width, so the scale is min(0.5, 1) = 0.5 and the canvas is 768
  // units wide, measured from the viewport and not from the whole screen.
  float scale = std::min(384.f / 768.f, 1360.f / 1360.f);
  EXPECT_NEAR(first.size.x, 384.f / scale, 0.05f);
  EXPECT_EQ(drawn().canvases[1].cameraIndex, -1);

  // In front of the camera, filling its view: the canvas height spans the
  // orthographic height.
  auto corners = world.rectTransform()->worldCorners();
  EXPECT_NEAR(corners[0].z, -5.f, 1e-4f);
  EXPECT_NEAR(corners[1].y - corners[0].y, 2 * cam->orthographicSize, 1e-3f);

  // Without an enabled camera it is an overlay.
  cam->setEnabled(false);
  step();
  for (const CanvasPass& p : drawn().canvases) EXPECT_EQ(p.cameraIndex, -1);
  EXPECT_EQ(drawn().canvases.back().objectId, world.gameObject().instanceId()) << "then sorted by order among overlays";
}

// A screen camera whose canvas shows a render target is drawn after the
// camera that fills the target, even when that camera's depth is higher; a
// target camera nobody samples keeps its depth order.
TEST_F(Canvases, ACameraFillingATargetIsDrawnBeforeTheCameraShowingIt) {
  auto cameraAt = [&](const char* name, float depth, const char* target) {
    GameObject& g = engine().createObject(name);
    auto* c = g.addComponent<Camera>();
    c->depth = depth;
    c->targetTexture = target;
    if (*target) RenderTargets::create(target, 64, 64);
    return c;
  };
  // By depth the order would be unused, screen, scope. What the canvas of screen shows adds the
  // one dependency that overrides it.
  Camera* unused = cameraAt("unused", -1, "spare");
  Camera* screen = cameraAt("screen", 0, "");
  Camera* scope = cameraAt("scope", 5, "scope");
  Canvas& world = canvas("world");
  world.renderMode = CanvasRenderMode::ScreenSpaceCamera;
  world.worldCamera = screen;
  auto* view = element(world, "view").addComponent<Image>();
  view->material = std::make_shared<Material>(Shader::find("UI"));
  view->material->setMainTexture(renderTargetTexture("scope"));
  step();

  auto idsOf = [&] {
    std::vector<uint64_t> out;
    for (const CameraPass& p : drawn().cameras) out.push_back(p.objectId);
    return out;
  };
  const uint64_t u = unused->gameObject().instanceId(), sc = screen->gameObject().instanceId(),
                 s = scope->gameObject().instanceId();
  EXPECT_EQ(idsOf(), (std::vector<uint64_t>{u, s, sc}));
  ASSERT_EQ(drawn().canvases.size(), 1u);
  // The index points into the reordered camera list, where screen is now third; an index taken
  // before the reordering would name another camera.
  EXPECT_EQ(drawn().canvases[0].cameraIndex, 2) << "the canvas follows its camera";

  // Without the sampling image, the depths alone decide.
  view->gameObject().setActive(false);
  step();
  EXPECT_EQ(idsOf(), (std::vector<uint64_t>{u, sc, s}));
  EXPECT_EQ(drawn().canvases[0].cameraIndex, 1);
}

}  // namespace
