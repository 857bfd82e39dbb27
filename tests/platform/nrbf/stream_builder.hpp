#pragma once
// Composes NRBF byte streams field by field, for expected layouts and for
// malformed inputs that the writer would never produce.
#include "platform/nrbf/types.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace nrbf_test {

class StreamBuilder {
 public:
  StreamBuilder& u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  StreamBuilder& bytes(std::initializer_list<std::uint8_t> v) {
    bytes_.insert(bytes_.end(), v.begin(), v.end());
    return *this;
  }
  StreamBuilder& record(plat::nrbf::RecordType t) { return u8(static_cast<std::uint8_t>(t)); }
  StreamBuilder& i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  StreamBuilder& u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A length-prefixed string (the length as 7-bit groups).
  StreamBuilder& str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // SerializedStreamHeader with header id -1, version 1.0.
  StreamBuilder& header(std::int32_t rootId) {
    record(plat::nrbf::RecordType::SerializedStreamHeader);
    return i32(rootId).i32(-1).i32(1).i32(0);
  }
  StreamBuilder& library(std::int32_t id, std::string_view name) {
    record(plat::nrbf::RecordType::BinaryLibrary);
    return i32(id).str(name);
  }
  StreamBuilder& end() { return record(plat::nrbf::RecordType::MessageEnd); }

  const plat::Bytes& get() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  plat::Bytes bytes_;
};

}  // namespace nrbf_test
