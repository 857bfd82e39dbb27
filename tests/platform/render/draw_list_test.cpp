#include "platform/render/draw_list.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/space/camera.hpp"
#include "tests/platform/render/render_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

// Two cameras at z -10 looking along +z: "main" (perspective, depth 0, every
// layer but 5) and "top" (orthographic, depth 1, layer 5 only).
class TwoCameras : public render_test::RenderFixture {
 protected:
  // The pixel rectangles below are those of a landscape window.
  void configure(plat::EngineOptions& o) override {
    o.screenWidth = 1360;
    o.screenHeight = 768;
  }
  void SetUp() override {
    RenderFixture::SetUp();
    SortingLayers::set({"Background", "Default", "Foreground"});
    GameObject& top = place("top", {0, 0, -10});
    top_ = top.addComponent<Camera>();
    top_->depth = 1;
    top_->orthographic = true;
    top_->cullingMask = 1u << 5;
    top_->clearDepthOnly = true;
    GameObject& main = place("main", {0, 0, -10});
    main.setTag("MainCamera");
    main_ = main.addComponent<Camera>();
    main_->cullingMask = ~(1u << 5);
  }

  ShapeRenderer* shape(const char* name, Vec3 at, const char* layer = "Default", int order = 0, int gameLayer = 0) {
    auto* r = place(name, at, gameLayer).addComponent<ShapeRenderer>();
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return r;
  }

  std::vector<std::string> namesOf(const CameraPass& pass) {
    std::vector<std::string> out;
    for (const DrawItem& item : drawn().itemsOf(pass)) out.push_back(nameOf(item.objectId));
    return out;
  }
  std::string nameOf(uint64_t id) {
    std::string found = "?";
    engine().forEachObject(true, [&](GameObject& g) {
      if (g.instanceId() == id) found = g.name();
      return found == "?";
    });
    return found;
  }

  Camera *main_ = nullptr, *top_ = nullptr;
};

TEST_F(TwoCameras, EachCameraListsWhatItSeesSortedBackToFront) {
  auto* a = shape("A", {0, 0, 10});
  auto* b = shape("B", {1, 0, 20});
  auto* c = shape("C", {0, 0, 5}, "Default", 1);
  auto* d = shape("D", {0, 0, 0}, "Default", 0, 5);
  auto* e = shape("E", {0, 0, 0});
  e->gameObject().setActive(false);
  auto* f = shape("F", {0, 0, 0});
  f->setEnabled(false);
  auto* g = shape("G", {0, 0, -30});  // behind the main camera
  auto* h = shape("H", {0, 0, 1}, "Foreground", -5);
  auto* i = shape("I", {0, 0, 3}, "Background", 10);
  auto* j = shape("J", {0, 0, 15}, "NoSuchLayer");  // drawn as Default
  step();

  const DrawList& list = drawn();
  ASSERT_EQ(list.cameras.size(), 2u);
  EXPECT_EQ(nameOf(list.cameras[0].objectId), "main");
  EXPECT_EQ(nameOf(list.cameras[1].objectId), "top");
  EXPECT_TRUE(list.cameras[1].clearDepthOnly);
  EXPECT_EQ(list.cameras[0].pixelRect, (Rect{0, 0, 1360, 768}));
  EXPECT_EQ(namesOf(list.cameras[0]), (std::vector<std::string>{"I", "B", "J", "A", "C", "H"}));
  EXPECT_EQ(namesOf(list.cameras[1]), (std::vector<std::string>{"D"}));

  const DrawItem& itemA = list.itemsOf(list.cameras[0])[3];
  EXPECT_NEAR(itemA.distance, 20.f, 1e-4f);
  EXPECT_EQ(itemA.sortingLayer, 1);
  EXPECT_EQ(list.itemsOf(list.cameras[0])[0].sortingLayer, 0);

  for (Renderer* r : std::initializer_list<Renderer*>{a, b, c, d, h, i, j}) EXPECT_TRUE(r->isVisible()) << r->name();
  for (Renderer* r : std::initializer_list<Renderer*>{e, f, g}) EXPECT_FALSE(r->isVisible()) << r->name();

  // Moving G in front of the camera brings it in; destroying A drops it in
  // the frame it is destroyed.
  g->transform().setPosition({0, 0, 30});
  engine().destroy(a->gameObject());
  step();
  EXPECT_EQ(namesOf(drawn().cameras[0]), (std::vector<std::string>{"I", "G", "B", "J", "C", "H"}));
}

TEST_F(TwoCameras, TheListKeepsItsStorageFromFrameToFrame) {
  for (int k = 0; k < 30; ++k) shape("s", {static_cast<float>(k % 5), 0, static_cast<float>(k)});
  step();
  const DrawItem* items = drawn().items.data();
  const size_t capacity = drawn().items.capacity();
  step(3);
  EXPECT_EQ(drawn().items.size(), 30u);
  EXPECT_EQ(drawn().items.data(), items);
  EXPECT_EQ(drawn().items.capacity(), capacity);
}

TEST_F(TwoCameras, EachRendererKindDescribesItsGeometry) {
  GameObject& t = place("text", {0, 0, 0});
  auto* text = t.addComponent<TextMesh>();
  text->text = "score <color=yellow>10</color>\nnext";
  text->fontSize = 20;
  text->characterSize = 0.5f;
  text->anchor = TextAnchor::MiddleCenter;
  t.addComponent<MeshRenderer>();

  GameObject& m = place("mesh", {2, 0, 0});
  m.addComponent<MeshFilter>()->mesh = Mesh::makeBox();
  m.addComponent<MeshRenderer>();

  GameObject& tr = place("trail", {-3, 0, 0});
  auto* trail = tr.addComponent<TrailRenderer>();
  trail->time = 1;
  trail->startWidth = 0.2f;
  trail->endWidth = 0;
  trail->minVertexDistance = 0.05f;
  for (int k = 0; k < 10; ++k) {
    tr.transform().translate({0.1f, 0, 0});
    step();
  }

  const DrawList& list = drawn();
  const DrawItem *textItem = nullptr, *meshItem = nullptr, *trailItem = nullptr;
  for (const DrawItem& item : list.itemsOf(list.cameras[0])) {
    if (item.kind == DrawKind::Text) textItem = &item;
    if (item.kind == DrawKind::Mesh) meshItem = &item;
    if (item.kind == DrawKind::Trail) trailItem = &item;
  }
  ASSERT_TRUE(textItem && meshItem && trailItem);

  auto runs = list.runsOf(textItem->text);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(list.runText(runs[0]), "score ");
  EXPECT_EQ(list.runText(runs[1]), "10");
  EXPECT_EQ(list.runText(runs[2]), "next");
  EXPECT_EQ(runs[2].line, 1);
  EXPECT_FLOAT_EQ(runs[0].style.size, 20.f);
  EXPECT_FLOAT_EQ(textItem->text.unitsPerSize, 0.05f);
  EXPECT_EQ(textItem->text.anchor, TextAnchor::MiddleCenter);
  EXPECT_NEAR(textItem->worldBounds.center.y, 0.f, 1e-4f) << "centred on its origin";

  EXPECT_EQ(meshItem->mesh->triangleCount(), 12);
  EXPECT_NEAR(meshItem->worldBounds.center.x, 2.f, 1e-5f);
  EXPECT_EQ(meshItem->material.shader, ShaderKind::Lit);

  auto points = list.pointsOf(*trailItem);
  ASSERT_GE(points.size(), 5u);
  EXPECT_NEAR(points.back().position.x, tr.transform().position().x, 1e-5f) << "the head is at the object";
  EXPECT_NEAR(points.back().width, 0.2f, 1e-5f);
  for (size_t k = 1; k < points.size(); ++k) EXPECT_GE(points[k].width, points[k - 1].width) << "older is thinner";

  // Points older than the trail's time go.
  step(90);
  EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TwoCameras, ScenesDescribeRenderersAndLighting) {
  writeAsset("resources/tex/dot.png", render_test::pngHeader(32, 32));
  writeAsset("resources/materials/red.mat.json", R"({"shader": "Unlit", "color": [1, 0, 0, 1]})");
  writeAsset("scenes/shapes.json", R"({"objects": [
    {"name": "Lights", "components": [{"type": "SceneLighting", "fog": true, "fogColor": "#808080",
       "fogDensity": 0.05, "ambientSky": [0.5, 0.5, 1]}]},
    {"name": "Ring", "position": [0, 0, 5], "components": [{"type": "ShapeRenderer", "shape": "ring",
       "innerRatio": 0.5, "segments": 16, "size": [2, 2, 1], "material": "materials/red",
       "sortingOrder": 3}]},
    {"name": "Dot", "position": [1, 0, 5], "components": [{"type": "SpriteRenderer", "sprite": "tex/dot",
       "color": [1, 1, 1, 0.5], "material": {"shader": "Sprite", "floats": {"_Fill": 0.5}}}]},
    {"name": "Tri", "position": [-1, 0, 5], "components": [
       {"type": "MeshFilter", "mesh": {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]}},
       {"type": "MeshRenderer"}]}
  ]})");
  ASSERT_OK(engine().scenes().loadImmediately("shapes", LoadMode::Additive));
  step();
  const DrawList& list = drawn();
  ASSERT_EQ(list.cameras.size(), 2u);
  EXPECT_TRUE(list.lighting.fog);
  EXPECT_FLOAT_EQ(list.lighting.fogDensity, 0.05f);
  EXPECT_TRUE(render_test::sameColor(list.lighting.ambientSky, {0.5f, 0.5f, 1, 1}));
  auto items = list.itemsOf(list.cameras[0]);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(nameOf(items.back().objectId), "Ring") << "the highest order comes last";
  EXPECT_EQ(items.back().mesh->triangleCount(), 32);
  EXPECT_TRUE(render_test::sameColor(items.back().material.color, {1, 0, 0, 1}));
  for (const DrawItem& item : items) {
    if (nameOf(item.objectId) != "Dot") continue;
    EXPECT_EQ(item.kind, DrawKind::SpriteQuad);
    EXPECT_FLOAT_EQ(item.material.fill, 0.5f);
    EXPECT_FLOAT_EQ(item.material.color.a, 0.5f);
    ASSERT_NE(item.material.texture, nullptr);
    EXPECT_EQ(item.material.texture->width, 32);
  }

  struct Bad {
    const char* components;
    const char* error;
  } bad[] = {
      {R"([{"type": "ShapeRenderer", "material": "materials/none"}])",
       "component 'ShapeRenderer', field 'material': no material at 'materials/none'"},
      {R"([{"type": "ShapeRenderer", "shape": "star"}])", "field 'shape': unknown value \"star\""},
      {R"([{"type": "SpriteRenderer", "sprite": {"rect": [0, 0, 0, 1]}}])", "field 'sprite'"},
      {R"([{"type": "MeshFilter", "mesh": {"vertices": [], "triangles": [0, 1, 2]}}])", "out of range"},
  };
  for (const Bad& b : bad) {
    writeAsset("scenes/bad.json", std::string(R"({"objects": [{"name": "X", "components": )") + b.components + "}]}");
    std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately("bad", LoadMode::Additive));
    EXPECT_NE(error.find(b.error), std::string::npos) << error;
    EXPECT_NE(error.find("object 'X'"), std::string::npos) << error;
  }
}

// The pass order for render targets on hand-made lists: a chain of targets
// whatever the depths, scene items that sample, and a ring that keeps its
// depth order.
TEST(PassOrder, TargetsAreDrawnBeforeThePassesSamplingThem) {
  struct Pass {
    const char* target;   // drawn into ("" the screen)
    const char* samples;  // a target its item samples ("" none)
  };
  struct Case {
    const char* what;
    std::vector<Pass> passes;  // in depth order
    std::vector<int> want;     // the old indices in the new order
  } cases[] = {
      {"screen first by depth", {{"", "b"}, {"b", ""}}, {1, 0}},
      {"a chain of targets", {{"", "a"}, {"a", "b"}, {"b", ""}}, {2, 1, 0}},
      {"no sampling keeps the depths", {{"", ""}, {"a", ""}}, {0, 1}},
      {"a sample of an unknown target", {{"", "zz"}, {"a", ""}}, {0, 1}},
      {"a ring keeps the depths", {{"a", "b"}, {"b", "a"}}, {0, 1}},
      {"a pass may show its own target", {{"a", "a"}, {"", ""}}, {0, 1}},
  };
  std::vector<std::shared_ptr<Texture>> textures;
  for (const Case& c : cases) {
    DrawList list;
    for (size_t i = 0; i < c.passes.size(); ++i) {
      CameraPass& pass = list.cameras.emplace_back();
      pass.target = c.passes[i].target;
      pass.objectId = i;
      pass.firstItem = static_cast<uint32_t>(list.items.size());
      if (*c.passes[i].samples) {
        textures.push_back(renderTargetTexture(c.passes[i].samples));
        DrawItem& item = list.items.emplace_back();
        item.material.texture = textures.back().get();
        pass.itemCount = 1;
      }
      CanvasPass& canvas = list.canvases.emplace_back();
      canvas.cameraIndex = static_cast<int>(i);
      canvas.objectId = i;
    }
    orderPassesForTargets(list);
    std::vector<int> got;
    for (const CameraPass& p : list.cameras) got.push_back(static_cast<int>(p.objectId));
    EXPECT_EQ(got, c.want) << c.what;
    for (const CanvasPass& canvas : list.canvases)
      EXPECT_EQ(list.cameras[static_cast<size_t>(canvas.cameraIndex)].objectId, canvas.objectId) << c.what;
  }
}

}  // namespace
