#include "platform/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

Bounds Bounds::transformed(const Mat4& m) const {
  Vec3 c(m * Vec4(center, 1.f));
  Vec3 e(0.f);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds_ = {};
}

Result<void> Mesh::validate() const {
  const size_t n = vertices.size();
  for (auto [got, what] :
       {std::pair{normals.size(), "normals"}, std::pair{uv.size(), "uv"}, std::pair{colors.size(), "colors"}})
    if (got != 0 && got != n)
      return Error::because(std::string(what) + " has " + std::to_string(got) + " entries for " + std::to_string(n) +
                            " vertices");
  if (triangles.size() % 3 != 0)
    return Error::because("triangles has " + std::to_string(triangles.size()) + " indices, not a multiple of 3");
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= n)
      return Error::because("triangle index " + std::to_string(i) + " (" + std::to_string(triangles[i]) +
                            ") is out of range");
  return {};
}

namespace {

constexpr float kTau = 2.f * math::kPi;

// Turns every triangle so that it is wound clockwise seen from the side
// `outward` gives for its centre.
template <class F>
void orient(Mesh& m, F outward) {
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vec3 a = m.vertices[static_cast<size_t>(m.triangles[i])];
    Vec3 b = m.vertices[static_cast<size_t>(m.triangles[i + 1])];
    Vec3 c = m.vertices[static_cast<size_t>(m.triangles[i + 2])];
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward((a + b + c) / 3.f)) < 0) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  }
}

void facingViewer(Mesh& m) {
  orient(m, [](Vec3) { return Vec3(0, 0, -1); });
}

void add(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
}

void tri(Mesh& m, int a, int b, int c) {
  m.triangles.push_back(a);
  m.triangles.push_back(b);
  m.triangles.push_back(c);
}

// A latitude-longitude grid: rows of slices + 1 vertices (the seam repeats),
// joined row to row; the first and last rows are poles.
void latLong(Mesh& m, const std::vector<std::pair<float, float>>& rows, int slices) {
  // rows: (y, ring radius) from top to bottom.
  const int r = static_cast<int>(rows.size());
  for (int i = 0; i < r; ++i) {
    for (int s = 0; s <= slices; ++s) {
      float a = kTau * static_cast<float>(s) / static_cast<float>(slices);
      Vec3 p(std::cos(a) * rows[static_cast<size_t>(i)].second, rows[static_cast<size_t>(i)].first,
             std::sin(a) * rows[static_cast<size_t>(i)].second);
      Vec3 n = glm::length(p) > 0 ? glm::normalize(p) : Vec3(0, 1, 0);
      add(m, p, n,
          {static_cast<float>(s) / static_cast<float>(slices),
           1.f - static_cast<float>(i) / static_cast<float>(r - 1)});
    }
  }
  const int w = slices + 1;
  for (int i = 0; i + 1 < r; ++i) {
    for (int s = 0; s < slices; ++s) {
      int a = i * w + s, b = a + 1, c = a + w, d = c + 1;
      if (i > 0) tri(m, a, b, d);
      if (i + 2 < r) tri(m, a, d, c);
    }
  }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::makeQuad() {
  auto m = std::make_shared<Mesh>();
  const Vec3 n(0, 0, -1);
  add(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
  add(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
  add(*m, {0.5f, 0.5f, 0}, n, {1, 1});
  add(*m, {0.5f, -0.5f, 0}, n, {1, 0});
  tri(*m, 0, 1, 2);
  tri(*m, 0, 2, 3);
  facingViewer(*m);
  m->recalculateBounds();
  m->setName("Quad");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeDisc(int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  const Vec3 n(0, 0, -1);
  add(*m, {0, 0, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 p(std::cos(a) * 0.5f, std::sin(a) * 0.5f);
    add(*m, {p.x, p.y, 0}, n, p + Vec2(0.5f));
  }
  for (int i = 0; i < segments; ++i) tri(*m, 0, 1 + i, 1 + (i + 1) % segments);
  facingViewer(*m);
  m->recalculateBounds();
  m->setName("Disc");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeRing(float innerRatio, int segments) {
  segments = std::max(3, segments);
  innerRatio = std::clamp(innerRatio, 0.f, 0.999f);
  auto m = std::make_shared<Mesh>();
  const Vec3 n(0, 0, -1);
  for (int i = 0; i < segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 dir(std::cos(a), std::sin(a));
    Vec2 outer = dir * 0.5f, inner = dir * (0.5f * innerRatio);
    add(*m, {outer.x, outer.y, 0}, n, outer + Vec2(0.5f));
    add(*m, {inner.x, inner.y, 0}, n, inner + Vec2(0.5f));
  }
  for (int i = 0; i < segments; ++i) {
    int o0 = 2 * i, i0 = o0 + 1, o1 = 2 * ((i + 1) % segments), i1 = o1 + 1;
    tri(*m, o0, i0, o1);
    tri(*m, o1, i0, i1);
  }
  facingViewer(*m);
  m->recalculateBounds();
  m->setName("Ring");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeBox() {
  auto m = std::make_shared<Mesh>();
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {-1.f, 1.f}) {
      Vec3 n = axes[a] * sign;
      Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      int base = static_cast<int>(m->vertices.size());
      Vec3 c = n * 0.5f;
      add(*m, c - u * 0.5f - v * 0.5f, n, {0, 0});
      add(*m, c - u * 0.5f + v * 0.5f, n, {0, 1});
      add(*m, c + u * 0.5f + v * 0.5f, n, {1, 1});
      add(*m, c + u * 0.5f - v * 0.5f, n, {1, 0});
      tri(*m, base, base + 1, base + 2);
      tri(*m, base, base + 2, base + 3);
    }
  }
  orient(*m, [](Vec3 p) { return p; });
  m->recalculateBounds();
  m->setName("Box");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeSphere(int slices, int stacks) {
  slices = std::max(3, slices);
  stacks = std::max(2, stacks);
  auto m = std::make_shared<Mesh>();
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= stacks; ++i) {
    float phi = math::kPi * static_cast<float>(i) / static_cast<float>(stacks);
    rows.push_back({0.5f * std::cos(phi), i == 0 || i == stacks ? 0.f : 0.5f * std::sin(phi)});
  }
  latLong(*m, rows, slices);
  orient(*m, [](Vec3 p) { return p; });
  m->recalculateBounds();
  m->setName("Sphere");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeCylinder(int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 n(std::cos(a), 0, std::sin(a));
    float u = static_cast<float>(i) / static_cast<float>(segments);
    add(*m, n * 0.5f + Vec3(0, 0.5f, 0), n, {u, 1});
    add(*m, n * 0.5f - Vec3(0, 0.5f, 0), n, {u, 0});
  }
  for (int i = 0; i < segments; ++i) {
    int t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    tri(*m, t0, t1, b0);
    tri(*m, b0, t1, b1);
  }
  for (float y : {0.5f, -0.5f}) {
    Vec3 n(0, y > 0 ? 1.f : -1.f, 0);
    int centre = static_cast<int>(m->vertices.size());
    add(*m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
      float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
      add(*m, {std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) tri(*m, centre, centre + 1 + i, centre + 1 + (i + 1) % segments);
  }
  orient(*m, [](Vec3 p) { return p; });
  m->recalculateBounds();
  m->setName("Cylinder");
  return m;
}

std::shared_ptr<Mesh> Mesh::makeCapsule(float height, int segments) {
  segments = std::max(4, segments);
  height = std::max(1.f, height);
  const int rings = std::max(2, segments / 4);
  const float half = height * 0.5f - 0.5f;
  auto m = std::make_shared<Mesh>();
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= rings; ++i) {
    float phi = 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    rows.push_back({half + 0.5f * std::cos(phi), i == 0 ? 0.f : 0.5f * std::sin(phi)});
  }
  for (int i = 0; i <= rings; ++i) {
    float phi = 0.5f * math::kPi * (1.f + static_cast<float>(i) / static_cast<float>(rings));
    rows.push_back({-half + 0.5f * std::cos(phi), i == rings ? 0.f : 0.5f * std::sin(phi)});
  }
  latLong(*m, rows, segments);
  // Normals of a capsule point away from its axis segment, not its centre.
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    Vec3 p = m->vertices[i];
    Vec3 onAxis(0, std::clamp(p.y, -half, half), 0);
    Vec3 d = p - onAxis;
    m->normals[i] = glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, p.y > 0 ? 1.f : -1.f, 0);
  }
  orient(*m, [half](Vec3 p) { return p - Vec3(0, std::clamp(p.y, -half, half), 0); });
  m->recalculateBounds();
  m->setName("Capsule");
  return m;
}

namespace {
struct ShapeCache {
  std::map<std::tuple<int, int, int>, std::shared_ptr<const Mesh>> meshes;
};

template <class F>
std::shared_ptr<const Mesh> cached(int kind, int a, float b, F make) {
  auto& c = Engine::current().local<ShapeCache>().meshes;
  // Ratios are kept to a thousandth so that a value recomputed each frame
  // does not fill the cache.
  auto key = std::make_tuple(kind, a, static_cast<int>(std::lround(b * 1000.f)));
  auto it = c.find(key);
  if (it != c.end()) return it->second;
  std::shared_ptr<const Mesh> m = make();
  c.emplace(key, m);
  return m;
}
}  // namespace

std::shared_ptr<const Mesh> Mesh::quad() {
  return cached(0, 0, 0, [] { return makeQuad(); });
}
std::shared_ptr<const Mesh> Mesh::disc(int segments) {
  return cached(1, segments, 0, [=] { return makeDisc(segments); });
}
std::shared_ptr<const Mesh> Mesh::ring(float innerRatio, int segments) {
  float r = std::round(std::clamp(innerRatio, 0.f, 0.999f) * 1000.f) / 1000.f;
  return cached(2, segments, r, [=] { return makeRing(r, segments); });
}
std::shared_ptr<const Mesh> Mesh::box() {
  return cached(3, 0, 0, [] { return makeBox(); });
}
std::shared_ptr<const Mesh> Mesh::sphere(int slices, int stacks) {
  return cached(4, slices * 1000 + stacks, 0, [=] { return makeSphere(slices, stacks); });
}
std::shared_ptr<const Mesh> Mesh::cylinder(int segments) {
  return cached(5, segments, 0, [=] { return makeCylinder(segments); });
}
std::shared_ptr<const Mesh> Mesh::capsule(float height, int segments) {
  float h = std::round(std::max(1.f, height) * 1000.f) / 1000.f;
  return cached(6, segments, h, [=] { return makeCapsule(h, segments); });
}

Result<std::shared_ptr<Mesh>> Mesh::fromJson(const nlohmann::json& d) {
  if (!d.is_object()) return Error::because("a mesh must be a JSON object");
  if (d.contains("shape")) {
    const auto& s = d["shape"];
    if (!s.is_string()) return Error::at("shape", "expected a shape name");
    for (auto& [k, v] : d.items()) {
      (void)v;
      if (k != "shape" && k != "segments" && k != "innerRatio" && k != "height" && k != "stacks")
        return Error::because("unknown key '" + k + "' for a shape");
    }
    float segments = 0, ratio = 0, height = 0, stacks = 0;
    for (auto [key, fallback, out] : {std::tuple{"segments", 0.f, &segments}, std::tuple{"innerRatio", 0.5f, &ratio},
                                      std::tuple{"height", 2.f, &height}, std::tuple{"stacks", 16.f, &stacks}}) {
      if (!d.contains(key)) {
        *out = fallback;
        continue;
      }
      if (!d[key].is_number()) return Error::at(key, "expected a number");
      *out = d[key].get<float>();
    }
    const std::string name = s.get<std::string>();
    int seg = static_cast<int>(segments);
    if (name == "quad") return makeQuad();
    if (name == "disc") return makeDisc(seg > 0 ? seg : 32);
    if (name == "ring") return makeRing(ratio, seg > 0 ? seg : 32);
    if (name == "box") return makeBox();
    if (name == "sphere") return makeSphere(seg > 0 ? seg : 24, static_cast<int>(stacks));
    if (name == "cylinder") return makeCylinder(seg > 0 ? seg : 24);
    if (name == "capsule") return makeCapsule(height, seg > 0 ? seg : 24);
    return Error::at("shape", "unknown shape \"" + name + "\"");
  }
  auto m = std::make_shared<Mesh>();
  auto readList = [&](const char* key, int n, auto& out) -> Result<void> {
    if (!d.contains(key)) return {};
    const auto& list = d[key];
    if (!list.is_array()) return Error::at(key, "expected a list");
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i)
      if (!detail::readFloats(list[i], &out[i][0], n))
        return Error::at(std::string(key) + "[" + std::to_string(i) + "]",
                         "expected " + std::to_string(n) + " numbers");
    return {};
  };
  for (auto& [k, v] : d.items()) {
    (void)v;
    if (k != "vertices" && k != "normals" && k != "uv" && k != "colors" && k != "triangles")
      return Error::because("unknown key '" + k + "'");
  }
  if (!d.contains("vertices") || !d.contains("triangles"))
    return Error::because("a mesh needs \"vertices\" and \"triangles\"");
  if (auto read = readList("vertices", 3, m->vertices); !read) return std::move(read).error();
  if (auto read = readList("normals", 3, m->normals); !read) return std::move(read).error();
  if (auto read = readList("uv", 2, m->uv); !read) return std::move(read).error();
  if (d.contains("colors")) {
    const auto& list = d["colors"];
    if (!list.is_array()) return Error::at("colors", "expected a list");
    LoadSession s;
    for (size_t i = 0; i < list.size(); ++i) {
      Color c;
      if (!FieldCodec<Color>::read(c, list[i], s, LoadContext{}))
        return Error::at("colors[" + std::to_string(i) + "]", "expected a colour");
      m->colors.push_back(c);
    }
  }
  const auto& t = d["triangles"];
  if (!t.is_array()) return Error::at("triangles", "expected a list of vertex indices");
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is_number_integer()) return Error::at("triangles[" + std::to_string(i) + "]", "expected a vertex index");
    m->triangles.push_back(t[i].get<int>());
  }
  if (Result<void> valid = m->validate(); !valid) return std::move(valid).error();
  m->recalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::load(std::string_view path) {
  RenderSystem::current();
  return Engine::current().resources().load<Mesh>(path);
}

}  // namespace plat
