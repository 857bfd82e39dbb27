// Particle systems: emission over time and in bursts, limits, stopping and
// clearing, stepping by hand, clocks, simulation space and repeatable draws.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/template.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/fx/register_types.hpp"
#include "platform/math/random.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

class Particles : public tenring::testing::EngineFixture {
 protected:
  static constexpr float kDt = 0.125f;
  void configure(EngineOptions& o) override { o.maximumDeltaTime = 10; }
  void SetUp() override {
    EngineFixture::SetUp();
    registerFxTypes();
  }
  // A looping emitter of 8 a second that live long, so counts add up.
  ParticleSystem& emitter(GameObject& g, bool playOnAwake = true) {
    g.setActive(false);
    auto* p = g.addComponent<ParticleSystem>();
    p->emissionRate = 8;
    p->duration = 1;
    p->startLifetime = 100;
    p->playOnAwake = playOnAwake;
    g.setActive(true);
    return *p;
  }
  void frames(int n, float dt = kDt) { step(n, dt); }
};

TEST_F(Particles, EmitsAtTheRateOverTime) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  EXPECT_TRUE(p.isPlaying());
  frames(4);
  EXPECT_EQ(p.particleCount(), 4);
  frames(12);  // two seconds in all, over two cycles
  EXPECT_EQ(p.particleCount(), 16);
  p.setEmissionRate(0);
  frames(4);
  EXPECT_EQ(p.particleCount(), 16);
}

TEST_F(Particles, BurstsFireOncePerCycle) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  p.emissionRate = 0;
  p.bursts = {{0.f, 5}, {0.5f, 2}};
  frames(1);
  EXPECT_EQ(p.particleCount(), 5) << "a burst at the start of the cycle comes with the first frame";
  frames(3);
  EXPECT_EQ(p.particleCount(), 5);
  frames(1);
  EXPECT_EQ(p.particleCount(), 7);
  step(1, 2.f);  // one frame over two more cycles
  EXPECT_EQ(p.particleCount(), 7 + 2 * 7);
}

TEST_F(Particles, NonLoopingSystemsEmitForTheirDurationThenStop) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  p.looping = false;
  p.startLifetime = 0.5f;
  frames(8);
  EXPECT_EQ(p.particleCount(), 4) << "one second of emission, half a second of life";
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  frames(4);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  p.emissionRate = 400;
  p.maxParticles = 20;
  p.bursts = {{0.f, 50}};
  frames(10);
  EXPECT_EQ(p.particleCount(), 20);
  p.emit(5);
  EXPECT_EQ(p.particleCount(), 20);
}

TEST_F(Particles, StopEndsEmissionAndClearRemovesTheParticles) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  p.startLifetime = 1;
  frames(4);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  frames(4);
  EXPECT_EQ(p.particleCount(), 4) << "stopped: no new ones, the live ones play out";
  frames(4);
  EXPECT_EQ(p.particleCount(), 0);

  p.play();
  frames(4);
  EXPECT_EQ(p.particleCount(), 4);
  p.stop(true, true);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());

  p.play();
  frames(3);
  p.clear();
  EXPECT_EQ(p.particleCount(), 0);
  frames(1);
  EXPECT_EQ(p.particleCount(), 1) << "clearing does not stop emission";
}

TEST_F(Particles, WithChildrenReachesTheSystemsBelow) {
  GameObject& root = engine().createObject("Root");
  GameObject& child = engine().createObject("Child");
  child.transform().setParent(&root.transform());
  ParticleSystem& top = emitter(root);
  ParticleSystem& below = emitter(child);
  frames(2);
  top.stop(false, true);
  EXPECT_EQ(below.particleCount(), 2);
  top.stop(true, true);
  EXPECT_EQ(below.particleCount(), 0);
  EXPECT_FALSE(below.isPlaying());
  top.play(false);
  EXPECT_FALSE(below.isPlaying());
  top.play();
  EXPECT_TRUE(below.isPlaying());
}

TEST_F(Particles, SimulateAdvancesChildrenByHandAndPauses) {
  GameObject& root = engine().createObject("Root");
  GameObject& child = engine().createObject("Child");
  child.transform().setParent(&root.transform());
  ParticleSystem& top = emitter(root);
  ParticleSystem& below = emitter(child);
  engine().setTimeScale(0);
  frames(3);
  EXPECT_EQ(top.particleCount(), 0) << "game time stands still";

  top.simulate(0.5f, true, false);
  EXPECT_EQ(top.particleCount(), 4);
  EXPECT_EQ(below.particleCount(), 4);
  EXPECT_TRUE(top.isPaused());
  engine().setTimeScale(1);
  frames(4);
  EXPECT_EQ(top.particleCount(), 4) << "a system advanced by hand is not stepped by the engine";
  EXPECT_FLOAT_EQ(top.particles().front().age, 0.f);

  top.simulate(0.25f, false, true);
  EXPECT_EQ(top.particleCount(), 2) << "restart: from nothing";
  EXPECT_EQ(below.particleCount(), 4);
  top.play();
  frames(2);
  EXPECT_EQ(top.particleCount(), 4);
}

TEST_F(Particles, UnscaledSystemsRunAtTimeScaleZero) {
  GameObject& a = engine().createObject("A");
  GameObject& b = engine().createObject("B");
  ParticleSystem& scaled = emitter(a);
  ParticleSystem& real = emitter(b);
  real.useUnscaledTime = true;
  engine().setTimeScale(0);
  frames(4);
  EXPECT_EQ(scaled.particleCount(), 0);
  EXPECT_EQ(real.particleCount(), 4);
}

TEST_F(Particles, ActivationRestartsPlayOnAwakeSystems) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g);
  GameObject& h = engine().createObject("H");
  ParticleSystem& q = emitter(h, false);
  frames(4);
  EXPECT_FALSE(q.isPlaying());
  EXPECT_EQ(q.particleCount(), 0);
  g.setActive(false);
  EXPECT_EQ(p.particleCount(), 0) << "switched off, the effect vanishes";
  g.setActive(true);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FLOAT_EQ(p.time(), 0.f);
}

TEST_F(Particles, ParticlesMoveUnderSpeedAndGravity) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g, false);
  p.shape.type = EmitterShapeType::Box;
  p.shape.box = Vec3(0.f);
  p.startSpeed = 2;
  p.gravityModifier = 1;
  p.emit(1);
  frames(2);
  const Particle& one = p.particles().front();
  EXPECT_NEAR(one.position.z, 2 * 0.25f, 1e-5);
  // Semi-implicit steps: the velocity takes the gravity of each step first.
  EXPECT_NEAR(one.velocity.y, -9.81f * 0.25f, 1e-4);
  EXPECT_NEAR(one.position.y, -9.81f * (0.125f * 0.125f + 0.25f * 0.125f), 1e-4);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitter) {
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    GameObject& g = engine().createObject("G");
    ParticleSystem& p = emitter(g, false);
    p.simulationSpace = space;
    p.shape.type = EmitterShapeType::Box;
    p.shape.box = Vec3(0.f);
    p.startSpeed = 0;
    g.transform().setPosition({1, 0, 0});
    p.emit(1);
    g.transform().setPosition({5, 0, 0});
    Vec3 world = Vec3(p.simulationToWorld() * glm::vec4(p.particles().front().position, 1.f));
    EXPECT_NEAR(world.x, space == SimulationSpace::Local ? 5.f : 1.f, 1e-5) << int(space);
    engine().destroy(g);
    frames(1);
  }
}

TEST_F(Particles, SizeAndAlphaFollowTheirCurvesOverLife) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g, false);
  p.startLifetime = 1;
  p.startSize = 2;
  p.startColor = Color{1, 1, 1, 0.5f};
  p.sizeOverLifetime = Curve::linear(0, 1, 1, 0);
  p.alphaOverLifetime = Curve::linear(0, 1, 1, 0.5f);
  p.emit(1);
  frames(4);  // half its life
  EXPECT_NEAR(p.particles().front().size, 1.f, 1e-5);
  EXPECT_NEAR(p.particles().front().color.a, 0.375f, 1e-5);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  auto run = [&](uint64_t seed) {
    rnd::seed(seed);
    GameObject& g = engine().createObject("G");
    ParticleSystem& p = emitter(g, false);
    p.startSpeed = MinMax(1, 3);
    p.startSize = MinMax(0.5f, 1.5f);
    p.shape.type = EmitterShapeType::Sphere;
    p.play();
    frames(8);
    std::vector<float> out;
    for (const Particle& q : p.particles()) out.insert(out.end(), {q.position.x, q.position.y, q.position.z, q.size});
    engine().destroy(g);
    frames(1);
    return out;
  };
  const auto first = run(42);
  ASSERT_EQ(first.size(), 8u * 4);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

TEST_F(Particles, ConeParticlesLeaveWithinTheirAngle) {
  GameObject& g = engine().createObject("G");
  ParticleSystem& p = emitter(g, false);
  p.shape.angle = 30;
  p.shape.radius = 0.5f;
  p.emit(200);
  for (const Particle& q : p.particles()) {
    ASSERT_LE(glm::length(Vec2(q.position.x, q.position.y)), 0.5f + 1e-5f);
    ASSERT_EQ(q.position.z, 0.f);
    ASSERT_LE(math::angle(q.velocity, math::kForward), 30.f + 1e-3f);
  }
}

TEST_F(Particles, SceneDataSetsTheFields) {
  Template t{"fx", "fx.json", std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "name": "Sparks", "components": [{"type": "ParticleSystem", "duration": 2, "looping": false,
      "playOnAwake": false, "startLifetime": [0.5, 1.5], "startSpeed": 3, "startColor": "#FF8000",
      "maxParticles": 50, "emissionRate": 0, "bursts": [{"time": 0.5, "count": 12}],
      "shape": {"type": "sphere", "radius": 0.25}, "simulationSpace": "world", "useUnscaledTime": true,
      "sizeOverLifetime": [[0, 1], [1, 0]], "renderer": {"sortingLayerName": "FX", "sortingOrder": 3}}]})"))};
  Result<GameObject*> made = instantiate(t);
  ASSERT_OK(made);
  GameObject* g = *made;
  ParticleSystem& p = *g->getComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(p.startLifetime.min, 0.5f);
  EXPECT_FLOAT_EQ(p.startLifetime.max, 1.5f);
  EXPECT_FLOAT_EQ(p.startSpeed.max, 3.f);
  EXPECT_EQ(p.shape.type, EmitterShapeType::Sphere);
  EXPECT_EQ(p.simulationSpace, SimulationSpace::World);
  ASSERT_EQ(p.bursts.size(), 1u);
  EXPECT_EQ(p.bursts[0].count, 12);
  EXPECT_EQ(p.renderer().sortingLayerName, "FX");
  EXPECT_EQ(p.renderer().sortingOrder, 3);
  EXPECT_FALSE(p.isPlaying());

  struct Bad {
    const char* field;
    const char* message;
  } bad[] = {
      {R"("shape": {"type": "torus"})", "field 'shape': \"type\" must be"},
      {R"("startSize": [1])", "field 'startSize': expected a number or [min, max]"},
      {R"("bursts": [{"time": 0}])", "field 'bursts[0]': expected"},
      {R"("renderer": {"sortingOrder": "top"})", "field 'renderer.sortingOrder': expected a whole number"},
      {R"("simulationSpace": "galaxy")", "unknown value \"galaxy\""},
  };
  for (const Bad& b : bad) {
    Template bt{"bad", "bad.json",
                std::make_shared<const nlohmann::json>(nlohmann::json::parse(
                    std::string(R"({"name": "B", "components": [{"type": "ParticleSystem", )") + b.field + "}]}"))};
    Result<GameObject*> refused = instantiate(bt);
    EXPECT_FALSE(refused) << b.field;
    const std::string error = tenring::testing::messageOf(refused);
    EXPECT_NE(error.find(b.message), std::string::npos) << b.field << "\n  gave: " << error;
  }
}

}  // namespace
