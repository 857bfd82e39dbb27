#include "platform/raster/image_compare.hpp"

#include <gtest/gtest.h>

namespace {

using namespace plat::raster;

TEST(ImageCompare, MeanDifferenceAndDifferingPixels) {
  const Image black(4, 4, {0, 0, 0, 255}), white(4, 4, {255, 255, 255, 255});
  EXPECT_DOUBLE_EQ(imageDifference(black, black), 0.0);
  // Three of four channels differ fully; alpha is the same.
  EXPECT_DOUBLE_EQ(imageDifference(black, white), 0.75);
  EXPECT_EQ(countDifferingPixels(black, white, 0.5), 16u);

  Image one = black;
  one.setPixel(2, 1, {51, 0, 0, 255});  // 0.2 off in one channel
  EXPECT_NEAR(imageDifference(black, one), 51.0 / 255.0 / 64.0, 1e-12);
  EXPECT_EQ(countDifferingPixels(black, one, 0.1), 1u);
  EXPECT_EQ(countDifferingPixels(black, one, 0.25), 0u);
}

TEST(ImageCompare, DifferentSizesDifferCompletely) {
  const Image a(4, 4), b(4, 5);
  EXPECT_DOUBLE_EQ(imageDifference(a, b), 1.0);
  EXPECT_EQ(countDifferingPixels(a, b, 0.5), 20u);
}

}  // namespace
