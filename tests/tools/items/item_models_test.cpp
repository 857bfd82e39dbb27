// The item models: every air rifle, scope, air pistol, goggle and glove of
// the catalogue has a valid mesh the build wrote, templates at the paths its
// record names and, for gloves, a material; neighbouring items look
// different; the shooter's templates load with their named points and the
// showcase scenes load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/transform_extension.hpp"
#include "data/item_static.hpp"
#include "data/start_flag_state.hpp"
#include "data/user_data.hpp"
#include "ingame/register_types.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tools/art/items.hpp"
#include "tools/art/shotguns.hpp"

namespace {

// Record and mesh paths are relative to this folder and carry no extension. Each use below adds
// its own: ".mesh.json", ".prefab.json" or ".mat.json".
const std::filesystem::path kResources = std::filesystem::path(TENRING_GENERATED_ASSET_DIR) / "resources";

// A read error fails the calling test without stopping it: the fatal ASSERT macros can't be used
// in a function that returns a value, so the caller still gets whatever list came back.
std::vector<art::ItemRecord> catalogueItems() {
  std::string error;
  auto items = art::readItemRecords(TENRING_ITEM_CATALOGUE, &error);
  EXPECT_EQ(error, "");
  return items;
}

// With exceptions switched off by the last argument, a missing file or bad text gives a discarded
// value instead of a throw. Callers test is_discarded() first, so the failure names the item or
// path.
nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ItemModels, EveryModelledItemHasAValidMeshTemplatesAndMaterial) {
  const auto items = catalogueItems();
  std::map<std::string, int> perKind;
  // Looking up a kind that no item has inserts a zero, so the check below fails with that kind's
  // name.
  for (const auto& item : items) ++perKind[item.type];
  // The catalogue holds each modelled kind (a rename of a kind would leave
  // its items without models).
  for (const std::string& kind : art::modelledItemTypes()) EXPECT_GT(perKind[kind], 0) << kind;
  // An ASSERT in this loop ends the test at the first broken item, while an EXPECT reports it and
  // goes on. The ASSERTs stand where the following lines need the value.
  for (const auto& item : items) {
    SCOPED_TRACE(item.id);
    art::MeshBuilder built;
    ASSERT_TRUE(art::itemMesh(item, built)) << "the item has a design";
    const nlohmann::json written = readJson(kResources / (art::itemMeshPath(item.id) + ".mesh.json"));
    ASSERT_FALSE(written.is_discarded()) << "the build wrote the mesh";
    // Comparing the whole JSON catches stale build output. The checks that follow read the written
    // copy, so they cover what the game would load.
    EXPECT_EQ(written, built.toJson()) << "the build's mesh is the generator's";
    auto mesh = plat::Mesh::fromJson(written);
    ASSERT_TRUE(mesh) << mesh.error().message();
    EXPECT_TRUE(mesh.value()->validate());
    EXPECT_GT(mesh.value()->triangleCount(), 20);
    // Small things, the size of what they are.
    const plat::Vec3 size = mesh.value()->bounds().size();
    // Only the longest side is limited, so an item may be thin. A longest side of 0.06 passes for
    // a "Bullet" but is too small for any other type, which needs more than 0.1.
    EXPECT_LT(std::max({size.x, size.y, size.z}), 1.3f);
    EXPECT_GT(std::max({size.x, size.y, size.z}), item.type == "Bullet" ? 0.055f : 0.1f);
    // The records' paths hold the templates that draw that mesh.
    for (const std::string& path : {item.playPath, item.showPath}) {
      // An empty path means that the item has no such template. Whether it may lack the one for
      // play depends on its type and is settled below.
      if (path.empty()) continue;
      const nlohmann::json t = readJson(kResources / (path + ".prefab.json"));
      ASSERT_FALSE(t.is_discarded()) << path;
      // The search covers the template's text, so it doesn't matter how deep the mesh is nested.
      // The quotes belong to the search: without them a longer path that contains this one would
      // match too.
      EXPECT_NE(t.dump().find("\"" + art::itemMeshPath(item.id) + "\""), std::string::npos) << path;
    }
    if (item.type == "Glove") {
      ASSERT_FALSE(item.matPath.empty());
      auto mat = plat::Material::fromJson(readJson(kResources / (item.matPath + ".mat.json")));
      ASSERT_TRUE(mat) << mat.error().message();
    } else if (item.type != "License") {  // a licence is only shown, in the shop
      EXPECT_FALSE(item.playPath.empty()) << "the game needs something to hold";
    }
  }
}

// What a mesh looks like at a glance: its size and its colours.
struct Look {
  plat::Vec3 size;
  // Channels are cut to steps of a twentieth, so tiny shade changes mostly don't count: 0.52 and
  // 0.54 both give 10, while 0.56 gives 11. Being a set, it ignores how many vertices carry a
  // colour and in what order.
  std::set<std::array<int, 3>> colours;
};
// Works on the generator's mesh, not on the build's file. The item must have a design, because the
// results of itemMesh and fromJson are used here without a check.
Look lookOf(const art::ItemRecord& item) {
  art::MeshBuilder b;
  art::itemMesh(item, b);
  auto m = plat::Mesh::fromJson(b.toJson()).value();
  Look l{m->bounds().size(), {}};
  for (const plat::Color& c : m->colors) l.colours.insert({int(c.r * 20), int(c.g * 20), int(c.b * 20)});
  return l;
}

TEST(ItemModels, NeighboursDifferInShapeAndColour) {
  const auto items = catalogueItems();
  for (size_t i = 1; i < items.size(); ++i) {
    // Only pairs next to each other in the catalogue's list are compared, and only within one
    // type. The last item of one kind and the first of the next may look alike, as may two items
    // further apart.
    if (items[i].type != items[i - 1].type) continue;
    SCOPED_TRACE(items[i - 1].id + " / " + items[i].id);
    const Look a = lookOf(items[i - 1]), b = lookOf(items[i]);
    EXPECT_NE(a.colours, b.colours) << "the same colours";
    // Gloves and goggles share a cut between some neighbours, not a colour;
    // guns and scopes always differ in size too.
    if (items[i].type != "Glove" && items[i].type != "Goggle") {
      // The distance is taken over all three axes together. Two guns that differ only in length,
      // by 0.004, fail; a difference of 0.006 passes.
      EXPECT_GT(glm::length(a.size - b.size), 0.005f) << "the same size";
    }
  }
}

// A shotgun's barrels: their mesh, and the template at the record's second
// path with "firePoint" at the muzzle, in front of every part of the mesh;
// the shop's model shows the barrels on the body.
TEST(ItemModels, EveryShotgunHasBarrelsWithAMuzzlePoint) {
  std::vector<art::ItemRecord> guns;
  for (const auto& item : catalogueItems())
    if (item.type == "Shotgun") guns.push_back(item);
  // Without a fixed count, a renamed type would leave the list empty and the loops below would
  // pass having checked nothing. Adding a shotgun to the catalogue means changing this number.
  ASSERT_EQ(guns.size(), 6u);
  std::vector<Look> looks;
  for (const auto& item : guns) {
    SCOPED_TRACE(item.id);
    art::MeshBuilder built;
    // The barrels are a mesh of their own, found by the gun's id and kept apart from the one
    // itemMesh makes for the same item.
    ASSERT_TRUE(art::shotgunBarrelMesh(item.id, built));
    const nlohmann::json written = readJson(kResources / (art::shotgunBarrelMeshPath(item.id) + ".mesh.json"));
    ASSERT_FALSE(written.is_discarded());
    EXPECT_EQ(written, built.toJson());
    auto mesh = plat::Mesh::fromJson(written);
    ASSERT_TRUE(mesh) << mesh.error().message();
    EXPECT_TRUE(mesh.value()->validate());
    const plat::Bounds b = mesh.value()->bounds();
    EXPECT_GT(b.size().z, 0.6f) << "barrels as long as a shotgun's";
    ASSERT_FALSE(item.play2Path.empty());
    const nlohmann::json t = readJson(kResources / (item.play2Path + ".prefab.json"));
    ASSERT_FALSE(t.is_discarded()) << item.play2Path;
    EXPECT_NE(t.dump().find("\"" + art::shotgunBarrelMeshPath(item.id) + "\""), std::string::npos);
    // Stays null when no child matches, and contains() on null is false, so a template without the
    // point fails with a message. Only direct children of the root are searched, and the last
    // match wins.
    nlohmann::json fire;
    for (const auto& c : t["object"]["children"])
      if (c.value("name", "") == "firePoint") fire = c;
    ASSERT_TRUE(fire.contains("position")) << "the muzzle point";
    const auto& pos = fire["position"];
    // The point's local position is compared straight with the mesh's bounds, so the check relies
    // on the barrels being drawn without offset, turn or scale in the template. The small
    // allowance absorbs rounding: with the mesh ending at 0.7, a point at 0.69995 passes.
    EXPECT_GE(pos[2].get<float>(), b.max().z - 1e-4f) << "at the muzzle, not inside the barrels";
    EXPECT_GT(pos[1].get<float>(), b.min().y);
    EXPECT_LT(pos[1].get<float>(), b.max().y);
    // The first test looks for the body's mesh in this same template, so the two tests together
    // require both parts in the shop's model.
    const nlohmann::json show = readJson(kResources / (item.showPath + ".prefab.json"));
    EXPECT_NE(show.dump().find("\"" + art::shotgunBarrelMeshPath(item.id) + "\""), std::string::npos);
    // Filled by hand from the barrels already loaded, since lookOf would build the mesh from
    // itemMesh instead.
    Look l{b.size(), {}};
    for (const plat::Color& c : mesh.value()->colors) l.colours.insert({int(c.r * 20), int(c.g * 20), int(c.b * 20)});
    looks.push_back(l);
  }
  // looks[i] belongs to guns[i]: each pass above adds one entry, and a failed ASSERT leaves the
  // test before the lists can get out of step.
  for (size_t i = 1; i < looks.size(); ++i) {
    SCOPED_TRACE(guns[i - 1].id + " / " + guns[i].id);
    EXPECT_NE(looks[i - 1].colours, looks[i].colours);
    EXPECT_GT(glm::length(looks[i - 1].size - looks[i].size), 0.005f);
  }
}

TEST(ItemModels, AnItemWithNoDesignIsReportedNotSkipped) {
  std::vector<std::string> missing;
  art::allItemFiles(
      {{"aGun99", "Airgun", "items/play/aGun99", "", "", ""}, {"scope01", "Scope", "items/play/scope01", "", "", ""}},
      &missing);
  // The list must match exactly, so this also shows that scope01, which has a design, is not
  // reported.
  EXPECT_EQ(missing, std::vector<std::string>{"aGun99"});
  // The generator stops on it.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tenring-items-test";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the command reads it.
  std::ofstream(dir / "items.json") << R"({"records": {"aGun99": {"itemType": "Airgun"}}})";
  const std::string command = std::string(TENRING_MAKE_ITEMS) + " --catalogue " + (dir / "items.json").string() +
                              " --out " + (dir / "out").string() + " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  // Opening the file again empties it, so the same command now meets a catalogue that can't be
  // parsed and must fail on that too.
  std::ofstream(dir / "items.json") << "not json";
  EXPECT_NE(std::system(command.c_str()), 0);
  std::filesystem::remove_all(dir);
}

class ShooterTemplates : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    // The game's own component types are registered before the base set-up, so they are known by
    // the time a test loads a template that uses them.
    registerInGameTypes();
    EngineFixture::SetUp();
  }
};

TEST_F(ShooterTemplates, LoadWithTheirPointsAndMeshes) {
  struct Case {
    const char* name;
    // Paths from the template's root, with a slash between levels. An empty list still leaves the
    // template to load, be instantiated and have its meshes checked.
    std::vector<const char*> points;
  };
  const Case cases[] = {
      {"char1-airgun",
       {"anchor", "fpsCamPoint", "anchor/gunBodyPoint", "anchor/scopePoint", "anchor/Hands/Bare",
        "anchor/Hands/Gloved"}},
      {"char1-airpistol",
       {"anchor", "fpsCamPoint", "gogglePoint", "anchor/gunBodyPoint", "anchor/Hands/Bare", "anchor/Hands/Gloved"}},
      {"char3-airgun", {"Body", "gunBodyPoint", "gunBodyPoint/scopePoint", "gogglePoint"}},
      {"char1-shotgun",
       {"anchor", "fpsCamPoint", "anchor/gunBodyPoint", "anchor/gunBarrelPoint", "anchor/gunBarrelPoint/gunBullet1",
        "anchor/gunBarrelPoint/gunBullet2", "anchor/gunBarrelPoint/placeBullet1", "anchor/gunBarrelPoint/placeBullet2",
        "anchor/Hands/Bare", "anchor/Hands/Gloved", "Prefabs/shotgunShell", "Prefabs/muzzleFlash"}},
      {"char3-shotgun",
       {"Body", "gunBodyPoint", "gunBodyPoint/gunBarrelPoint", "gunBodyPoint/gunBarrelPoint/gunBullet1",
        "gunBodyPoint/gunBarrelPoint/placeBullet2", "Prefabs/shotgunShell"}},
      {"shotgunShell", {}},
      {"muzzleFlash", {"flame"}},
  };
  ASSERT_TRUE(engine().scenes().loadImmediately("items-guns"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = plat::loadTemplateFile(c.name);
    ASSERT_TRUE(t) << t.error().message();
    auto made = plat::instantiate(t.value());
    ASSERT_TRUE(made) << made.error().message();
    for (const char* point : c.points) EXPECT_NE(made.value()->transform().find(point), nullptr) << point;
    for (const plat::MeshFilter* f : made.value()->getComponentsInChildren<plat::MeshFilter>(true))
      EXPECT_NE(f->mesh, nullptr) << f->gameObject().name() << ": its mesh was found";
  }
}

TEST_F(ShooterTemplates, ShowcaseScenesLoadWithEveryMesh) {
  for (const char* scene :
       {"items-guns", "items-kit", "items-fp-rifle", "items-fp-pistol", "items-figure", "items-fp-shotgun"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine().scenes().loadImmediately(scene));
    // Runs a frame after each load, so a scene that loads but breaks in its first frame shows up
    // here as well.
    step(1);
  }
}

// Each first-person rig wears the profile's gloves: the gloved hands with
// the glove's material, or the bare hands without gloves.
TEST_F(ShooterTemplates, EachRigWearsTheGlovesOfTheProfile) {
  StartFlagState::isStart(true);
  plat::GameObject& record = engine().createObject("glove03");
  // The record is filled in while inactive and switched on last, so anything that runs on
  // activation finds its type and material path already set. Its object name is the id the profile
  // lists below.
  record.setActive(false);
  auto* glove = record.addComponent<ItemStatic>();
  glove->itemType = TqItemType::Glove;
  glove->playableMatPath = "items/mat/glove03";
  record.setActive(true);
  DataClass* hub = engine().createObject("DataClass").addComponent<DataClass>();
  ASSERT_TRUE(hub->userData);
  for (const bool gloved : {true, false}) {
    // The list is replaced before the rigs of each pass are made, so every copy starts with the
    // profile it is tested against. The bare pass comes second and shows that no glove is left
    // over from the first.
    hub->userData->equippedItemList =
        std::make_shared<UserData::ItemIdList>(gloved ? UserData::ItemIdList{"glove03"} : UserData::ItemIdList{});
    for (const char* rig : {"char1-airgun", "char1-airpistol", "char1-shotgun"}) {
      SCOPED_TRACE(std::string(rig) + (gloved ? ", gloved" : ", bare"));
      auto t = plat::loadTemplateFile(rig);
      ASSERT_TRUE(t) << t.error().message();
      // As the match scene makes it: a copy of the template object the
      // boot scene keeps (inactive), placed at the field's point.
      auto kept = plat::instantiate(t.value());
      ASSERT_TRUE(kept) << kept.error().message();
      kept.value()->setActive(false);
      plat::GameObject& place = engine().createObject("FirstPoint");
      plat::GameObject* made = TransformExtension::FillObject(place.transform(), *kept.value(), false);
      ASSERT_NE(made, nullptr);
      // The copy comes from an inactive object, so it is switched on explicitly. The frame that
      // follows lets the rig choose its hands before they are read.
      made->setActive(true);
      step(1);
      plat::Transform* hands = made->transform().find("anchor/Hands");
      ASSERT_NE(hands, nullptr);
      // Both objects are checked, because showing the gloved and bare hands together, or neither,
      // would be as wrong as showing the wrong pair.
      EXPECT_EQ(hands->find("Gloved")->gameObject().activeSelf(), gloved);
      EXPECT_EQ(hands->find("Bare")->gameObject().activeSelf(), !gloved);
      if (gloved) {
        auto* r = hands->find("Gloved")->gameObject().getComponent<plat::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->sharedMaterial(), nullptr);
        // This is the path set on the record above, so a match shows that the material was reached
        // through the equipped id and not left at the template's own.
        EXPECT_EQ(r->sharedMaterial()->path(), "items/mat/glove03");
      }
      // Clears the kept object and the point, then runs a frame, so the next rig doesn't start
      // among the last one's objects.
      engine().destroy(*kept.value());
      engine().destroy(place);
      step(1);
    }
  }
}

}  // namespace
