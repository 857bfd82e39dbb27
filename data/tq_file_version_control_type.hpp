#pragma once
// How a newer shipped default is folded into a stored file by
// TqFileManager::versionUpdate (see TqFileData::versionControl).
#include <cstdint>
#include <string_view>

enum class TqFileVersionControlType : int32_t {
  TqDefault = 0,
  noControl = 1,
  overwrite = 2,
  append = 3,
  update = 4,
};

// "TqDefault", "noControl"...; "" for any other value.
std::string_view TqFileVersionControlTypeName(TqFileVersionControlType type);
