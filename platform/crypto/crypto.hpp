#pragma once
// Block ciphers, digest and Base64 used by the save file and the protected
// preference entries. Keys and IVs always come from the caller; this library
// holds no key of its own and never logs one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace plat::crypto {

using DesKey = std::array<std::uint8_t, 8>;
using DesIv = std::array<std::uint8_t, 8>;
using TdesKey = std::array<std::uint8_t, 16>;
using Md5Digest = std::array<std::uint8_t, 16>;

// DES in CBC mode with PKCS#7 padding: the output is always 1..8 bytes longer
// than `plain` and a multiple of 8. The low bit of each key byte (the DES
// parity bit) takes no part in the cipher, as in every standard DES, so keys
// made of ASCII text are used as given. Weak and semi-weak keys are accepted:
// the cipher is still well defined for them.
Bytes desCbcEncrypt(ByteView plain, const DesKey& key, const DesIv& iv);

// Inverse of desCbcEncrypt. nullopt when `cipher` is empty or not a multiple of
// 8 bytes, or when the decrypted padding is not valid PKCS#7 (a last byte of
// 1..8 repeated that many times). A wrong key almost always shows as bad padding.
std::optional<Bytes> desCbcDecrypt(ByteView cipher, const DesKey& key, const DesIv& iv);

// Two-key Triple DES (encrypt K1, decrypt K2, encrypt K1, where `key` is K1|K2)
// in ECB mode with PKCS#7 padding. Same padding and parity rules as above.
Bytes tdesEcbEncrypt(ByteView plain, const TdesKey& key);
std::optional<Bytes> tdesEcbDecrypt(ByteView cipher, const TdesKey& key);

Md5Digest md5(ByteView data);

// Standard Base64 alphabet (RFC 4648, '+' and '/') with '=' padding.
std::string base64Encode(ByteView data);

// Decodes what base64Encode produces. Spaces, tabs, CR and LF are skipped
// anywhere; every other character outside the alphabet, a length that is not a
// multiple of 4 (after skipping whitespace), padding anywhere but at the end, or
// non-zero unused bits before the padding make it nullopt.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace plat::crypto
