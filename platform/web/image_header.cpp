#include "platform/web/image_header.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace plat {

namespace {

uint32_t be32(ByteView b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}
uint32_t be16(ByteView b, size_t at) {
  return uint32_t{b[at]} << 8 | uint32_t{b[at + 1]};
}

uint32_t crc32(ByteView data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (uint8_t byte : data) c = table[(c ^ byte) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

bool validPngDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

Result<ImageHeader> readPng(ByteView b) {
  // Signature (8), IHDR length (4), type (4), data (13), checksum (4).
  if (b.size() < 33) return Error::because("PNG file ends inside its header");
  if (be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return Error::because("PNG file does not start with an IHDR chunk");
  if (crc32(b.subspan(12, 17)) != be32(b, 29)) return Error::because("PNG header checksum does not match");
  const uint32_t w = be32(b, 16), h = be32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return Error::because("PNG picture size is out of range");
  if (!validPngDepth(b[25], b[24])) return Error::because("PNG colour type and bit depth do not go together");
  if (b[26] != 0 || b[27] != 0 || b[28] > 1)
    return Error::because("PNG header names an unknown compression, filter or interlace method");
  return ImageHeader{ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

Result<ImageHeader> readJpeg(ByteView b) {
  size_t at = 2;
  while (true) {
    if (at >= b.size()) break;
    if (b[at] != 0xff) return Error::because("JPEG file has a damaged segment");
    while (at < b.size() && b[at] == 0xff) ++at;  // fill bytes
    if (at >= b.size()) break;
    const uint8_t marker = b[at++];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length field
    if (marker == 0xd9 || marker == 0xda) return Error::because("JPEG file has no frame header");
    if (at + 2 > b.size()) break;
    const uint32_t length = be16(b, at);
    if (length < 2) return Error::because("JPEG file has a damaged segment");
    const bool frameHeader = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frameHeader) {
      // Length (2), precision (1), height (2), width (2).
      if (length < 7 || at + 7 > b.size()) break;
      const uint32_t h = be16(b, at + 3), w = be16(b, at + 5);
      if (w == 0 || h == 0) return Error::because("JPEG picture size is zero");
      return ImageHeader{ImageFormat::Jpeg, static_cast<int>(w), static_cast<int>(h)};
    }
    at += length;
  }
  return Error::because("JPEG file ends before its frame header");
}

}  // namespace

Result<ImageHeader> readImageHeader(ByteView bytes) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) return readPng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return readJpeg(bytes);
  return Error::because("not a PNG or JPEG image");
}

}  // namespace plat
