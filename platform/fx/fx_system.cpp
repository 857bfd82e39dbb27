#include "platform/fx/fx_system.hpp"

#include "platform/fx/particle_system.hpp"

namespace plat::detail {

FxSystem& FxSystem::current() {
  return Engine::current().local<FxSystem>();
}

FxSystem::FxSystem() {
  Engine::current().addSystem(this);
}

void FxSystem::add(ParticleSystem& p) {
  systems_.emplace_back(&p);
}

void FxSystem::update(float dt) {
  const float unscaled = Engine::current().unscaledDeltaTime();
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* p = systems_[i].get();
    if (p && p->isActiveAndEnabled() && !p->paused_) p->step(p->useUnscaledTime ? unscaled : dt);
  }
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace plat::detail
