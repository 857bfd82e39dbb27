/*
 * Keeps the parent/child tree of scene objects and converts between local and world placement.
 * World values are not stored: getters work them out by walking up parent_, and setters convert
 * back into the parent's space. Objects without a parent are listed in their scene's roots instead
 * of a children_ list, so relinking and reordering handle both cases. A rect transform holds x and
 * y as an offset from an anchor point that depends on the parent's rect.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace plat {

namespace {
Mat4 trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 m = glm::translate(Mat4(1.f), t) * glm::mat4_cast(r);
  return glm::scale(m, s);
}
}  // namespace

// Returns false, changing nothing, when the new parent is this transform or lies below it, as that
// would close a loop in the parent_ chain. Null makes the object a root of the scene it is in.
bool Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return true;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return false;
  GameObject& self = gameObject();
  bool wasActive = self.activeInHierarchy();

  // Read before relinking, as these getters walk the old parent chain.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (self.scene_) {
    self.scene_->removeRoot(self);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    setSceneOfTree(parent->gameObject().scene_);
  } else if (self.scene_) {
    self.scene_->addRoot(self);
  }

  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Divided per axis: world scale 6 under a parent scale of 2 gives a local 3. A parent scale of
    // 0 gives 0 instead of a division by zero.
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1.f);
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                   ps.z != 0 ? worldScale.z / ps.z : 0.f};
  }
  // The new ancestors can switch the object on or off in the hierarchy, so the state is compared
  // again once the links are in place.
  if (wasActive != self.activeInHierarchy()) self.propagateActivation();
  return true;
}

void Transform::setSceneOfTree(Scene* scene) {
  gameObject().scene_ = scene;
  for (Transform* c : children_) c->setSceneOfTree(scene);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Follows the first child of the matching name at each step and never returns to try a later one
// of the same name. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = gameObject().scene()) {
    for (GameObject* r : s->roots()) roots.push_back(&r->transform());
    list = &roots;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::setSiblingIndex(int index) {
  if (parent_) {
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the removal, so the index counts the other siblings: moving A in A, B, C to 1
    // gives B, A, C, and the huge index from setAsLastSibling() lands at the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
  } else if (Scene* s = gameObject().scene()) {
    auto& v = s->roots_;
    std::erase(v, &gameObject());
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, &gameObject());
  }
}

void Transform::setAsLastSibling() {
  setSiblingIndex(1 << 30);
}
void Transform::setAsFirstSibling() {
  setSiblingIndex(0);
}

// A rect's x and y follow the parent's rect while its anchored position stays the same; only the
// depth comes from localPosition_.
Vec3 Transform::localPosition() const {
  if (isRect_) {
    auto* rt = static_cast<const RectTransform*>(this);
    Vec2 p = rt->anchorReference() + rt->anchoredPosition_;
    return {p.x, p.y, localPosition_.z};
  }
  return localPosition_;
}

void Transform::setLocalPosition(Vec3 p) {
  if (isRect_) {
    auto* rt = static_cast<RectTransform*>(this);
    rt->anchoredPosition_ = Vec2(p.x, p.y) - rt->anchorReference();
  }
  localPosition_ = p;
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
}
Vec3 Transform::localEulerAngles() const {
  return math::eulerDegrees(localRotation_);
}
void Transform::setLocalEulerAngles(Vec3 d) {
  localRotation_ = math::euler(d);
}

Mat4 Transform::localMatrix() const {
  return trs(localPosition(), localRotation_, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition();
  return Vec3(parent_->localToWorldMatrix() * Vec4(localPosition(), 1.f));
}

void Transform::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  setLocalPosition(Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1.f)));
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::setRotation(Quat world) {
  Quat parentRot = parent_ ? parent_->rotation() : math::identity();
  localRotation_ = glm::normalize(glm::inverse(parentRot) * world);
}

Vec3 Transform::eulerAngles() const {
  return math::eulerDegrees(rotation());
}
void Transform::setEulerAngles(Vec3 d) {
  setRotation(math::euler(d));
}

// Multiplies the scales per axis and ignores rotations, so it is only approximate when a rotated
// object sits under a non-uniform scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

Vec3 Transform::forward() const {
  return rotation() * math::kForward;
}
Vec3 Transform::up() const {
  return rotation() * math::kUp;
}
Vec3 Transform::right() const {
  return rotation() * math::kRight;
}

void Transform::translate(Vec3 d, Space space) {
  if (space == Space::Self) d = rotation() * d;
  setPosition(position() + d);
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
  Quat r = math::euler(eulerDeg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left to turn about the world's.
    localRotation_ = glm::normalize(localRotation_ * r);
  } else {
    Quat w = rotation();
    setRotation(r * w);
  }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = math::angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 dir = worldPoint - position();
  // This is a squared length, so a point closer than 1e-6 gives no usable direction and the
  // rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(math::lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(Vec3 p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::transformDirection(Vec3 d) const {
  return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(Vec3 d) const {
  return glm::inverse(rotation()) * d;
}

Vec2 RectTransform::anchorReference() const {
  auto* p = parent_ && parent_->isRect() ? static_cast<const RectTransform*>(parent_) : nullptr;
  if (!p) return Vec2(0.f);
  Rect pr = p->rect();
  Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return Vec2(pr.x, pr.y) + Vec2(pr.width, pr.height) * a;
}

// sizeDelta_ adds to the stretch between the anchors: a parent width of 200, anchors 0 and 1 and a
// delta of -20 give 180, and pivot 0.5 puts x at -90.
Rect RectTransform::rect() const {
  Vec2 size = sizeDelta_;
  if (auto* p = parent_ && parent_->isRect() ? static_cast<const RectTransform*>(parent_) : nullptr) {
    Rect pr = p->rect();
    size += Vec2(pr.width, pr.height) * (anchorMax_ - anchorMin_);
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition_ - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
  return anchoredPosition_ + sizeDelta_ * (Vec2(1.f) - pivot_);
}

// Moves one corner and keeps offsetMax(): with size 100, pivot 0.5 and position 0, changing the
// minimum from -50 to -30 gives size 80 and position 10, so the maximum stays 50.
void RectTransform::setOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += d * (Vec2(1.f) - pivot_);
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += d * pivot_;
}

// Starts at the corner of least x and y, then goes to greatest y, greatest x and back to least y.
std::array<Vec3, 4> RectTransform::worldCorners() const {
  Rect r = rect();
  Mat4 m = localToWorldMatrix();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.f, 1.f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

}  // namespace plat
