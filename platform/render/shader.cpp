#include "platform/render/shader.hpp"

#include <array>
#include <cstdint>

namespace plat {

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  // Immutable and shared by every engine, like the shader programs they name.
  static const std::array<std::shared_ptr<Shader>, 5> builtIn = {
      std::make_shared<Shader>("Standard", ShaderKind::Lit), std::make_shared<Shader>("Unlit", ShaderKind::Unlit),
      std::make_shared<Shader>("Sprite", ShaderKind::Sprite), std::make_shared<Shader>("UI", ShaderKind::Ui),
      std::make_shared<Shader>("Skybox", ShaderKind::Skybox)};
  for (const auto& s : builtIn)
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace plat
