#pragma once
// The byte buffer types shared by the crypto and storage layers.
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace plat
