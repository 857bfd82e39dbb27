#include "platform/crypto/crypto.hpp"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <cstring>

namespace plat::crypto {

namespace {

constexpr std::size_t kBlock = DES_BLOCK_SIZE;

// Key schedules and key copies are cleared before their stack frame is
// reused, so no secret lingers after a call.
void wipe(void* data, std::size_t size) {
  volatile auto* p = static_cast<volatile unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

template <typename T>
struct Wiped {
  T value{};
  Wiped() = default;
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;
  ~Wiped() { wipe(&value, sizeof(value)); }
};

Bytes padded(ByteView plain) {
  const std::size_t pad = kBlock - plain.size() % kBlock;
  Bytes out(plain.begin(), plain.end());
  out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
  return out;
}

// Strips valid PKCS#7 padding in place; false when it is not valid.
bool unpad(Bytes& data) {
  if (data.empty()) return false;
  const std::uint8_t pad = data.back();
  if (pad == 0 || pad > kBlock || pad > data.size()) return false;
  for (std::size_t i = data.size() - pad; i < data.size(); ++i) {
    if (data[i] != pad) return false;
  }
  data.resize(data.size() - pad);
  return true;
}

bool validCipherLength(ByteView cipher) {
  return !cipher.empty() && cipher.size() % kBlock == 0;
}

// des_set_key's result only flags weak keys; the schedule is complete either
// way, and the parity bits never enter it.
void setDesKey(des_ctx& ctx, const std::uint8_t* key) {
  Wiped<std::array<std::uint8_t, DES_KEY_SIZE>> fixed;
  des_fix_parity(DES_KEY_SIZE, fixed.value.data(), key);
  static_cast<void>(des_set_key(&ctx, fixed.value.data()));
}

void setTdesKey(des3_ctx& ctx, const TdesKey& key) {
  Wiped<std::array<std::uint8_t, DES3_KEY_SIZE>> full;
  std::memcpy(full.value.data(), key.data(), 16);
  std::memcpy(full.value.data() + 16, key.data(), 8);
  des_fix_parity(DES3_KEY_SIZE, full.value.data(), full.value.data());
  static_cast<void>(des3_set_key(&ctx, full.value.data()));
}

void desEncryptFn(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void desDecryptFn(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

Bytes desCbcEncrypt(ByteView plain, const DesKey& key, const DesIv& iv) {
  Wiped<des_ctx> ctx;
  setDesKey(ctx.value, key.data());
  Bytes data = padded(plain);
  DesIv chain = iv;
  cbc_encrypt(&ctx.value, desEncryptFn, kBlock, chain.data(), data.size(), data.data(), data.data());
  return data;
}

std::optional<Bytes> desCbcDecrypt(ByteView cipher, const DesKey& key, const DesIv& iv) {
  if (!validCipherLength(cipher)) return std::nullopt;
  Wiped<des_ctx> ctx;
  setDesKey(ctx.value, key.data());
  Bytes data(cipher.begin(), cipher.end());
  DesIv chain = iv;
  cbc_decrypt(&ctx.value, desDecryptFn, kBlock, chain.data(), data.size(), data.data(), data.data());
  if (!unpad(data)) return std::nullopt;
  return data;
}

Bytes tdesEcbEncrypt(ByteView plain, const TdesKey& key) {
  Wiped<des3_ctx> ctx;
  setTdesKey(ctx.value, key);
  Bytes data = padded(plain);
  // ECB: each block on its own; Nettle's des3_encrypt walks the blocks.
  des3_encrypt(&ctx.value, data.size(), data.data(), data.data());
  return data;
}

std::optional<Bytes> tdesEcbDecrypt(ByteView cipher, const TdesKey& key) {
  if (!validCipherLength(cipher)) return std::nullopt;
  Wiped<des3_ctx> ctx;
  setTdesKey(ctx.value, key);
  Bytes data(cipher.begin(), cipher.end());
  des3_decrypt(&ctx.value, data.size(), data.data(), data.data());
  if (!unpad(data)) return std::nullopt;
  return data;
}

Md5Digest md5(ByteView data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), data.data());
  Md5Digest digest{};
  md5_digest(&ctx, digest.size(), digest.data());
  return digest;
}

std::string base64Encode(ByteView data) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(out.data(), data.size(), data.data());
  return out;
}

namespace {

bool isSkippedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Value of an alphabet character, or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<Bytes> base64Decode(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (!isSkippedSpace(c)) compact.push_back(c);
  }
  // Nettle's decoder is lenient about where padding sits and about unused
  // bits, so the shape is checked here first.
  if (compact.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') {
    ++padding;
  }
  const std::size_t dataChars = compact.size() - padding;
  for (std::size_t i = 0; i < dataChars; ++i) {
    if (sextet(compact[i]) < 0) return std::nullopt;
  }
  if (padding > 0) {
    const int last = sextet(compact[dataChars - 1]);
    const int unusedMask = padding == 2 ? 0x0F : 0x03;
    if ((last & unusedMask) != 0) return std::nullopt;
  }

  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  Bytes out(BASE64_DECODE_LENGTH(compact.size()));
  std::size_t written = 0;
  if (!base64_decode_update(&ctx, &written, out.data(), compact.size(), compact.data()) || !base64_decode_final(&ctx)) {
    return std::nullopt;
  }
  out.resize(written);
  return out;
}

}  // namespace plat::crypto
