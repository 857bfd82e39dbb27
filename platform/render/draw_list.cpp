#include "platform/render/draw_list.hpp"

namespace plat {

void DrawList::clear() {
  cameras.clear();
  items.clear();
  canvases.clear();
  uiItems.clear();
  runs.clear();
  text.clear();
  trailPoints.clear();
  pins_.clear();
  for (auto& p : lastPin_) p = nullptr;
}

void DrawList::appendText(const RichText& rt, float sizeScale, TextBlock& block) {
  block.firstRun = static_cast<uint32_t>(runs.size());
  block.runCount = static_cast<uint32_t>(rt.runs.size());
  block.lineCount = rt.lineCount;
  const auto base = static_cast<uint32_t>(text.size());
  text.append(rt.text);
  for (const TextRun& r : rt.runs) {
    TextRun& out = runs.emplace_back(r);
    out.offset += base;
    out.style.size *= sizeScale;
  }
}

}  // namespace plat
