/*
 * Builds small scenes, steps the engine, and checks what the drawing components leave in images,
 * renderers, materials, the sky, trails, particles and canvas drawers. The first test is a table:
 * each case arranges objects under an inactive root, the root is switched on, frames pass, and the
 * returned check reads the result. The later tests build their objects directly, several of them
 * switching components off and on or changing meshes and lists between frames. The mesh tests
 * share one four-corner mesh whose coordinates make centring, scaling and corner order visible in
 * the numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/shader.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_renderer.hpp"
#include "platform/ui/image.hpp"
#include "shell/visual/drawing.hpp"
#include "shell/visual/ui_geometry.hpp"
#include "tests/shell/visual/visual_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Vec2;
using plat::Vec3;

class DrawingTest : public visual_testing::VisualFixture {
 protected:
  void SetUp() override {
    VisualFixture::SetUp();
    writeAsset("resources/materials/tint.mat.json", R"({"shader": "Unlit", "color": "#FF0000"})");
  }
  // `arrange` builds the case under `root` (inactive while it does, so that
  // fields set by code are in place before the hooks run) and returns the
  // check made after `frames` frames.
  struct Case {
    const char* what;
    // With 0 the check sees what enabling alone has done; a positive number is for effects that
    // need frames to show.
    int frames;
    // The outer function creates the objects and returns a closure that points at them, so the
    // check has to run before the root is destroyed. A capture such as [&g] reaches the scene
    // object itself, because g is a reference and not a local copy.
    std::function<std::function<void()>(GameObject& root)> arrange;
  };
  void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      GameObject& root = make("case");
      root.setActive(false);
      std::function<void()> check = c.arrange(root);
      root.setActive(true);
      step(c.frames);
      // An ASSERT that fails inside the check returns from that closure only, so the clean-up
      // below still happens and the remaining cases still run.
      check();
      engine().destroy(root);
      // The paused-particles case sets the scale to 0 while arranging. Without this line the cases
      // after it would run with the game paused.
      plat::Time::setTimeScale(1);
      step();
    }
  }
};

TEST_F(DrawingTest, ComponentsChangeWhatIsDrawn) {
  // The components are given the layer by name, while renderer and canvas report an index; the
  // index returned here links the two.
  const int front = plat::SortingLayers::add("Front");
  std::vector<Case> cases = {
      {"TqImageSetColor colours its image when enabled, and every frame with everyFrame", 2,
       [this](GameObject& root) {
         auto* once = make("once", &root, true).addComponent<plat::Image>();
         auto* always = make("always", &root, true).addComponent<plat::Image>();
         const plat::Color red{1, 0, 0, 1};
         auto* a = once->gameObject().addComponent<TqImageSetColor>();
         a->startColor = red;
         auto* b = always->gameObject().addComponent<TqImageSetColor>();
         b->startColor = red;
         b->everyFrame = true;
         return [this, once, always, red] {
           EXPECT_EQ(once->color, red);
           EXPECT_EQ(always->color, red);
           // Something else recolours both after their enabling.
           once->color = {0, 0, 1, 1};
           always->color = {0, 0, 1, 1};
           // One frame tells the two apart: the component without everyFrame did its work when
           // enabled and leaves the blue, the other writes red again.
           step();
           EXPECT_EQ(once->color, plat::Color(0, 0, 1, 1)) << "once, when enabled";
           EXPECT_EQ(always->color, red) << "every frame";
         };
       }},
      {"TqCanvasToLayer moves the object's renderer, or its canvas, to the layer", 0,
       [this, front](GameObject& root) {
         auto* shape = make("shape", &root).addComponent<plat::ShapeRenderer>();
         shape->gameObject().addComponent<TqCanvasToLayer>()->sortingLayerName = "Front";
         GameObject& c = make("canvas", &root, true);
         auto* canvas = c.addComponent<plat::Canvas>();
         c.addComponent<TqCanvasToLayer>()->sortingLayerName = "Front";
         return [shape, canvas, front] {
           EXPECT_EQ(shape->sortingLayerIndex(), front);
           EXPECT_EQ(canvas->sortingLayerIndex(), front);
         };
       }},
      {"TqParticleToLayer moves the particles of its own system", 0,
       [this](GameObject& root) {
         GameObject& g = make("ptc", &root);
         auto* ptc = g.addComponent<plat::ParticleSystem>();
         g.addComponent<TqParticleToLayer>()->sortingLayerName = "Front";
         return [ptc] { EXPECT_EQ(ptc->renderer().sortingLayerName, "Front"); };
       }},
      {"RenderOrder sets the order when enabled, and keeps it with everyFrame", 1,
       [this](GameObject& root) {
         auto* once = make("once", &root).addComponent<plat::ShapeRenderer>();
         auto* kept = make("kept", &root).addComponent<plat::ShapeRenderer>();
         for (auto* r : {once, kept}) {
           auto* order = r->gameObject().addComponent<RenderOrder>();
           order->rend = r;
           order->orderNum = 4;
           order->everyFrame = r == kept;
         }
         return [this, once, kept] {
           EXPECT_EQ(once->sortingOrder(), 4);
           // Minus one plays the part of a later change by other code. After one frame it survives
           // on `once`, while `kept` is back at 4.
           once->setSortingOrder(-1);
           kept->setSortingOrder(-1);
           step();
           EXPECT_EQ(once->sortingOrder(), -1);
           EXPECT_EQ(kept->sortingOrder(), 4);
         };
       }},
      {"ShaderAssign gives a new lit material; ShaderCopyAssign relights the shared one", 0,
       [this](GameObject& root) {
         auto unlit = std::make_shared<plat::Material>(plat::Shader::find("Unlit"));
         auto* fresh = make("fresh", &root).addComponent<plat::ShapeRenderer>();
         auto* shared = make("shared", &root).addComponent<plat::ShapeRenderer>();
         auto* sharer = make("sharer", &root).addComponent<plat::ShapeRenderer>();
         // All three start on one material object, so a change made to that object shows on each
         // of them, while a replacement shows on one alone.
         for (auto* r : {fresh, shared, sharer}) r->setSharedMaterial(unlit);
         fresh->gameObject().addComponent<ShaderAssign>();
         shared->gameObject().addComponent<ShaderCopyAssign>();
         return [fresh, sharer, unlit] {
           // The check has to stop here on failure: ShaderCopyAssign makes `unlit` itself lit, so
           // if `fresh` still used it, the next line would pass for the wrong reason.
           ASSERT_NE(fresh->sharedMaterial(), unlit);
           EXPECT_EQ(fresh->sharedMaterial()->shaderKind(), plat::ShaderKind::Lit);
           EXPECT_EQ(unlit->shaderKind(), plat::ShaderKind::Lit) << "the shared material itself was switched";
           EXPECT_EQ(sharer->sharedMaterial(), unlit);
         };
       }},
      {"BgSetting makes its material the sky, when enabled and on UpdateLightMap", 0,
       [this](GameObject& root) {
         auto sky = std::make_shared<plat::Material>(plat::Shader::find("Skybox"));
         auto* bg = make("bg", &root).addComponent<BgSetting>();
         bg->skyMap = sky;
         return [bg, sky] {
           EXPECT_EQ(plat::RenderSettings::skybox(), sky);
           // Cleared so that the last expectation can be met by UpdateLightMap alone, not by the
           // sky left from enabling.
           plat::RenderSettings::setSkybox(nullptr);
           bg->UpdateLightMap();
           EXPECT_EQ(plat::RenderSettings::skybox(), sky);
         };
       }},
      {"TrailRenderOpt clears the trail for one frame and keeps its lifetime", 5,
       [this](GameObject& root) {
         GameObject& g = make("trail", &root);
         auto* trail = g.addComponent<plat::TrailRenderer>();
         // Set while the root is inactive, so the component finds 2 when it is enabled and mTime
         // can be compared with it.
         trail->time = 2;
         trail->minVertexDistance = 0.01f;
         auto* opt = g.addComponent<TrailRenderOpt>();
         return [this, &g, trail, opt] {
           EXPECT_FLOAT_EQ(opt->mTime, 2);
           // x goes 0, 1, 2, 3, 4, and each one-unit move is far above minVertexDistance. The
           // whole case lasts about 0.2 s, so no point drops out by age within the 2 s lifetime,
           // and a shorter trail must come from TrailReset.
           for (int i = 0; i < 5; ++i) {
             g.transform().setPosition({static_cast<float>(i), 0, 0});
             step();
           }
           ASSERT_GT(trail->positionCount(), 3);
           opt->TrailReset();
           g.transform().setPosition({9, 0, 0});
           step();
           EXPECT_EQ(trail->positionCount(), 1) << "only the point of this frame";
           EXPECT_FLOAT_EQ(trail->time, 2) << "the lifetime is back after the frame";
           g.transform().setPosition({10, 0, 0});
           step();
           EXPECT_EQ(trail->positionCount(), 2) << "the trail grows again";
         };
       }},
      {"UnscaledTimeParticle keeps its particles going while the game is paused", 10,
       [this](GameObject& root) {
         auto* paused = make("paused", &root).addComponent<plat::ParticleSystem>();
         GameObject& g = make("unscaled", &root);
         auto* going = g.addComponent<plat::ParticleSystem>();
         g.addComponent<UnscaledTimeParticle>();
         // At 60 a second, ten frames of 1/60 s give about ten particles; asking for at least 8
         // leaves a little room.
         for (auto* p : {paused, going}) p->emissionRate = 60;
         plat::Time::setTimeScale(0);
         return [paused, going] {
           EXPECT_EQ(paused->particleCount(), 0);
           EXPECT_GE(going->particleCount(), 8);
         };
       }},
      {"SpriteFitToScreen scales its sprite to the main camera's view", 0,
       [this](GameObject& root) {
         GameObject& cam = make("camera", &root);
         cam.setTag("MainCamera");
         auto* camera = cam.addComponent<plat::Camera>();
         camera->orthographic = true;
         camera->orthographicSize = 5;
         GameObject& g = make("sprite", &root);
         // Starting at 7 shows that the old scale is not multiplied in: z ends at 1.
         g.transform().setLocalScale({7, 7, 7});
         // 200 x 100 pixels at 100 pixels per unit: half extents 1 and 0.5.
         g.addComponent<plat::SpriteRenderer>()->sprite = plat::Sprite::create(nullptr, {0, 0, 200, 100});
         g.addComponent<SpriteFitToScreen>();
         return [&g] {
           const float w = static_cast<float>(plat::Screen::width()), h = static_cast<float>(plat::Screen::height());
           const Vec3 s = g.transform().localScale();
           // y is 5 * 3.53 = 17.65. The sprite is 2 units wide and 1 high, so x is halved: on a
           // screen twice as wide as high, x = 17.65 * 2 / 2 = 17.65. The sprite then measures
           // 35.3 by 17.65, the proportions of the screen.
           EXPECT_NEAR(s.x, 5 * 3.53f / h * w / 2, 1e-4);
           EXPECT_NEAR(s.y, 5 * 3.53f, 1e-4);
           EXPECT_EQ(s.z, 1);
         };
       }},
      {"SpriteFitToScreen without a sprite resets the scale only", 0,
       [this](GameObject& root) {
         GameObject& g = make("sprite", &root);
         g.transform().setLocalScale({7, 7, 7});
         g.addComponent<plat::SpriteRenderer>();
         g.addComponent<SpriteFitToScreen>();
         return [&g] { EXPECT_EQ(g.transform().localScale(), Vec3(1.f)); };
       }},
      {"StartAndFillRect covers its parent, grown by extendSize", 1,
       [this](GameObject& root) {
         GameObject& p = make("panel", &root, true);
         p.rectTransform()->setSizeDelta({400, 300});
         GameObject& g = make("fill", &p, true);
         plat::RectTransform* r = g.rectTransform();
         // Anchors, pivot, position and scale all start at values that would put the rectangle
         // elsewhere, so the corners match only if the component makes up for each.
         r->setAnchorMin({0.2f, 0.7f});
         r->setAnchorMax({0.3f, 0.9f});
         r->setPivot({0, 1});
         r->setAnchoredPosition({33, -12});
         r->setLocalScale({2, 2, 2});
         g.addComponent<StartAndFillRect>()->extendSize = 20;
         return [&p, r] {
           const auto outer = p.rectTransform()->worldCorners();
           const auto inner = r->worldCorners();
           // extendSize 20 is shared between opposite sides, 10 each, so the 400 by 300 panel
           // gives a fill of 420 by 320. The corners run bottom left, top left, top right, bottom
           // right.
           const Vec3 grow[4] = {{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}};
           for (int i = 0; i < 4; ++i) {
             EXPECT_NEAR(inner[i].x, outer[i].x + grow[i].x, 1e-3) << "corner " << i;
             EXPECT_NEAR(inner[i].y, outer[i].y + grow[i].y, 1e-3) << "corner " << i;
           }
         };
       }},
  };
  run(cases);
}

TEST_F(DrawingTest, SetImageMaterialByNameAndAMissingName) {
  GameObject& g = make("images", nullptr, true);
  auto* a = make("a", &g, true).addComponent<plat::Image>();
  auto* b = make("b", &g, true).addComponent<plat::Image>();
  auto* set = g.addComponent<SetImageMaterial>();
  set->images = {a, b};
  set->SetRenderMatNamed("materials/tint");
  ASSERT_NE(a->material, nullptr);
  EXPECT_EQ(a->material, plat::Material::load("materials/tint"));
  EXPECT_EQ(b->material, a->material);
  set->SetRenderMatNamed("materials/none");
  // Asked for twice on purpose: the images must keep the tint, and the log must hold one warning
  // for the name, not one for each call.
  set->SetRenderMatNamed("materials/none");
  EXPECT_EQ(b->material, plat::Material::load("materials/tint")) << "a missing material changes nothing";
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "materials/none"), 1) << loggedText();
  // A null material passed directly differs from a name that cannot be found: it is applied and
  // clears the images.
  set->SetRenderMat(nullptr);
  EXPECT_EQ(a->material, nullptr);
}

// Two triangles over four corners: 0 1 2 and 0 2 3.
std::shared_ptr<plat::Mesh> square() {
  auto m = std::make_shared<plat::Mesh>();
  // The corners span 1 to 3 on both axes, so the centre is (2, 2) and not the origin, and a
  // centred copy can be told from a plain one.
  m->setVertices({{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}});
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  return m;
}

TEST_F(DrawingTest, TrianglesBecomeQuadsWithARepeatedCorner) {
  const auto source = square();
  struct Row {
    const char* what;
    bool reverse;
    Vec3 centre;
    float scale;
    std::vector<int> corners;  // source vertex of each quad vertex
  };
  // The index list is 0 1 2 0 2 3. Read forwards, each triple is followed by its first corner: 0 1
  // 2 0, then 0 2 3 0. Read from the end it is 3 2 0 2 1 0, so the second triangle comes out
  // first, and each triple is followed by its last corner: 3 2 0 0, then 2 1 0 0.
  const Row rows[] = {
      {"in index order, the first corner repeated", false, {2, 2, 0}, 2, {0, 1, 2, 0, 0, 2, 3, 0}},
      {"from the end, the last corner reached repeated", true, {0, 0, 0}, 1, {3, 2, 0, 0, 2, 1, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    plat::Mesh out;
    quadsOfTriangles(*source, r.reverse, r.centre, r.scale, out);
    ASSERT_EQ(out.vertices.size(), r.corners.size());
    for (size_t i = 0; i < r.corners.size(); ++i) {
      const auto c = static_cast<size_t>(r.corners[i]);
      // The centre is taken off before scaling: in the first row corner 0 gives ((1, 1) - (2, 2))
      // * 2 = (-2, -2). The numbers are small and whole, so exact comparison holds in floating
      // point.
      EXPECT_EQ(out.vertices[i], (source->vertices[c] - r.centre) * r.scale) << i;
      EXPECT_EQ(out.uv[i], source->uv[c]) << i;
      EXPECT_EQ(out.normals[i], source->normals[c]) << i;
    }
    // Each quad is cut into 0 1 2 and 2 3 0, with 4 added for the second quad. As one corner
    // appears twice, the second half has no area and what is drawn is the source triangle.
    EXPECT_EQ(out.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_TRUE(out.colors.empty());
    EXPECT_TRUE(out.validate());
  }
  // A triangle naming a missing corner is left out.
  auto broken = square();
  // Four vertices have no corner 9. The first triangle is dropped whole, and the second still
  // gives its four vertices.
  broken->triangles = {0, 1, 9, 0, 2, 3};
  plat::Mesh out;
  quadsOfTriangles(*broken, false, Vec3(0.f), 1, out);
  EXPECT_EQ(out.vertices.size(), 4u);
}

TEST_F(DrawingTest, UIGeometryComponentsFillAndEmptyTheDrawer) {
  auto mat = std::make_shared<plat::Material>(plat::Shader::find("UI"));
  const auto mesh = square();

  // Built when enabled, from its own mesh, centred and scaled; emptied when disabled.
  GameObject& ui = make("ui mesh", nullptr, true);
  // Enabling builds the mesh at once, with no frame stepped in this part, so mesh, material and
  // scale have to be set first.
  ui.setActive(false);
  auto* meshRenderer = ui.addComponent<UIMeshRenderer>();
  meshRenderer->mesh = mesh;
  meshRenderer->material = mat;
  meshRenderer->scale = 3;
  ui.setActive(true);
  auto* drawer = ui.getComponent<plat::CanvasRenderer>();
  ASSERT_NE(drawer, nullptr) << "a drawer is added";
  ASSERT_TRUE(drawer->hasMesh());
  EXPECT_EQ(drawer->mesh()->vertices.size(), 8u);
  // Corner 0 at (1, 1) less the centre (2, 2) is (-1, -1), times 3 is (-3, -3). Reading the
  // indices from the end would have put corner 3 first, at (3, -3).
  EXPECT_EQ(drawer->mesh()->vertices[0], Vec3(-3, -3, 0));
  EXPECT_EQ(drawer->material(0), mat);
  ui.setActive(false);
  EXPECT_FALSE(drawer->hasMesh());
  meshRenderer->material = nullptr;
  ui.setActive(true);
  EXPECT_FALSE(drawer->hasMesh()) << "nothing without a material";

  // Rebuilt every frame from the object's mesh.
  GameObject& every = make("canvas mesh 2", nullptr, true);
  auto* filter = every.addComponent<plat::MeshFilter>();
  filter->mesh = mesh;
  every.addComponent<RenderMeshOnCanvas2>()->material = mat;
  step();
  auto* drawer2 = every.getComponent<plat::CanvasRenderer>();
  ASSERT_TRUE(drawer2->hasMesh());
  EXPECT_EQ(drawer2->mesh()->vertices[0], Vec3(3, 1, 0)) << "the last index first";
  filter->mesh = plat::Mesh::makeBox();
  step();
  // A box has 12 triangles, each becoming a quad of four vertices. The mesh was swapped with the
  // object left on, so a frame alone picks it up.
  EXPECT_EQ(drawer2->mesh()->vertices.size(), 12u * 4u);
  every.setActive(false);
  EXPECT_FALSE(drawer2->hasMesh());

  // Copied from the mesh drawer late in every frame, every material slot.
  GameObject& copy = make("copied", nullptr, true);
  copy.addComponent<plat::MeshFilter>()->mesh = mesh;
  auto* source = copy.addComponent<plat::MeshRenderer>();
  auto second = std::make_shared<plat::Material>();
  source->setSharedMaterials({mat, second});
  copy.addComponent<MeshRendererToCanvasRenderer>();
  step();
  auto* drawer3 = copy.getComponent<plat::CanvasRenderer>();
  ASSERT_TRUE(drawer3->hasMesh());
  // The four vertices arrive as they are: no quads are made and nothing is centred.
  EXPECT_EQ(drawer3->mesh()->vertices, mesh->vertices);
  ASSERT_EQ(drawer3->materialCount(), 2);
  EXPECT_EQ(drawer3->material(1), second);
  copy.setActive(false);
  EXPECT_FALSE(drawer3->hasMesh());
}

TEST_F(DrawingTest, CanvasMeshDrawsItsListsAndRefusesListsThatDoNotFit) {
  auto mat = std::make_shared<plat::Material>(plat::Shader::find("UI"));
  GameObject& g = make("canvas mesh", nullptr, true);
  g.setActive(false);
  auto* cm = g.addComponent<CanvasMesh>();
  cm->material = mat;
  cm->newVertices = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  cm->newUV = {{0, 0}, {0, 1}, {1, 1}};
  cm->newTriangles = {0, 1, 2};
  g.setActive(true);
  step();
  auto* drawer = g.getComponent<plat::CanvasRenderer>();
  ASSERT_TRUE(drawer->hasMesh());
  EXPECT_EQ(drawer->mesh()->vertices, cm->newVertices);
  EXPECT_EQ(drawer->material(0), mat);
  cm->newVertices.push_back({10, 0, 0});
  cm->newUV.push_back({1, 0});
  cm->newTriangles.insert(cm->newTriangles.end(), {0, 2, 3});
  step();
  EXPECT_EQ(drawer->mesh()->triangleCount(), 2) << "the lists are read every frame";
  // Breaks the lists in two ways: seven indices do not divide into triangles, and index 7 is past
  // the four vertices.
  cm->newTriangles.push_back(7);
  step(3);
  // The drawer is emptied, not left with the last good mesh, and three frames of bad lists log one
  // warning.
  EXPECT_FALSE(drawer->hasMesh());
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "CanvasMesh"), 1) << loggedText();
}

}  // namespace
