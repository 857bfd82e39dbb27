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

namespace {
bool samplesTarget(const Texture* t, std::string_view target) {
  return t && t->file.empty() && !target.empty() && t->name() == target;
}
}  // namespace

void orderPassesForTargets(DrawList& list) {
  const size_t n = list.cameras.size();
  bool anyTarget = false;
  for (const CameraPass& c : list.cameras) anyTarget = anyTarget || !c.target.empty();
  if (!anyTarget || n < 2) return;
  // needs[i * n + j]: pass i samples what pass j draws into.
  std::vector<uint8_t> needs(n * n, 0);
  auto samples = [&](size_t i, std::string_view target) {
    for (const DrawItem& item : list.itemsOf(list.cameras[i]))
      if (samplesTarget(item.material.texture, target)) return true;
    for (const CanvasPass& c : list.canvases)
      if (c.cameraIndex == static_cast<int>(i))
        for (const UiItem& item : list.itemsOf(c))
          if (samplesTarget(item.material.texture, target)) return true;
    return false;
  };
  bool anyNeed = false;
  for (size_t j = 0; j < n; ++j) {
    if (list.cameras[j].target.empty()) continue;
    for (size_t i = 0; i < n; ++i)
      if (i != j && samples(i, list.cameras[j].target)) {
        needs[i * n + j] = 1;
        anyNeed = true;
      }
  }
  if (!anyNeed) return;
  // Each round takes the first pass (in depth order) whose sources are all
  // placed; in a ring, the first one left.
  std::vector<size_t> order;
  std::vector<uint8_t> placed(n, 0);
  while (order.size() < n) {
    size_t pick = n;
    for (size_t i = 0; i < n && pick == n; ++i) {
      if (placed[i]) continue;
      bool ready = true;
      for (size_t j = 0; j < n && ready; ++j) ready = !needs[i * n + j] || placed[j];
      if (ready) pick = i;
    }
    if (pick == n)
      for (size_t i = 0; i < n && pick == n; ++i)
        if (!placed[i]) pick = i;
    placed[pick] = 1;
    order.push_back(pick);
  }
  std::vector<CameraPass> passes;
  passes.reserve(n);
  std::vector<int> newIndex(n);
  for (size_t k = 0; k < n; ++k) {
    passes.push_back(std::move(list.cameras[order[k]]));
    newIndex[order[k]] = static_cast<int>(k);
  }
  for (size_t k = 0; k < n; ++k) list.cameras[k] = std::move(passes[k]);
  for (CanvasPass& c : list.canvases)
    if (c.cameraIndex >= 0 && c.cameraIndex < static_cast<int>(n)) c.cameraIndex = newIndex[c.cameraIndex];
}

}  // namespace plat
