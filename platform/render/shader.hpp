#pragma once
// Shaders by name. The engine has a fixed set; a shader here only tells the
// backends which way of drawing a material asks for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum class ShaderKind : uint8_t {
  Lit,     // "Standard": lit by the scene's ambient colours
  Unlit,   // "Unlit": colour times texture
  Sprite,  // "Sprite": unlit, blended, honours "_Fill" for radial gauges
  Ui,      // "UI": canvas drawing
  Skybox,  // "Skybox": the sky behind everything, turned by "_Rotation"
};

class Shader {
 public:
  Shader(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {}
  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }

  // The built-in shader of that name ("Standard", "Unlit", "Sprite", "UI",
  // "Skybox"), or nullptr for any other name. The same name always gives the
  // same shader.
  static std::shared_ptr<Shader> find(std::string_view name);

 private:
  std::string name_;
  ShaderKind kind_;
};

}  // namespace plat
