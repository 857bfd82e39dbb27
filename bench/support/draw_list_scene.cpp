/*
 * Builds one fixed benchmark scene in code, with every position, colour and layer derived from
 * loop counters, so each run sets up the same objects. The constructor does all the work: it
 * writes the animation assets, registers the types and sorting layers the scene uses, then creates
 * the camera, shapes, animated objects and canvas. Last it steps the engine a few frames, so a
 * caller gets a scene that is already running through engine().
 */
#include "bench/support/draw_list_scene.hpp"

#include "platform/anim/anim_assets.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/register_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/register_types.hpp"
#include "platform/ui/text.hpp"

namespace tenring::bench {

using namespace plat;

namespace {

// A looping bob and turn for the animated objects.
constexpr const char* kClip = R"({"wrapMode": "loop", "length": 2,
  "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1.5], [2, 0]]},
             {"property": "localEulerAngles.z", "keys": [[0, 0], [2, 360]], "interpolation": "linear"},
             {"property": "localScale.x", "keys": [[0, 1], [1, 1.3], [2, 1]]}]})";
// The clip is named by its path below "clips/" without the ".clip.json" ending, so this text, the
// two writeAsset paths and the loadController call must change together.
constexpr const char* kController = R"({"layers": [{"name": "Base Layer", "defaultState": "bob",
  "states": [{"name": "bob", "clip": "bench/bob", "loop": true}]}]})";

void portrait(EngineOptions& o) {
  o.screenWidth = 768;
  o.screenHeight = 1360;
}

}  // namespace

DrawListScene::DrawListScene() : bench_({}, portrait) {
  bench_.writeAsset("clips/bench/bob.clip.json", kClip);
  bench_.writeAsset("clips/bench/bob.controller.json", kController);
  registerUiTypes();
  registerAnimTypes();
  RenderSystem::install();
  // These names must cover the `layers` array below, whose entries are passed to
  // setSortingLayerName.
  SortingLayers::set({"Background", "Default", "Foreground"});
  Engine& e = engine();

  GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -30});
  cam.addComponent<Camera>();

  // 200 shapes in 20 groups, of every built-in kind and on three layers.
  const ShapeKind kinds[] = {ShapeKind::Quad, ShapeKind::Disc, ShapeKind::Ring, ShapeKind::Box, ShapeKind::Sphere};
  const char* layers[] = {"Background", "Default", "Foreground"};
  for (int g = 0; g < 20; ++g) {
    GameObject& group = e.createObject("group");
    const int groupRow = g / 5;
    // Five groups to a row, 6 units apart, centred on the origin: x runs from -12 to 12 and y from
    // -9 to 9. Group 7 is column 2 of row 1, at (0, -3).
    group.transform().setPosition({static_cast<float>(g % 5) * 6 - 12, static_cast<float>(groupRow) * 6 - 9, 0});
    for (int i = 0; i < 10; ++i) {
      // n runs from 0 to 199 over the whole scene. Kind, layer and order take it modulo 5, 3 and
      // 4, which share no factor, so a combination repeats only after 60 shapes. Shape 37 is a
      // Ring on "Default" with order 1.
      const int n = g * 10 + i;
      GameObject& s = e.createObject("shape");
      s.transform().setParent(&group.transform(), false);
      const int shapeRow = i / 5;
      s.transform().setLocalPosition({static_cast<float>(i % 5) - 2, static_cast<float>(shapeRow), n % 7 * 0.5f});
      auto* r = s.addComponent<ShapeRenderer>();
      r->shape = kinds[n % 5];
      r->size = Vec3(0.8f);
      r->color = {static_cast<float>(n % 3) / 2, 0.5f, 1, 1};
      r->setSortingLayerName(layers[n % 3]);
      r->setSortingOrder(n % 4);
    }
  }

  // 20 animated objects.
  auto controller = loadController("bench/bob").valueOr(nullptr);
  // All twenty share one controller. A failed load does not stop the scene here; it is passed on
  // as a null controller.
  for (int i = 0; i < 20; ++i) {
    GameObject& a = e.createObject("animated");
    a.transform().setPosition({static_cast<float>(i) - 10, -12, -2});
    a.addComponent<ShapeRenderer>()->shape = ShapeKind::Disc;
    a.addComponent<Animator>()->setController(controller);
  }

  // 50 screen elements: 5 panels, each an image with 5 images and 4 texts.
  GameObject& ui = e.createObject("UI", true);
  ui.addComponent<Canvas>();
  for (int p = 0; p < 5; ++p) {
    GameObject& panel = e.createObject("panel", true);
    panel.transform().setParent(&ui.transform(), false);
    RectTransform* prt = panel.rectTransform();
    // Each panel spans 0.15 of the height with a gap of 0.03 to the next; the last, p = 4, reaches
    // from 0.72 to 0.87.
    prt->setAnchorMin({0.1f, 0.18f * static_cast<float>(p)});
    prt->setAnchorMax({0.9f, 0.18f * static_cast<float>(p) + 0.15f});
    prt->setSizeDelta({0, 0});
    panel.addComponent<Image>()->color = {0, 0, 0, 0.5f};
    for (int k = 0; k < 9; ++k) {
      GameObject& el = e.createObject("element", true);
      el.transform().setParent(&panel.transform(), false);
      RectTransform* rt = el.rectTransform();
      rt->setAnchorMin({0.1f * static_cast<float>(k) + 0.05f, 0.5f});
      rt->setAnchorMax(rt->anchorMin());
      rt->setSizeDelta({60, 60});
      if (k < 5) {
        auto* img = el.addComponent<Image>();
        // Of the five images, k = 1 and k = 3 are partly filled, to 0.3 and 0.9; the even ones
        // keep the default type.
        if (k % 2) {
          img->type = ImageType::Filled;
          img->fillAmount = 0.3f * static_cast<float>(k);
        }
      } else {
        auto* t = el.addComponent<Text>();
        // Both strings nest size and colour tags, so the scene includes marked-up text. Nothing
        // here formats the "{0}"; it stays as written.
        t->text =
            k % 2 ? "SHOT<size=80><color=#FF4638> 3</color></size>" : "{0}<color=cyan><size=26> pts</size></color>";
        t->bestFit = k == 5;
      }
    }
  }
  for (int i = 0; i < 3; ++i) e.step(1.f / 60.f);
}

}  // namespace tenring::bench
