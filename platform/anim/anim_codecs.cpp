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
  std::string error;
  out = load(j.get<std::string>(), &error);
  return out || s.fail(w, error);
}

}  // namespace

bool FieldCodec<std::shared_ptr<AnimationClip>>::read(std::shared_ptr<AnimationClip>& out, const nlohmann::json& j,
                                                      LoadSession& s, const LoadContext& w) {
  if (j.is_object()) {
    std::string error;
    out = parseClip(j, error);
    return out || s.fail(w, error);
  }
  return readAsset(out, j, s, w, [](std::string_view p, std::string* e) { return loadClip(p, e); });
}

bool FieldCodec<std::shared_ptr<AnimatorController>>::read(std::shared_ptr<AnimatorController>& out,
                                                           const nlohmann::json& j, LoadSession& s,
                                                           const LoadContext& w) {
  if (j.is_object()) {
    std::string error;
    out = parseController(
        j, [](std::string_view p, std::string& e) { return loadClip(p, &e); }, error);
    return out || s.fail(w, error);
  }
  return readAsset(out, j, s, w, [](std::string_view p, std::string* e) { return loadController(p, e); });
}

}  // namespace plat
