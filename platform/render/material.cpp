#include "platform/render/material.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

namespace {
constexpr uint8_t kSetColor = 1, kSetMainTex = 2, kSetFill = 4, kSetRotation = 8;

bool readColor(const nlohmann::json& j, Color& out) {
  LoadSession s;
  return FieldCodec<Color>::read(out, j, s, LoadContext{});
}
bool readVec2(const nlohmann::json& j, Vec2& out) {
  return detail::readFloats(j, &out.x, 2);
}
}  // namespace

std::shared_ptr<Texture> renderTargetTexture(std::string name) {
  auto t = std::make_shared<Texture>();
  t->setName(std::move(name));
  return t;
}

Material::Material() : shader_(Shader::find("Standard")) {}

Material::Material(std::shared_ptr<Shader> shader) : Material() {
  setShader(std::move(shader));
}

void Material::setShader(std::shared_ptr<Shader> shader) {
  shader_ = shader ? std::move(shader) : Shader::find("Standard");
}

Material::Property* Material::find(std::string_view name, Kind kind) {
  for (Property& p : props_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}

const Material::Property* Material::find(std::string_view name, Kind kind) const {
  for (const Property& p : props_)
    if (p.kind == kind && p.name == name) return &p;
  return nullptr;
}

Material::Property& Material::slot(std::string_view name, Kind kind) {
  if (Property* p = find(name, kind)) return *p;
  props_.push_back(Property{std::string(name), kind, Vec4(0.f), {}});
  return props_.back();
}

void Material::setColor(std::string_view property, Color c) {
  if (property == kColorProperty) {
    color_ = c;
    setBits_ |= kSetColor;
    return;
  }
  slot(property, Kind::Color).value = {c.r, c.g, c.b, c.a};
}

Color Material::color(std::string_view property) const {
  if (property == kColorProperty) return color_;
  if (const Property* p = find(property, Kind::Color)) return {p->value.x, p->value.y, p->value.z, p->value.w};
  return {0, 0, 0, 0};
}

void Material::setFloat(std::string_view property, float v) {
  if (property == kFillProperty) {
    fill_ = v;
    setBits_ |= kSetFill;
  } else if (property == kRotationProperty) {
    rotation_ = v;
    setBits_ |= kSetRotation;
  } else {
    slot(property, Kind::Float).value.x = v;
  }
}

float Material::getFloat(std::string_view property) const {
  if (property == kFillProperty) return fill_;
  if (property == kRotationProperty) return rotation_;
  const Property* p = find(property, Kind::Float);
  return p ? p->value.x : 0.f;
}

void Material::setVector(std::string_view property, Vec4 v) {
  slot(property, Kind::Vector).value = v;
}

Vec4 Material::vector(std::string_view property) const {
  const Property* p = find(property, Kind::Vector);
  return p ? p->value : Vec4(0.f);
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
  if (property == kMainTexProperty) {
    mainTex_.texture = std::move(t);
    setBits_ |= kSetMainTex;
    return;
  }
  slot(property, Kind::Texture).tex.texture = std::move(t);
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
  if (property == kMainTexProperty) return mainTex_.texture;
  const Property* p = find(property, Kind::Texture);
  return p ? p->tex.texture : nullptr;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  if (property == kMainTexProperty) {
    mainTex_.offset = offset;
    setBits_ |= kSetMainTex;
    return;
  }
  slot(property, Kind::Texture).tex.offset = offset;
}

Vec2 Material::textureOffset(std::string_view property) const {
  if (property == kMainTexProperty) return mainTex_.offset;
  const Property* p = find(property, Kind::Texture);
  return p ? p->tex.offset : Vec2(0.f);
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
  if (property == kMainTexProperty) {
    mainTex_.scale = scale;
    setBits_ |= kSetMainTex;
    return;
  }
  slot(property, Kind::Texture).tex.scale = scale;
}

Vec2 Material::textureScale(std::string_view property) const {
  if (property == kMainTexProperty) return mainTex_.scale;
  const Property* p = find(property, Kind::Texture);
  return p ? p->tex.scale : Vec2(1.f);
}

bool Material::hasProperty(std::string_view property) const {
  if (property == kColorProperty) return setBits_ & kSetColor;
  if (property == kMainTexProperty) return setBits_ & kSetMainTex;
  if (property == kFillProperty) return setBits_ & kSetFill;
  if (property == kRotationProperty) return setBits_ & kSetRotation;
  for (const Property& p : props_)
    if (p.name == property) return true;
  return false;
}

Result<std::shared_ptr<Material>> Material::fromJson(const nlohmann::json& d) {
  if (!d.is_object()) return Error::because("a material must be a JSON object");
  auto m = std::make_shared<Material>();
  auto texture = [&](const std::string& path, const std::string& where) -> Result<std::shared_ptr<Texture>> {
    auto t = Engine::current().resources().load<Texture>(path);
    if (!t) return Error::at(where, "no picture at '" + path + "'");
    return t;
  };
  auto readTextureEntry = [&](const std::string& prop, const nlohmann::json& v,
                              const std::string& where) -> Result<void> {
    if (v.is_string()) {
      auto t = texture(v.get<std::string>(), where);
      if (!t) return std::move(t).error();
      m->setTexture(prop, *t);
      return {};
    }
    if (!v.is_object())
      return Error::at(where,
                       "expected a picture path or {\"texture\": path | \"renderTarget\": name, \"offset\": [x, y], "
                       "\"scale\": [x, y]}");
    if (v.contains("texture") && v.contains("renderTarget"))
      return Error::at(where, "a picture path or a render target, not both");
    for (auto& [k, e] : v.items()) {
      if (k == "renderTarget") {
        if (!e.is_string() || e.get<std::string>().empty())
          return Error::at(where + ".renderTarget", "expected the name of a render target");
        m->setTexture(prop, renderTargetTexture(e.get<std::string>()));
      } else if (k == "texture") {
        if (!e.is_string()) return Error::at(where + ".texture", "expected a picture path");
        auto t = texture(e.get<std::string>(), where);
        if (!t) return std::move(t).error();
        m->setTexture(prop, *t);
      } else if (k == "offset" || k == "scale") {
        Vec2 v2;
        if (!readVec2(e, v2)) return Error::at(where + "." + k, "expected [x, y]");
        if (k == "offset")
          m->setTextureOffset(prop, v2);
        else
          m->setTextureScale(prop, v2);
      } else {
        return Error::at(where, "unknown key '" + k + "'");
      }
    }
    return {};
  };
  for (auto& [key, v] : d.items()) {
    if (key == "shader") {
      if (!v.is_string() || !Shader::find(v.get<std::string>()))
        return Error::at("shader", "expected one of \"Standard\", \"Unlit\", \"Sprite\", \"UI\", \"Skybox\"");
      m->setShader(Shader::find(v.get<std::string>()));
    } else if (key == "color") {
      Color c;
      if (!readColor(v, c)) return Error::at("color", "expected a colour [r, g, b, a] or \"#RRGGBB\"");
      m->setColor(kColorProperty, c);
    } else if (key == "texture") {
      if (auto read = readTextureEntry(std::string(kMainTexProperty), v, "texture"); !read)
        return std::move(read).error();
    } else if (key == "colors" || key == "floats" || key == "vectors" || key == "textures") {
      if (!v.is_object()) return Error::at(key, "expected an object of named properties");
      for (auto& [prop, e] : v.items()) {
        const std::string where = key + "." + prop;
        if (key == "colors") {
          Color c;
          if (!readColor(e, c)) return Error::at(where, "expected a colour [r, g, b, a] or \"#RRGGBB\"");
          m->setColor(prop, c);
        } else if (key == "floats") {
          if (!e.is_number()) return Error::at(where, "expected a number");
          m->setFloat(prop, e.get<float>());
        } else if (key == "vectors") {
          Vec4 v4;
          if (!detail::readFloats(e, &v4.x, 4)) return Error::at(where, "expected [x, y, z, w]");
          m->setVector(prop, v4);
        } else if (auto read = readTextureEntry(prop, e, where); !read) {
          return std::move(read).error();
        }
      }
    } else {
      return Error::because("unknown key '" + key + "'");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Material>(path);
}

}  // namespace plat
