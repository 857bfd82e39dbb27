#pragma once
// The bytes of the save-file container. A save file (current, backup, copy
// and the shipped default alike) is DES-CBC ciphertext with PKCS#7 padding of
// one [MS-NRBF] stream whose root is a TqFileData; there is no header,
// length or checksum outside the ciphertext. The cloud form is the stream
// of the profile alone (root UserData), not encrypted. docs/save-format.md
// describes every byte.
//
// Reading treats the bytes as untrusted: the stream reader's limits below,
// then the bindings' checks (profile_binding.hpp). Every fault is a returned
// error of a SaveFileFault: Cipher for a file that does not decrypt, Malformed for a
// stream that is not well formed, Foreign for another root class, Invalid
// for a wrong member.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/profile_binding_stream.hpp"
#include "data/save_file_cipher.hpp"
#include "data/save_file_error.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"

namespace SaveFileFormat {

// What one stream may make the reader build: 16 MB of input (a whole career
// is well under 1 MB), the reader's default depth, object and element caps.
plat::nrbf::ReadLimits Limits();

plat::Bytes Encrypt(plat::ByteView plain, const SaveCipher& cipher);
// Cipher when the bytes are not whole blocks or the padding is wrong (a
// damaged file, another key, or not a save file).
plat::Result<plat::Bytes> Decrypt(plat::ByteView cipherText, const SaveCipher& cipher);

// The stream of a graph, read back under Limits(); Malformed names the byte
// offset of the fault.
plat::Result<plat::nrbf::Node> ReadGraph(plat::ByteView stream);

// The stream of an object. A file with a profile body and a profile alone
// take the direct path of profile_binding_stream.hpp (the same bytes);
// everything else goes through its graph.
template <class T>
plat::Bytes Serialize(const T& value) {
  if constexpr (std::is_same_v<T, TqFileData> || std::is_same_v<T, UserData>) {
    if (auto bytes = ProfileStream::Write(value)) return std::move(*bytes);
  }
  return plat::nrbf::write(TqGraphBinding<T>::Graph(value));
}

template <class T>
plat::Result<std::shared_ptr<T>> DeserializeGeneral(plat::ByteView stream);

// The object of a stream whose root must be a T. A stream in the canonical
// form of a file with a profile (or of a profile) is read directly; any other
// goes through the general reader and the bindings, which name the fault.
template <class T>
plat::Result<std::shared_ptr<T>> Deserialize(plat::ByteView stream) {
  if constexpr (std::is_same_v<T, TqFileData>) {
    if (auto file = ProfileStream::ReadTqFileData(stream)) return std::move(*file);
  } else if constexpr (std::is_same_v<T, UserData>) {
    if (auto user = ProfileStream::ReadUserData(stream)) return std::move(*user);
  }
  return DeserializeGeneral<T>(stream);
}

// Deserialize without the direct path.
template <class T>
plat::Result<std::shared_ptr<T>> DeserializeGeneral(plat::ByteView stream) {
  auto graph = ReadGraph(stream);
  if (!graph) return graph.error();
  return TqGraphBinding<T>::FromGraph(*graph);
}

template <class T>
plat::Bytes EncryptAndSerialize(const T& value, const SaveCipher& cipher) {
  return Encrypt(Serialize(value), cipher);
}

template <class T>
plat::Result<std::shared_ptr<T>> DecryptAndDeserialize(plat::ByteView file, const SaveCipher& cipher) {
  auto plain = Decrypt(file, cipher);
  if (!plain) return plain.error();
  return Deserialize<T>(*plain);
}

// Whether the bytes start like an [MS-NRBF] stream (the header record of
// version 1.0): a hint for messages, e.g. a cloud-form file given where a
// save file was expected. Ciphertext almost never starts so.
bool LooksLikeStream(plat::ByteView bytes);

}  // namespace SaveFileFormat
