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

std::shared_ptr<Sprite> Sprite::fromJson(const nlohmann::json& d, std::string& error) {
  if (!d.is_object()) {
    error = "a sprite must be a JSON object";
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  Rect rect;
  bool hasRect = false;
  Vec2 pivot(0.5f);
  float ppu = 100;
  for (auto& [k, v] : d.items()) {
    if (k == "texture") {
      if (!v.is_string()) {
        error = "texture: expected a picture path";
        return nullptr;
      }
      texture = Engine::current().resources().load<Texture>(v.get<std::string>());
      if (!texture) {
        error = "texture: no picture at '" + v.get<std::string>() + "'";
        return nullptr;
      }
    } else if (k == "rect") {
      float r[4];
      if (!detail::readFloats(v, r, 4)) {
        error = "rect: expected [x, y, width, height]";
        return nullptr;
      }
      rect = {r[0], r[1], r[2], r[3]};
      hasRect = true;
    } else if (k == "pivot") {
      if (!detail::readFloats(v, &pivot.x, 2)) {
        error = "pivot: expected [x, y]";
        return nullptr;
      }
    } else if (k == "pixelsPerUnit") {
      if (!v.is_number() || !(v.get<float>() > 0)) {
        error = "pixelsPerUnit: expected a positive number";
        return nullptr;
      }
      ppu = v.get<float>();
    } else {
      error = "unknown key '" + k + "'";
      return nullptr;
    }
  }
  if (!hasRect) {
    if (!texture) {
      error = "a sprite needs a \"texture\" or a \"rect\"";
      return nullptr;
    }
    rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  }
  auto s = create(texture, rect, pivot, ppu);
  if (!s) error = "rect: empty or outside the picture";
  return s;
}

std::shared_ptr<Sprite> Sprite::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Sprite>(path);
}

}  // namespace plat
