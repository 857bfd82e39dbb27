#pragma once
// Scene lighting, the scene-side model: the sky, the three ambient colours,
// fog and a single light map. The backends read it from the draw list.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Material;

struct Lighting {
  std::shared_ptr<Material> skybox;  // null: the cameras clear to their colour
  Color skyColor{0.5f, 0.6f, 0.8f, 1};
  Color ambientSky{0.21f, 0.23f, 0.26f, 1};
  Color ambientEquator{0.11f, 0.13f, 0.13f, 1};
  Color ambientGround{0.05f, 0.04f, 0.04f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;           // exponential-squared fog
  std::shared_ptr<Texture> lightmap;  // the colour image of the single light map, or null
};

// Per engine: a fresh engine starts with the defaults above.
namespace RenderSettings {
const Lighting& current();
void setSkybox(std::shared_ptr<Material> m);
const std::shared_ptr<Material>& skybox();
void setSkyColor(Color c);
void setAmbientTrilight(Color sky, Color equator, Color ground);
void setFog(bool on, Color color, float density);
void setFogEnabled(bool on);
void setSingleLightmap(std::shared_ptr<Texture> colour);
void clearLightmap();
}  // namespace RenderSettings

// Scene data for the lighting: applies its fields to RenderSettings when it
// is enabled, so a loaded scene brings its own sky and fog.
class SceneLighting : public Behaviour {
 public:
  std::shared_ptr<Material> skybox;
  Color skyColor{0.5f, 0.6f, 0.8f, 1};
  Color ambientSky{0.21f, 0.23f, 0.26f, 1};
  Color ambientEquator{0.11f, 0.13f, 0.13f, 1};
  Color ambientGround{0.05f, 0.04f, 0.04f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  std::shared_ptr<Texture> lightmap;

  void apply();
  void onEnable() override { apply(); }
};

}  // namespace plat
