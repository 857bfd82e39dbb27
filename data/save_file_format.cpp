#include "data/save_file_format.hpp"

#include <cstring>

namespace SaveFileFormat {

plat::nrbf::ReadLimits Limits() {
  plat::nrbf::ReadLimits limits;
  limits.maxInputBytes = std::size_t{16} << 20;
  return limits;
}

plat::Bytes Encrypt(plat::ByteView plain, const SaveCipher& cipher) {
  return plat::crypto::desCbcEncrypt(plain, cipher.key, cipher.iv);
}

plat::Result<plat::Bytes> Decrypt(plat::ByteView cipherText, const SaveCipher& cipher) {
  auto plain = plat::crypto::desCbcDecrypt(cipherText, cipher.key, cipher.iv);
  if (!plain) {
    if (cipherText.empty()) return plat::Error::because("the file is empty", SaveFileFault::Cipher);
    if (cipherText.size() % 8 != 0)
      return plat::Error::because(
          "the file is " + std::to_string(cipherText.size()) + " bytes long, not whole cipher blocks (cut short?)",
          SaveFileFault::Cipher);
    return plat::Error::because("the file does not decrypt (damaged, or not a save file of this game)",
                                SaveFileFault::Cipher);
  }
  return std::move(*plain);
}

plat::Result<plat::nrbf::Node> ReadGraph(plat::ByteView stream) {
  auto graph = plat::nrbf::read(stream, Limits());
  if (!graph)
    return plat::Error::because("the object graph is malformed at " + graph.error().message(),
                                SaveFileFault::Malformed);
  return std::move(graph).value();
}

bool LooksLikeStream(plat::ByteView bytes) {
  // Record type 0, root id, header id, then major version 1 and minor 0.
  static constexpr uint8_t kVersion[] = {1, 0, 0, 0, 0, 0, 0, 0};
  return bytes.size() >= 17 && bytes[0] == 0 && std::memcmp(bytes.data() + 9, kVersion, sizeof kVersion) == 0;
}

}  // namespace SaveFileFormat
