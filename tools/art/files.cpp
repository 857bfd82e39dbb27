/*
 * Writes text to disk by comparing it with the bytes already there, then writing a sibling ".part"
 * file and renaming that over the target.
 */
#include "tools/art/files.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace art {

bool writeIfChanged(const std::filesystem::path& file, const std::string& text) {
  {
    // The inner block closes the reader before the rename replaces the file.
    std::ifstream in(file, std::ios::binary);
    if (in && std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == text) return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace art
