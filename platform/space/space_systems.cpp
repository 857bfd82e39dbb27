#include "platform/space/space_systems.hpp"

#include "platform/core/game_object.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/physics.hpp"
#include "platform/space/pointer_taps.hpp"

namespace plat {

namespace {

class PhysicsStep final : public EngineSystem {
 public:
  explicit PhysicsStep(detail::SpaceState& state) : state_(state) {}
  void fixedStep(float dt) override {
    // Stepping runs no game code, so the list cannot change under the loop.
    for (Rigidbody* b : state_.bodies) b->step(dt, state_.gravity);
  }

 private:
  detail::SpaceState& state_;
};

class PointerTaps final : public EngineSystem {
 public:
  PointerTaps(Engine& engine, detail::SpaceState& state) : engine_(engine), state_(state) {}
  void update(float) override {
    const Input& in = engine_.input();
    std::vector<Vec2> presses;
    for (int i = 0; i < in.touchCount(); ++i)
      if (in.touch(i).phase == TouchPhase::Began) presses.push_back(in.touch(i).position);
    if (in.touchCount() == 0 && in.mouseButtonDown(0)) presses.push_back(in.mousePosition());
    for (Vec2 p : presses) deliver(p);
  }

 private:
  void deliver(Vec2 screen) {
    if (state_.pointerBlocker && state_.pointerBlocker(screen)) return;
    Camera* cam = Camera::main();
    if (!cam || !cam->pixelRect().contains(screen)) return;
    auto hit = Physics::raycast(cam->screenPointToRay(screen), cam->farClipPlane, cam->cullingMask, true);
    if (!hit) return;
    // The handlers may destroy or deactivate anything, this object included.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : hit->collider->gameObject().components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) targets.emplace_back(b);
    for (auto& r : targets)
      if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->onPointerDown();
  }

  Engine& engine_;
  detail::SpaceState& state_;
};

detail::SpaceState& install(Engine& engine) {
  auto& s = engine.local<detail::SpaceState>();
  if (!s.physicsStep) {
    s.physicsStep = std::make_unique<PhysicsStep>(s);
    s.pointerTaps = std::make_unique<PointerTaps>(engine, s);
    engine.addSystem(s.physicsStep.get());
    engine.addSystem(s.pointerTaps.get());
  }
  return s;
}

}  // namespace

void ensureSpaceSystems(Engine& engine) {
  install(engine);
}

detail::SpaceState& detail::spaceState() {
  return install(Engine::current());
}

void setPointerBlocker(std::function<bool(Vec2)> blocked) {
  detail::spaceState().pointerBlocker = std::move(blocked);
}

}  // namespace plat
