#include "platform/core/json_file.hpp"

#include <string>
#include <string_view>

#include "platform/storage/file_system.hpp"

namespace plat {

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
  Result<std::string> text = storage::readTextFile(file);
  if (!text) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec)
      return Error::at(file.string(), "cannot be read", JsonFileFault::Unreadable);
    return Error::at(file.string(), "no such file", JsonFileFault::Missing);
  }
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
    std::string what = e.what();
    const std::string_view marker = "parse error at ";
    const size_t at = what.find(marker);
    std::string detail = at == std::string::npos ? what : what.substr(at + marker.size());
    // The parser quotes the text it stopped in, which may be part of a
    // secret (a key in the configuration): keep only where and what.
    if (size_t quoted = detail.find("; last read:"); quoted != std::string::npos) detail.erase(quoted);
    return Error::at(file.string(), "not valid JSON (" + detail + ")", JsonFileFault::Malformed);
  }
}

Result<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file) {
  Result<nlohmann::json> doc = readJsonFile(file);
  if (doc && !doc->is_object()) return Error::at(file.string(), "expected a JSON object", JsonFileFault::Malformed);
  return doc;
}

}  // namespace plat
