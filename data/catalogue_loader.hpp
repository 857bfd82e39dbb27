#pragma once
// Builds the authored catalogues from the JSON files of a folder
// (assets/catalogues/ in the game) as scene objects carrying the catalogue
// components, so that each record registers itself as any catalogue record
// does (catalogue_record.hpp).
//
// File format: one object per file,
//   {
//     "type": "ItemStatic",            the catalogue component of every record
//     "records": {
//       "aGun01": { "itemType": "Airgun", "cost": {"type": "free", "amount": 0}, ... },
//       ...
//     }
//   }
// A record's key becomes its object's name (the item id, season key, boost
// key...); its members are the component's scene fields. The types are
// ItemStatic, ItemOptionStatic, SeasonStatic, BoostStatic and BgStatic.
// Files are read in the order listed and records in key order within a
// file; a key may appear only once in a file.
//
// All files are built first, inactive. Only when every file is valid are the
// records switched on (each registers and switches itself off again) and the
// catalogue lists made (MakeList of each kind). Any error stops the load
// before anything registers: the objects built so far are destroyed and the
// result carries one message naming the file, the record and the field:
//   ".../items.json: object 'aGun02', component 'ItemStatic', field 'cost.amount': expected a whole number"
// Records are kept under one object per file ("catalogue-items"), kept
// across scene loads for the life of the engine.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/result/result.hpp"

struct CatalogueLoadResult {
  std::optional<plat::Error> error;  // none when the load succeeded
  // Things that did not stop the load: a record whose key was registered
  // already (the first one is kept), an option value on an item with no
  // option type, records that could not register because the boot scene has
  // not run.
  std::vector<std::string> warnings;
  int recordCount = 0;  // records built (registered or not)
  bool ok() const { return !error; }
};

// Placed in the boot scene after the start flag: loads `files` from
// `folder` (relative to the asset folder) when created and prints the error
// or the warnings to the standard error stream.
class CatalogueLoader : public plat::Behaviour {
 public:
  std::string folder = "catalogues";
  std::vector<std::string> files = DefaultFiles();

  void awake() override;

  // The shipped catalogue files: items.json, options.json, seasons.json,
  // boosts.json, backgrounds.json.
  static std::vector<std::string> DefaultFiles();
  // Loads the named files of `dir`. A file that cannot be read is an error.
  static CatalogueLoadResult LoadFolder(const std::filesystem::path& dir,
                                        const std::vector<std::string>& names = DefaultFiles());
  // Loads the given files, in the order given.
  static CatalogueLoadResult LoadFiles(const std::vector<std::filesystem::path>& files);

  // The last result of this component's load.
  const CatalogueLoadResult& result() const { return result_; }

 private:
  CatalogueLoadResult result_;
};
