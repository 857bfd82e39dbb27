#include "platform/render/renderer.hpp"

#include <algorithm>

#include "platform/render/draw_list.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sorting_layers.hpp"

namespace plat {

Renderer::~Renderer() = default;

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::instanceFor(size_t slot) {
  if (materials_.size() <= slot) materials_.resize(slot + 1);
  if (instances_.size() <= slot) instances_.resize(slot + 1);
  std::shared_ptr<Material>& current = materials_[slot];
  if (current && current == instances_[slot]) return current;
  auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
  copy->setName((current ? current->name() : std::string("Default")) + " (Instance)");
  current = copy;
  instances_[slot] = copy;
  return copy;
}

Material& Renderer::material() {
  return *instanceFor(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  const size_t n = std::max<size_t>(materials_.size(), 1);
  for (size_t i = 0; i < n; ++i) out.push_back(instanceFor(i));
  return out;
}

void Renderer::setSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  layerVersion_ = 0;
}

int Renderer::sortingLayerIndex() const {
  if (layerVersion_ != SortingLayers::version()) {
    layerIndex_ = SortingLayers::drawIndex(sortingLayerName_);
    layerVersion_ = SortingLayers::version();
  }
  return layerIndex_;
}

void Renderer::onEnable() {
  if (registered_) return;
  registered_ = true;
  layerVersion_ = 0;
  RenderSystem::current().addRenderer(this);
}

void Renderer::onDisable() {
  visible_ = false;
  if (!registered_) return;
  registered_ = false;
  RenderSystem::current().removeRenderer(this);
}

}  // namespace plat
