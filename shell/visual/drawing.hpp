#pragma once
// Drawing components: colours and materials of screen images, sorting
// layers and orders, shaders, the sky, trails, particles on real time, and
// fitting sprites and rectangles to the screen and to their parent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Image;
class Material;
class ParticleSystem;
class Renderer;
class TrailRenderer;
}  // namespace plat

// Gives the image startColor when enabled, and every frame with everyFrame.
class TqImageSetColor : public plat::Behaviour {
 public:
  plat::Ref<plat::Image> img;  // empty: the object's own image
  plat::Color startColor{1, 1, 1, 1};
  bool everyFrame = false;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply();
};

class SetImageMaterial : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Image>> images;

  // Every image of the list draws with `mat` (null: the default UI drawing).
  void SetRenderMat(std::shared_ptr<plat::Material> mat);
  // By name: the material at a resource path ("materials/glow"). A path
  // that names no material changes nothing and is logged once.
  void SetRenderMatNamed(const std::string& path);
};

// Puts the object's renderer on the sorting layer sortingLayerName when
// enabled; an object without a renderer but with a canvas has the canvas
// moved instead (our canvases are not renderers).
class TqCanvasToLayer : public plat::Behaviour {
 public:
  std::string sortingLayerName;

  void onEnable() override;
};

// The same for the particles of ptcSystem (whose renderer takes its layer
// from the system's renderer settings).
class TqParticleToLayer : public plat::Behaviour {
 public:
  plat::Ref<plat::ParticleSystem> ptcSystem;  // empty: the object's own
  std::string sortingLayerName;

  void awake() override;
  void onEnable() override;
};

// Applies orderNum as rend's order within its sorting layer: when enabled,
// on UpdateOrder, and every frame with everyFrame.
class RenderOrder : public plat::Behaviour {
 public:
  int32_t orderNum = 0;
  plat::Ref<plat::Renderer> rend;
  bool everyFrame = false;

  void UpdateOrder();
  void onEnable() override;
  void update() override;
};

// When enabled, gives the object's renderer a new material on the
// "Standard" (lit) shader.
class ShaderAssign : public plat::Behaviour {
 public:
  void onEnable() override;
};

// When enabled, switches the renderer's shared material (and so every
// renderer sharing it) to the "Standard" shader.
class ShaderCopyAssign : public plat::Behaviour {
 public:
  void onEnable() override;
};

// Makes skyMap the scene's sky material, when enabled and on UpdateLightMap.
class BgSetting : public plat::Behaviour {
 public:
  std::shared_ptr<plat::Material> skyMap;

  void UpdateLightMap();
  void onEnable() override;
};

// Clears the trail drawn so far, when enabled and on TrailReset: its
// lifetime is 0 for the rest of the frame (so the trail drops every point
// in its late update) and mTime again from the end of the frame.
class TrailRenderOpt : public plat::Behaviour {
 public:
  plat::Ref<plat::TrailRenderer> trailRender;  // empty: the object's own
  float mTime = 0;                             // the trail's lifetime when created

  void TrailReset();
  void awake() override;
  void onEnable() override;

 private:
  plat::Routine restoreAtEndOfFrame();
};

// Advances the object's particle system (and those below it) by the real
// frame length every frame, so it keeps moving while the game is paused.
class UnscaledTimeParticle : public plat::Behaviour {
 public:
  void update() override;
};

// When enabled, scales a sprite so that it fits the main camera's view: x to
// h x scaleFit / screen height x screen width / (2 ex), y to
// h x scaleFit / (2 ey), z to 1, h being the camera's orthographic half
// height and (ex, ey) the sprite's half extents. Nothing without a sprite,
// a main camera or a sprite of some size.
class SpriteFitToScreen : public plat::Behaviour {
 public:
  float scaleFit = 3.53f;

  void onEnable() override;
};

// RectToFill makes the rectangle cover its parent, grown by extendSize in
// width and height; it is done once when the component starts.
class StartAndFillRect : public plat::Behaviour {
 public:
  float extendSize = 0;

  void RectToFill();
  void start() override;
};
