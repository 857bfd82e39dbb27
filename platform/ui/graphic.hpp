#pragma once
// The base of drawn screen elements: a colour, an optional material, and
// whether it catches pointer presses. A graphic draws while it is enabled,
// its object is active, and it sits under a root canvas.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Material;
class Canvas;
class RectTransform;
class DrawList;
struct UiItem;

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  std::shared_ptr<Material> material;  // null: the default UI drawing
  // Whether presses on it are caught (and kept from what lies beneath).
  bool raycastTarget = true;

  // Null when the object has no rect transform.
  RectTransform* rectTransform() const;
  // The nearest canvas up the hierarchy, or nullptr.
  Canvas* canvas() const;
  // Whether a point in the element's local units lands on it; the whole
  // rect by default.
  virtual bool hitTest(Vec2 localPoint) const;

  // Fills the kind-specific parts of `item` (not its matrix); false when
  // there is nothing to draw.
  virtual bool describe(UiItem& item, DrawList& list) = 0;

  // The kind tag of every graphic (see Component::kindTag).
  static constexpr char kKind = 0;

 protected:
  Graphic() { setKindTag(&kKind); }
};

}  // namespace plat
