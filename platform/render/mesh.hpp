#pragma once
// Triangle meshes: the built-in shapes, meshes read from data files and
// meshes that game code builds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/resources.hpp"
#include "platform/core/result/result.hpp"
#include "platform/math/math.hpp"

namespace plat {

// An axis-aligned box.
struct Bounds {
  Vec3 center{0.f};
  Vec3 extents{0.f};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.f; }
  // The box around this one after `m` moves, turns and scales it.
  Bounds transformed(const Mat4& m) const;
  bool operator==(const Bounds&) const = default;
};

// Vertex lists are public, as the game's mesh builders expect. normals, uv
// and colors are either empty or as long as vertices; triangles holds three
// vertex indices per triangle, wound clockwise when seen from the front (the
// left-handed convention). Bounds are cached: setVertices and the builders
// keep them current, code that edits `vertices` in place calls
// recalculateBounds().
class Mesh : public Asset {
 public:
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;

  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  void setVertices(std::vector<Vec3> v) {
    vertices = std::move(v);
    recalculateBounds();
  }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  void clear();
  // Whether the lists agree; else what is wrong ("triangle index 7 is out
  // of range", "uv has 3 entries for 4 vertices").
  Result<void> validate() const;

  // Built-in shapes, shared and never to be changed: each call with the same
  // arguments gives the same mesh (cached per engine). Flat shapes lie in the
  // x-y plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<const Mesh> quad();                   // 1 x 1, 2 triangles
  static std::shared_ptr<const Mesh> disc(int segments = 32);  // diameter 1, `segments` triangles
  // Outer diameter 1, inner diameter `innerRatio` (0..1) of it; 2 x segments triangles.
  static std::shared_ptr<const Mesh> ring(float innerRatio, int segments = 32);
  static std::shared_ptr<const Mesh> box();  // 1 x 1 x 1, 12 triangles
  // Diameter 1; `slices` around, `stacks` from pole to pole:
  // slices x (2 x stacks - 2) triangles.
  static std::shared_ptr<const Mesh> sphere(int slices = 24, int stacks = 16);
  // Diameter 1, height 1 along y, closed: 4 x segments triangles.
  static std::shared_ptr<const Mesh> cylinder(int segments = 24);
  // Diameter 1 and total height `height` (at least 1) along y: two
  // hemispheres of `segments` around and segments / 4 rings each, joined by
  // an open tube.
  static std::shared_ptr<const Mesh> capsule(float height = 2, int segments = 24);

  // The same shapes freshly built, for code that wants its own copy.
  static std::shared_ptr<Mesh> makeQuad();
  static std::shared_ptr<Mesh> makeDisc(int segments);
  static std::shared_ptr<Mesh> makeRing(float innerRatio, int segments);
  static std::shared_ptr<Mesh> makeBox();
  static std::shared_ptr<Mesh> makeSphere(int slices, int stacks);
  static std::shared_ptr<Mesh> makeCylinder(int segments);
  static std::shared_ptr<Mesh> makeCapsule(float height, int segments);

  // Reads {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...],
  // "normals": [...], "uv": [[u, v], ...], "colors": [...]} or a shape
  // {"shape": "ring", "innerRatio": 0.8, "segments": 32} (shapes: "quad",
  // "disc", "ring", "box", "sphere", "cylinder", "capsule"). An error names
  // the bad entry.
  static Result<std::shared_ptr<Mesh>> fromJson(const nlohmann::json& description);
  // The mesh at a resource path ("meshes/digit-7" for
  // assets/resources/meshes/digit-7.mesh.json), or nullptr.
  static std::shared_ptr<Mesh> load(std::string_view path);

 private:
  Bounds bounds_;
};

}  // namespace plat
