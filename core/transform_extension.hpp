#pragma once
// TransformExtension: operations on an object's placement and children.
#include <string_view>

#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class RectTransform;
class Transform;
struct Template;
}  // namespace plat

namespace TransformExtension {

// Local scale 1, no local rotation, local position 0.
void Reset(plat::Transform& t);
// Destroys every child (at the end of the frame, as destruction always is),
// from the last to the first.
void Clear(plat::Transform& t);
// Deactivates every child, from the last to the first.
void DisableChild(plat::Transform& t);

// Makes `t` hold one copy of the template and returns it. Without
// `dontTouchSameObj` every child is destroyed and a new copy is attached and
// reset. With it, children named like the template (ignoring every
// "(clone)") are activated, reset and kept, every other child is destroyed,
// and the first such child is returned without making a copy; a new copy is
// made only when none matched. Children already being destroyed are not
// reused. Returns nullptr when the template cannot be built.
plat::GameObject* FillObject(plat::Transform& t, const plat::Template& templ, bool dontTouchSameObj);
plat::GameObject* FillObject(plat::Transform& t, const plat::GameObject& templ, bool dontTouchSameObj);
// The same with the template loaded from the built-in resources by path
// (assets/resources/<path>.prefab.json); nullptr, touching nothing, when
// there is no such template.
plat::GameObject* FillObjectFromResource(plat::Transform& t, std::string_view resourcePath, bool dontTouchSameObj);

// Makes a screen rectangle fill its parent: anchors (0, 0) to (1, 1), pivot
// (0.5, 0.5), size delta (extendSize, extendSize), scale 1, local position 0.
void RectToFill(plat::RectTransform& rect, float extendSize);

// The signed angle in degrees between the up direction and the direction
// from `t` to the target: positive when the target lies to the left.
float AngleToTarget2D(const plat::Transform& t, const plat::Transform& target);
float AngleToPoint2D(const plat::Transform& t, plat::Vec3 point);

}  // namespace TransformExtension
