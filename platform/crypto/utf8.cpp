#include "platform/crypto/utf8.hpp"

namespace plat::crypto {

namespace {

struct Sequence {
  std::size_t length = 0;  // bytes consumed
  bool valid = false;
};

// Reads one sequence starting at `i`. For an ill-formed one, `length` is its
// maximal subpart (at least 1), which becomes a single U+FFFD.
Sequence readSequence(ByteView b, std::size_t i) {
  const std::uint8_t lead = b[i];
  if (lead < 0x80) return {1, true};

  std::size_t need = 0;
  // Allowed range of the second byte; later bytes are always 80..BF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }

  std::size_t len = 1;
  for (std::size_t k = 0; k < need; ++k, lo = 0x80, hi = 0xBF) {
    if (i + len >= b.size()) return {len, false};
    const std::uint8_t c = b[i + len];
    if (c < lo || c > hi) return {len, false};
    ++len;
  }
  return {len, true};
}

}  // namespace

bool isValidUtf8(ByteView bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Sequence s = readSequence(bytes, i);
    if (!s.valid) return false;
    i += s.length;
  }
  return true;
}

std::string utf8DecodeLossy(ByteView bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Sequence s = readSequence(bytes, i);
    if (s.valid) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), s.length);
    } else {
      out.append(kReplacement, 3);
    }
    i += s.length;
  }
  return out;
}

Bytes utf8Bytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace plat::crypto
