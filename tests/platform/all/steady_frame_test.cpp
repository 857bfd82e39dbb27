// Once a scene has run through its cycles, a frame allocates nothing on the
// heap: each kind of work the frame loop does, alone in a scene of its own,
// with every allocation of the program counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/support/counting_new.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/anim/anim_assets.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/block_pool.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/template.hpp"
#include "platform/pool/pools.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace plat;

// Counts the calls of the clip's event.
struct Ticker : Behaviour {
  int ticks = 0;
  void Tick() { ++ticks; }
};

// Switches another object off and on every `period` frames.
struct Blinker : Behaviour {
  GameObject* target = nullptr;
  int period = 15, frame = 0;
  void update() override {
    if (++frame % period == 0) target->setActive(!target->activeSelf());
  }
};

// Takes a copy from a pool every few frames; a routine gives it back later.
struct Spawner : Behaviour {
  Template spark;
  int frame = 0, spawned = 0;
  void update() override {
    if (++frame % 6 != 0) return;
    Transform* copy = Pools::create("sparks").spawn(spark, Vec3(static_cast<float>(frame % 5), 0, 0), math::identity());
    if (!copy) return;
    ++spawned;
    startRoutine([](Ref<Transform> t) -> Routine {
      co_await WaitSeconds{0.2f};
      if (SpawnPool* p = Pools::get("sparks"); p && t) p->despawn(*t.get());
    }(Ref<Transform>(copy)));
  }
};

// Looks an object up by name every frame, as game code does.
struct Finder : Behaviour {
  int found = 0;
  void update() override { found += Engine::current().find("Wanted") != nullptr; }
};

void registerTestTypes() {
  static const int key = 0;
  auto& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<Ticker>("SteadyTicker").method("Tick", &Ticker::Tick);
}

constexpr const char* kClip = R"({"wrapMode": "loop", "length": 0.5,
  "curves": [{"property": "localPosition.x", "keys": [[0, 0], [0.25, 2], [0.5, 0]]},
             {"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]},
             {"path": "Glow", "property": "active", "keys": [[0, 1], [0.2, 1], [0.2, 0]]}],
  "events": [{"time": 0.1, "function": "Tick"}, {"time": 0.3, "function": "Tick"}]})";
constexpr const char* kController = R"({"layers": [{"name": "Base Layer", "defaultState": "bob",
  "states": [{"name": "bob", "clip": "steady/bob", "loop": true}]}]})";
constexpr const char* kSpark = R"({"object": {"name": "Spark",
  "components": [{"type": "ShapeRenderer", "shape": "disc", "color": "#FFD54A"}]}})";

class SteadyFrame : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerPlatformTypes();
    registerTestTypes();
    EngineFixture::SetUp();
    writeAsset("clips/steady/bob.clip.json", kClip);
    writeAsset("clips/steady/bob.controller.json", kController);
    writeAsset("templates/spark.json", kSpark);
  }
};

// Something for the cameras to draw, so that the draw list is built.
void shape(Engine& e, const char* name) {
  GameObject& g = e.createObject(name);
  g.addComponent<ShapeRenderer>()->shape = ShapeKind::Quad;
}

GameObject& animated(Engine& e, const char* name) {
  GameObject& g = e.createObject(name);
  g.addComponent<ShapeRenderer>()->shape = ShapeKind::Disc;
  GameObject& glow = e.createObject("Glow");
  glow.transform().setParent(&g.transform(), false);
  g.addComponent<Ticker>();
  g.addComponent<Animator>()->setController(loadController("steady/bob").valueOr(nullptr));
  return g;
}

TEST_F(SteadyFrame, NothingIsAllocatedOnceTheSceneHasRunItsCycles) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> build;
    bool startsRoutines = false;  // their memory is reused only when blocks are pooled
  } cases[] = {
      {"cameras drawn in depth order, not in the order they were enabled",
       [](Engine& e) {
         for (float depth : {2.f, 0.f, 1.f}) {
           GameObject& cam = e.createObject("Camera");
           cam.transform().setPosition({0, 0, -10});
           cam.addComponent<Camera>()->depth = depth;
         }
         shape(e, "Quad");
       }},
      {"a canvas with an image and a text",
       [](Engine& e) {
         GameObject& ui = e.createObject("UI", true);
         ui.addComponent<Canvas>();
         GameObject& image = e.createObject("Image", true);
         image.transform().setParent(&ui.transform(), false);
         image.addComponent<Image>();
         GameObject& label = e.createObject("Label", true);
         label.transform().setParent(&ui.transform(), false);
         label.addComponent<Text>()->text = "SCORE <color=#FF4638>10.4</color>";
       }},
      {"an animator whose clip moves its object, switches a child and calls events",
       [](Engine& e) {
         e.createObject("Camera").addComponent<Camera>();
         animated(e, "Animated");
       }},
      {"an animated object switched off and on again",
       [](Engine& e) {
         GameObject& a = animated(e, "Animated");
         e.createObject("Blinker").addComponent<Blinker>()->target = &a;
       }},
      {"copies from a pool that routines give back",
       [](Engine& e) {
         e.createObject("Camera").addComponent<Camera>();
         Result<Template> spark = loadTemplateFile("spark");
         ASSERT_TRUE(spark) << spark.error().message();
         e.createObject("Spawner").addComponent<Spawner>()->spark = std::move(spark).value();
       },
       true},
      {"an object looked up by name every frame",
       [](Engine& e) {
         GameObject& parent = e.createObject("Parent");
         e.createObject("Wanted").transform().setParent(&parent.transform(), false);
         e.createObject("Finder").addComponent<Finder>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Under the address sanitizer routine frames come from the heap each time.
    if (c.startsRoutines && !detail::kBlockPooling) continue;
    useScratchAssets();
    c.build(engine());
    step(120);  // two seconds: every cycle above has come round a few times
    const std::uint64_t allocations = tenring::alloc::countDuring([&] { step(120); });
    EXPECT_EQ(allocations, 0u);
  }
}

// The counter itself: what the cases above rely on to see an allocation.
TEST_F(SteadyFrame, TheCounterSeesAnAllocationInAFrame) {
  useScratchAssets();
  struct Allocating : Behaviour {
    void update() override { kept.push_back(std::to_string(kept.size()) + " a string too long to be kept inline"); }
    std::vector<std::string> kept;
  };
  engine().createObject("Allocating").addComponent<Allocating>();
  step(1);
  EXPECT_GE(tenring::alloc::countDuring([&] { step(10); }), 10u);
}

}  // namespace
