/*
 * Small components that push one setting each onto a drawing object, mostly when they are enabled.
 * Where a reference may be left empty, awake fills it from the component's own object before
 * onEnable uses it. TqImageSetColor and RenderOrder can repeat their setting every frame, which
 * overrides changes made elsewhere; the trail reset instead spans a frame through a routine.
 */
#include "shell/visual/drawing.hpp"

#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shader.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

void TqImageSetColor::awake() {
  if (!img) img = getComponent<plat::Image>();
}

void TqImageSetColor::apply() {
  if (plat::Image* i = img.get()) i->color = startColor;
}

void TqImageSetColor::onEnable() {
  apply();
}

void TqImageSetColor::update() {
  if (everyFrame) apply();
}

// The images share one material object, so a later change to it shows on all of them. Empty
// entries are skipped.
void SetImageMaterial::SetRenderMat(std::shared_ptr<plat::Material> mat) {
  for (const auto& ref : images)
    if (plat::Image* i = ref.get()) i->material = mat;
}

void SetImageMaterial::SetRenderMatNamed(const std::string& path) {
  std::shared_ptr<plat::Material> mat = plat::Material::load(path);
  if (!mat) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "SetImageMaterial on '" + name() + "': no material \"" + path + "\"");
    return;
  }
  SetRenderMat(std::move(mat));
}

void TqCanvasToLayer::onEnable() {
  if (auto* r = getComponent<plat::Renderer>())
    r->setSortingLayerName(sortingLayerName);
  else if (auto* c = getComponent<plat::Canvas>())
    c->sortingLayerName = sortingLayerName;
}

void TqParticleToLayer::awake() {
  if (!ptcSystem) ptcSystem = getComponent<plat::ParticleSystem>();
}

void TqParticleToLayer::onEnable() {
  if (plat::ParticleSystem* p = ptcSystem.get()) p->renderer().sortingLayerName = sortingLayerName;
}

// An empty rend stays empty: unlike the particle and trail references, it isn't filled from the
// own object.
void RenderOrder::UpdateOrder() {
  if (plat::Renderer* r = rend.get()) r->setSortingOrder(orderNum);
}

void RenderOrder::onEnable() {
  UpdateOrder();
}

void RenderOrder::update() {
  if (everyFrame) UpdateOrder();
}

void ShaderAssign::onEnable() {
  if (auto* r = getComponent<plat::Renderer>())
    r->setSharedMaterial(std::make_shared<plat::Material>(plat::Shader::find("Standard")));
}

void ShaderCopyAssign::onEnable() {
  auto* r = getComponent<plat::Renderer>();
  if (!r || !r->sharedMaterial()) return;
  r->sharedMaterial()->setShader(plat::Shader::find("Standard"));
}

// Sets a scene-wide value, so the last BgSetting applied wins, and disabling one doesn't bring
// back the sky before it.
void BgSetting::UpdateLightMap() {
  plat::RenderSettings::setSkybox(skyMap);
}

void BgSetting::onEnable() {
  UpdateLightMap();
}

void TrailRenderOpt::awake() {
  if (!trailRender) trailRender = getComponent<plat::TrailRenderer>();
  // Read before onEnable's first reset sets the lifetime to 0; read later, it would restore 0 and
  // the trail would stay invisible.
  if (plat::TrailRenderer* t = trailRender.get()) mTime = t->time;
}

void TrailRenderOpt::onEnable() {
  TrailReset();
}

void TrailRenderOpt::TrailReset() {
  plat::TrailRenderer* t = trailRender.get();
  if (!t) return;
  t->time = 0;
  startRoutine(restoreAtEndOfFrame());
}

plat::Routine TrailRenderOpt::restoreAtEndOfFrame() {
  co_await plat::WaitEndOfFrame{};
  // The trail is looked up again, as it may have been destroyed during the wait.
  if (plat::TrailRenderer* t = trailRender.get()) t->time = mTime;
}

void UnscaledTimeParticle::update() {
  if (auto* p = getComponent<plat::ParticleSystem>()) p->simulate(plat::Time::unscaledDeltaTime(), true, false);
}

void SpriteFitToScreen::onEnable() {
  auto* drawer = getComponent<plat::SpriteRenderer>();
  if (!drawer) return;
  // Comes before the checks, so when one of them fails the sprite is left at scale 1.
  transform().setLocalScale(plat::Vec3(1.f));
  const plat::Camera* cam = plat::Camera::main();
  if (!drawer->sprite || !cam) return;
  const plat::Vec3 e = drawer->sprite->boundsExtents();
  const float screenHeight = static_cast<float>(plat::Screen::height());
  if (e.x <= 0 || e.y <= 0 || screenHeight <= 0) return;
  const float h = cam->orthographicSize;
  const float screenWidth = static_cast<float>(plat::Screen::width());
  // Width and height are scaled separately, so the proportions can change. With h 5, scaleFit 2, a
  // 1920 x 1080 screen and half extents (2, 1), x is 10 / 1080 * 1920 / 4 = 4.44 and y is 10 / 2 =
  // 5, which exactly fills the view; a larger scaleFit overshoots it.
  transform().setLocalScale({h * scaleFit / screenHeight * screenWidth / (2 * e.x), h * scaleFit / (2 * e.y), 1.f});
}

void StartAndFillRect::RectToFill() {
  plat::RectTransform* rect = gameObject().rectTransform();
  if (!rect) return;
  rect->setPivot({0.5f, 0.5f});
  rect->setAnchorMin({0.f, 0.f});
  rect->setAnchorMax({1.f, 1.f});
  // With the anchors on the parent's corners this is the difference from the parent's size: 20 in
  // a 100 x 50 parent gives 120 x 70.
  rect->setSizeDelta({extendSize, extendSize});
  rect->setLocalPosition(plat::Vec3(0.f));
  rect->setLocalScale(plat::Vec3(1.f));
}

void StartAndFillRect::start() {
  RectToFill();
}
