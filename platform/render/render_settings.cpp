#include "platform/render/render_settings.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/material.hpp"

namespace plat {

namespace {
EngineLocal<Lighting> gLighting;
}

namespace RenderSettings {
const Lighting& current() {
  return gLighting.get();
}
void setSkybox(std::shared_ptr<Material> m) {
  gLighting->skybox = std::move(m);
}
const std::shared_ptr<Material>& skybox() {
  return gLighting->skybox;
}
void setSkyColor(Color c) {
  gLighting->skyColor = c;
}
void setAmbientTrilight(Color sky, Color equator, Color ground) {
  Lighting& l = gLighting.get();
  l.ambientSky = sky;
  l.ambientEquator = equator;
  l.ambientGround = ground;
}
void setFog(bool on, Color color, float density) {
  Lighting& l = gLighting.get();
  l.fog = on;
  l.fogColor = color;
  l.fogDensity = density;
}
void setFogEnabled(bool on) {
  gLighting->fog = on;
}
void setSingleLightmap(std::shared_ptr<Texture> colour) {
  gLighting->lightmap = std::move(colour);
}
void clearLightmap() {
  gLighting->lightmap.reset();
}
}  // namespace RenderSettings

void SceneLighting::apply() {
  RenderSettings::setSkybox(skybox);
  RenderSettings::setSkyColor(skyColor);
  RenderSettings::setAmbientTrilight(ambientSky, ambientEquator, ambientGround);
  RenderSettings::setFog(fog, fogColor, fogDensity);
  if (lightmap)
    RenderSettings::setSingleLightmap(lightmap);
  else
    RenderSettings::clearLightmap();
}

}  // namespace plat
