#pragma once
// The triangles of a UI quad item with its fill applied, for backends:
// three vertices per triangle, in the element's local units (apply the
// item's matrix for canvas units), with texture coordinates mapped linearly
// from the rect onto the item's uvRect (material uvOffset and uvScale not
// applied). A filled item with nothing to show gives no triangles.
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/draw_list.hpp"

namespace plat {

struct UiVertex {
  Vec2 position{0.f};
  Vec2 uv{0.f};
};

void buildQuadGeometry(const UiItem& item, std::vector<UiVertex>& out);

}  // namespace plat
