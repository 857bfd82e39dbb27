#include "core/sprite_provider.hpp"

#include "core/value_codecs.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"

namespace {

struct SpriteState {
  plat::Ref<SpriteProvider> instance;
};

SpriteState& state() {
  return plat::Engine::current().local<SpriteState>();
}

// One pass, left to right, as a text replace does: pieces that meet after
// a removal are not looked at again.
void eraseAll(std::string& s, std::string_view what) {
  std::string out;
  size_t from = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, from)) {
    out.append(s, from, at - from);
    from = at + what.size();
  }
  out.append(s, from, std::string::npos);
  s = std::move(out);
}

}  // namespace

SpriteProvider* SpriteProvider::Instance() {
  return state().instance.get();
}

void SpriteProvider::awake() {
  SpriteState& s = state();
  if (!s.instance)
    s.instance = this;
  else if (s.instance.get() != this)
    plat::Engine::current().destroy(gameObject());
  for (const auto& sprite : preparedSprite)
    if (sprite) spriteStock[sprite->name()] = sprite;
}

void SpriteProvider::onEnable() {
  gameObject().setActive(false);
}

std::shared_ptr<plat::Sprite> SpriteProvider::GetSprite(std::string_view spriteName) {
  SpriteProvider* p = Instance();
  if (!p) return nullptr;
  auto it = p->spriteStock.find(spriteName);
  return it == p->spriteStock.end() ? nullptr : it->second;
}

std::shared_ptr<plat::Sprite> SpriteProvider::GetSpriteIgnorePath(std::string_view spriteName) {
  const size_t slash = spriteName.rfind('/');
  return GetSprite(slash == std::string_view::npos ? spriteName : spriteName.substr(slash + 1));
}

std::optional<std::string> SSprite::Path() const {
  if (spriteAssetPath.empty()) return std::nullopt;
  std::string p = spriteAssetPath;
  eraseAll(p, "Assets/Resources/");
  eraseAll(p, ".png");
  return p;
}

std::shared_ptr<plat::Sprite> SSprite::GetSprite() const {
  std::optional<std::string> p = Path();
  if (!p) return nullptr;
  return plat::Sprite::load(*p);
}

SSpritedName SSpritedNameVal::GetSSpritedName() const {
  SSpritedName n;
  n.spriteAssetPath = spriteAssetPath;
  n.spriteName = spriteName;
  return n;
}

namespace plat {

using tq_detail::member;
using tq_detail::readMembers;

bool FieldCodec<SSprite>::read(SSprite& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return readMembers(j, s, w, {member("spriteAssetPath", out.spriteAssetPath, s)});
}

bool FieldCodec<SSpritedName>::read(SSpritedName& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return readMembers(j, s, w,
                     {member("spriteAssetPath", out.spriteAssetPath, s), member("spriteName", out.spriteName, s)});
}

bool FieldCodec<SSpritedNameVal>::read(SSpritedNameVal& out, const nlohmann::json& j, LoadSession& s,
                                       const LoadContext& w) {
  return readMembers(j, s, w,
                     {member("spriteAssetPath", out.spriteAssetPath, s), member("spriteName", out.spriteName, s),
                      member("val", out.val, s)});
}

}  // namespace plat
