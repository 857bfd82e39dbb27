#include "data/catalogue_codecs.hpp"

#include <algorithm>
#include <string>

namespace catalogue_detail {

plat::LoadContext Inner(const plat::LoadContext& w, std::string_view key) {
  plat::LoadContext at = w;
  at.field += ".";
  at.field += key;
  return at;
}

bool CheckRecordKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, plat::LoadSession& s,
                     const plat::LoadContext& w) {
  if (!j.is_object()) {
    std::string expected = "expected {";
    for (std::string_view k : keys) expected += (expected.back() == '{' ? "\"" : ", \"") + std::string(k) + "\"";
    return s.fail(w, expected + "}");
  }
  for (const auto& [key, value] : j.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) return s.fail(Inner(w, key), "unknown key");
  for (std::string_view k : keys)
    if (!j.contains(k)) return s.fail(Inner(w, k), "missing");
  return true;
}

}  // namespace catalogue_detail
