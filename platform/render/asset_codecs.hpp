#pragma once
// Scene-data readers for asset fields. Each takes a resource path
// ("materials/glove", loaded through Resources), an inline description (the
// same object the asset's own data file holds), or null for none:
//   Material  "path" (.mat.json) | {...} as Material::fromJson
//   Sprite    "path" (.sprite.json or .png) | {...} as Sprite::fromJson
//   Texture   "path" (.png) | {"width": w, "height": h} (a plain white picture)
//   Mesh      "path" (.mesh.json) | {...} as Mesh::fromJson (shapes too)
//   Font      "path" (.font.json) | {...} as Font::fromJson
// A path that names nothing is a load error naming the path.
#include <memory>

#include "platform/core/field_codecs.hpp"
#include "platform/core/resources.hpp"

namespace plat {

class Material;
class Sprite;
class Mesh;
class Font;

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool read(std::shared_ptr<Material>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static bool read(std::shared_ptr<Sprite>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static bool read(std::shared_ptr<Texture>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static bool read(std::shared_ptr<Mesh>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<std::shared_ptr<Font>> {
  static bool read(std::shared_ptr<Font>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
