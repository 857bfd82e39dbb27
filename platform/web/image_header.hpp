#pragma once
// The size of an encoded picture, read from its header alone: the engine keeps
// pictures encoded and leaves decoding the pixels to the drawing backend.
#include <optional>
#include <string>

#include "platform/core/result/result.hpp"
#include "platform/crypto/bytes.hpp"

namespace plat {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

// Reads a PNG (signature and IHDR chunk, whose checksum must match) or a JPEG
// (first frame header). An error says what was wrong ("not a PNG or JPEG
// image", "PNG header checksum does not match", ...). Only the header is
// checked: a picture whose pixel data is damaged passes here and fails when
// the backend decodes it.
Result<ImageHeader> readImageHeader(ByteView bytes);

}  // namespace plat
