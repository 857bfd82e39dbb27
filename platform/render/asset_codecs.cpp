#include "platform/render/asset_codecs.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/font.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sprite.hpp"

namespace plat {

namespace {

template <class T>
bool readAsset(std::shared_ptr<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w,
               const char* kind) {
  RenderSystem::install();
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (j.is_string()) {
    Resources& res = Engine::current().resources();
    const std::string path = j.get<std::string>();
    auto a = res.load<T>(path);
    if (!a) {
      std::string why = std::string("no ") + kind + " at '" + path + "'";
      if (const auto& last = res.lastError(); last && last->message().find(path) != std::string::npos)
        why += " (" + last->message() + ")";
      return s.fail(w, why);
    }
    out = std::move(a);
    return true;
  }
  if (j.is_object()) {
    auto a = T::fromJson(j);
    if (!a) return s.fail(std::move(a).error().in(w.place()));
    out = std::move(a).value();
    return true;
  }
  return s.fail(w, std::string("expected a resource path or a ") + kind + " description");
}

}  // namespace

bool FieldCodec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& out, const nlohmann::json& j,
                                                 LoadSession& s, const LoadContext& w) {
  return readAsset(out, j, s, w, "material");
}

bool FieldCodec<std::shared_ptr<Sprite>>::read(std::shared_ptr<Sprite>& out, const nlohmann::json& j, LoadSession& s,
                                               const LoadContext& w) {
  return readAsset(out, j, s, w, "sprite");
}

bool FieldCodec<std::shared_ptr<Mesh>>::read(std::shared_ptr<Mesh>& out, const nlohmann::json& j, LoadSession& s,
                                             const LoadContext& w) {
  return readAsset(out, j, s, w, "mesh");
}

bool FieldCodec<std::shared_ptr<Font>>::read(std::shared_ptr<Font>& out, const nlohmann::json& j, LoadSession& s,
                                             const LoadContext& w) {
  return readAsset(out, j, s, w, "font");
}

bool FieldCodec<std::shared_ptr<Texture>>::read(std::shared_ptr<Texture>& out, const nlohmann::json& j, LoadSession& s,
                                                const LoadContext& w) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (j.is_string()) {
    auto t = Engine::current().resources().load<Texture>(j.get<std::string>());
    if (!t) return s.fail(w, "no picture at '" + j.get<std::string>() + "'");
    out = std::move(t);
    return true;
  }
  if (j.is_object() && j.size() == 2 && j.contains("width") && j.contains("height") && j["width"].is_number_integer() &&
      j["height"].is_number_integer() && j["width"].get<int>() > 0 && j["height"].get<int>() > 0) {
    auto t = std::make_shared<Texture>();
    t->width = j["width"].get<int>();
    t->height = j["height"].get<int>();
    out = std::move(t);
    return true;
  }
  return s.fail(w, "expected a picture path or {\"width\": w, \"height\": h}");
}

}  // namespace plat
