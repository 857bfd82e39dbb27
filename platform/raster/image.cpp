#include "platform/raster/image.hpp"

#include <cassert>

namespace plat::raster {

Image::Image(int w, int h, Rgba8 fill) {
  reset(w, h, fill);
}

uint8_t* Image::at(int x, int y) {
  assert(contains(x, y) && "pixel outside the picture");
  return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

const uint8_t* Image::at(int x, int y) const {
  assert(contains(x, y) && "pixel outside the picture");
  return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

Rgba8 Image::pixel(int x, int y) const {
  const uint8_t* p = at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba8 c) {
  uint8_t* p = at(x, y);
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::reset(int w, int h, Rgba8 fill) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

}  // namespace plat::raster
