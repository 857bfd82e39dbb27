#pragma once
// Placement in the hierarchy: local position, rotation and scale relative to
// the parent, and the rect layout of screen elements.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

enum class Space { Self, World };

class RectTransform;
class Scene;

class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world placement stays and the local one is
  // recomputed. A null parent makes the object a root of its scene. Making an
  // object its own ancestor is refused (returns false).
  bool setParent(Transform* parent, bool keepWorld = true);
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name; a path "a/b/c" walks down.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  int siblingIndex() const;
  void setSiblingIndex(int index);  // clamped to the sibling range
  void setAsLastSibling();
  void setAsFirstSibling();

  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees);
  // World scale as the product of the local scales up the chain.
  Vec3 lossyScale() const;

  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;

  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldPoint, Vec3 worldUp = math::kUp);

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;
  Vec3 inverseTransformDirection(Vec3 world) const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  bool isRect() const { return isRect_; }

 protected:
  friend class GameObject;
  friend class Engine;
  explicit Transform(bool rect = false) : isRect_(rect) {}
  // The local translation of a rect transform follows from its anchors.
  Mat4 localMatrix() const;
  // Puts this object and everything below it in `scene`.
  void setSceneOfTree(Scene* scene);

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_ = math::identity();
  Vec3 localScale_{1.f};
  bool isRect_ = false;
};

// Layout of a screen element inside its parent rect: the anchors are
// fractions of the parent rect, the pivot a fraction of this rect, the size
// delta what the rect adds to the span of its anchors, and the anchored
// position the offset of the pivot from the anchor reference point.
class RectTransform final : public Transform {
 public:
  RectTransform() : Transform(true) {}

  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition_.z}; }
  void setAnchoredPosition3D(Vec3 p) {
    anchoredPosition_ = {p.x, p.y};
    localPosition_.z = p.z;
  }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 v);
  // Size and position of this rect in its own local space (x, y are the
  // lower-left corner relative to the pivot). A rect whose parent is not a
  // rect spans its size delta.
  Rect rect() const;
  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> worldCorners() const;

 private:
  friend class Transform;
  // The local position that the anchors give, before rotation and scale.
  Vec2 anchorReference() const;

  Vec2 anchoredPosition_{0.f};
  Vec2 sizeDelta_{100.f, 100.f};
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
};

}  // namespace plat
