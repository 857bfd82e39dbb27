// Particles reach the draw list through the renderer a system brings along.
#include <gtest/gtest.h>

#include "platform/fx/particle_renderer.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/fx/register_types.hpp"
#include "platform/render/render_system.hpp"
#include "platform/space/camera.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace plat;

class ParticleDrawing : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registerFxTypes();
    GameObject& cam = engine().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    auto* c = cam.addComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 5;
  }
};

TEST_F(ParticleDrawing, EachParticleIsASquareOfItsSizeAndColour) {
  GameObject& g = engine().createObject("Sparks");
  g.setActive(false);
  auto* p = g.addComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->startSize = 0.5f;
  p->startSpeed = 0.f;
  p->startLifetime = 10.f;
  p->startColor = Color{1, 0, 0, 1};
  p->renderer().sortingOrder = 7;
  g.setActive(true);
  ASSERT_NE(g.getComponent<ParticleSystemRenderer>(), nullptr) << "a system brings its renderer";

  step();
  const DrawList& empty = RenderSystem::current().drawList();
  ASSERT_EQ(empty.cameras.size(), 1u);
  EXPECT_EQ(empty.cameras[0].itemCount, 0u) << "no particles, nothing drawn";

  p->emit(3);
  step();
  const DrawList& list = RenderSystem::current().drawList();
  ASSERT_EQ(list.cameras[0].itemCount, 1u);
  const DrawItem& item = list.itemsOf(list.cameras[0])[0];
  ASSERT_EQ(item.kind, DrawKind::Mesh);
  EXPECT_EQ(item.sortingOrder, 7);
  ASSERT_NE(item.mesh, nullptr);
  EXPECT_EQ(item.mesh->vertices.size(), 12u);
  EXPECT_EQ(item.mesh->triangleCount(), 6);
  const Vec3 a = item.mesh->vertices[0], c = item.mesh->vertices[2];
  EXPECT_NEAR(c.x - a.x, 0.5f, 1e-5f);
  EXPECT_NEAR(c.y - a.y, 0.5f, 1e-5f);
  EXPECT_EQ(item.mesh->colors[0], (Color{1, 0, 0, 1}));
}

}  // namespace
