#pragma once
// Comparing pictures, for screenshot tests.
#include <cstddef>

#include "platform/raster/image.hpp"

namespace plat::raster {

// The mean absolute difference over every channel of every pixel, 0 (equal)
// to 1 (black against white, transparent against opaque). Pictures of
// different sizes differ by 1.
double imageDifference(const Image& a, const Image& b);

// How many pixels have some channel differing by more than `threshold`
// (0..1). Pictures of different sizes differ everywhere: the count is then
// the larger pixel count.
size_t countDifferingPixels(const Image& a, const Image& b, double threshold);

}  // namespace plat::raster
