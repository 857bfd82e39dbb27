#include "platform/ui/horizontal_layout.hpp"

#include <vector>

#include "platform/core/game_object.hpp"

namespace plat {

void HorizontalLayout::arrange() {
  RectTransform* row = gameObject().rectTransform();
  if (!row) return;
  std::vector<RectTransform*> shown;
  float total = 0;
  for (Transform* c : row->children()) {
    RectTransform* rt = c->gameObject().rectTransform();
    if (!rt || !c->gameObject().activeSelf()) continue;
    if (!shown.empty()) total += spacing;
    total += rt->rect().width;
    shown.push_back(rt);
  }
  // Each child is anchored at the row's horizontal middle, so its anchored
  // x is the offset of its centre from the middle.
  float left = -total * 0.5f;
  for (RectTransform* rt : shown) {
    const float width = rt->rect().width;
    Vec2 amin = rt->anchorMin(), amax = rt->anchorMax();
    amin.x = amax.x = 0.5f;
    rt->setAnchorMin(amin);
    rt->setAnchorMax(amax);
    rt->setPivot({0.5f, rt->pivot().y});
    rt->setSizeDelta({width, rt->sizeDelta().y});
    rt->setAnchoredPosition({left + width * 0.5f, rt->anchoredPosition().y});
    left += width + spacing;
  }
}

}  // namespace plat
