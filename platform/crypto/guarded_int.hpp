#pragma once
// The anti-tamper facility: an integer that never holds its plain value in
// memory, and a reversible scrambler for text such as dictionary keys. Both
// stop casual memory and file editing; neither is encryption.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A 32-bit integer stored as two words: a per-instance key and the value
// XOR that key. The key is never 0 and never equal to the value, so neither
// word equals the plain value. Every assignment draws a fresh key. Keys come
// from a process-wide generator of their own, seeded once from the random
// device, so they never disturb the game's seeded random draws.
//
// A save-file writer persists (cryptoKey(), hiddenValue()) and restores the
// record with fromParts; the value is always cryptoKey() ^ hiddenValue().
class GuardedInt {
 public:
  // Implicit on purpose: it stands in for a plain int in game code.
  GuardedInt(std::int32_t v = 0);

  operator std::int32_t() const { return value(); }
  std::int32_t value() const { return key_ ^ hidden_; }

  GuardedInt& operator=(std::int32_t v);

  // Arithmetic wraps around on overflow instead of being undefined.
  // Division or remainder by zero is a programming error.
  GuardedInt& operator+=(std::int32_t rhs);
  GuardedInt& operator-=(std::int32_t rhs);
  GuardedInt& operator*=(std::int32_t rhs);
  GuardedInt& operator/=(std::int32_t rhs);
  GuardedInt& operator%=(std::int32_t rhs);
  GuardedInt& operator++();
  GuardedInt& operator--();
  GuardedInt operator++(int);
  GuardedInt operator--(int);

  std::int32_t cryptoKey() const { return key_; }
  std::int32_t hiddenValue() const { return hidden_; }

  // Restores a persisted record: the value is cryptoKey ^ hiddenValue. The
  // parts are kept as given unless they would expose the plain value (a key of
  // 0, or a key equal to the value); such a record is re-keyed, same value.
  static GuardedInt fromParts(std::int32_t cryptoKey, std::int32_t hiddenValue);

  friend bool operator==(const GuardedInt& a, const GuardedInt& b) { return a.value() == b.value(); }
  friend bool operator==(const GuardedInt& a, std::int32_t b) { return a.value() == b; }

 private:
  void store(std::int32_t v);

  std::int32_t key_ = 0;
  std::int32_t hidden_ = 0;
};

// Reversible, deterministic scrambling of text, used to store dictionary keys
// in a form that does not show the plain id.
//
// apply(text): byte i of `text` (its UTF-8 bytes, any bytes in fact) is XORed
// with kScramblePattern[i % 8], where the pattern is the eight bytes
//   0x5A 0xC3 0x1E 0x97 0x6D 0xB4 0x28 0xF1
// and each resulting byte is written as two lowercase hexadecimal digits, high
// nibble first. The output is printable ASCII ([0-9a-f]), twice the input
// length; the empty text maps to the empty text. Example: "id" (69 64) gives
// 33 a7, that is "33a7".
//
// revert(scrambled) undoes apply exactly. Text that apply cannot have produced
// (odd length, or a character other than 0-9 a-f) has no original: tryRevert
// returns nullopt for it and revert returns the empty string.
namespace scrambler {

inline constexpr std::uint8_t kScramblePattern[8] = {0x5A, 0xC3, 0x1E, 0x97, 0x6D, 0xB4, 0x28, 0xF1};

std::string apply(std::string_view text);
std::string revert(std::string_view scrambled);
std::optional<std::string> tryRevert(std::string_view scrambled);

}  // namespace scrambler

}  // namespace plat
