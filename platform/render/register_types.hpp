#pragma once

namespace plat {

// Registers the render components with their scene fields: "Renderer" (the
// base, not made from data), "MeshFilter", "MeshRenderer", "ShapeRenderer",
// "SpriteRenderer", "TextMesh", "TrailRenderer", "SceneLighting", and the
// names of ShapeKind and TextAnchor. Runs once per process however often it
// is called; needs the space types registered first (it calls
// registerSpaceTypes()).
void registerRenderTypes();

}  // namespace plat
