#include "platform/render/font.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

Result<std::shared_ptr<Font>> Font::fromJson(const nlohmann::json& d) {
  if (!d.is_object()) return Error::because("a font must be a JSON object");
  auto f = std::make_shared<Font>();
  for (auto& [k, v] : d.items()) {
    if (k == "family") {
      if (!v.is_string()) return Error::at("family", "expected a text");
      f->family = v.get<std::string>();
    } else if (k == "file") {
      if (!v.is_string() || v.get<std::string>().find("..") != std::string::npos)
        return Error::at("file", "expected a path under the resource folder");
      f->file = Engine::current().resources().directory() / v.get<std::string>();
    } else if (k == "glyphWidth" || k == "lineHeight") {
      if (!v.is_number() || !(v.get<float>() > 0)) return Error::at(k, "expected a positive number");
      (k == "glyphWidth" ? f->glyphWidth : f->lineHeight) = v.get<float>();
    } else if (k == "material") {
      std::shared_ptr<Material> m;
      if (v.is_string()) {
        m = Material::load(v.get<std::string>());
        if (!m) return Error::at("material", "no material at '" + v.get<std::string>() + "'");
      } else {
        auto made = Material::fromJson(v);
        if (!made) return std::move(made).error().in("material");
        m = std::move(made).value();
      }
      f->setMaterial(std::move(m));
    } else {
      return Error::because("unknown key '" + k + "'");
    }
  }
  return f;
}

std::shared_ptr<Font> Font::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Font>(path);
}

}  // namespace plat
