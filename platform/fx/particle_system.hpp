#pragma once
// Particle systems: an emitter of short-lived points (position, size, colour,
// age) stepped once a frame in the update phase (after the behaviours'
// updates and routines) on game time, or on real time when asked, drawing
// every random value from the engine's seedable generator (plat::rnd).
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

namespace plat {

namespace detail {
class FxSystem;
}

// A constant (min == max) or a value drawn between min and max for each particle.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  float pick() const;
};

enum class EmitterShapeType : uint8_t {
  Cone,    // from a disc of `radius` on the local x-y plane, along +z, spread up to `angle` degrees at its rim
  Sphere,  // from inside a ball of `radius`, straight outwards
  Box,     // from inside a box of `box` size centred on the emitter, along +z
};

struct EmitterShape {
  EmitterShapeType type = EmitterShapeType::Cone;
  float angle = 25;  // degrees, cone only
  float radius = 1;
  Vec3 box{1.f, 1.f, 1.f};
};

// `count` particles at once when the emitter's cycle passes `time` (seconds
// within the duration), every cycle of a looping system.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

enum class SimulationSpace : uint8_t {
  Local,  // particles move with the emitter
  World,  // particles stay where they were emitted
};

struct Particle {
  Vec3 position{0.f};  // in the system's simulation space (see ParticleSystem::simulationToWorld)
  Vec3 velocity{0.f};
  float size = 1;
  Color color;
  float age = 0;       // seconds since emission
  float lifetime = 1;  // seconds it lives
  float startSize = 1;
  Color startColor;
};

// How the draw list should sort the system's particles among other renderers.
struct ParticleRenderSettings {
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::string material;  // resource path; empty for plain coloured squares
};

class ParticleSystem : public Behaviour {
 public:
  // Scene fields.
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays each time the system is enabled
  MinMax startLifetime{5.f};
  MinMax startSpeed{5.f};
  MinMax startSize{1.f};
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;  // multiple of the world's gravity (9.81 down)
  int maxParticles = 1000;
  float emissionRate = 10;  // particles per second of the cycle
  std::vector<ParticleBurst> bursts;
  EmitterShape shape;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  // Read at age / lifetime; an empty curve means 1 throughout.
  Curve sizeOverLifetime;
  Curve alphaOverLifetime;
  ParticleRenderSettings rendererSettings;

  // Starts emitting from the start of the cycle; a system already playing
  // goes on. `withChildren` does the same to every particle system below
  // this object (inactive ones included).
  void play(bool withChildren = true);
  // Stops emitting; the live particles play out unless `clear`.
  void stop(bool withChildren = true, bool clear = false);
  // Removes the live particles; emission goes on if playing.
  void clear(bool withChildren = true);
  // Advances by `dt` seconds now and pauses: a system advanced by hand is no
  // longer stepped by the engine until play() is called. With `restart` it
  // first starts over from nothing (and plays); without, a stopped system
  // only moves its remaining particles on. For systems driven on another clock.
  void simulate(float dt, bool withChildren = true, bool restart = true);
  // Emits `count` particles at once (within maxParticles).
  void emit(int count);

  // Played, not stopped, not paused. A system that does not loop stops by
  // itself once its cycle is over and its last particle died.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Playing and within the cycle.
  bool isEmitting() const { return playing_ && (looping || cycleTime_ < duration); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }

  void setEmissionRate(float perSecond) { emissionRate = perSecond; }
  void setStartSpeed(float v) { startSpeed = MinMax(v); }
  void setStartSize(float v) { startSize = MinMax(v); }
  void setStartLifetime(float v) { startLifetime = MinMax(v); }
  void setStartColor(Color c) { startColor = c; }
  ParticleRenderSettings& renderer() { return rendererSettings; }

  // The live particles, oldest first. Read only; valid until the next step.
  const std::vector<Particle>& particles() const { return particles_; }
  // Turns particle positions into world positions: the emitter's
  // local-to-world matrix for local simulation, the identity for world.
  Mat4 simulationToWorld() const;

  // Gives the object a ParticleSystemRenderer when it has no renderer of its own.
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class detail::FxSystem;
  std::vector<ParticleSystem*> family(bool withChildren);
  void begin();
  // Moves the particles and the cycle on by `dt` seconds and emits what the
  // cycle calls for.
  void step(float dt);
  void emitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;  // fractional particles owed by the rate
  bool listed_ = false;
};

}  // namespace plat
