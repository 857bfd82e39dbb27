#include "platform/ui/canvas_renderer.hpp"

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace plat {

void CanvasRenderer::setMesh(const Mesh& mesh) {
  auto copy = std::make_shared<Mesh>(mesh);
  copy->recalculateBounds();
  mesh_ = std::move(copy);
}

void CanvasRenderer::clear() {
  mesh_.reset();
  materials_.clear();
}

void CanvasRenderer::setMaterialCount(int count) {
  materials_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void CanvasRenderer::setMaterial(std::shared_ptr<Material> m, int index) {
  if (index < 0 || index >= materialCount()) return;
  materials_[static_cast<size_t>(index)] = std::move(m);
}

std::shared_ptr<Material> CanvasRenderer::material(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  return materials_[static_cast<size_t>(index)];
}

}  // namespace plat
