#pragma once
// Reading a whole JSON data file.
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace plat {

enum class JsonFileError { None, Unreadable, Malformed };

// The parsed document, or nullopt with the reason in `why`: the file could
// not be read, or it is not valid JSON. Never throws.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why = nullptr);

}  // namespace plat
