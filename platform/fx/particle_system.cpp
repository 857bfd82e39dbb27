#include "platform/fx/particle_system.hpp"

#include "platform/fx/particle_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/fx/fx_system.hpp"
#include "platform/math/random.hpp"

namespace plat {

namespace {

constexpr float kGravity = 9.81f;
// A frame that passes a burst more often than this (a tiny cycle and a long
// stall) fires it this often only.
constexpr long kMaxBurstsPerStep = 64;

}  // namespace

float MinMax::pick() const {
  return min == max ? min : rnd::range(min, max);
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::begin() {
  playing_ = true;
  paused_ = false;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::play(bool withChildren) {
  for (ParticleSystem* p : family(withChildren)) {
    if (!p->playing_) p->begin();
    p->paused_ = false;
  }
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
  for (ParticleSystem* p : family(withChildren)) {
    p->playing_ = false;
    p->paused_ = false;
    if (clearParticles) p->particles_.clear();
  }
}

void ParticleSystem::clear(bool withChildren) {
  for (ParticleSystem* p : family(withChildren)) p->particles_.clear();
}

void ParticleSystem::simulate(float dt, bool withChildren, bool restart) {
  for (ParticleSystem* p : family(withChildren)) {
    if (!p->isActiveAndEnabled()) continue;
    if (restart) {
      p->particles_.clear();
      p->begin();
    }
    p->paused_ = true;
    p->step(dt < 0 ? 0 : dt);
  }
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) emitOne();
}

Mat4 ParticleSystem::simulationToWorld() const {
  return simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix() : Mat4(1.f);
}

void ParticleSystem::awake() {
  if (!getComponent<Renderer>()) gameObject().addComponent<ParticleSystemRenderer>();
}

void ParticleSystem::onEnable() {
  if (!listed_) {
    detail::FxSystem::current().add(*this);
    listed_ = true;
  }
  if (playOnAwake) {
    particles_.clear();
    begin();
  }
}

void ParticleSystem::onDisable() {
  // An effect switched off vanishes; switched on again it starts afresh.
  particles_.clear();
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::emitOne() {
  Vec3 pos(0.f), dir(0.f, 0.f, 1.f);
  switch (shape.type) {
    case EmitterShapeType::Cone: {
      // The farther from the centre of the disc, the wider the particle leaves.
      Vec2 q = rnd::insideUnitCircle();
      float r = glm::length(q);
      pos = Vec3(q * shape.radius, 0.f);
      float tilt = shape.angle * math::kDeg2Rad * r;
      Vec2 out = r > 0 ? q / r : Vec2(0.f);
      dir = Vec3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt));
      break;
    }
    case EmitterShapeType::Sphere:
      dir = rnd::onUnitSphere();
      pos = dir * (shape.radius * std::cbrt(rnd::value()));
      break;
    case EmitterShapeType::Box:
      pos = Vec3((rnd::value() - 0.5f) * shape.box.x, (rnd::value() - 0.5f) * shape.box.y,
                 (rnd::value() - 0.5f) * shape.box.z);
      break;
  }
  Particle p;
  p.lifetime = std::max(startLifetime.pick(), 1e-4f);
  const float speed = startSpeed.pick();
  p.startSize = p.size = startSize.pick();
  p.startColor = p.color = startColor;
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().transformPoint(pos);
    p.velocity = transform().transformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  if (!sizeOverLifetime.keys.empty()) p.size = p.startSize * sizeOverLifetime.evaluate(0);
  if (!alphaOverLifetime.keys.empty()) p.color.a = p.startColor.a * alphaOverLifetime.evaluate(0);
  particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  if (!particles_.empty()) {
    Vec3 g(0.f, -kGravity * gravityModifier, 0.f);
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0) g = transform().inverseTransformDirection(g);
    for (Particle& p : particles_) {
      p.velocity += g * dt;
      p.position += p.velocity * dt;
      const float life = p.age / p.lifetime;
      if (!sizeOverLifetime.keys.empty()) p.size = p.startSize * sizeOverLifetime.evaluate(life);
      if (!alphaOverLifetime.keys.empty()) p.color.a = p.startColor.a * alphaOverLifetime.evaluate(life);
    }
  }
  if (!playing_) return;

  // The cycle runs over [from, to); a burst at the start of the cycle is due
  // in the first step, one at its very end never.
  const float from = cycleTime_, to = cycleTime_ + dt;
  const bool cycles = looping && duration > 0;
  const float end = cycles ? to : std::min(to, duration);
  emitCarry_ += emissionRate * std::max(0.f, end - from);
  const float whole = std::floor(emitCarry_);
  emitCarry_ -= whole;
  emit(static_cast<int>(whole));
  for (const ParticleBurst& b : bursts) {
    if (b.time < 0 || b.time >= duration) continue;
    if (!cycles) {
      if (b.time >= from && b.time < end) emit(b.count);
      continue;
    }
    long k = static_cast<long>(std::ceil((from - b.time) / duration));
    for (long n = 0; n < kMaxBurstsPerStep && b.time + static_cast<float>(k) * duration < to; ++k, ++n) emit(b.count);
  }
  if (particleCount() >= maxParticles) emitCarry_ = 0;

  if (cycles) {
    cycleTime_ = std::fmod(to, duration);
  } else {
    cycleTime_ = std::min(to, duration);
    if (cycleTime_ >= duration && particles_.empty()) playing_ = false;
  }
}

}  // namespace plat
