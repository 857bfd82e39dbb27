// libFuzzer target for the save-file reader. The first byte chooses the path
// the rest goes through:
//   0  a plain stream read as a save file (TqFileData)
//   1  a plain stream read as a cloud-form profile (UserData)
//   2  the rest encrypted, then decrypted and read as a save file, so that
//      the mutations reach the reader through the whole file path
//   3  the rest decrypted as it is and read as a save file
// Whatever the bytes, nothing may crash, hang or grow without bound. What is
// accepted must be accepted by the general reader too, with the same result
// (the direct path may only refuse more), and must save and load again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/profile_binding_json.hpp"
#include "data/profile_binding_stream.hpp"
#include "data/save_file_format.hpp"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz_save: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

// Not the game's key: any key exercises the same code, and the corpus is
// written with this one.
const SaveCipher& fuzzCipher() {
  static const SaveCipher c = *SaveCipher::FromText("fuzz-key", "fuzz-iv!");
  return c;
}

template <class T>
std::string plain(const T& value) {
  if constexpr (std::is_same_v<T, UserData>) {
    return ProfileJson::FromUserData(value).dump();
  } else {
    return ProfileJson::FromTqFileData(value).dump();
  }
}

template <class T>
void check(plat::ByteView stream) {
  std::optional<std::shared_ptr<T>> direct;
  if constexpr (std::is_same_v<T, UserData>) {
    direct = ProfileStream::ReadUserData(stream);
  } else {
    direct = ProfileStream::ReadTqFileData(stream);
  }
  auto general = SaveFileFormat::DeserializeGeneral<T>(stream);
  if (direct) {
    if (!general) broken("the direct path accepted what the general path refuses", general.error().message());
    if (plain(**direct) != plain(**general)) broken("the two paths read different objects");
  }
  if (!general) return;
  const plat::Bytes again = SaveFileFormat::Serialize(**general);
  auto reread = SaveFileFormat::Deserialize<T>(again);
  if (!reread) broken("what was read does not read back after saving", reread.error().message());
  if (plain(**reread) != plain(**general)) broken("saving and loading changed the object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const plat::ByteView rest(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: check<TqFileData>(rest); break;
    case 1: check<UserData>(rest); break;
    case 2: {
      const plat::Bytes file = SaveFileFormat::Encrypt(rest, fuzzCipher());
      auto read = SaveFileFormat::DecryptAndDeserialize<TqFileData>(file, fuzzCipher());
      auto direct = SaveFileFormat::Deserialize<TqFileData>(rest);
      if (read.ok() != direct.ok()) broken("the cipher changed whether a stream reads");
      break;
    }
    default: {
      auto plainText = SaveFileFormat::Decrypt(rest, fuzzCipher());
      if (plainText) check<TqFileData>(*plainText);
      break;
    }
  }
  return 0;
}
