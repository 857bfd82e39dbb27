#include "platform/storage/preference_store.hpp"

#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/crypto/utf8.hpp"

namespace plat::storage {

namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

bool isWellFormed(std::string_view text) {
  return crypto::isValidUtf8(crypto::asBytes(text));
}

std::string wellFormed(std::string_view text) {
  return isWellFormed(text) ? std::string(text) : crypto::utf8DecodeLossy(crypto::asBytes(text));
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

Json floatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

std::optional<float> floatFromJson(const Json& j) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<std::int32_t> intFromJson(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(u);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
  }
  return std::nullopt;
}

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, FileSystem& fs) : file_(std::move(file)), fs_(fs) {}

std::optional<Error> PreferenceStore::load() {
  entries_.clear();
  dirty_ = false;
  damagedInPlace_ = false;
  if (!fs_.exists(file_)) return std::nullopt;

  const Result<Bytes> bytes = fs_.readAll(file_);
  if (!bytes) return moveDamagedAside("it cannot be read (" + bytes.error().message() + ")");

  Json root;
  try {
    root = Json::parse(bytes->begin(), bytes->end());
  } catch (const Json::exception& e) {
    return moveDamagedAside(std::string("it is not valid JSON (") + e.what() + ")");
  }

  std::string reason;
  std::map<std::string, Value, std::less<>> loaded;
  if (!root.is_object()) {
    reason = "it is not a JSON object";
  } else if (auto v = root.find("version");
             v == root.end() || !v->is_number_integer() || v->get<std::int64_t>() != kFormatVersion) {
    reason = "it has no \"version\": 1";
  } else if (auto e = root.find("entries"); e == root.end() || !e->is_object()) {
    reason = "it has no \"entries\" object";
  } else {
    for (const auto& [key, entry] : e->items()) {
      std::optional<Value> value;
      if (entry.is_object() && entry.size() == 1) {
        const auto member = entry.begin();
        const std::string& kind = member.key();
        const Json& raw = member.value();
        if (kind == "i") {
          if (auto i = intFromJson(raw)) value = *i;
        } else if (kind == "f") {
          if (auto f = floatFromJson(raw)) value = *f;
        } else if (kind == "s" && raw.is_string()) {
          value = raw.get<std::string>();
        }
      }
      if (!value) {
        reason = "entry \"" + key + "\" is not one of {\"i\": int}, {\"f\": float}, {\"s\": string}";
        break;
      }
      loaded.emplace(key, std::move(*value));
    }
  }
  if (!reason.empty()) return moveDamagedAside(reason);
  entries_ = std::move(loaded);
  return std::nullopt;
}

Error PreferenceStore::moveDamagedAside(const std::string& reason) {
  const std::string base = file_.string() + ".damaged-" + timestamp();
  std::filesystem::path target = base;
  for (int n = 2; fs_.exists(target); ++n) target = base + "-" + std::to_string(n);

  const Result<void> moved = fs_.rename(file_, target);
  damagedInPlace_ = !moved;
  return Error("stored preferences discarded", file_.string(),
               reason + (moved ? "; the file was moved to " + target.string() + " and defaults are used"
                               : "; moving the file aside failed (" + moved.error().message() +
                                     "), so it stays in place until the next save; defaults are used"));
}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
  auto it = isWellFormed(key) ? entries_.find(key) : entries_.find(wellFormed(key));
  return it == entries_.end() ? nullptr : &it->second;
}

void PreferenceStore::put(std::string_view key, Value value) {
  const std::string k = wellFormed(key);
  auto it = entries_.find(k);
  if (it != entries_.end() && it->second.index() == value.index()) {
    const bool same = std::holds_alternative<float>(value)
                          ? sameBits(std::get<float>(value), std::get<float>(it->second))
                          : value == it->second;
    if (same) return;
  }
  entries_.insert_or_assign(k, std::move(value));
  dirty_ = true;
}

bool PreferenceStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t def) const {
  const Value* v = find(key);
  const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
  const Value* v = find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
  const Value* v = find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  put(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  put(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  put(key, wellFormed(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
  auto it = isWellFormed(key) ? entries_.find(key) : entries_.find(wellFormed(key));
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void PreferenceStore::deleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

Result<void> PreferenceStore::save() {
  if (damagedInPlace_) {
    Error moved = moveDamagedAside("it was damaged");
    if (damagedInPlace_) return moved;
  }
  if (!dirty_) return {};

  Json entries = Json::object();
  for (const auto& [key, value] : entries_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entries[key] = {{"i", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      entries[key] = {{"f", floatToJson(*f)}};
    } else {
      entries[key] = {{"s", std::get<std::string>(value)}};
    }
  }
  const Json root = {{"version", kFormatVersion}, {"entries", std::move(entries)}};
  // Every string was made well-formed on the way in, so the replace handler
  // never changes anything; it only guarantees that dumping cannot throw.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  if (const auto dir = file_.parent_path(); !dir.empty())
    if (Result<void> made = fs_.createDirectories(dir); !made) return made;
  if (Result<void> written = writeAtomically(fs_, file_, crypto::asBytes(text)); !written) return written;
  dirty_ = false;
  return {};
}

}  // namespace plat::storage
