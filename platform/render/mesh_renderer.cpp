#include "platform/render/mesh_renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/font.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/render/text_mesh.hpp"

namespace plat {

bool MeshRenderer::describe(DrawItem& item, const Mat4& world, DrawList& list) {
  if (!text_) text_ = getComponent<TextMesh>();
  if (TextMesh* t = text_.get()) {
    const std::shared_ptr<Material>& m = sharedMaterial();
    const RichText& rt = t->parsed(m ? m->mainColor() : Color{1, 1, 1, 1});
    if (rt.runs.empty()) return false;
    item.kind = DrawKind::Text;
    item.world = world;
    resolveMaterial(m, t->color, ShaderKind::Unlit, item.material, list);
    list.pin(t->font);
    item.text.font = t->font.get();
    item.text.anchor = t->anchor;
    item.text.alignment = t->alignment;
    item.text.lineSpacing = t->lineSpacing;
    item.text.unitsPerSize = t->unitsPerSize();
    list.appendText(rt, 1.f, item.text);
    // Bounds from the rough layout, placed by the anchor.
    TextLayoutOptions o;
    o.font = t->font.get();
    o.lineSpacing = t->lineSpacing;
    TextExtent e = measureText(rt, o);
    Vec2 size = Vec2(e.width, e.height) * t->unitsPerSize();
    const int a = static_cast<int>(t->anchor);
    const int row = a / 3;  // of the three-by-three anchor grid
    Vec2 origin(-(a % 3) * 0.5f * size.x, -size.y + row * 0.5f * size.y);
    Bounds local{Vec3(origin + size * 0.5f, 0.f), Vec3(size * 0.5f, 0.f)};
    item.worldBounds = local.transformed(world);
    return true;
  }
  if (!filter_) filter_ = getComponent<MeshFilter>();
  MeshFilter* f = filter_.get();
  if (!f || !f->mesh || f->mesh->triangles.empty()) return false;
  item.kind = DrawKind::Mesh;
  item.world = world;
  item.mesh = f->mesh.get();
  list.pin(f->mesh);
  resolveMaterial(sharedMaterial(), {1, 1, 1, 1}, ShaderKind::Lit, item.material, list);
  item.worldBounds = f->mesh->bounds().transformed(world);
  return true;
}

}  // namespace plat
