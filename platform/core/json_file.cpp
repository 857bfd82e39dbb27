#include "platform/core/json_file.hpp"

#include "platform/storage/file_system.hpp"

namespace plat {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why) {
  auto fail = [&](JsonFileError e) -> std::optional<nlohmann::json> {
    if (why) *why = e;
    return std::nullopt;
  };
  std::optional<std::string> text = storage::readTextFile(file);
  if (!text) return fail(JsonFileError::Unreadable);
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return fail(JsonFileError::Malformed);
  if (why) *why = JsonFileError::None;
  return doc;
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
  auto doc = readJsonFile(file, &why);
  if (doc && doc->is_object()) return doc;
  if (error)
    *error = file.string() + (why == JsonFileError::Unreadable ? ": cannot be read" : ": expected a JSON object");
  return std::nullopt;
}

}  // namespace plat
