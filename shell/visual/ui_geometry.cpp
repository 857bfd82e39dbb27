/*
 * Draws mesh geometry through a canvas renderer on the same object or, for CanvasMesh, an assigned
 * one. Each component takes geometry from its fields or from the object's MeshFilter, turns it
 * into a mesh the drawer accepts and hands that over with its material. Two of them go through
 * quadsOfTriangles, which writes each triangle as four corners. The drawer is found or added on
 * first need, and the components with an onDisable clear it there.
 */
#include "shell/visual/ui_geometry.hpp"

#include <array>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas_renderer.hpp"

namespace {

// Found or added when first needed rather than when the component awakes:
// a component added from an awake hook has the engine run the adder's
// onEnable before its awake is over.
plat::CanvasRenderer* ownDrawer(plat::GameObject& g) {
  if (auto* c = g.getComponent<plat::CanvasRenderer>()) return c;
  return g.addComponent<plat::CanvasRenderer>();
}

void giveMaterial(plat::CanvasRenderer& drawer, const std::shared_ptr<plat::Material>& material) {
  drawer.setMaterialCount(1);
  drawer.setMaterial(material, 0);
}

}  // namespace

// The source must not be the output mesh, which is emptied before anything is read. With reverse
// the index list is walked from its end, which also flips the winding: indices 0 to 5 give corners
// 5, 4, 3, 3 and then 2, 1, 0, 0, while forward they give 0, 1, 2, 0 and 3, 4, 5, 3.
void quadsOfTriangles(const plat::Mesh& source, bool reverse, plat::Vec3 centre, float scale, plat::Mesh& out) {
  out.clear();
  const size_t n = source.vertices.size();
  // Normals and UVs count only with one entry per vertex; otherwise zeros are written, so the
  // output arrays keep equal lengths.
  const bool hasNormals = source.normals.size() == n, hasUv = source.uv.size() == n;
  // Rounds down to whole triangles: 7 indices give 6, and the odd one is ignored.
  const size_t count = source.triangles.size() / 3 * 3;
  for (size_t t = 0; t < count; t += 3) {
    // Corners as the walk reaches them, then the repeated one.
    std::array<int, 4> c{};
    for (size_t k = 0; k < 3; ++k) c[k] = source.triangles[reverse ? count - 1 - t - k : t + k];
    c[3] = reverse ? c[2] : c[0];
    bool inRange = true;
    for (int i : c) inRange = inRange && i >= 0 && static_cast<size_t>(i) < n;
    // Checked before anything is appended, so a bad index drops its whole triangle and leaves no
    // partial quad.
    if (!inRange) continue;
    const int base = static_cast<int>(out.vertices.size());
    for (int i : c) {
      out.vertices.push_back((source.vertices[static_cast<size_t>(i)] - centre) * scale);
      out.normals.push_back(hasNormals ? source.normals[static_cast<size_t>(i)] : plat::Vec3(0.f));
      out.uv.push_back(hasUv ? source.uv[static_cast<size_t>(i)] : plat::Vec2(0.f));
    }
    // The repeated corner gives the second triangle no area, so only the original triangle is
    // visible.
    for (int k : {0, 1, 2, 2, 3, 0}) out.triangles.push_back(base + k);
  }
  out.recalculateBounds();
}

// The material is handed over here only; update sends geometry alone.
void CanvasMesh::start() {
  if (!canvasRenderer) canvasRenderer = ownDrawer(gameObject());
  mesh = std::make_shared<plat::Mesh>();
  if (plat::CanvasRenderer* drawer = canvasRenderer.get()) giveMaterial(*drawer, material);
}

void CanvasMesh::update() {
  plat::CanvasRenderer* drawer = canvasRenderer.get();
  if (!drawer || !mesh) return;
  mesh->clear();
  mesh->setVertices(newVertices);
  mesh->uv = newUV;
  mesh->triangles = newTriangles;
  // Checked before the hand-over; a failing mesh clears the drawer, so the previous geometry does
  // not stay on screen.
  if (plat::Result<void> ok = mesh->validate(); !ok) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "CanvasMesh on '" + name() + "': " + ok.error().message());
    drawer->clear();
    return;
  }
  drawer->setMesh(*mesh);
}

void MeshRendererToCanvasRenderer::lateUpdate() {
  plat::CanvasRenderer* drawer = ownDrawer(gameObject());
  auto* filter = getComponent<plat::MeshFilter>();
  if (filter && filter->mesh)
    drawer->setMesh(*filter->mesh);
  else
    drawer->clear();
  auto* renderer = getComponent<plat::MeshRenderer>();
  // Without a MeshRenderer the drawer keeps the materials it already has.
  if (!renderer) return;
  const auto& materials = renderer->sharedMaterials();
  drawer->setMaterialCount(static_cast<int>(materials.size()));
  for (size_t i = 0; i < materials.size(); ++i) drawer->setMaterial(materials[i], static_cast<int>(i));
}

void MeshRendererToCanvasRenderer::onDisable() {
  // Looks the drawer up without adding one, so disabling never creates a component.
  if (auto* drawer = getComponent<plat::CanvasRenderer>()) drawer->clear();
}

void RenderMeshOnCanvas2::update() {
  plat::CanvasRenderer* drawer = ownDrawer(gameObject());
  auto* filter = getComponent<plat::MeshFilter>();
  if (!filter || !filter->mesh) {
    drawer->clear();
    return;
  }
  plat::Mesh quads;
  // Converted anew on each update, so edits to the filter's mesh show up.
  quadsOfTriangles(*filter->mesh, true, plat::Vec3(0.f), 1.f, quads);
  drawer->setMesh(quads);
  giveMaterial(*drawer, material);
}

void RenderMeshOnCanvas2::onDisable() {
  if (auto* drawer = getComponent<plat::CanvasRenderer>()) drawer->clear();
}

void UIMeshRenderer::onEnable() {
  if (!mesh || !material) return;
  plat::CanvasRenderer* drawer = ownDrawer(gameObject());
  plat::Mesh quads;
  // Subtracting the bounds centre before scaling puts the mesh around the object's origin: on one
  // axis, centre 2 and scale 10 take a vertex at 3 to 10.
  quadsOfTriangles(*mesh, false, mesh->bounds().center, scale, quads);
  drawer->setMesh(quads);
  giveMaterial(*drawer, material);
}

void UIMeshRenderer::onDisable() {
  if (auto* drawer = getComponent<plat::CanvasRenderer>()) drawer->clear();
}
