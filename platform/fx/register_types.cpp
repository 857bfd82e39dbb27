#include "platform/fx/register_types.hpp"

#include "platform/core/registry.hpp"
#include "platform/fx/fx_codecs.hpp"
#include "platform/fx/particle_renderer.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/register_types.hpp"
#include "platform/render/renderer.hpp"

namespace plat {

namespace {

// A by-name operation written as a lambda, for members with default arguments.
template <class R, class... A, class F>
void op(ComponentBuilder<ParticleSystem>& b, std::string name, F fn) {
  b.type().info->methods.push_back(detail::makeMethodInfo(
      std::move(name), false, detail::MethodSignature<R, A...>{}, [fn](Object* self, A... a) -> R {
        auto* p = dynamic_cast<ParticleSystem*>(self);
        assert(p && "operation called on an object of another type");
        return fn(*p, a...);
      }));
}

}  // namespace

void registerFxTypes() {
  static const int key = 0;
  auto& reg = TypeRegistry::instance();
  registerRenderTypes();
  if (!reg.once(&key)) return;
  reg.component<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");

  registerEnumNames<SimulationSpace>(
      {{"local", static_cast<int>(SimulationSpace::Local)}, {"world", static_cast<int>(SimulationSpace::World)}});

  using P = ParticleSystem;
  auto b = reg.component<P>("ParticleSystem")
               .field("duration", &P::duration)
               .field("looping", &P::looping)
               .field("playOnAwake", &P::playOnAwake)
               .field("startLifetime", &P::startLifetime)
               .field("startSpeed", &P::startSpeed)
               .field("startSize", &P::startSize)
               .field("startColor", &P::startColor)
               .field("gravityModifier", &P::gravityModifier)
               .field("maxParticles", &P::maxParticles)
               .field("emissionRate", &P::emissionRate)
               .field("bursts", &P::bursts)
               .field("shape", &P::shape)
               .field("simulationSpace", &P::simulationSpace)
               .field("useUnscaledTime", &P::useUnscaledTime)
               .field("sizeOverLifetime", &P::sizeOverLifetime)
               .field("alphaOverLifetime", &P::alphaOverLifetime)
               .field("renderer", &P::rendererSettings);
  op<void>(b, "play", [](P& p) { p.play(); });
  op<void>(b, "stop", [](P& p) { p.stop(); });
  op<void>(b, "stopAndClear", [](P& p) { p.stop(true, true); });
  op<void>(b, "clear", [](P& p) { p.clear(); });
  op<void, int32_t>(b, "emit", [](P& p, int32_t n) { p.emit(n); });
  op<void, float>(b, "simulate", [](P& p, float dt) { p.simulate(dt, true, false); });
  op<void, float>(b, "setEmissionRate", [](P& p, float v) { p.setEmissionRate(v); });
  op<void, float>(b, "setStartSpeed", [](P& p, float v) { p.setStartSpeed(v); });
  op<void, float>(b, "setStartSize", [](P& p, float v) { p.setStartSize(v); });
  op<int32_t>(b, "particleCount", [](P& p) { return static_cast<int32_t>(p.particleCount()); });
  op<bool>(b, "isPlaying", [](P& p) { return p.isPlaying(); });
}

}  // namespace plat
