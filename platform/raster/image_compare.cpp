#include "platform/raster/image_compare.hpp"

#include <algorithm>
#include <cstdlib>

namespace plat::raster {

namespace {

bool sameSize(const Image& a, const Image& b) {
  return a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
}

}  // namespace

double imageDifference(const Image& a, const Image& b) {
  if (!sameSize(a, b)) return 1.0;
  if (a.rgba.empty()) return 0.0;
  uint64_t sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += static_cast<uint64_t>(std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return static_cast<double>(sum) / (255.0 * static_cast<double>(a.rgba.size()));
}

size_t countDifferingPixels(const Image& a, const Image& b, double threshold) {
  if (!sameSize(a, b)) {
    auto count = [](const Image& i) {
      return static_cast<size_t>(std::max(i.width, 0)) * static_cast<size_t>(std::max(i.height, 0));
    };
    return std::max(count(a), count(b));
  }
  const int limit = static_cast<int>(threshold * 255.0);
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 4; ++c) differs = differs || std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > limit;
    n += differs;
  }
  return n;
}

}  // namespace plat::raster
