/*
 * Draws antialiased vector pictures on a floating-point canvas. A Shape pairs a signed distance
 * function, negative inside, with a box that bounds it; transforms and operators wrap copies of
 * those functions in new ones, so nothing is rasterised until a canvas needs it. Canvas::fill
 * walks the box in tiles, turns distance into pixel coverage and blends in the colour the Paint
 * gives for that point. The canvas holds its colours multiplied by alpha throughout, while Color
 * values passed in, and those returned by at() and image(), are not multiplied. A box that is too
 * small cuts its shape off, because fill looks no further than the box and a small margin.
 */
#include "tools/art/draw.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace art {

namespace {

// Stands for "nowhere near": the distance of a shape with nothing in it, and the start value when
// searching for a minimum.
constexpr float kFar = std::numeric_limits<float>::max();

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

// A positive angle turns +x towards +y: (1, 0) by 90 degrees gives (0, 1). Passing the negated
// sine turns the other way.
V2 turn(V2 p, float cosA, float sinA) {
  return {p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA};
}

Box unionBox(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box pointsBox(const std::vector<V2>& points) {
  // Starts inside out so that the first point sets all four sides. With no points it stays inside
  // out.
  Box b{kFar, kFar, -kFar, -kFar};
  for (V2 p : points) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}

// How far p lies outside the box (0 inside): never more than the distance
// to anything the box holds.
float outsideBox(V2 p, const Box& b) {
  const float dx = std::max({b.x0 - p.x, 0.f, p.x - b.x1});
  const float dy = std::max({b.y0 - p.y, 0.f, p.y - b.y1});
  return std::sqrt(dx * dx + dy * dy);
}

float segmentDistance(V2 p, V2 a, V2 b) {
  const V2 pa = p - a, ba = b - a;
  const float len2 = dot(ba, ba);
  // Clamping makes points beyond an end measure to that end: for a = (0, 0), b = (10, 0) and p =
  // (13, 4), h falls from 1.3 to 1 and the distance is 5. A segment of no length is treated as the
  // point a.
  const float h = len2 > 0 ? clamp01(dot(pa, ba) / len2) : 0.f;
  return length(pa - ba * h);
}

// The stops must be in ascending order of position. Outside their range the end colours continue.
// Two stops at the same position make a hard edge: up to and including it the first colour counts,
// beyond it the second.
Color interpolate(const std::vector<Stop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.f);
    }
  }
  return stops.back().color;
}

// The share of a pixel covered, for a distance d and an edge blend
// `halfWidth` pixels either side of the edge.
float coverage(float d, float halfWidth) {
  // A ramp one pixel wide, centred on the edge: d = 0 covers half, d = 0.25 a quarter, d = -0.5 or
  // less the whole pixel.
  if (halfWidth <= 0.5f) return clamp01(0.5f - d);
  // Wider blends use a smooth step, which flattens at both ends. With halfWidth 2, d = 1 gives t =
  // 0.25 and a coverage of about 0.16.
  const float t = clamp01((halfWidth - d) / (2 * halfWidth));
  return t * t * (3 - 2 * t);
}

}  // namespace

float dot(V2 a, V2 b) {
  return a.x * b.x + a.y * b.y;
}
float length(V2 a) {
  return std::sqrt(dot(a, a));
}
V2 lerp(V2 a, V2 b, float t) {
  return a + (b - a) * t;
}

// Takes 0xRRGGBB; bits above the lowest 24 are ignored, so alpha can only come from the second
// argument.
Color hex(uint32_t rgb, float alpha) {
  return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f, alpha};
}

// t is not clamped, so values outside 0 to 1 extrapolate. Alpha is mixed as a channel of its own.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Negative amounts go towards black, positive ones towards white, and alpha is kept. A channel of
// 0.8 shaded by -0.25 becomes 0.6. Amounts beyond 1 either way overshoot the target.
Color shade(Color c, float amount) {
  const Color target = amount < 0 ? Color{0, 0, 0, c.a} : Color{1, 1, 1, c.a};
  return mix(c, target, std::fabs(amount));
}

Color withAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

Box boxAround(V2 centre, float halfWidth, float halfHeight) {
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

// ---------------------------------------------------------------- shapes

Shape Shape::moved(V2 by) const {
  // The distance function is copied rather than reached through this, so the new shape does not
  // depend on the old one's lifetime. The transforms below do the same.
  auto d = distance_;
  return Shape([d, by](V2 p) { return d(p - by); },
               {bounds_.x0 + by.x, bounds_.y0 + by.y, bounds_.x1 + by.x, bounds_.y1 + by.y});
}

// The new bounds enclose the turned corners of the old box, not the shape itself, so they can be
// loose and grow with each turn: a 10 by 10 box turned by 45 degrees becomes about 14.1 by 14.1.
Shape Shape::turned(float degrees, V2 about) const {
  const float a = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(a), s = std::sin(a);
  auto d = distance_;
  std::vector<V2> corners;
  for (V2 k :
       {V2{bounds_.x0, bounds_.y0}, V2{bounds_.x1, bounds_.y0}, V2{bounds_.x0, bounds_.y1}, V2{bounds_.x1, bounds_.y1}})
    corners.push_back(about + turn(k - about, c, s));
  // The query point is turned back into the original shape's frame, hence the negated sine.
  return Shape([d, about, c, s](V2 p) { return d(about + turn(p - about, c, -s)); }, pointsBox(corners));
}

Shape Shape::scaled(float factor, V2 about) const {
  auto d = distance_;
  const V2 lo = about + (V2{bounds_.x0, bounds_.y0} - about) * factor;
  const V2 hi = about + (V2{bounds_.x1, bounds_.y1} - about) * factor;
  // The point is scaled back, then the distance is scaled up so that it still counts canvas
  // pixels. A circle of radius 10 scaled by 2 about its centre, asked at 24 away, gives (12 - 10)
  // * 2 = 4. The factor must be positive: zero divides by zero, and a negative one swaps inside
  // and outside.
  return Shape([d, about, factor](V2 p) { return d(about + (p - about) * (1 / factor)) * factor; },
               pointsBox({lo, hi}));
}

// Reflects about the vertical line x = axis. The box's left and right sides trade places: with
// axis 50, the span 10 to 30 becomes 70 to 90.
Shape Shape::mirrored(float axis) const {
  auto d = distance_;
  return Shape(
      [d, axis](V2 p) {
        return d({2 * axis - p.x, p.y});
      },
      {2 * axis - bounds_.x1, bounds_.y0, 2 * axis - bounds_.x0, bounds_.y1});
}

Shape Shape::grown(float by) const {
  auto d = distance_;
  // A negative amount shrinks the shape, but the box is then left as it was, which is merely
  // looser than needed.
  return Shape([d, by](V2 p) { return d(p) - by; }, bounds_.grown(std::max(by, 0.f)));
}

// The band lies half on each side of the edge: a width of 4 on a circle of radius 10 covers radii
// 8 to 12.
Shape Shape::outline(float width) const {
  auto d = distance_;
  const float half = width * 0.5f;
  return Shape([d, half](V2 p) { return std::fabs(d(p)) - half; }, bounds_.grown(half));
}

Shape operator|(const Shape& a, const Shape& b) {
  return unite({a, b});
}

Shape operator-(const Shape& a, const Shape& b) {
  // Negating b's distance turns it inside out, so the maximum keeps what is in a and not in b.
  // Cutting cannot extend a, so a's bounds still hold.
  return Shape([a, b](V2 p) { return std::max(a(p), -b(p)); }, a.bounds());
}

Shape operator&(const Shape& a, const Shape& b) {
  const Box& x = a.bounds();
  const Box& y = b.bounds();
  Box both{std::max(x.x0, y.x0), std::max(x.y0, y.y0), std::min(x.x1, y.x1), std::min(x.y1, y.y1)};
  // Boxes that do not meet would give an inside-out box; it is collapsed to a point at a's corner
  // instead.
  if (both.x1 < both.x0 || both.y1 < both.y0) both = {x.x0, x.y0, x.x0, x.y0};
  return Shape([a, b](V2 p) { return std::max(a(p), b(p)); }, both);
}

Shape unite(std::vector<Shape> parts) {
  // Empty parts go first so that their boxes cannot stretch the union's bounds.
  std::erase_if(parts, [](const Shape& s) { return s.empty(); });
  if (parts.empty()) return Shape([](V2) { return kFar; }, {0, 0, 0, 0});
  Box b = parts.front().bounds();
  for (const Shape& s : parts) b = unionBox(b, s.bounds());
  return Shape(
      [parts = std::move(parts)](V2 p) {
        float best = kFar;
        for (const Shape& s : parts) {
          // A part whose box is at least as far away as the best distance cannot improve it. Once
          // p is inside one part, best is negative and the remaining parts are skipped. The sign
          // is still right, but the depth inside overlapping parts can depend on their order.
          if (outsideBox(p, s.bounds()) >= best) continue;
          best = std::min(best, s(p));
        }
        return best;
      },
      b);
}

Shape circle(V2 c, float r) {
  return Shape([c, r](V2 p) { return length(p - c) - r; }, boxAround(c, r, r));
}

Shape ellipse(V2 c, V2 r) {
  // Nearly equal radii take the exact circle formula; the general case below is only an estimate.
  if (std::fabs(r.x - r.y) < 1e-4f) return circle(c, r.x);
  return Shape(
      [c, r](V2 p) {
        const V2 q = p - c;
        const float k0 = length({q.x / r.x, q.y / r.y});
        const float k1 = length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
        // At the centre the quotient would be 0 / 0, so the depth there is given as the smaller
        // radius.
        if (k1 <= 0) return -std::min(r.x, r.y);
        // k0 is 1 on the edge, and dividing by k1 converts the excess to pixels. For radii (10, 5)
        // and a point 20 to the right, k0 = 2 and k1 = 0.2, which gives 10. Off the axes the
        // result is approximate.
        return k0 * (k0 - 1) / k1;
      },
      boxAround(c, r.x, r.y));
}

Shape rect(Box b) {
  return roundRect(b, 0);
}

Shape roundRect(Box b, float radius) {
  const V2 c = b.centre();
  const float hw = b.width() * 0.5f, hh = b.height() * 0.5f;
  // Limited to half the shorter side, so an oversized radius gives fully round ends.
  radius = std::clamp(radius, 0.f, std::min(hw, hh));
  return Shape(
      [c, hw, hh, radius](V2 p) {
        // Measured from an inner box shrunk by the radius. For a 20 by 10 box with radius 3 and a
        // point 12 right of the centre, qx = 5 and qy = -2, so the distance is 5 - 3 = 2. Inside
        // the inner box the larger, negative value takes over.
        const float qx = std::fabs(p.x - c.x) - (hw - radius);
        const float qy = std::fabs(p.y - c.y) - (hh - radius);
        const float outside = length({std::max(qx, 0.f), std::max(qy, 0.f)});
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
      },
      b);
}

Shape capsule(V2 a, V2 b, float width) {
  return polyline({a, b}, width);
}

Shape polygon(std::vector<V2> v) {
  const Box b = pointsBox(v);
  return Shape(
      [v = std::move(v)](V2 p) {
        const size_t n = v.size();
        // Fewer than three corners enclose nothing, so the shape is far from everywhere.
        if (n < 3) return kFar;
        float d = dot(p - v[0], p - v[0]);
        bool inside = false;
        // j trails i by one, so the first pass handles the edge that closes the polygon. Distances
        // stay squared until the end, which leaves a single square root.
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const V2 e = v[j] - v[i];
          const V2 w = p - v[i];
          const float len2 = dot(e, e);
          const V2 q = w - e * (len2 > 0 ? clamp01(dot(w, e) / len2) : 0.f);
          d = std::min(d, dot(q, q));
          // Counts the edges crossed by a horizontal ray from p; an odd count means inside.
          // Testing >= at one end and < at the other counts a corner shared by two edges only
          // once. The corners may run in either direction, and where the outline overlaps itself
          // an even count leaves a hole.
          const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        }
        return (inside ? -1.f : 1.f) * std::sqrt(d);
      },
      b);
}

Shape polyline(std::vector<V2> v, float width) {
  const float half = width * 0.5f;
  const Box b = pointsBox(v).grown(half);
  return Shape(
      [v = std::move(v), half](V2 p) {
        // A single point has no segments, so it is drawn as a dot of the line's width. Ends and
        // joints of longer lines come out round, because distance is measured to the nearest
        // segment.
        if (v.size() == 1) return length(p - v[0]) - half;
        float d = kFar;
        for (size_t i = 1; i < v.size(); ++i) d = std::min(d, segmentDistance(p, v[i - 1], v[i]));
        return d - half;
      },
      b);
}

Shape ring(V2 c, float r, float width) {
  return circle(c, r).outline(width);
}

// Corners alternate between the outer and inner radius, starting with an outer tip at -90 degrees,
// towards smaller y. Five points give ten corners 36 degrees apart.
Shape star(V2 c, float outer, float inner, int points) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (-90.f + 180.f * float(i) / float(points)) * std::numbers::pi_v<float> / 180.f;
    const float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

// r reaches to the corners, not the sides: a hexagon with r = 10 has its sides about 8.66 from the
// centre.
Shape regular(V2 c, float r, int sides, float turnDegrees) {
  std::vector<V2> v;
  for (int i = 0; i < sides; ++i) {
    const float a = (-90.f + turnDegrees + 360.f * float(i) / float(sides)) * std::numbers::pi_v<float> / 180.f;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

// Angles are in degrees and both ends are included, so the result has steps + 1 points. At least
// one step is forced to avoid dividing by zero.
std::vector<V2> arcPoints(V2 c, V2 r, float from, float to, int steps) {
  std::vector<V2> out;
  steps = std::max(steps, 1);
  for (int i = 0; i <= steps; ++i) {
    const float a = (from + (to - from) * float(i) / float(steps)) * std::numbers::pi_v<float> / 180.f;
    out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
  }
  return out;
}

// Points are spaced evenly in t, not in length along the curve. The curve starts at p0 and ends at
// p3; p1 and p2 only pull on it, each weighing 3/8 at the halfway point.
std::vector<V2> bezierPoints(V2 p0, V2 p1, V2 p2, V2 p3, int steps) {
  std::vector<V2> out;
  steps = std::max(steps, 1);
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps), u = 1 - t;
    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return out;
}

// ---------------------------------------------------------------- paints

Paint solid(Color c) {
  return [c](V2) { return c; };
}

Paint linear(V2 from, V2 to, std::vector<Stop> stops) {
  const V2 dir = to - from;
  // The floor avoids dividing by zero when both ends coincide; every point then takes the first
  // stop.
  const float len2 = std::max(dot(dir, dir), 1e-6f);
  return [from, dir, len2, stops = std::move(stops)](V2 p) {
    // Projects p onto the line, so colour is constant across it: from (0, 0) to (100, 0), the
    // point (25, 60) gives t = 2500 / 10000 = 0.25.
    return interpolate(stops, clamp01(dot(p - from, dir) / len2));
  };
}

Paint radial(V2 centre, float radius, std::vector<Stop> stops) {
  return [centre, radius, stops = std::move(stops)](V2 p) {
    return interpolate(stops, clamp01(length(p - centre) / std::max(radius, 1e-6f)));
  };
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgba_(size_t(width_) * size_t(height_) * 4) {
  // Colours are stored multiplied by alpha: red at alpha 0.5 is held as 0.5, 0, 0, 0.5. Every
  // method that writes pixels has to keep this up.
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = fill.r * fill.a;
    rgba_[i + 1] = fill.g * fill.a;
    rgba_[i + 2] = fill.b * fill.a;
    rgba_[i + 3] = fill.a;
  }
}

// Lays c over the pixel: alpha 0.5 over alpha 0.5 gives 0.75. The coordinates are not checked, so
// the caller must keep them within the canvas.
void Canvas::blend(int x, int y, Color c, float cover) {
  const float a = clamp01(c.a * cover);
  if (a <= 0) return;
  float* px = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  const float keep = 1 - a;
  px[0] = c.r * a + px[0] * keep;
  px[1] = c.g * a + px[1] * keep;
  px[2] = c.b * a + px[2] * keep;
  px[3] = a + px[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float soften, float opacity) {
  if (shape.empty() || opacity <= 0) return;
  // No softening gives the one-pixel antialiased edge; soften = 4 gives 2.5 pixels either side.
  const float halfWidth = 0.5f + std::max(soften, 0.f) * 0.5f;
  const Box b = shape.bounds().grown(halfWidth + 1);
  const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
  const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
  // Tiles far from the edge are wholly outside (skipped) or wholly inside.
  constexpr int kTile = 8;
  // Half a tile's diagonal, about 5.66 pixels, is the farthest a pixel can lie from the tile's
  // centre. The factor 1.25 leaves room for distances that are only estimates, as for ellipses,
  // and halfWidth keeps the blended edge out of both shortcuts.
  const float reach = (kTile * 0.5f * std::numbers::sqrt2_v<float>)*1.25f + halfWidth;
  for (int ty = y0; ty < y1; ty += kTile) {
    for (int tx = x0; tx < x1; tx += kTile) {
      const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
      const float centreDistance = shape({(float(tx) + float(ex)) * 0.5f, (float(ty) + float(ey)) * 0.5f});
      if (centreDistance > reach) continue;
      const bool inside = centreDistance < -reach;
      for (int y = ty; y < ey; ++y) {
        for (int x = tx; x < ex; ++x) {
          const V2 p{float(x) + 0.5f, float(y) + 0.5f};
          const float cover = inside ? 1.f : coverage(shape(p), halfWidth);
          if (cover <= 0) continue;
          blend(x, y, paint(p), cover * opacity);
        }
      }
    }
  }
}

// This blends over what is already there, so it has to be called before the shape that casts the
// shadow is filled.
void Canvas::shadow(const Shape& shape, V2 offset, float blur, Color c) {
  fill(shape.moved(offset), c, blur);
}

void Canvas::draw(const Canvas& other, int ox, int oy, float opacity) {
  for (int y = 0; y < other.height_; ++y) {
    const int dy = y + oy;
    if (dy < 0 || dy >= height_) continue;
    for (int x = 0; x < other.width_; ++x) {
      const int dx = x + ox;
      if (dx < 0 || dx >= width_) continue;
      const float* s = &other.rgba_[(size_t(y) * size_t(other.width_) + size_t(x)) * 4];
      float* d = &rgba_[(size_t(dy) * size_t(width_) + size_t(dx)) * 4];
      // The source is already multiplied by its alpha, so opacity is the only factor applied to
      // its colour. Parts that fall outside this canvas are dropped.
      const float keep = 1 - s[3] * opacity;
      for (int k = 0; k < 4; ++k) d[k] = s[k] * opacity + d[k] * keep;
    }
  }
}

void Canvas::clip(const Shape& shape) {
  // Visits the whole canvas rather than the shape's bounds, because the pixels outside the shape
  // are the ones to be cleared. All four channels are scaled together to stay multiplied by alpha.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float cover = coverage(shape({float(x) + 0.5f, float(y) + 0.5f}), 0.5f);
      float* px = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
      for (int k = 0; k < 4; ++k) px[k] *= cover;
    }
  }
}

Color Canvas::at(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const float* px = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  // Full transparency has no colour to recover, and dividing by its alpha would fail. Coordinates
  // off the canvas read the nearest edge pixel.
  if (px[3] <= 0) return {0, 0, 0, 0};
  return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

plat::raster::Image Canvas::image() const {
  plat::raster::Image out(width_, height_, {0, 0, 0, 0});
  const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Color c = at(x, y);
      if (c.a <= 0) continue;
      out.setPixel(x, y, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
  }
  return out;
}

void Canvas::place(const plat::raster::Image& picture, Box box) {
  if (picture.empty() || box.width() <= 0 || box.height() <= 0) return;
  const float sx = float(picture.width) / box.width(), sy = float(picture.height) / box.height();
  // Several samples a pixel when shrinking, so that thin lines survive.
  const int samples = std::clamp(int(std::ceil(std::max(sx, sy))), 1, 8);
  // Multiplying by alpha before interpolating keeps the hidden colour of transparent pixels from
  // bleeding into their neighbours. Positions beyond the picture repeat its edge.
  const auto texel = [&](int x, int y) {
    const auto p = picture.pixel(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
    const float a = float(p.a) / 255.f;
    return Color{float(p.r) / 255.f * a, float(p.g) / 255.f * a, float(p.b) / 255.f * a, a};
  };
  const int x0 = std::max(0, int(std::floor(box.x0))), y0 = std::max(0, int(std::floor(box.y0)));
  const int x1 = std::min(width_, int(std::ceil(box.x1))), y1 = std::min(height_, int(std::ceil(box.y1)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color sum{0, 0, 0, 0};
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          // Maps the sample into the picture. The final 0.5 is taken off because pixel centres lie
          // at halves: at scale 1 with one sample, the box's first pixel lands exactly on column
          // 0.
          const float u = (float(x) + (float(i) + 0.5f) / float(samples) - box.x0) * sx - 0.5f;
          const float v = (float(y) + (float(j) + 0.5f) / float(samples) - box.y0) * sy - 0.5f;
          const int iu = int(std::floor(u)), iv = int(std::floor(v));
          const float fu = u - float(iu), fv = v - float(iv);
          const Color c =
              mix(mix(texel(iu, iv), texel(iu + 1, iv), fu), mix(texel(iu, iv + 1), texel(iu + 1, iv + 1), fu), fv);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      const float n = float(samples * samples);
      // The samples are already multiplied by alpha, so their plain average can be laid straight
      // over the canvas.
      const float a = sum.a / n;
      if (a <= 0) continue;
      float* px = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
      const float keep = 1 - a;
      px[0] = sum.r / n + px[0] * keep;
      px[1] = sum.g / n + px[1] * keep;
      px[2] = sum.b / n + px[2] * keep;
      px[3] = a + px[3] * keep;
    }
  }
}

}  // namespace art
