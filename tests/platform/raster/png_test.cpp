#include "platform/raster/png.hpp"
#include "tests/support/result_assertions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace plat::raster;

Image pattern(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y,
                   {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53), static_cast<uint8_t>(x ^ y),
                    static_cast<uint8_t>((x * y) & 0xff)});
  return img;
}

void putBe32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

void chunk(std::string& png, const char* type, const std::string& body) {
  putBe32(png, static_cast<uint32_t>(body.size()));
  std::string typed = std::string(type, 4) + body;
  png += typed;
  putBe32(png, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG of the given kind from already filtered scanlines (each starting
// with its filter byte), with optional PLTE and tRNS bodies.
std::string makePng(uint32_t w, uint32_t h, int depth, int colorType, int interlace, const std::string& scanlines,
                    const std::string& plte = "", const std::string& trns = "") {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  putBe32(ihdr, w);
  putBe32(ihdr, h);
  ihdr += static_cast<char>(depth);
  ihdr += static_cast<char>(colorType);
  ihdr += std::string(2, '\0');
  ihdr += static_cast<char>(interlace);
  chunk(png, "IHDR", ihdr);
  if (!plte.empty()) chunk(png, "PLTE", plte);
  if (!trns.empty()) chunk(png, "tRNS", trns);
  uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(scanlines.data()),
           static_cast<uLong>(scanlines.size()));
  packed.resize(size);
  // Split the data over two IDAT chunks, as encoders may.
  chunk(png, "IDAT", packed.substr(0, packed.size() / 2));
  chunk(png, "IDAT", packed.substr(packed.size() / 2));
  chunk(png, "IEND", "");
  return png;
}

plat::Result<Image> decode(const std::string& s) {
  return decodePng({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

TEST(Png, EncodeThenDecodeGivesTheSamePixels) {
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 40}}) {
    Image img = pattern(w, h);
    std::vector<uint8_t> bytes = encodePng(img);
    plat::Result<Image> back = decodePng(bytes);
    ASSERT_OK(back);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba) << w << "x" << h;
  }
}

TEST(Png, WriteThenReadAFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("tenring-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const Image img = pattern(33, 17);
  ASSERT_OK(writePng(img, dir / "a.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png.part"));
  plat::Result<Image> back = readPng(dir / "a.png");
  ASSERT_OK(back);
  EXPECT_EQ(back->rgba, img.rgba);

  std::string error = tenring::testing::messageOf(writePng(img, dir / "no-such-folder" / "b.png"));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  error = tenring::testing::messageOf(readPng(dir / "missing.png"));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(Png, DecodesEveryColourTypeAndDepth) {
  struct Case {
    const char* what;
    uint32_t w, h;
    int depth, type;
    std::string scanlines, plte, trns;
    std::vector<Rgba8> expected;  // row by row
  } cases[] = {
      {"grey 1-bit",
       3,
       1,
       1,
       0,
       std::string("\0\xa0", 2),
       "",
       "",
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
      {"grey 16-bit with a transparent key",
       2,
       1,
       16,
       0,
       std::string("\0\x12\x34\x80\x00", 5),
       "",
       std::string("\x80\x00", 2),
       {{0x12, 0x12, 0x12, 255}, {0x80, 0x80, 0x80, 0}}},
      {"palette 4-bit with alpha",
       3,
       1,
       4,
       3,
       std::string("\0\x01\x20", 3),
       std::string("\xff\0\0\0\xff\0\0\0\xff", 9),
       std::string("\x80", 1),
       {{255, 0, 0, 0x80}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
      {"colour 16-bit",
       1,
       2,
       16,
       2,
       std::string("\0\xff\xff\0\0\x10\x00\0\x12\x34\x56\x78\x9a\xbc", 14),
       "",
       "",
       {{255, 0, 0x10, 255}, {0x12, 0x56, 0x9a, 255}}},
      {"grey with alpha, Sub and Up filters",
       2,
       2,
       8,
       4,
       std::string("\x01\x10\x20\x05\x05\x02\x01\x01\x01\x01", 10),
       "",
       "",
       {{0x10, 0x10, 0x10, 0x20}, {0x15, 0x15, 0x15, 0x25}, {0x11, 0x11, 0x11, 0x21}, {0x16, 0x16, 0x16, 0x26}}},
  };
  for (const Case& c : cases) {
    auto img = decode(makePng(c.w, c.h, c.depth, c.type, 0, c.scanlines, c.plte, c.trns));
    ASSERT_TRUE(img) << c.what << ": " << tenring::testing::messageOf(img);
    ASSERT_EQ(img->width, static_cast<int>(c.w)) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const int x = static_cast<int>(i % c.w), y = static_cast<int>(i / c.w);
      EXPECT_EQ(img->pixel(x, y), c.expected[i]) << c.what << " pixel " << x << "," << y;
    }
  }
}

TEST(Png, DecodesInterlacedPictures) {
  // The same picture in the seven passes of Adam7, built here pass by pass.
  const int w = 11, h = 9;
  const Image img = pattern(w, h);
  const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string data;
  for (auto& p : passes)
    for (int y = p[1]; y < h; y += p[3]) {
      std::string row;
      for (int x = p[0]; x < w; x += p[2]) row.append(reinterpret_cast<const char*>(img.at(x, y)), 4);
      if (!row.empty()) data += '\0' + row;
    }
  auto back = decode(makePng(w, h, 8, 6, 1, data));
  ASSERT_OK(back);
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Png, DamagedFilesAreErrorsThatSayWhy) {
  const std::vector<uint8_t> good = encodePng(pattern(5, 5));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"not a PNG", "GIF89a....", "not a PNG"},
      {"cut short", std::string(good.begin(), good.begin() + 40), "truncated"},
      {"a flipped byte in the pixel data",
       [&] {
         std::string s(good.begin(), good.end());
         s[45] = static_cast<char>(s[45] ^ 0x40);
         return s;
       }(),
       "CRC"},
      {"too little pixel data", makePng(4, 4, 8, 6, 0, std::string(10, '\0')), "short"},
      {"an unknown filter", makePng(1, 1, 8, 0, 0, std::string("\x07\x00", 2)), "filter"},
      {"a bad depth", makePng(1, 1, 3, 0, 0, std::string(2, '\0')), "depth"},
      {"a palette picture without its palette", makePng(1, 1, 8, 3, 0, std::string(2, '\0')), "PLTE"},
      {"a huge size", makePng(100000, 100000, 8, 0, 0, std::string(2, '\0')), "too large"},
  };
  for (const Case& c : cases) {
    auto img = decode(c.bytes);
    EXPECT_FALSE(img) << c.what;
    const std::string error = tenring::testing::messageOf(img);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The chunks' order rules, on a one-pixel grey picture put together chunk
// by chunk.
TEST(Png, ChunksMustComeInTheirOrder) {
  std::string ihdr;
  putBe32(ihdr, 1);
  putBe32(ihdr, 1);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  const std::string scanline("\x00\x80", 2);
  uLongf size = compressBound(2);
  std::string idat(size, '\0');
  compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(scanline.data()), 2);
  idat.resize(size);
  std::string oddCompression = ihdr;
  oddCompression[10] = 1;
  using Chunks = std::vector<std::pair<const char*, std::string>>;
  auto png = [](const Chunks& chunks) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    for (const auto& [type, body] : chunks) chunk(out, type, body);
    return out;
  };
  struct Case {
    const char* what;
    Chunks chunks;
    const char* reason;  // nullptr: decodes to the grey pixel
  } cases[] = {
      {"in order", {{"IHDR", ihdr}, {"IDAT", idat}, {"IEND", ""}}, nullptr},
      {"an unknown ancillary chunk is skipped",
       {{"IHDR", ihdr}, {"teXt", "a note"}, {"IDAT", idat}, {"IEND", ""}},
       nullptr},
      {"data before the header", {{"IDAT", idat}, {"IHDR", ihdr}, {"IEND", ""}}, "the first chunk is not IHDR"},
      {"two headers", {{"IHDR", ihdr}, {"IHDR", ihdr}, {"IDAT", idat}, {"IEND", ""}}, "bad IHDR chunk"},
      {"a short header", {{"IHDR", ihdr.substr(0, 12)}, {"IDAT", idat}, {"IEND", ""}}, "bad IHDR chunk"},
      {"another compression", {{"IHDR", oddCompression}, {"IDAT", idat}, {"IEND", ""}}, "compression"},
      {"no end", {{"IHDR", ihdr}, {"IDAT", idat}}, "no IEND chunk"},
      {"an unknown critical chunk",
       {{"IHDR", ihdr}, {"ZZZZ", ""}, {"IDAT", idat}, {"IEND", ""}},
       "unknown critical chunk ZZZZ"},
      {"a palette of a length not a multiple of 3",
       {{"IHDR", ihdr}, {"PLTE", "ab"}, {"IDAT", idat}, {"IEND", ""}},
       "bad PLTE chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Result<Image> img = decode(png(c.chunks));
    if (!c.reason) {
      ASSERT_TRUE(img) << img.error().message();
      EXPECT_EQ(img->pixel(0, 0).r, 0x80);
    } else {
      ASSERT_FALSE(img);
      EXPECT_NE(img.error().message().find(c.reason), std::string::npos) << img.error().message();
    }
  }
}

}  // namespace
