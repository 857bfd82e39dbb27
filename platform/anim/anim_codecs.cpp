#include "platform/anim/anim_codecs.hpp"

namespace plat {

namespace {

template <class Asset, class Load>
bool readAsset(std::shared_ptr<Asset>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w, Load load) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) return s.fail(w, "expected a path");
  auto loaded = load(j.get<std::string>());
  if (!loaded) return s.fail(std::move(loaded).error().in(w.place()));
  out = std::move(loaded).value();
  return true;
}

}  // namespace

bool FieldCodec<std::shared_ptr<AnimationClip>>::read(std::shared_ptr<AnimationClip>& out, const nlohmann::json& j,
                                                      LoadSession& s, const LoadContext& w) {
  if (j.is_object()) {
    auto clip = parseClip(j);
    if (!clip) return s.fail(std::move(clip).error().in(w.place()));
    out = std::move(clip).value();
    return true;
  }
  return readAsset(out, j, s, w, [](std::string_view p) { return loadClip(p); });
}

bool FieldCodec<std::shared_ptr<AnimatorController>>::read(std::shared_ptr<AnimatorController>& out,
                                                           const nlohmann::json& j, LoadSession& s,
                                                           const LoadContext& w) {
  if (j.is_object()) {
    auto controller = parseController(j, [](std::string_view p) { return loadClip(p); });
    if (!controller) return s.fail(std::move(controller).error().in(w.place()));
    out = std::move(controller).value();
    return true;
  }
  return readAsset(out, j, s, w, [](std::string_view p) { return loadController(p); });
}

}  // namespace plat
