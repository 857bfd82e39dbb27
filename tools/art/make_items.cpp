// Writes the item models, their templates and the gloves' materials, and the
// shooter's, the target stand's and the clay targets' meshes, under a resource folder:
//   tenring_make_items --catalogue assets/catalogues/items.json --out RESOURCE_FOLDER
// An item of a modelled kind with no design stops it, naming the item. A
// file that already holds the same text is left alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/art/clays.hpp"
#include "tools/art/files.hpp"
#include "tools/art/items.hpp"

namespace {

int usage(const char* self) {
  std::fprintf(stderr, "usage: %s --catalogue ITEMS_JSON --out RESOURCE_FOLDER\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out, catalogue;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--catalogue" && i + 1 < argc)
      catalogue = argv[++i];
    else
      return usage(argv[0]);
  }
  if (out.empty() || catalogue.empty()) return usage(argv[0]);
  std::string error;
  const std::vector<art::ItemRecord> items = art::readItemRecords(catalogue.string(), &error);
  if (!error.empty()) {
    std::fprintf(stderr, "tenring_make_items: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> missing;
  std::vector<art::ItemFile> files = art::allItemFiles(items, &missing);
  for (art::VenueMesh& v : art::clayMeshes()) files.push_back({v.path + ".mesh.json", v.mesh.toJson()});
  for (const std::string& id : missing)
    std::fprintf(stderr, "tenring_make_items: the item '%s' has no model (add its design to tools/art/items.cpp)\n",
                 id.c_str());
  if (!missing.empty()) return 1;
  for (const art::ItemFile& f : files) {
    const std::filesystem::path file = out / f.file;
    if (!art::writeIfChanged(file, f.content.dump())) {
      std::fprintf(stderr, "tenring_make_items: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
