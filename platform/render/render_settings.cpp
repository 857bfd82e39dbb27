#include "platform/render/render_settings.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/material.hpp"

namespace plat {

namespace {
Lighting& lighting() {
  return Engine::current().local<Lighting>();
}
}  // namespace

namespace RenderSettings {
const Lighting& current() {
  return lighting();
}
void setSkybox(std::shared_ptr<Material> m) {
  lighting().skybox = std::move(m);
}
const std::shared_ptr<Material>& skybox() {
  return lighting().skybox;
}
void setSkyColor(Color c) {
  lighting().skyColor = c;
}
void setAmbientTrilight(Color sky, Color equator, Color ground) {
  Lighting& l = lighting();
  l.ambientSky = sky;
  l.ambientEquator = equator;
  l.ambientGround = ground;
}
void setFog(bool on, Color color, float density) {
  Lighting& l = lighting();
  l.fog = on;
  l.fogColor = color;
  l.fogDensity = density;
}
void setFogEnabled(bool on) {
  lighting().fog = on;
}
void setSingleLightmap(std::shared_ptr<Texture> colour) {
  lighting().lightmap = std::move(colour);
}
void clearLightmap() {
  lighting().lightmap.reset();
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
