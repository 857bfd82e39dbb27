#pragma once
// Reading a whole JSON data file.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/result/result.hpp"

namespace plat {

// Why a data file was refused, for callers that treat the cases apart.
enum class JsonFileFault { Missing, Unreadable, Malformed };

// The parsed document, or an error at the file: "no such file" (Missing),
// "cannot be read" (Unreadable) or "not valid JSON (line 3, column 7:
// syntax error while parsing object - ...)" (Malformed), which says where
// the text stops being JSON and never quotes the text. Never throws.
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file);

// A data file whose top level must be a JSON object: as readJsonFile, with
// "expected a JSON object" (Malformed) for a document of another kind.
Result<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file);

}  // namespace plat
