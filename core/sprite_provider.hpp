#pragma once
// SpriteProvider: the images placed in the scene, found by name; and the
// small serialisable image references (SSprite, SSpritedName,
// SSpritedNameVal) that name an image by its asset path.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

namespace plat {
class Sprite;
}

class SpriteProvider : public plat::Behaviour {
 public:
  // Scene field.
  std::vector<std::shared_ptr<plat::Sprite>> preparedSprite;
  // By image name; a later image of a name replaces the earlier.
  std::map<std::string, std::shared_ptr<plat::Sprite>, std::less<>> spriteStock;

  static SpriteProvider* Instance();

  // The image registered under the name on Instance, or nullptr.
  static std::shared_ptr<plat::Sprite> GetSprite(std::string_view spriteName);
  // The same with everything up to and including the last "/" cut off.
  static std::shared_ptr<plat::Sprite> GetSpriteIgnorePath(std::string_view spriteName);

  // Becomes Instance when there is none, else destroys its own object; then
  // registers its images.
  void awake() override;
  // Hides its own object; the images stay reachable through Instance.
  void onEnable() override;
};

// An image named by its asset path in the authoring project
// ("Assets/Resources/ui/star.png").
struct SSprite {
  std::string spriteAssetPath;

  // The resource path: every "Assets/Resources/" and every ".png" removed;
  // nothing for an empty asset path.
  std::optional<std::string> Path() const;
  // The image at Path from the built-in resources (not kept by
  // TqResources); nullptr when there is none.
  std::shared_ptr<plat::Sprite> GetSprite() const;
};

struct SSpritedName : SSprite {
  std::string spriteName;
};

struct SSpritedNameVal : SSpritedName {
  int32_t val = 0;

  SSpritedName GetSSpritedName() const;
};

namespace plat {
template <>
struct FieldCodec<SSprite> {
  static bool read(SSprite& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<SSpritedName> {
  static bool read(SSpritedName& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<SSpritedNameVal> {
  static bool read(SSpritedNameVal& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
