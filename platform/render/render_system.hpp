#pragma once
// Builds the draw list of each frame: at the end of every frame (after the
// end-of-frame routines), for each active camera by depth, the renderers it
// sees, then whatever the contributors add (the UI's canvases).
//
// Each engine gets its own system, made on first use: by any renderer being
// enabled, by loading a material, mesh, sprite or font, or by current().
// Making it also registers the resource kinds of this library with the
// engine's Resources: ".mat.json" materials, ".mesh.json" meshes,
// ".sprite.json" and ".png" sprites, ".font.json" fonts. Call
// RenderSystem::install() at start-up so those load before anything else
// asks for them.
#include <span>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/draw_list.hpp"

namespace plat {

class Camera;
class Renderer;

// Adds items to the list as it is built, after the cameras' own items.
class DrawListContributor {
 public:
  virtual ~DrawListContributor() = default;
  // `cameras` are the sources of list.cameras, index for index.
  virtual void contribute(DrawList& list, std::span<Camera* const> cameras) = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();  // use current()
  ~RenderSystem() override;

  // The system of the current engine, made and added on first use.
  static RenderSystem& current();
  static void install() { current(); }

  // The list built at the end of the last frame.
  const DrawList& drawList() const { return list_; }
  // Builds the list now from the scene as it is (tests, screenshots).
  const DrawList& rebuild();
  // Whether the list is built at the end of every frame (on by default).
  void setBuildEachFrame(bool on) { buildEachFrame_ = on; }

  void addContributor(DrawListContributor* c);
  void removeContributor(DrawListContributor* c);

  // Renderers add themselves while enabled.
  void addRenderer(Renderer* r);
  void removeRenderer(Renderer* r);

  void endOfFrame() override;

 private:
  struct Prepared {
    Renderer* renderer = nullptr;
    uint32_t layerBit = 0;
    DrawItem item;
  };
  struct SortKey {
    int layer, order;
    float distance;
    uint32_t index;
  };
  void build();

  DrawList list_;
  std::vector<Renderer*> renderers_;
  std::vector<DrawListContributor*> contributors_;
  std::vector<Prepared> prepared_;
  uint32_t preparedCount_ = 0;
  std::vector<SortKey> keys_;
  std::vector<Camera*> cameras_;
  bool buildEachFrame_ = true;
};

}  // namespace plat
