#include "platform/render/font.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

std::shared_ptr<Font> Font::fromJson(const nlohmann::json& d, std::string& error) {
  if (!d.is_object()) {
    error = "a font must be a JSON object";
    return nullptr;
  }
  auto f = std::make_shared<Font>();
  for (auto& [k, v] : d.items()) {
    if (k == "family") {
      if (!v.is_string()) {
        error = "family: expected a text";
        return nullptr;
      }
      f->family = v.get<std::string>();
    } else if (k == "file") {
      if (!v.is_string() || v.get<std::string>().find("..") != std::string::npos) {
        error = "file: expected a path under the resource folder";
        return nullptr;
      }
      f->file = Engine::current().resources().directory() / v.get<std::string>();
    } else if (k == "glyphWidth" || k == "lineHeight") {
      if (!v.is_number() || !(v.get<float>() > 0)) {
        error = k + ": expected a positive number";
        return nullptr;
      }
      (k == "glyphWidth" ? f->glyphWidth : f->lineHeight) = v.get<float>();
    } else if (k == "material") {
      std::shared_ptr<Material> m;
      if (v.is_string()) {
        m = Material::load(v.get<std::string>());
        if (!m) {
          error = "material: no material at '" + v.get<std::string>() + "'";
          return nullptr;
        }
      } else {
        std::string why;
        m = Material::fromJson(v, why);
        if (!m) {
          error = "material: " + why;
          return nullptr;
        }
      }
      f->setMaterial(std::move(m));
    } else {
      error = "unknown key '" + k + "'";
      return nullptr;
    }
  }
  return f;
}

std::shared_ptr<Font> Font::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Font>(path);
}

}  // namespace plat
