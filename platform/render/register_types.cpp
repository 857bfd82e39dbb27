#include "platform/render/register_types.hpp"

#include "platform/core/registry.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/space/register_types.hpp"

namespace plat {

void registerRenderTypes() {
  static const int key = 0;
  registerSpaceTypes();
  TypeRegistry& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;

  registerEnumNames<ShapeKind>(
      {{"quad", 0}, {"disc", 1}, {"ring", 2}, {"box", 3}, {"sphere", 4}, {"cylinder", 5}, {"capsule", 6}, {"mesh", 7}});
  registerEnumNames<TextAnchor>({{"UpperLeft", 0},
                                 {"UpperCenter", 1},
                                 {"UpperRight", 2},
                                 {"MiddleLeft", 3},
                                 {"MiddleCenter", 4},
                                 {"MiddleRight", 5},
                                 {"LowerLeft", 6},
                                 {"LowerCenter", 7},
                                 {"LowerRight", 8}});

  auto renderer = reg.component<Renderer>("Renderer");
  renderer.field("materials", &Renderer::materials_)
      .field("sortingLayerName", &Renderer::sortingLayerName_)
      .field("sortingOrder", &Renderer::sortingOrder_)
      .method("setSortingOrder", &Renderer::setSortingOrder)
      .method("setSortingLayerName", &Renderer::setSortingLayerName);
  // "material" sets the first slot of the list.
  renderer.type().fields.push_back(
      FieldInfo{"material", [](Component& c, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
                  std::shared_ptr<Material> m;
                  if (!FieldCodec<std::shared_ptr<Material>>::read(m, j, s, w)) return false;
                  static_cast<Renderer&>(c).setSharedMaterial(std::move(m));
                  return true;
                }});

  reg.component<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
  reg.component<MeshRenderer, Renderer>("MeshRenderer");

  reg.component<ShapeRenderer, Renderer>("ShapeRenderer")
      .field("shape", &ShapeRenderer::shape)
      .field("size", &ShapeRenderer::size)
      .field("color", &ShapeRenderer::color)
      .field("innerRatio", &ShapeRenderer::innerRatio)
      .field("segments", &ShapeRenderer::segments)
      .field("mesh", &ShapeRenderer::mesh);

  reg.component<SpriteRenderer, Renderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("size", &SpriteRenderer::size);

  reg.component<TextMesh>("TextMesh")
      .field("text", &TextMesh::text)
      .field("font", &TextMesh::font)
      .field("fontSize", &TextMesh::fontSize)
      .field("characterSize", &TextMesh::characterSize)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("anchor", &TextMesh::anchor)
      .field("alignment", &TextMesh::alignment)
      .field("color", &TextMesh::color)
      .field("richText", &TextMesh::richText);

  reg.component<TrailRenderer, Renderer>("TrailRenderer")
      .field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting)
      .method("clear", &TrailRenderer::clear);

  reg.component<SceneLighting>("SceneLighting")
      .field("skybox", &SceneLighting::skybox)
      .field("skyColor", &SceneLighting::skyColor)
      .field("ambientSky", &SceneLighting::ambientSky)
      .field("ambientEquator", &SceneLighting::ambientEquator)
      .field("ambientGround", &SceneLighting::ambientGround)
      .field("fog", &SceneLighting::fog)
      .field("fogColor", &SceneLighting::fogColor)
      .field("fogDensity", &SceneLighting::fogDensity)
      .field("lightmap", &SceneLighting::lightmap)
      .method("apply", &SceneLighting::apply);
}

}  // namespace plat
