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

#include "platform/raster/image.hpp"

namespace plat::raster {

// Decodes PNG bytes. nullopt when they are not a PNG picture or are damaged;
// `error` (when given) then says what was wrong ("bad CRC in IDAT chunk").
std::optional<Image> decodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);
// Reads and decodes the file at `path`; nullopt when it cannot be read or decoded.
std::optional<Image> readPng(const std::filesystem::path& path, std::string* error = nullptr);

// Encodes `image` as an 8-bit RGBA PNG.
std::vector<uint8_t> encodePng(const Image& image);
// Writes `image` to `path` through a temporary file beside it and a rename.
// false with `error` naming the path and the reason when it cannot.
bool writePng(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace plat::raster
