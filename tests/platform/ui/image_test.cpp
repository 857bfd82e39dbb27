/*
 * Checks what an image contributes to a frame: its fill geometry, its native and aspect-kept
 * sizes, meshes handed to a canvas renderer, and colours driven by animation clips. The fill test
 * calls buildQuadGeometry directly and measures the triangles with area() and covers(), without
 * the fixture. The drawing tests change a component, run a frame and read the resulting items
 * through drawn(). The clip test writes its assets first, since the animator it then instantiates
 * names them.
 */
#include "platform/ui/image.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/anim/register_types.hpp"
#include "platform/core/template.hpp"
#include "platform/render/material.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas_renderer.hpp"
#include "platform/ui/image_geometry.hpp"
#include "platform/ui/text.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;

class Images : public ui_test::UiFixture {
 protected:
  std::shared_ptr<Sprite> sprite(int w, int h, float ppu = 100) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    return Sprite::create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, ppu);
  }
};

// Triangles wound the wrong way subtract and overlapping ones count twice, so either shows up as a
// wrong total. An empty list gives 0.
float area(const std::vector<UiVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    // Clockwise triangles have a negative signed area in a y-up frame.
    a += -((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// A point is inside a triangle when it lies on the same side of its three edges. Either winding is
// accepted, and a point on an edge counts as covered, so the probes stay off the fill's
// boundaries.
bool covers(const std::vector<UiVertex>& v, Vec2 pt) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y); };
    float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
    if ((d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0)) return true;
  }
  return false;
}

TEST(ImageFill, FilledGeometryCoversTheRightShare) {
  // A 100 x 100 rect from (0, 0); points to probe near the corners.
  const Vec2 lowerLeft{5, 5}, upperLeft{5, 95}, upperRight{95, 95}, lowerRight{95, 5};
  struct Case {
    FillMethod method;
    // As the cases show, 0 and 1 are left and right for horizontal fills, bottom and top for
    // vertical ones; a radial fill starts at the bottom, right, top or left for 0 to 3.
    int origin;
    bool clockwise;
    float amount;
    // Share of the area, equal to the amount in the radial cases because they stop at multiples of
    // an eighth. An angular sweep of 0.1 would cover 50 * 50 * tan(36 degrees) / 2 = 908 of the
    // 10000 square units, not 1000.
    float share;
    std::vector<Vec2> in, out;
  } cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {lowerLeft, upperLeft}, {upperRight, lowerRight}},
      {FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {upperRight, lowerRight}, {lowerLeft, upperLeft}},
      {FillMethod::Vertical, 0, true, 0.5f, 0.5f, {lowerLeft, lowerRight}, {upperLeft, upperRight}},
      {FillMethod::Vertical, 1, true, 0.25f, 0.25f, {upperLeft, upperRight}, {lowerLeft, lowerRight}},
      // From the top, clockwise: the upper-right eighth first.
      {FillMethod::Radial360, 2, true, 0.125f, 0.125f, {{60, 95}}, {upperLeft, lowerRight}},
      {FillMethod::Radial360, 2, false, 0.125f, 0.125f, {{40, 95}}, {upperRight}},
      {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {lowerLeft}, {lowerRight, upperRight, upperLeft}},
      {FillMethod::Radial360, 1, true, 0.5f, 0.5f, {lowerLeft, lowerRight}, {upperLeft, upperRight}},
      {FillMethod::Radial360, 3, false, 0.75f, 0.75f, {lowerLeft, lowerRight, upperRight}, {upperLeft}},
      {FillMethod::Radial360, 2, true, 1.f, 1.f, {lowerLeft, upperLeft, upperRight, lowerRight}, {}},
      {FillMethod::Radial360, 2, true, 0.f, 0.f, {}, {lowerLeft, upperRight}},
  };
  std::vector<UiVertex> v;
  for (const Case& c : cases) {
    UiItem item;
    item.rect = {0, 0, 100, 100};
    item.uvRect = {0.5f, 0, 0.5f, 1};
    item.imageType = ImageType::Filled;
    item.fillMethod = c.method;
    item.fillOrigin = c.origin;
    item.fillClockwise = c.clockwise;
    item.fillAmount = c.amount;
    // The vector is reused, so the builder has to replace its contents: the empty fill follows the
    // full one and would otherwise measure 10000.
    buildQuadGeometry(item, v);
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    EXPECT_NEAR(area(v), c.share * 10000.f, 1.f) << what;
    for (Vec2 p : c.in) EXPECT_TRUE(covers(v, p)) << what << " at " << p.x << "," << p.y;
    for (Vec2 p : c.out) EXPECT_FALSE(covers(v, p)) << what << " at " << p.x << "," << p.y;
    for (const UiVertex& u : v) {
      // The fill crops the texture and does not squeeze it: at x = 30 the fill from the left must
      // reach u = 0.5 + 0.15 = 0.65, inside the right half given by uvRect.
      EXPECT_NEAR(u.uv.x, 0.5f + 0.5f * u.position.x / 100.f, 1e-5f) << what;
      EXPECT_NEAR(u.uv.y, u.position.y / 100.f, 1e-5f) << what;
    }
  }
}

TEST_F(Images, NativeSizePreserveAspectAndEmptyFills) {
  Canvas& c = canvas("UI");
  GameObject& g = element(c, "img", {{0.2f, 0.2f}, {0.8f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* img = g.addComponent<Image>();
  img->setNativeSize();
  EXPECT_EQ(g.rectTransform()->sizeDelta(), Vec2(0.f)) << "nothing without a sprite";

  // The size is pixels * 100 / pixels per unit: 200 x 100 at 200 gives 100 x 50, and 64 x 64 at 50
  // gives 128 x 128.
  struct Case {
    int w, h;
    float ppu;
    Vec2 size;
  } cases[] = {{200, 100, 100, {200, 100}}, {200, 100, 200, {100, 50}}, {64, 64, 50, {128, 128}}};
  for (const Case& k : cases) {
    img->sprite = sprite(k.w, k.h, k.ppu);
    img->setNativeSize();
    EXPECT_EQ(g.rectTransform()->sizeDelta(), k.size);
    EXPECT_EQ(g.rectTransform()->anchorMax(), Vec2(0.2f)) << "anchors meet at their minimum";
    // Holds because the anchors have met; with them still 0.6 of the canvas apart, the width would
    // include that stretch as well.
    EXPECT_EQ(g.rectTransform()->rect().width, k.size.x);
  }

  // A wide sprite in a square rect keeps its shape, placed by the pivot.
  g.rectTransform()->setSizeDelta({100, 100});
  img->sprite = sprite(200, 100);
  img->preserveAspect = true;
  // Fitting 200 x 100 into 100 x 100 halves it to 100 x 50. The 50 units left over are split by
  // the pivot: 25 below at 0.5, none below at 0.
  EXPECT_EQ(img->drawnRect(), (Rect{-50, -25, 100, 50}));
  g.rectTransform()->setPivot({0, 0});
  EXPECT_EQ(img->drawnRect(), (Rect{0, 0, 100, 50}));

  img->type = ImageType::Filled;
  img->fillAmount = 0;
  step();
  EXPECT_EQ(drawn().canvases[0].itemCount, 0u) << "an empty fill draws nothing";
  img->fillAmount = 0.4f;
  img->fillMethod = FillMethod::Vertical;
  step();
  ASSERT_EQ(drawn().uiItems.size(), 1u);
  const UiItem& item = drawn().uiItems[0];
  EXPECT_FLOAT_EQ(item.fillAmount, 0.4f);
  EXPECT_EQ(item.fillMethod, FillMethod::Vertical);
  EXPECT_EQ(item.material.texture, img->sprite->texture().get());
}

TEST_F(Images, CanvasRenderersDrawTheirOwnMeshes) {
  Canvas& c = canvas("UI");
  GameObject& g = element(c, "gauge");
  auto* cr = g.addComponent<CanvasRenderer>();
  step();
  EXPECT_TRUE(drawn().uiItems.empty());
  Mesh m;
  m.setVertices({{0, 0, 0}, {0, 10, 0}, {10, 0, 0}});
  m.triangles = {0, 1, 2};
  cr->setMesh(m);
  cr->setMaterialCount(1);
  auto mat = std::make_shared<Material>(Shader::find("UI"));
  mat->setColor("_Color", {0, 0, 1, 1});
  cr->setMaterial(mat, 0);
  cr->setMaterial(mat, 3);  // outside the count: ignored
  m.triangles.clear();      // the renderer keeps its own copy
  step();
  ASSERT_EQ(drawn().uiItems.size(), 1u);
  EXPECT_EQ(drawn().uiItems[0].kind, UiKind::Mesh);
  EXPECT_EQ(drawn().uiItems[0].mesh->triangleCount(), 1);
  EXPECT_TRUE(render_test::sameColor(drawn().uiItems[0].material.color, {0, 0, 1, 1}));
  cr->clear();
  step();
  EXPECT_TRUE(drawn().uiItems.empty());
}

}  // namespace

namespace {

class ImageClips : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The template below uses an Animator, whose type must be known before instantiate() reads it.
    plat::registerAnimTypes();
  }
};

// A dimmer fading in, and a caption turning red: clips reach the colour of
// every screen graphic, images and texts alike.
TEST_F(ImageClips, ClipsDriveTheColourOfScreenGraphics) {
  writeAsset("clips/fade.clip.json", R"({"length": 1, "curves": [
      {"path": "Dim", "component": "Image", "property": "color.a", "keys": [[0, 0], [1, 0.6]], "interpolation": "linear"},
      {"path": "Caption", "component": "Text", "property": "color.g", "keys": [[0, 1], [1, 0]], "interpolation": "linear"},
      {"path": "Caption", "component": "Text", "property": "color.b", "keys": [[0, 1], [1, 0]], "interpolation": "linear"}]})");
  writeAsset("clips/fade.controller.json", R"({"layers": [{"states": [{"name": "in", "clip": "fade"}]}]})");
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "name": "Window", "sizeDelta": [100, 100], "components": [{"type": "Animator", "controller": "fade"}],
    "children": [{"name": "Dim", "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
                 {"name": "Caption", "components": [{"type": "Text", "color": [1, 1, 1, 1]}]}]})"));
  Result<GameObject*> built = instantiate(Template{"Window", "test", doc});
  ASSERT_TRUE(built);
  stepSeconds(0.5f);
  // Halfway through the one-second clip, alpha is 0.6 * 0.5 = 0.3 and green is 1 - 0.5 = 0.5. Both
  // are 1 in the template, so these values come from the clip; red has no curve and keeps its
  // authored value.
  const Color dim = (*built)->transform().find("Dim")->gameObject().getComponent<Image>()->color;
  const Color caption = (*built)->transform().find("Caption")->gameObject().getComponent<Text>()->color;
  EXPECT_NEAR(dim.a, 0.3f, 0.02f);
  EXPECT_EQ(dim.r, 0.f);
  EXPECT_NEAR(caption.g, 0.5f, 0.02f);
  EXPECT_EQ(caption.r, 1.f);
}

}  // namespace
