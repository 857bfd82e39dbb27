#pragma once
// Materials: a shader and the named properties the game sets on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/resources.hpp"
#include "platform/core/result/result.hpp"
#include "platform/math/math.hpp"
#include "platform/render/shader.hpp"

namespace plat {

// Property names the game uses.
inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kMainTexProperty = "_MainTex";
inline constexpr std::string_view kFillProperty = "_Fill";
inline constexpr std::string_view kRotationProperty = "_Rotation";

// A texture that stands for what cameras drew into the render target of
// that name (a camera's targetTexture): it has no file, and the backends
// sample the target's pixels of the same frame.
std::shared_ptr<Texture> renderTargetTexture(std::string name);

// A material is a value: copying one copies every property (the textures
// are shared). Reading a property that was never set gives white for
// "_Color", 1 for "_Fill", 0 for other numbers, (0, 0) offset and (1, 1)
// scale for textures, and no texture.
class Material : public Asset {
 public:
  Material();  // on the "Standard" shader
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // A null shader means "Standard".
  void setShader(std::shared_ptr<Shader> shader);
  ShaderKind shaderKind() const { return shader_->kind(); }

  void setColor(std::string_view property, Color c);
  Color color(std::string_view property) const;
  void setFloat(std::string_view property, float v);
  float getFloat(std::string_view property) const;
  void setVector(std::string_view property, Vec4 v);
  Vec4 vector(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> texture(std::string_view property) const;
  void setTextureOffset(std::string_view property, Vec2 offset);
  Vec2 textureOffset(std::string_view property) const;
  void setTextureScale(std::string_view property, Vec2 scale);
  Vec2 textureScale(std::string_view property) const;
  // True when the property was set (by code or by the material's file).
  bool hasProperty(std::string_view property) const;

  // The "_Color" and "_MainTex" shorthands.
  Color mainColor() const { return color_; }
  void setMainColor(Color c) { setColor(kColorProperty, c); }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTex_.texture; }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTexProperty, std::move(t)); }
  Vec2 mainTextureOffset() const { return mainTex_.offset; }
  Vec2 mainTextureScale() const { return mainTex_.scale; }
  float fill() const { return fill_; }

  // Reads a material description:
  //   {"shader": "Sprite", "color": "#RRGGBB" | [r, g, b, a], "texture": "path",
  //    "colors": {"_Tint": ...}, "floats": {"_Fill": 0.5},
  //    "vectors": {"_Dir": [x, y, z, w]},
  //    "textures": {"_MainTex": "path" | {"texture": "path", "offset": [x, y], "scale": [x, y]}}}
  // Textures are resource paths of pictures, or {"renderTarget": "name"}
  // (with the same offset and scale) for a camera's render target. An error names the bad entry;
  // an unknown shader or key is an error.
  static Result<std::shared_ptr<Material>> fromJson(const nlohmann::json& description);
  // The material at a resource path ("materials/glove" for
  // assets/resources/materials/glove.mat.json), or nullptr.
  static std::shared_ptr<Material> load(std::string_view path);

 private:
  enum class Kind : uint8_t { Color, Float, Vector, Texture };
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 offset{0.f}, scale{1.f};
  };
  struct Property {
    std::string name;
    Kind kind = Kind::Float;
    Vec4 value{0.f};
    TextureSlot tex;
  };
  Property* find(std::string_view name, Kind kind);
  const Property* find(std::string_view name, Kind kind) const;
  Property& slot(std::string_view name, Kind kind);

  std::shared_ptr<Shader> shader_;
  // The properties the draw list reads every frame are kept apart from the
  // named list so that reading them costs no lookup.
  Color color_{1, 1, 1, 1};
  TextureSlot mainTex_;
  float fill_ = 1;
  float rotation_ = 0;
  uint8_t setBits_ = 0;  // which of the four above were set
  std::vector<Property> props_;
};

}  // namespace plat
