#pragma once
// UTF-8 conversions between text and bytes.
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace plat::crypto {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence).
bool isValidUtf8(ByteView bytes);

// Decodes `bytes` as UTF-8 and returns it re-encoded as well-formed UTF-8.
// Each ill-formed sequence becomes one U+FFFD per maximal subpart: a lead byte
// followed by the continuation bytes that could still start a well-formed
// sequence is replaced as a whole, and the first byte that breaks the sequence
// starts afresh. A byte that can never start a sequence (80..C1, F5..FF) is
// replaced on its own. This is the rule of the Unicode Standard (section 3.9)
// that browsers and the .NET decoder follow, so digests decoded here produce
// the same text as there.
std::string utf8DecodeLossy(ByteView bytes);

// The bytes of `text`, unchanged.
Bytes utf8Bytes(std::string_view text);

inline ByteView asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace plat::crypto
