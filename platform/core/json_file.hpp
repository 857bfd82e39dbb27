#pragma once
// Reading a whole JSON data file.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

enum class JsonFileError { None, Unreadable, Malformed };

// The parsed document, or nullopt with the reason in `why`: the file could
// not be read, or it is not valid JSON. Never throws.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why = nullptr);

// The same with `error` set to "<file>: cannot be read" or "<file>: not
// valid JSON".
std::optional<nlohmann::json> readJsonDocument(const std::filesystem::path& file, std::string* error);

// A data file whose top level must be a JSON object: the object, or nullopt
// with `error` set to "<file>: cannot be read" or "<file>: expected a JSON
// object".
std::optional<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file, std::string* error);

}  // namespace plat
