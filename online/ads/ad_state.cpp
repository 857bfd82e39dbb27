#include "online/ads/ad_state.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"

namespace {

struct Loaded {
  bool done = false;
  plat::Result<AdState> state = AdState{};
};

}  // namespace

plat::Result<AdState> AdState::Read(const std::string& file) {
  const auto read = plat::readJsonObjectFile(file);
  if (!read) return read.error();
  const nlohmann::json& doc = *read;

  AdState s;
  const std::pair<const char*, std::string*> keys[] = {
      {"androidAppId", &s.androidAppId},
      {"iosAppId", &s.iosAppId},
      {"androidBannerId", &s.androidBannerId},
      {"iosBannerId", &s.iosBannerId},
      {"androidInterstitialId", &s.androidInterstitialId},
      {"iosInterstitialId", &s.iosInterstitialId},
      {"androidRewardVideoId", &s.androidRewardVideoId},
      {"iosRewardVideoId", &s.iosRewardVideoId},
  };
  for (auto [key, out] : keys) {
    auto v = doc.find(key);
    if (v == doc.end() || !v->is_string() || v->get_ref<const std::string&>().empty())
      return plat::Error::at(key, "expected a non-empty text").in(file);
    *out = v->get<std::string>();
  }
  return s;
}

std::string AdState::Path() {
  return (plat::Engine::current().options().assetDir / "config" / "ads.json").string();
}

const AdState* AdState::Instance() {
  Loaded& l = plat::Engine::current().local<Loaded>();
  if (!l.done) {
    l.done = true;
    l.state = Read(Path());
    if (!l.state) plat::logError(l.state.error().message());
  }
  return l.state ? &*l.state : nullptr;
}
