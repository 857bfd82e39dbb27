#include "platform/core/json_file.hpp"

#include "platform/storage/file_system.hpp"

namespace plat {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why, std::string* detail) {
  auto fail = [&](JsonFileError e) -> std::optional<nlohmann::json> {
    if (why) *why = e;
    return std::nullopt;
  };
  std::optional<std::string> text = storage::readTextFile(file);
  if (!text) {
    std::error_code ec;
    return fail(std::filesystem::exists(file, ec) || ec ? JsonFileError::Unreadable : JsonFileError::Missing);
  }
  try {
    auto doc = nlohmann::json::parse(*text);
    if (why) *why = JsonFileError::None;
    return doc;
  } catch (const nlohmann::json::parse_error& e) {
    if (detail) {
      // "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
      std::string what = e.what();
      const std::string_view marker = "parse error at ";
      size_t at = what.find(marker);
      *detail = at == std::string::npos ? what : what.substr(at + marker.size());
      // The parser quotes the text it stopped in, which may be part of a
      // secret (a key in the configuration): keep only where and what.
      if (size_t quoted = detail->find("; last read:"); quoted != std::string::npos) detail->erase(quoted);
    }
    return fail(JsonFileError::Malformed);
  }
}

std::string jsonFileErrorMessage(const std::filesystem::path& file, JsonFileError why, std::string_view detail) {
  std::string message = file.string();
  switch (why) {
    case JsonFileError::None: return message;
    case JsonFileError::Missing: return message + ": no such file";
    case JsonFileError::Unreadable: return message + ": cannot be read";
    case JsonFileError::Malformed:
      message += ": not valid JSON";
      if (!detail.empty()) {
        message += " (";
        message += detail;
        message += ")";
      }
      return message;
  }
  return message;
}

std::optional<nlohmann::json> readJsonDocument(const std::filesystem::path& file, std::string* error) {
  JsonFileError why = JsonFileError::None;
  auto doc = readJsonFile(file, &why);
  if (!doc && error)
    *error = file.string() + (why == JsonFileError::Unreadable ? ": cannot be read" : ": not valid JSON");
  return doc;
}

std::optional<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file, std::string* error) {
  JsonFileError why = JsonFileError::None;
  std::string detail;
  auto doc = readJsonFile(file, &why, &detail);
  if (doc && doc->is_object()) return doc;
  if (error) *error = doc ? file.string() + ": expected a JSON object" : jsonFileErrorMessage(file, why, detail);
  return std::nullopt;
}

}  // namespace plat
