// The venues' meshes: every one the generator makes is a valid mesh whose
// faces face the way they were asked to (the engine culls faces seen from
// behind, so a wrong winding makes a wall vanish), the build has written
// them where the scenes look for them, and the pictures the scenes name
// exist at their sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/raster/png.hpp"
#include "platform/render/mesh.hpp"
#include "tools/art/venues.hpp"

namespace {

const std::filesystem::path kResources = std::filesystem::path(TENRING_GENERATED_ASSET_DIR) / "resources";

// The front of a triangle as the engine sees it (clockwise from the front).
plat::Vec3 frontOf(const plat::Mesh& m, size_t t) {
  const plat::Vec3 a = m.vertices[size_t(m.triangles[t])], b = m.vertices[size_t(m.triangles[t + 1])],
                   c = m.vertices[size_t(m.triangles[t + 2])];
  return glm::cross(b - a, c - a);
}

std::shared_ptr<plat::Mesh> read(const art::MeshBuilder& b) {
  auto m = plat::Mesh::fromJson(b.toJson());
  EXPECT_TRUE(m) << (m ? "" : m.error().message());
  return m ? std::move(m).value() : nullptr;
}

TEST(VenueMeshBuilder, FacesFaceTheWayTheyWereAsked) {
  // A box's faces all point away from its centre, and a slab faces up,
  // whatever order the corners were given in.
  art::MeshBuilder b;
  b.box({1, 2, 3}, {2, 1, 4}, art::hex(0x808080));
  auto box = read(b);
  ASSERT_TRUE(box);
  ASSERT_EQ(box->triangleCount(), 10) << "five faces: no bottom unless asked";
  for (size_t t = 0; t < box->triangles.size(); t += 3) {
    const plat::Vec3 mid = (box->vertices[size_t(box->triangles[t])] + box->vertices[size_t(box->triangles[t + 1])] +
                            box->vertices[size_t(box->triangles[t + 2])]) /
                           3.f;
    EXPECT_GT(glm::dot(frontOf(*box, t), mid - plat::Vec3(1, 2, 3)), 0) << "triangle " << t / 3;
  }
  for (bool reversed : {false, true}) {
    art::MeshBuilder q;
    std::array<art::P3, 4> corners{art::P3{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    if (reversed) std::swap(corners[1], corners[3]);
    q.quad(corners, {0, 1, 0}, art::hex(0xFFFFFF));
    auto slab = read(q);
    ASSERT_TRUE(slab);
    for (size_t t = 0; t < slab->triangles.size(); t += 3) EXPECT_GT(frontOf(*slab, t).y, 0) << reversed;
  }
}

TEST(VenueMeshes, EveryVenueHasValidMeshesWrittenByTheBuild) {
  const std::vector<art::VenueMesh> meshes = art::allVenueMeshes();
  std::map<std::string, int> partsPerVenue;
  std::set<std::string> paths;
  for (const art::VenueMesh& v : meshes) {
    SCOPED_TRACE(v.path);
    EXPECT_TRUE(paths.insert(v.path).second) << "made twice";
    auto m = read(v.mesh);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->validate()) << "lists agree";
    EXPECT_GT(m->triangleCount(), 0);
    EXPECT_EQ(m->colors.size(), m->vertices.size());
    for (const plat::Vec3& p : m->vertices) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The build's copy is the generator's, where the scenes load it from.
    std::ifstream in(kResources / (v.path + ".mesh.json"));
    ASSERT_TRUE(in) << "not written by the build";
    EXPECT_EQ(nlohmann::json::parse(in), v.mesh.toJson()) << "the build's copy is out of date";
    auto loaded = plat::Mesh::fromJson(v.mesh.toJson());
    ASSERT_TRUE(loaded);
    const std::string venue = v.path.substr(6, v.path.find('/', 6) - 6);
    ++partsPerVenue[venue];
  }
  for (const std::string& venue : art::venueNames()) EXPECT_GE(partsPerVenue[venue], 3) << venue;
}

TEST(VenueMeshes, RangesAreTenMetresLongAndFieldsReachTheHills) {
  // The target line of a range lies 10 m from the shooter (at z = 0), under
  // a ceiling; a field's hills stand hundreds of metres out.
  for (const art::VenueMesh& v : art::allVenueMeshes()) {
    auto m = read(v.mesh);
    ASSERT_TRUE(m);
    const plat::Bounds b = m->bounds();
    if (v.path == "venue/range/faces") {
      EXPECT_NEAR(b.center.z, 10.f, 0.05f);
      EXPECT_NEAR(b.center.y, 1.45f, 0.05f) << "the cards hang at the eye's height";
    } else if (v.path.ends_with("/shell") && v.path.find("range") != std::string::npos) {
      EXPECT_GT(b.max().z, 10.5f);
      EXPECT_LT(b.min().z, 0.f) << "the room goes on behind the shooter";
      EXPECT_NEAR(b.max().y, 3.f, 0.01f);
    } else if (v.path.ends_with("/hills")) {
      EXPECT_GT(b.min().z, 300.f);
      EXPECT_GT(b.max().y, 40.f);
    }
  }
}

TEST(VenuePictures, SkiesAndLaneNumbersExistAtTheirSizes) {
  const std::map<std::string, std::pair<int, int>> want = {{"venue/sky-field01", {1024, 512}},
                                                           {"venue/sky-field02", {1024, 512}},
                                                           {"venue/sky-field03", {1024, 512}},
                                                           {"venue/sky-1", {1024, 512}},
                                                           {"venue/lane-numbers", {512, 64}}};
  for (const auto& [path, size] : want) {
    auto image = plat::raster::readPng(kResources / (path + ".png"));
    ASSERT_TRUE(image) << path;
    EXPECT_EQ(image->width, size.first) << path;
    EXPECT_EQ(image->height, size.second) << path;
  }
}

}  // namespace
