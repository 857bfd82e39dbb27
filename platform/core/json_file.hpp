#pragma once
// Reading a whole JSON data file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plat {

enum class JsonFileError { None, Missing, Unreadable, Malformed };

// The parsed document, or nullopt with the reason in `why`: there is no such
// file, it could not be read, or it is not valid JSON. For a malformed file,
// `detail` gets where the text stops being JSON ("line 3, column 7: syntax
// error while parsing object - ..."), never the text itself. Never throws.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, JsonFileError* why = nullptr,
                                           std::string* detail = nullptr);

// The message for a file readJsonFile refused: "<file>: no such file",
// "<file>: cannot be read" or "<file>: not valid JSON (<detail>)".
std::string jsonFileErrorMessage(const std::filesystem::path& file, JsonFileError why, std::string_view detail = {});

// The same with `error` set to "<file>: cannot be read" or "<file>: not
// valid JSON".
std::optional<nlohmann::json> readJsonDocument(const std::filesystem::path& file, std::string* error);

// A data file whose top level must be a JSON object: the object, or nullopt
// with `error` set to one of the messages above or to "<file>: expected a
// JSON object".
std::optional<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file, std::string* error);

}  // namespace plat
