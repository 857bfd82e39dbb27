#pragma once
// Taps on colliders. Each frame, after the behaviours' updates, every touch
// that began this frame (or, when no finger is down, a press of mouse button
// 0) is cast as a ray from Camera::main() through its screen position. The
// nearest collider struck within the camera's far clip distance, on a layer
// the camera renders (cullingMask), gets onPointerDown() called on every
// active and enabled behaviour of its object. Presses outside the main
// camera's pixel rectangle, presses while there is no main camera and presses
// the blocker claims reach no collider.
#include <functional>

#include "platform/math/math.hpp"

namespace plat {

// Set by the UI layer: returns true when a UI element takes the press at
// `screenPos` (pixels, origin lower-left), so the collider below does not get
// it. Per engine; an empty function removes the blocker.
void setPointerBlocker(std::function<bool(Vec2 screenPos)> blocked);

}  // namespace plat
