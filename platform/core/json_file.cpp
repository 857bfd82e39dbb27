#include "platform/core/json_file.hpp"

#include <fstream>
#include <iterator>

namespace plat {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why) {
  auto fail = [&](JsonFileError e) -> std::optional<nlohmann::json> {
    if (why) *why = e;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(JsonFileError::Unreadable);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail(JsonFileError::Unreadable);
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail(JsonFileError::Malformed);
  if (why) *why = JsonFileError::None;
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
