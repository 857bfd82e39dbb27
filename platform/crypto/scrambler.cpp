#include "platform/crypto/guarded_int.hpp"

namespace plat::scrambler {

namespace {

constexpr char kHex[] = "0123456789abcdef";

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string apply(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ kScramblePattern[i % 8]);
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

std::optional<std::string> tryRevert(std::string_view scrambled) {
  if (scrambled.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(scrambled.size() / 2);
  for (std::size_t i = 0; i < scrambled.size(); i += 2) {
    const int hi = nibble(scrambled[i]);
    const int lo = nibble(scrambled[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto b = static_cast<std::uint8_t>((hi << 4) | lo);
    out.push_back(static_cast<char>(b ^ kScramblePattern[(i / 2) % 8]));
  }
  return out;
}

std::string revert(std::string_view scrambled) {
  return tryRevert(scrambled).value_or(std::string());
}

}  // namespace plat::scrambler
