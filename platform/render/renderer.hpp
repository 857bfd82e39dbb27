#pragma once
// The base of everything drawn in the scene: materials, visibility and
// sorting. A renderer takes part in the draw list while it is enabled and
// its object is active.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/render/shader.hpp"

namespace plat {

class Material;
class DrawList;
struct DrawItem;
struct DrawMaterial;
class RenderSystem;

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  // The first material slot, or null.
  const std::shared_ptr<Material>& sharedMaterial() const;
  // Replaces the first slot (adds it when there is none).
  void setSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> list) { materials_ = std::move(list); }
  // This renderer's own copy of its first material: made on the first call
  // (a copy of the shared one, or a new "Standard" material when there is
  // none) and put in the first slot, so changes to it touch no other
  // renderer. Later calls return the same copy until the slot is replaced.
  Material& material();
  // Every slot as this renderer's own copy (made as material() does).
  std::vector<std::shared_ptr<Material>> materials();

  // Set while the list is built: whether any camera saw the renderer's
  // bounds in the last built frame.
  bool isVisible() const { return visible_; }

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name);
  // The index of the layer drawn with (see SortingLayers::drawIndex).
  int sortingLayerIndex() const;
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Subclasses that override these must call them.
  void onEnable() override;
  void onDisable() override;

  // Fills the kind-specific parts of `item` (kind, world matrix, geometry,
  // material, world bounds) for this frame, appending text runs or trail
  // points to `list` and pinning the assets it refers to. `world` is the
  // object's local-to-world matrix. Returns false when there is nothing to
  // draw.
  virtual bool describe(DrawItem& item, const Mat4& world, DrawList& list) = 0;

 protected:
  Renderer() = default;

 private:
  friend class RenderSystem;
  friend void registerRenderTypes();
  std::shared_ptr<Material> instanceFor(size_t slot);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::shared_ptr<Material>> instances_;  // copies made by material(), by slot
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  mutable int layerIndex_ = 0;
  mutable uint32_t layerVersion_ = 0;
  bool visible_ = false;
  bool registered_ = false;
};

}  // namespace plat
