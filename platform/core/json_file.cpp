#include "platform/core/json_file.hpp"

#include <fstream>
#include <iterator>

namespace plat {

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
  const auto unreadable = [&] { return Error::at(file.string(), "cannot be read", JsonFileFault::Unreadable); };
  std::ifstream in(file, std::ios::binary);
  if (!in) return unreadable();
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return unreadable();
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Error::at(file.string(), "not valid JSON", JsonFileFault::Malformed);
  return doc;
}

Result<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file) {
  Result<nlohmann::json> doc = readJsonFile(file);
  if (doc && !doc->is_object()) return Error::at(file.string(), "expected a JSON object", JsonFileFault::Malformed);
  if (!doc && doc.error().is(JsonFileFault::Malformed))
    return Error::at(file.string(), "expected a JSON object", JsonFileFault::Malformed);
  return doc;
}

}  // namespace plat
