#pragma once
// The key and initialisation vector of the save-file cipher (DES-CBC with
// PKCS#7 padding). They are settings, TqConst.encryptKey1 and encryptKey2,
// read from the game's configuration; nothing here holds a default. Never
// log, print or show them.
#include <optional>
#include <string_view>

#include "platform/crypto/crypto.hpp"

struct SaveCipher {
  plat::crypto::DesKey key{};
  plat::crypto::DesIv iv{};

  // The bytes of two 8-byte texts; nullopt when either has another length.
  static std::optional<SaveCipher> FromText(std::string_view key, std::string_view iv);
  // TqConst::encryptKey1() and encryptKey2() of the current engine's
  // configuration; nullopt when the configuration could not be read.
  static std::optional<SaveCipher> FromConfig();
};
