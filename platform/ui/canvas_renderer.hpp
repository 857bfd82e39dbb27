#pragma once
// Geometry that game code builds for a screen element: a mesh in the
// element's local units and its materials. It draws in hierarchy order with
// the element's graphics, while its object is active under a root canvas.
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Material;
class Mesh;

class CanvasRenderer : public Component {
 public:
  CanvasRenderer() { setKindTag(&kKind); }
  // The kind tag of every canvas renderer (see Component::kindTag).
  static constexpr char kKind = 0;

  // Copies the mesh (later changes to `mesh` are not seen until it is set again).
  void setMesh(const Mesh& mesh);
  void clear();
  bool hasMesh() const { return mesh_ != nullptr; }
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  int materialCount() const { return static_cast<int>(materials_.size()); }
  void setMaterialCount(int count);
  // Ignored for an index outside the count.
  void setMaterial(std::shared_ptr<Material> m, int index);
  std::shared_ptr<Material> material(int index) const;

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  Color color_{1, 1, 1, 1};
};

}  // namespace plat
