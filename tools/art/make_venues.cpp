// Writes the venue scenes' meshes as mesh files under a resource folder:
//   tenring_make_venues --out RESOURCE_FOLDER
// A file that already holds the same text is left alone, so a run that
// changes nothing changes no time stamps.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/art/files.hpp"
#include "tools/art/venues.hpp"

namespace {}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s --out RESOURCE_FOLDER\n", argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s --out RESOURCE_FOLDER\n", argv[0]);
    return 2;
  }
  for (const art::VenueMesh& v : art::allVenueMeshes()) {
    const std::filesystem::path file = out / (v.path + ".mesh.json");
    if (!art::writeIfChanged(file, v.mesh.toJson().dump())) {
      std::fprintf(stderr, "tenring_make_venues: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
