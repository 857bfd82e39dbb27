#include "platform/web/image_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/web/test_images.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::ImageFormat;
using tenring::testing::jpegHeader;
using tenring::testing::tinyPng;

plat::Result<plat::ImageHeader> read(const std::string& s) {
  return plat::readImageHeader(plat::ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

TEST(ImageHeader, ReadsTheSizeOfPngAndJpeg) {
  auto png = read(tinyPng());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, ImageFormat::Png);
  EXPECT_EQ(png->width, 13);
  EXPECT_EQ(png->height, 11);

  // Only the header counts: the PNG cut right after IHDR still has a size.
  EXPECT_TRUE(read(tinyPng().substr(0, 33)));

  auto jpeg = read(jpegHeader(640, 480));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->format, ImageFormat::Jpeg);
  EXPECT_EQ(jpeg->width, 640);
  EXPECT_EQ(jpeg->height, 480);
}

TEST(ImageHeader, DamagedHeadersAreErrorsThatSayWhy) {
  std::string png = tinyPng();
  auto withByte = [&](size_t at, char value) {
    std::string s = png;
    s[at] = value;
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;  // part of the message
  };
  const std::vector<Case> cases = {
      {"empty", "", "not a PNG or JPEG"},
      {"text", "GIF89a....", "not a PNG or JPEG"},
      {"signature only", png.substr(0, 8), "ends inside its header"},
      {"cut inside IHDR", png.substr(0, 30), "ends inside its header"},
      {"width changed", withByte(19, 14), "checksum"},
      {"chunk is not IHDR", withByte(12, 'X'), "IHDR"},
      {"jpeg without frame header", std::string("\xff\xd8\xff\xda\x00\x02", 6), "no frame header"},
      {"jpeg cut before frame header", jpegHeader(8, 8).substr(0, 12), "ends before"},
      {"jpeg zero height", jpegHeader(8, 0), "zero"},
      {"jpeg garbage between segments", std::string("\xff\xd8\xff\xe0\x00\x04xxQQ", 10), "damaged segment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto header = read(c.bytes);
    EXPECT_FALSE(header);
    const std::string error = tenring::testing::messageOf(header);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
