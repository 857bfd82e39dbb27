#include "platform/render/sprite.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  if (rect.width <= 0 || rect.height <= 0 || !(pixelsPerUnit > 0)) return nullptr;
  if (texture && (rect.x < 0 || rect.y < 0 || rect.x + rect.width > static_cast<float>(texture->width) ||
                  rect.y + rect.height > static_cast<float>(texture->height)))
    return nullptr;
  auto s = std::make_shared<Sprite>();
  if (texture) s->setName(texture->name());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return s;
}

Rect Sprite::uvRect() const {
  if (!texture_ || texture_->width <= 0 || texture_->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->width), h = static_cast<float>(texture_->height);
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Rect Sprite::localRect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Result<std::shared_ptr<Sprite>> Sprite::fromJson(const nlohmann::json& d) {
  if (!d.is_object()) return Error::because("a sprite must be a JSON object");
  std::shared_ptr<Texture> texture;
  Rect rect;
  bool hasRect = false;
  Vec2 pivot(0.5f);
  float ppu = 100;
  for (auto& [k, v] : d.items()) {
    if (k == "texture") {
      if (!v.is_string()) return Error::at("texture", "expected a picture path");
      texture = Engine::current().resources().load<Texture>(v.get<std::string>());
      if (!texture) return Error::at("texture", "no picture at '" + v.get<std::string>() + "'");
    } else if (k == "rect") {
      float r[4];
      if (!detail::readFloats(v, r, 4)) return Error::at("rect", "expected [x, y, width, height]");
      rect = {r[0], r[1], r[2], r[3]};
      hasRect = true;
    } else if (k == "pivot") {
      if (!detail::readFloats(v, &pivot.x, 2)) return Error::at("pivot", "expected [x, y]");
    } else if (k == "pixelsPerUnit") {
      if (!v.is_number() || !(v.get<float>() > 0)) return Error::at("pixelsPerUnit", "expected a positive number");
      ppu = v.get<float>();
    } else {
      return Error::because("unknown key '" + k + "'");
    }
  }
  if (!hasRect) {
    if (!texture) return Error::because("a sprite needs a \"texture\" or a \"rect\"");
    rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  }
  auto s = create(texture, rect, pivot, ppu);
  if (!s) return Error::at("rect", "empty or outside the picture");
  return s;
}

std::shared_ptr<Sprite> Sprite::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Sprite>(path);
}

}  // namespace plat
