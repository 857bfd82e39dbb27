#pragma once
// What a clip curve can drive: the built-in properties of an object and its
// transform, and properties that other folders register on their component
// types by name, so that clips reach them without knowing their C++ types.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

class Component;
struct TypeInfo;

// Writes one animated value into a component. Called on the main thread,
// during the animation phase of the frame, with a component of the type it
// was registered for (or of a type registered as derived from it).
using AnimatedSetter = std::function<void(Component&, float)>;

// Registers `property` ("fillAmount", "color.a", "material._Color.a") on the
// registered component type named `componentType`. Per process, like the
// type registry: call it from a registration function guarded by
// TypeRegistry::once. Registering the same pair twice is a programming error.
void registerAnimatedProperty(std::string componentType, std::string property, AnimatedSetter setter);

// The setter of `property` for a component of registered type `type`,
// searching its registered bases; nullptr when there is none.
const AnimatedSetter* findAnimatedProperty(const TypeInfo& type, std::string_view property);
const AnimatedSetter* findAnimatedProperty(std::string_view componentType, std::string_view property);

// Properties every object has. Transform axes are local; Euler angles in
// degrees; Active turns the object's own flag on above 0.5; the rect ones
// apply to objects with a rect transform only.
enum class BuiltinProperty : uint8_t {
  None,
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,
  AnchoredX,
  AnchoredY,
  SizeX,
  SizeY,
};

// "localPosition.x" ... "sizeDelta.y" and "active"; None for any other name.
BuiltinProperty builtinProperty(std::string_view name);
// True when a binding's component name means the object itself: "",
// "GameObject", "Transform" or "RectTransform".
bool isBuiltinComponent(std::string_view componentType);

}  // namespace plat
