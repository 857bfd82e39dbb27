#include "platform/space/register_types.hpp"

#include <string>

#include "platform/core/registry.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/physics.hpp"
#include "platform/space/rect_codec.hpp"

namespace plat {

namespace {

// A number field that must pass `ok`; `what` names the rule for the error.
template <class T, class M>
void checkedField(ComponentType& type, std::string name, M T::*member, bool (*ok)(M), const char* what) {
  type.fields.push_back(FieldInfo{
      std::move(name), [member, ok, what](Component& c, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
        M v{};
        if (!FieldCodec<M>::read(v, j, s, w)) return false;
        if (!ok(v)) return s.fail(w, what);
        static_cast<T&>(c).*member = v;
        return true;
      }});
}

}  // namespace

void registerSpaceTypes() {
  static const int key = 0;
  auto& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("depth", &Camera::depth)
      .field("viewport", &Camera::viewport)
      .field("clearColor", &Camera::clearColor)
      .field("clearDepthOnly", &Camera::clearDepthOnly)
      .field("cullingMask", &Camera::cullingMask)
      .field("targetTexture", &Camera::targetTexture)
      .field("targetWidth", &Camera::targetWidth)
      .field("targetHeight", &Camera::targetHeight);

  reg.component<Collider>("Collider").field("isTrigger", &Collider::isTrigger);
  reg.component<SphereCollider, Collider>("SphereCollider")
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  reg.component<BoxCollider, Collider>("BoxCollider")
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  auto capsule = reg.component<CapsuleCollider, Collider>("CapsuleCollider");
  capsule.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
  checkedField<CapsuleCollider, int>(
      capsule.type(), "direction", &CapsuleCollider::direction, [](int d) { return d >= 0 && d <= 2; },
      "expected an axis: 0 (x), 1 (y) or 2 (z)");
  reg.component<PlaneCollider, Collider>("PlaneCollider").field("size", &PlaneCollider::size);
  reg.component<BoxCollider2D>("BoxCollider2D")
      .field("offset", &BoxCollider2D::offset)
      .field("size", &BoxCollider2D::size)
      .field("isTrigger", &BoxCollider2D::isTrigger);

  auto body = reg.component<Rigidbody>("Rigidbody");
  body.field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  checkedField<Rigidbody, float>(
      body.type(), "mass", &Rigidbody::mass, [](float m) { return m > 0; }, "expected a mass above zero");
}

}  // namespace plat
