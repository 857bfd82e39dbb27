#pragma once

namespace plat {

// Registers the UI components with their scene fields: "Canvas", "Graphic"
// (the base, not made from data), "Image", "Text", "Selectable", "Button",
// "Slider", "PointerTrigger", "CanvasRenderer", and the names of their
// enumerations. Button "onClick", Slider "onValueChanged" and
// PointerTrigger "onPointerDown" / "onPointerUp" take lists of calls bound
// by name (scene_calls.hpp). Runs once per process however often it is
// called; registers the render and space types first.
void registerUiTypes();

}  // namespace plat
