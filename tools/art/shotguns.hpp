#pragma once
// The shotguns and their shells: each shotgun of the catalogue in two
// models, its body (stock, action, trigger guard) at the record's playable
// path and its barrels with the fore-end at the second playable path, so
// that the rig can break the gun open at the hinge; each shell standing on
// its rim. And the shooter with a shotgun: the arms holding one in first
// person (bare and gloved), the third-person figure, and the muzzle flash.
//
// The body's frame is the guns' frame (items.hpp): origin where the shooting
// hand holds the grip, +z the shot's direction. The barrels' frame has its
// origin at the hinge pin, kShotgunHinge in the body's frame; their
// template has a child "firePoint" at the muzzle, kShotgunMuzzleY above
// the hinge. A shell stands along +y from its rim.
#include <string>
#include <vector>

#include "tools/art/items.hpp"

namespace art {

inline constexpr P3 kShotgunHinge{0.f, -0.02f, 0.13f};
inline constexpr float kShotgunMuzzleY = 0.026f;
// Where the barrels' chambers lie in the barrels' frame: the two shells'
// places at the breech face (the under or right barrel first).
P3 shotgunChamber(const std::string& id, int barrel);

// The body of a "Shotgun" item or the shell of a "Bullet" item; false for
// an id with no design.
bool shotgunItemMesh(const ItemRecord& item, MeshBuilder& out);
// The barrels of a shotgun; false for an id with no design.
bool shotgunBarrelMesh(const std::string& id, MeshBuilder& out);
std::string shotgunBarrelMeshPath(const std::string& id);  // "items/mesh/sGun01-barrel"
// The length of a shotgun's barrels, hinge to muzzle; 0 without a design.
float shotgunBarrelLength(const std::string& id);

// For a shotgun: the barrels' mesh, their template at the record's second
// playable path (with "firePoint"), and the barrels added to the showcase
// template already in `out`. Nothing for other items.
void addShotgunFiles(const ItemRecord& item, std::vector<ItemFile>& out);

// "char/fp-shotgun-arms", "char/fp-shotgun-hands", "char/fp-shotgun-glove",
// "char/figure-shotgun", "fx/muzzle-flash".
std::vector<VenueMesh> shotgunCharacterMeshes();

}  // namespace art
