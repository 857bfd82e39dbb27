#pragma once
// A small 2D drawing kit for the picture generator: shapes described by
// signed distance (negative inside, in pixels), combined and moved as
// values, filled with solid colours or gradients into a floating-point
// canvas with anti-aliased edges, soft shadows and strokes.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/raster/image.hpp"

namespace art {

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
  return {a.x * s, a.y * s};
}
inline V2 operator*(float s, V2 a) {
  return {a.x * s, a.y * s};
}
float dot(V2 a, V2 b);
float length(V2 a);
V2 lerp(V2 a, V2 b, float t);

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};
// 0xRRGGBB.
Color hex(uint32_t rgb, float alpha = 1);
Color mix(Color a, Color b, float t);
// Towards black (amount < 0) or white (amount > 0), alpha kept.
Color shade(Color c, float amount);
Color withAlpha(Color c, float alpha);

// Axis-aligned box, x0 <= x1, y0 <= y1, in pixels (y grows downwards).
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  V2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};
Box boxAround(V2 centre, float halfWidth, float halfHeight);

// A shape: its signed distance and a box that holds every point inside it.
// The distance never overstates how far the edge is, so a canvas may skip
// whole tiles that are further from the edge than their size.
class Shape {
 public:
  using Distance = std::function<float(V2)>;
  Shape() = default;
  Shape(Distance d, Box bounds) : distance_(std::move(d)), bounds_(bounds) {}

  float operator()(V2 p) const { return distance_(p); }
  const Box& bounds() const { return bounds_; }
  bool empty() const { return !distance_; }

  Shape moved(V2 by) const;
  // Turned by `degrees` (clockwise on the picture) about `about`.
  Shape turned(float degrees, V2 about) const;
  // Scaled by `factor` about `about`.
  Shape scaled(float factor, V2 about) const;
  // Mirrored left to right about the vertical line x = `axis`.
  Shape mirrored(float axis) const;
  // Edge moved outwards by `by` pixels (inwards when negative).
  Shape grown(float by) const;
  // A band `width` pixels wide centred on the edge (a stroke).
  Shape outline(float width) const;

 private:
  Distance distance_;
  Box bounds_;
};

// Union, difference and intersection.
Shape operator|(const Shape& a, const Shape& b);
Shape operator-(const Shape& a, const Shape& b);
Shape operator&(const Shape& a, const Shape& b);
// The union of many shapes, evaluating only those whose box is near.
Shape unite(std::vector<Shape> parts);

Shape circle(V2 centre, float radius);
Shape ellipse(V2 centre, V2 radii);
Shape rect(Box b);
Shape roundRect(Box b, float radius);
// A segment with round ends, `width` pixels thick.
Shape capsule(V2 a, V2 b, float width);
// A closed polygon (either winding).
Shape polygon(std::vector<V2> points);
// An open path `width` pixels thick with round joins and ends.
Shape polyline(std::vector<V2> points, float width);
// A ring of centre radius `radius`, `width` pixels thick.
Shape ring(V2 centre, float radius, float width);
// A star of `points` tips, the first pointing straight up.
Shape star(V2 centre, float outer, float inner, int points);
// A regular polygon of `sides` corners, the first straight up.
Shape regular(V2 centre, float radius, int sides, float turnDegrees = 0);
// The points of an elliptic arc from `fromDegrees` to `toDegrees` (0 is to
// the right, 90 straight down), `steps` segments.
std::vector<V2> arcPoints(V2 centre, V2 radii, float fromDegrees, float toDegrees, int steps);
// The points of a cubic Bezier curve, `steps` segments.
std::vector<V2> bezierPoints(V2 p0, V2 p1, V2 p2, V2 p3, int steps);

// A colour for each point.
using Paint = std::function<Color(V2)>;
Paint solid(Color c);
struct Stop {
  float at;  // 0..1
  Color color;
};
// Along the line from `from` (0) to `to` (1).
Paint linear(V2 from, V2 to, std::vector<Stop> stops);
// Out from `centre` (0) to `radius` (1).
Paint radial(V2 centre, float radius, std::vector<Stop> stops);

class Canvas {
 public:
  Canvas(int width, int height, Color fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  Box box() const { return {0, 0, float(width_), float(height_)}; }

  // Paints the shape over what is there. `soften` widens the edge's blend
  // from one pixel to that many (a blur of the edge); `opacity` scales the
  // paint's alpha.
  void fill(const Shape& shape, const Paint& paint, float soften = 0, float opacity = 1);
  void fill(const Shape& shape, Color c, float soften = 0) { fill(shape, solid(c), soften); }
  // A band of `width` pixels centred on the shape's edge.
  void stroke(const Shape& shape, float width, Color c) { fill(shape.outline(width), solid(c)); }
  // The shape's soft shadow, offset and blurred.
  void shadow(const Shape& shape, V2 offset, float blur, Color c);
  // Paints another canvas over this one with its top-left corner at (x, y).
  void draw(const Canvas& other, int x, int y, float opacity = 1);
  // Everything outside the shape becomes transparent (anti-aliased edge).
  void clip(const Shape& shape);

  // The pixel, straight colour.
  Color at(int x, int y) const;
  // 8-bit straight RGBA.
  plat::raster::Image image() const;
  // Copies an 8-bit picture in, scaled to fit `box` with bilinear sampling.
  void place(const plat::raster::Image& picture, Box box);

 private:
  int width_, height_;
  std::vector<float> rgba_;  // premultiplied
  void blend(int x, int y, Color c, float coverage);
};

}  // namespace art
