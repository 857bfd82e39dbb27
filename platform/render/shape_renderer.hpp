#pragma once
// A convenience renderer: a built-in shape of a size and a colour, with no
// mesh to manage. The shape fills `size` in local units (centred on the
// object); flat shapes lie in the x-y plane facing -z and ignore size.z.
#include <memory>

#include "platform/render/renderer.hpp"

namespace plat {

class Mesh;

enum class ShapeKind : uint8_t { Quad, Disc, Ring, Box, Sphere, Cylinder, Capsule, Mesh };

class ShapeRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Quad;
  Vec3 size{1.f};
  Color color{1, 1, 1, 1};     // times the material's "_Color" when there is a material
  float innerRatio = 0.8f;     // ring: inner diameter over outer diameter
  int segments = 32;           // disc, ring, sphere, cylinder, capsule
  std::shared_ptr<Mesh> mesh;  // ShapeKind::Mesh: triangles from a data file, scaled by size

  // The mesh drawn for the current settings (shared, not to be changed).
  const Mesh* currentMesh();
  // The scale the mesh is drawn with inside the object's local space.
  Vec3 meshScale() const;

  bool describe(DrawItem& item, const Mat4& world, DrawList& list) override;

 private:
  std::shared_ptr<const Mesh> built_;
  ShapeKind builtShape_ = ShapeKind::Mesh;
  int builtSegments_ = 0;
  float builtParam_ = -1;
};

}  // namespace plat
