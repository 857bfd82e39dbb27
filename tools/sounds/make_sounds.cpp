// Writes every sound of the game as a WAVE file into the folder given on the
// command line. A file that already holds the same bytes is left untouched,
// so that rebuilding changes no time stamps.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/sounds/synth.hpp"

namespace {

bool sameContents(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) != bytes.size()) return false;
  std::vector<uint8_t> old(bytes.size());
  in.seekg(0);
  in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size()));
  return in && old == bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot make the folder: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const std::string& name : tenring::sounds::allNames()) {
    auto sound = tenring::sounds::synthesize(name);
    if (!sound) {
      std::fprintf(stderr, "no recipe for the sound '%s'\n", name.c_str());
      return 1;
    }
    const auto bytes = tenring::sounds::encodeWav(*sound);
    const auto file = dir / (name + ".wav");
    if (sameContents(file, bytes)) continue;
    const auto temp = dir / (name + ".wav.tmp");
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", temp.c_str());
        return 1;
      }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
      std::fprintf(stderr, "%s: cannot be replaced: %s\n", file.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}
