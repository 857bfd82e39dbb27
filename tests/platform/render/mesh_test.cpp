#include "platform/render/mesh.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/shape_renderer.hpp"
#include "platform/space/camera.hpp"
#include "tests/platform/render/render_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;

class Meshes : public render_test::RenderFixture {};

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(Meshes, ShapesHaveTheirTriangleCountsBoundsAndOutwardFaces) {
  struct Case {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    int triangles;
    Vec3 extents;
    bool flat;
  } cases[] = {
      {"quad", Mesh::quad(), 2, {0.5f, 0.5f, 0}, true},
      {"disc", Mesh::disc(32), 32, {0.5f, 0.5f, 0}, true},
      {"ring", Mesh::ring(0.5f, 32), 64, {0.5f, 0.5f, 0}, true},
      {"box", Mesh::box(), 12, {0.5f, 0.5f, 0.5f}, false},
      {"sphere", Mesh::sphere(24, 16), 24 * (2 * 16 - 2), {0.5f, 0.5f, 0.5f}, false},
      {"cylinder", Mesh::cylinder(24), 4 * 24, {0.5f, 0.5f, 0.5f}, false},
      // 6 rings per half: 14 rows, the two pole bands one triangle per slice.
      {"capsule", Mesh::capsule(2, 24), 24 * (2 * 13 - 2), {0.5f, 1.f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.mesh, nullptr) << c.name;
    EXPECT_OK(c.mesh->validate()) << c.name;
    EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.name;
    expectNear(c.mesh->bounds().center, Vec3(0.f), c.name);
    expectNear(c.mesh->bounds().extents, c.extents, c.name);
    EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size()) << c.name;
    EXPECT_EQ(c.mesh->uv.size(), c.mesh->vertices.size()) << c.name;
    // Wound clockwise from the front: the face normal points at the viewer
    // (-z) for flat shapes and away from the centre for solids.
    int wrong = 0;
    const auto& v = c.mesh->vertices;
    const auto& t = c.mesh->triangles;
    for (size_t i = 0; i < t.size(); i += 3) {
      Vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      Vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-9f) continue;
      Vec3 out = c.flat ? Vec3(0, 0, -1) : (a + b + d) / 3.f;
      // A capsule's surface faces away from its axis segment (y in -0.5..0.5 here).
      if (std::string(c.name) == "capsule") out.y -= std::clamp(out.y, -0.5f, 0.5f);
      if (glm::dot(n, out) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(Meshes, BuiltInShapesAreSharedPerArguments) {
  EXPECT_EQ(Mesh::ring(0.5f, 32), Mesh::ring(0.5f, 32));
  EXPECT_NE(Mesh::ring(0.5f, 32), Mesh::ring(0.6f, 32));
  EXPECT_NE(Mesh::disc(16), Mesh::disc(32));
  auto inner = Mesh::ring(0.25f, 8);
  float nearest = 1;
  for (Vec3 p : inner->vertices) nearest = std::min(nearest, glm::length(p));
  EXPECT_NEAR(nearest, 0.125f, 1e-5f) << "inner diameter is the ratio of the outer one";
}

TEST_F(Meshes, ShapeRenderersFillTheirSize) {
  place("cam", {0, 0, -20}).addComponent<Camera>();
  struct Case {
    ShapeKind kind;
    Vec3 size;
    Vec3 extents;
  } cases[] = {
      {ShapeKind::Quad, {2, 4, 9}, {1, 2, 0}},      {ShapeKind::Ring, {3, 3, 1}, {1.5f, 1.5f, 0}},
      {ShapeKind::Box, {1, 2, 3}, {0.5f, 1, 1.5f}}, {ShapeKind::Capsule, {1, 3, 1}, {0.5f, 1.5f, 0.5f}},
      {ShapeKind::Sphere, {2, 2, 2}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    GameObject& g = place("shape", {1, 0, 0});
    auto* s = g.addComponent<ShapeRenderer>();
    s->shape = c.kind;
    s->size = c.size;
    const DrawList& list = RenderSystem::current().rebuild();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawKind::Mesh);
    expectNear(item.worldBounds.center, {1, 0, 0}, "centre");
    expectNear(item.worldBounds.extents, c.extents, "extents");
    engine().destroyNow(g);
  }
}

TEST_F(Meshes, MeshFilesLoadAndBadOnesNameTheFault) {
  writeAsset(
      "resources/meshes/tri.mesh.json",
      R"({"vertices": [[0, 0, 0], [0, 2, 0], [1, 0, 0]], "triangles": [0, 1, 2], "uv": [[0, 0], [0, 1], [1, 0]]})");
  auto m = Mesh::load("meshes/tri");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->triangleCount(), 1);
  expectNear(m->bounds().center, {0.5f, 1, 0}, "centre");
  expectNear(m->bounds().extents, {0.5f, 1, 0}, "extents");

  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "triangle index 2 (1) is out of range"},
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1]})", "not a multiple of 3"},
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2], "uv": [[0, 0]]})",
       "uv has 1 entries for 3 vertices"},
      {R"({"vertices": [[0, 0]], "triangles": []})", "vertices[0]: expected 3 numbers"},
      {R"({"triangles": [0, 1, 2]})", "needs \"vertices\" and \"triangles\""},
      {R"({"shape": "torus"})", "unknown shape \"torus\""},
      {R"({"shape": "ring", "inner": 0.5})", "unknown key 'inner'"},
  };
  for (const Case& c : cases) {
    auto made = Mesh::fromJson(nlohmann::json::parse(c.json));
    EXPECT_FALSE(made) << c.json;
    const std::string error = tenring::testing::messageOf(made);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
  }
  auto ring = Mesh::fromJson(nlohmann::json::parse(R"({"shape": "ring", "innerRatio": 0.5, "segments": 8})"));
  ASSERT_OK(ring);
  EXPECT_EQ((*ring)->triangleCount(), 16);
}

}  // namespace
