#pragma once
// The venue scenes' meshes: the rooms and fields behind the menus and the
// matches, built from boxes, slabs, cones and ridges with their colours in
// the vertices, written as mesh files the engine loads by resource path
// ("venue/bg-range01/room" is venue/bg-range01/room.mesh.json). The scenes
// under assets/scenes/ place them; their skies and lane numbers are
// pictures of the picture generator (addVenuePictures).
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/draw.hpp"

namespace art {

struct P3 {
  float x = 0, y = 0, z = 0;
};

// A triangle mesh under construction. Faces are given by their corners in
// order round the edge and the side they face; the builder winds them so
// that they face that way (clockwise seen from the front, as the engine
// draws them) and gives every corner its own colour and texture point.
class MeshBuilder {
 public:
  // A four-cornered face; `colours` per corner in the same order.
  void quad(std::array<P3, 4> corners, P3 outward, std::array<Color, 4> colours,
            std::array<std::array<float, 2>, 4> uv = {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}});
  void quad(std::array<P3, 4> corners, P3 outward, Color c) { quad(corners, outward, {c, c, c, c}); }
  void triangle(std::array<P3, 3> corners, P3 outward, std::array<Color, 3> colours);
  // An axis-aligned box; `top` and `bottom` colour the faces up and down,
  // the sides run from `foot` at the bottom to `side` at the top.
  void box(P3 centre, P3 size, Color side, Color foot, Color top, bool withBottom = false);
  void box(P3 centre, P3 size, Color c) { box(centre, size, c, shade(c, -0.12f), shade(c, 0.06f)); }
  // A flat rectangle facing up at height y.
  void slab(float x0, float z0, float x1, float z1, float y, Color c);
  void slab(float x0, float z0, float x1, float z1, float y, std::array<Color, 4> colours);
  // A cone standing on `base` (a tree's crown), `sides` faces round.
  void cone(P3 base, float radius, float height, int sides, Color foot, Color tip);
  // An upright post of `sides` faces.
  void post(P3 base, float radius, float height, int sides, Color c);
  // A disc facing up.
  void disc(P3 centre, float radius, int sides, Color c);

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  // {"vertices": ..., "colors": ..., "uv": ..., "triangles": ...}
  nlohmann::json toJson() const;

 private:
  std::vector<P3> vertices_;
  std::vector<Color> colours_;
  std::vector<std::array<float, 2>> uv_;
  std::vector<int> triangles_;
  void corner(P3 p, Color c, std::array<float, 2> uv);
};

struct VenueMesh {
  std::string path;  // resource path without ".mesh.json"
  MeshBuilder mesh;
};

// The venues, by scene name.
const std::vector<std::string>& venueNames();
// Every venue's meshes, in a fixed order.
std::vector<VenueMesh> allVenueMeshes();

}  // namespace art
