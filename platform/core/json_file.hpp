#pragma once
// Reading a whole JSON data file.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/result.hpp"

namespace plat {

// Why a data file was refused, for callers that treat the cases apart.
enum class JsonFileFault { Unreadable, Malformed };

// The parsed document, or an error at the file: "cannot be read"
// (Unreadable) or "not valid JSON" (Malformed). Never throws.
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file);

// A data file whose top level must be a JSON object: as readJsonFile, with
// "expected a JSON object" (Malformed) for anything else.
Result<nlohmann::json> readJsonObjectFile(const std::filesystem::path& file);

}  // namespace plat
