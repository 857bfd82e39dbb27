#pragma once
// An RGBA picture in memory: what the software rasteriser draws into, what
// PNG files decode to, and what screenshot tests compare.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::raster {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba8&) const = default;
};

// Rows run from the top of the picture down, four bytes a pixel (r, g, b, a,
// not premultiplied), with no padding between rows.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h, Rgba8 fill = {0, 0, 0, 255});

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // (x, y) must lie inside the picture (asserted); y counts from the top.
  uint8_t* at(int x, int y);
  const uint8_t* at(int x, int y) const;
  Rgba8 pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba8 c);
  // Resizes to w x h and paints every pixel `fill`.
  void reset(int w, int h, Rgba8 fill = {0, 0, 0, 255});
};

}  // namespace plat::raster
