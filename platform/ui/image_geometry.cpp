#include "platform/ui/image_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {

struct Mapper {
  Rect rect, uv;
  UiVertex at(Vec2 p) const {
    Vec2 t((p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height);
    return {p, {uv.x + uv.width * t.x, uv.y + uv.height * t.y}};
  }
};

void quad(const Mapper& m, Rect r, std::vector<UiVertex>& out) {
  Vec2 a(r.x, r.y), b(r.x, r.y + r.height), c(r.x + r.width, r.y + r.height), d(r.x + r.width, r.y);
  for (Vec2 p : {a, b, c, a, c, d}) out.push_back(m.at(p));
}

// Degrees in [0, 360).
float wrapDegrees(float a) {
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360.f : a;
}

// Where a ray from the centre at `degrees` leaves the rect.
Vec2 edgePoint(Vec2 c, Vec2 half, float degrees) {
  float a = degrees * math::kDeg2Rad;
  Vec2 d(std::cos(a), std::sin(a));
  float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

void radial(const Mapper& m, const UiItem& item, std::vector<UiVertex>& out) {
  const Rect r = item.rect;
  const Vec2 c = r.center(), half(r.width * 0.5f, r.height * 0.5f);
  static constexpr float kOriginAngle[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
  const float start = kOriginAngle[std::clamp(item.fillOrigin, 0, 3)];
  const float sweep = item.fillAmount * 360.f;
  const float dir = item.fillClockwise ? -1.f : 1.f;
  // Points along the boundary: the start, every corner inside the sweep in
  // the order met, and the end.
  std::array<std::pair<float, Vec2>, 6> pts;
  size_t n = 0;
  pts[n++] = {0.f, edgePoint(c, half, start)};
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  for (Vec2 k : corners) {
    float a = std::atan2(k.y - c.y, k.x - c.x) * math::kRad2Deg;
    float along = wrapDegrees((a - start) * dir);
    if (along > 0 && along < sweep) pts[n++] = {along, k};
  }
  // At most four corners: a plain insertion sort.
  for (size_t i = 2; i < n; ++i)
    for (size_t j = i; j > 1 && pts[j].first < pts[j - 1].first; --j) std::swap(pts[j], pts[j - 1]);
  pts[n++] = {sweep, edgePoint(c, half, start + dir * sweep)};
  for (size_t i = 0; i + 1 < n; ++i) {
    out.push_back(m.at(c));
    // Clockwise seen from the front, whichever way the fill runs.
    if (item.fillClockwise) {
      out.push_back(m.at(pts[i].second));
      out.push_back(m.at(pts[i + 1].second));
    } else {
      out.push_back(m.at(pts[i + 1].second));
      out.push_back(m.at(pts[i].second));
    }
  }
}

}  // namespace

void buildQuadGeometry(const UiItem& item, std::vector<UiVertex>& out) {
  out.clear();
  const Rect r = item.rect;
  if (r.width <= 0 || r.height <= 0) return;
  const Mapper m{r, item.uvRect};
  const float fill = std::clamp(item.fillAmount, 0.f, 1.f);
  if (item.imageType != ImageType::Filled || fill >= 1.f) {
    quad(m, r, out);
    return;
  }
  if (fill <= 0) return;
  switch (item.fillMethod) {
    case FillMethod::Horizontal: {
      Rect part = r;
      part.width = r.width * fill;
      if (item.fillOrigin == 1) part.x = r.x + r.width - part.width;
      quad(m, part, out);
      break;
    }
    case FillMethod::Vertical: {
      Rect part = r;
      part.height = r.height * fill;
      if (item.fillOrigin == 1) part.y = r.y + r.height - part.height;
      quad(m, part, out);
      break;
    }
    case FillMethod::Radial360: {
      UiItem it = item;
      it.fillAmount = fill;
      radial(m, it, out);
      break;
    }
  }
}

}  // namespace plat
