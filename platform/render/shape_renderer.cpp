#include "platform/render/shape_renderer.hpp"

#include <algorithm>

#include "platform/render/draw_list.hpp"
#include "platform/render/mesh.hpp"

namespace plat {

namespace {
bool isFlat(ShapeKind k) {
  return k == ShapeKind::Quad || k == ShapeKind::Disc || k == ShapeKind::Ring;
}

float capsuleHeight(Vec3 size) {
  float d = std::max(size.x, 1e-6f);
  return std::max(1.f, size.y / d);
}
}  // namespace

const Mesh* ShapeRenderer::currentMesh() {
  if (shape == ShapeKind::Mesh) return mesh.get();
  float param = shape == ShapeKind::Ring ? innerRatio : shape == ShapeKind::Capsule ? capsuleHeight(size) : 0.f;
  if (built_ && builtShape_ == shape && builtSegments_ == segments && builtParam_ == param) return built_.get();
  switch (shape) {
    case ShapeKind::Quad: built_ = Mesh::quad(); break;
    case ShapeKind::Disc: built_ = Mesh::disc(segments); break;
    case ShapeKind::Ring: built_ = Mesh::ring(innerRatio, segments); break;
    case ShapeKind::Box: built_ = Mesh::box(); break;
    case ShapeKind::Sphere: built_ = Mesh::sphere(segments, std::max(2, segments / 2)); break;
    case ShapeKind::Cylinder: built_ = Mesh::cylinder(segments); break;
    case ShapeKind::Capsule: built_ = Mesh::capsule(param, segments); break;
    case ShapeKind::Mesh: break;
  }
  builtShape_ = shape;
  builtSegments_ = segments;
  builtParam_ = param;
  return built_.get();
}

Vec3 ShapeRenderer::meshScale() const {
  if (isFlat(shape)) return {size.x, size.y, 1.f};
  if (shape == ShapeKind::Capsule) return {size.x, size.y / capsuleHeight(size), size.z};
  return size;
}

bool ShapeRenderer::describe(DrawItem& item, const Mat4& world, DrawList& list) {
  const Mesh* m = currentMesh();
  if (!m || m->triangles.empty()) return false;
  item.kind = DrawKind::Mesh;
  const Vec3 k = meshScale();
  item.world = world;
  item.world[0] *= k.x;
  item.world[1] *= k.y;
  item.world[2] *= k.z;
  item.mesh = m;
  // Built-in shapes live as long as the engine; only a data-file mesh needs pinning.
  if (shape == ShapeKind::Mesh) list.pin(mesh);
  resolveMaterial(sharedMaterial(), color, isFlat(shape) ? ShaderKind::Unlit : ShaderKind::Lit, item.material, list);
  item.worldBounds = m->bounds().transformed(item.world);
  return true;
}

}  // namespace plat
