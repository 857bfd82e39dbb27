#pragma once
// PNG files: reading every standard kind (grey, grey with alpha, colour,
// palette, colour with alpha; 1 to 16 bits; interlaced or not) into RGBA,
// and writing RGBA. Built on zlib's deflate; chunk checksums are verified.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result/result.hpp"
#include "platform/raster/image.hpp"

namespace plat::raster {

// Decodes PNG bytes; an error says what was wrong when they are not a PNG
// picture or are damaged ("bad CRC in IDAT chunk").
Result<Image> decodePng(std::span<const uint8_t> bytes);
// Reads and decodes the file at `path`; an error names the file.
Result<Image> readPng(const std::filesystem::path& path);

// Encodes `image` as an 8-bit RGBA PNG.
std::vector<uint8_t> encodePng(const Image& image);
// Writes `image` to `path` through a temporary file beside it and a rename;
// an error names the path and the reason when it cannot.
Result<void> writePng(const Image& image, const std::filesystem::path& path);

}  // namespace plat::raster
