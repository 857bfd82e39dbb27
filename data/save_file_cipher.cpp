#include "data/save_file_cipher.hpp"

#include <algorithm>

#include "data/tq_const.hpp"

std::optional<SaveCipher> SaveCipher::FromText(std::string_view key, std::string_view iv) {
  SaveCipher c;
  if (key.size() != c.key.size() || iv.size() != c.iv.size()) return std::nullopt;
  std::transform(key.begin(), key.end(), c.key.begin(), [](char ch) { return static_cast<uint8_t>(ch); });
  std::transform(iv.begin(), iv.end(), c.iv.begin(), [](char ch) { return static_cast<uint8_t>(ch); });
  return c;
}

std::optional<SaveCipher> SaveCipher::FromConfig() {
  return FromText(TqConst::encryptKey1(), TqConst::encryptKey2());
}
