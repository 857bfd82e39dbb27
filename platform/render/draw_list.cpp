#include "platform/render/draw_list.hpp"

#include "platform/render/material.hpp"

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

void resolveMaterial(const std::shared_ptr<Material>& m, Color tint, ShaderKind fallback, DrawMaterial& out,
                     DrawList& list) {
  if (!m) {
    out.material = nullptr;
    out.shader = fallback;
    out.color = tint;
    out.texture = nullptr;
    out.uvOffset = Vec2(0.f);
    out.uvScale = Vec2(1.f);
    out.fill = 1;
    return;
  }
  list.pin(m);
  out.material = m.get();
  out.shader = m->shaderKind();
  Color c = m->mainColor();
  out.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  out.texture = m->mainTexture().get();
  list.pin(m->mainTexture());
  out.uvOffset = m->mainTextureOffset();
  out.uvScale = m->mainTextureScale();
  out.fill = m->fill();
}

}  // namespace plat
