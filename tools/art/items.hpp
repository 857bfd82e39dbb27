#pragma once
// The models of the catalogue's items (air rifles, scopes, air pistols,
// goggles, gloves) and of the people and things around them (the shooter's
// arms in first person, the third-person figure, the paper target's stand),
// built like the venues from boxes and tubes with their colours in the
// vertices, and written as mesh files, the item templates the catalogue
// records name and the gloves' materials.
//
// Every model lies in the frame the game holds it in: +z is the shot's
// direction, +y up, metres. A gun's origin is its pivot, where the shooting
// hand holds the grip, and the top of every rifle's action, where the scope
// sits, is at kScopeRailHeight above it, so that any scope fits any rifle.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/venues.hpp"

namespace art {

inline constexpr float kScopeRailHeight = 0.06f;
inline constexpr float kScopeRailForward = 0.08f;  // where the scope's mount sits along the action

// The item kinds that have a model, as the catalogue spells them.
const std::vector<std::string>& modelledItemTypes();

// One item of the catalogue: its id, kind and the record's paths.
struct ItemRecord {
  std::string id, type;
  std::string playPath, showPath, matPath;  // empty when the record has none
  std::string play2Path;                    // a shotgun's barrel template
};
// The catalogue's items of the modelled kinds, in the catalogue's order.
// An error message in `error` when the file cannot be read.
std::vector<ItemRecord> readItemRecords(const std::string& catalogueFile, std::string* error);

// A generated file: a resource path with its extension and its text.
struct ItemFile {
  std::string file;  // "items/mesh/aGun01.mesh.json"
  nlohmann::json content;
};

// The mesh of an item, or false when the item has no design (an id the
// generator does not know: add its design in items.cpp).
bool itemMesh(const ItemRecord& item, MeshBuilder& out);

// Where an item's mesh is written (resource path without ".mesh.json").
// A licence's badge (tools/art/licences.cpp); false for an id without its tier number.
bool licenceMesh(const ItemRecord& item, MeshBuilder& out);
std::string itemMeshPath(const std::string& id);

// The characters' and the target's meshes by resource path
// ("char/fp-rifle-arms", "target/stand", ...).
std::vector<VenueMesh> characterMeshes();

// Every file for the given items: the meshes, the templates at the
// records' play and show paths, the gloves' materials, and the characters'
// meshes. Items without a design are listed in `missing`.
std::vector<ItemFile> allItemFiles(const std::vector<ItemRecord>& items, std::vector<std::string>* missing);

}  // namespace art
