#include "platform/fx/particle_renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/material.hpp"

namespace plat {

ParticleSystemRenderer::ParticleSystemRenderer() : mesh_(std::make_shared<Mesh>()) {}

bool ParticleSystemRenderer::describe(DrawItem& item, const Mat4& /*world*/, DrawList& list) {
  auto* system = getComponent<ParticleSystem>();
  if (!system || system->particles().empty()) return false;
  const ParticleRenderSettings& settings = system->renderer();
  if (sortingLayerName() != settings.sortingLayerName) setSortingLayerName(settings.sortingLayerName);
  setSortingOrder(settings.sortingOrder);

  // Rebuilt in place each frame; the vectors keep their capacity.
  Mesh& m = *mesh_;
  const auto& ps = system->particles();
  m.vertices.resize(ps.size() * 4);
  m.uv.resize(ps.size() * 4);
  m.colors.resize(ps.size() * 4);
  m.normals.clear();
  m.triangles.resize(ps.size() * 6);
  const Mat4 toWorld = system->simulationToWorld();
  static const Vec2 corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  static const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (size_t i = 0; i < ps.size(); ++i) {
    const Particle& p = ps[i];
    const Vec3 c = Vec3(toWorld * Vec4(p.position, 1.f));
    for (int k = 0; k < 4; ++k) {
      m.vertices[i * 4 + k] = c + Vec3(corners[k] * p.size, 0.f);
      m.uv[i * 4 + k] = uvs[k];
      m.colors[i * 4 + k] = p.color;
    }
    const int b = static_cast<int>(i * 4);
    const int tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    for (int k = 0; k < 6; ++k) m.triangles[i * 6 + k] = tri[k];
  }
  m.recalculateBounds();

  item.kind = DrawKind::Mesh;
  item.world = Mat4(1.f);  // the vertices are in world space already
  item.mesh = mesh_.get();
  list.pin(mesh_);
  resolveMaterial(sharedMaterial(), Color{1, 1, 1, 1}, ShaderKind::Unlit, item.material, list);
  item.worldBounds = m.bounds();
  return true;
}

}  // namespace plat
