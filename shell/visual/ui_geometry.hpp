#pragma once
// Meshes drawn among a canvas's elements, through the object's
// CanvasRenderer (the UI geometry drawer; added when the object lacks one).
//
// A 3-D mesh turned into UI geometry becomes one four-corner quad per
// triangle (its three corners with one repeated, so that the quad's second
// triangle is empty), with the positions, normals and first texture
// coordinates copied. Our meshes carry no tangents, and the vertex colours
// are left out rather than set to zero: our UI drawing multiplies by vertex
// colours, so zero colours would hide the mesh, while no colours draw it in
// its material's colour as intended.
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class CanvasRenderer;
class Material;
class Mesh;
}  // namespace plat

// Draws the triangles newTriangles over newVertices and newUV, rebuilt every
// frame, so code may change the lists at will. Lists that do not fit
// together (an index out of range, a uv list of another length) draw
// nothing and are logged once.
class CanvasMesh : public plat::Behaviour {
 public:
  plat::Ref<plat::CanvasRenderer> canvasRenderer;  // empty: the object's own
  std::shared_ptr<plat::Material> material;
  std::shared_ptr<plat::Mesh> mesh;  // made when the component starts
  std::vector<plat::Vec3> newVertices;
  std::vector<plat::Vec2> newUV;
  std::vector<int> newTriangles;

  void start() override;
  void update() override;
};

// Late in every frame copies the object's mesh (MeshFilter) and its mesh
// renderer's materials (as many slots as it has) into its CanvasRenderer;
// empties the drawer when disabled.
class MeshRendererToCanvasRenderer : public plat::Behaviour {
 public:
  void lateUpdate() override;
  void onDisable() override;
};

// Rebuilds UI geometry from the object's own mesh every frame, walking the
// triangle list from its end (so each triangle's corners come in reverse and
// the last corner reached is repeated), drawn with `material`; empties the
// drawer when disabled.
class RenderMeshOnCanvas2 : public plat::Behaviour {
 public:
  std::shared_ptr<plat::Material> material;

  void update() override;
  void onDisable() override;
};

// Builds UI geometry from `mesh` when enabled (when both mesh and material
// are set): corners in index order, the first repeated, positions taken
// from the mesh's bounds centre and multiplied by `scale`. Empties the
// drawer when disabled.
class UIMeshRenderer : public plat::Behaviour {
 public:
  std::shared_ptr<plat::Mesh> mesh;
  std::shared_ptr<plat::Material> material;
  float scale = 1;

  void onEnable() override;
  void onDisable() override;
};

// Writes into `out` the quad form of `source`'s triangles described above.
// `reverse` walks the index list from its end and repeats the last corner
// of each triangle, else the first; positions become (p - centre) x scale.
// A triangle with an index out of range is skipped.
void quadsOfTriangles(const plat::Mesh& source, bool reverse, plat::Vec3 centre, float scale, plat::Mesh& out);
