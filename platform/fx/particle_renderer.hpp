#pragma once
// Draws the particles of the ParticleSystem on the same object: one square
// per particle, facing the camera's -z side like the other flat shapes, sized
// by the particle, coloured by the particle (vertex colours times the
// material colour). Sorting comes from the system's renderer settings.
#include <memory>

#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace plat {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer();
  bool describe(DrawItem& item, const Mat4& world, DrawList& list) override;
  // The mesh built for the last frame drawn (tests).
  const Mesh& mesh() const { return *mesh_; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace plat
