#pragma once
// Writing the generated files: a file whose text is already the same is left
// alone (so the build does not redo what depends on it), and a new text goes
// through a temporary file and a rename, so a stopped build never leaves half
// a file behind.
#include <filesystem>
#include <string>

namespace art {

// False when the file could not be written.
bool writeIfChanged(const std::filesystem::path& file, const std::string& text);

}  // namespace art
