#include "platform/crypto/crypto.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/crypto/utf8.hpp"

namespace plat::crypto {
namespace {

Bytes fromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> arrayFromHex(std::string_view hex) {
  const Bytes b = fromHex(hex);
  std::array<std::uint8_t, N> out{};
  EXPECT_EQ(b.size(), N) << hex;
  std::copy_n(b.begin(), std::min(N, b.size()), out.begin());
  return out;
}

std::string toHex(ByteView bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

Bytes randomBytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

const DesIv kZeroIv{};

TEST(DesCbc, MatchesPublishedVectors) {
  struct Case {
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipherPrefix;  // the blocks before the padding block
  };
  const Case cases[] = {
      // The classic worked example of the DES key schedule.
      {"133457799bbcdff1", "0000000000000000", "0123456789abcdef", "85e813540f0ab405"},
      // All-zero key (a weak key): parity bits set or not, same cipher.
      {"0000000000000000", "0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
      {"0101010101010101", "0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
      // The CBC example of FIPS 81: "Now is the time for all ".
      {"0123456789abcdef", "1234567890abcdef", "4e6f77206973207468652074696d6520666f7220616c6c20",
       "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    const Bytes plain = fromHex(c.plain);
    const Bytes cipher = desCbcEncrypt(plain, arrayFromHex<8>(c.key), arrayFromHex<8>(c.iv));
    ASSERT_EQ(cipher.size(), plain.size() + 8);
    EXPECT_EQ(toHex(ByteView(cipher).first(plain.size())), c.cipherPrefix);
  }
}

TEST(DesCbc, FullPaddingBlockMatchesReference) {
  // Reference output of another DES implementation for the FIPS 81 example
  // with PKCS#7 padding: the last block encrypts eight 08 bytes.
  const Bytes plain = utf8Bytes("Now is the time for all ");
  const Bytes cipher = desCbcEncrypt(plain, arrayFromHex<8>("0123456789abcdef"), arrayFromHex<8>("1234567890abcdef"));
  EXPECT_EQ(toHex(cipher), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277");
}

TEST(DesCbc, ParityBitsOfTextKeysAreIgnored) {
  const Bytes plain = utf8Bytes("parity bits take no part");
  const DesKey text = {'t', 'e', 'n', 'r', 'i', 'n', 'g', '!'};
  DesKey flipped = text;
  for (auto& b : flipped) b ^= 0x01;
  DesKey other = text;
  other[3] ^= 0x02;
  EXPECT_EQ(desCbcEncrypt(plain, text, kZeroIv), desCbcEncrypt(plain, flipped, kZeroIv));
  EXPECT_NE(desCbcEncrypt(plain, text, kZeroIv), desCbcEncrypt(plain, other, kZeroIv));
}

TEST(DesCbc, RoundTripsEveryLengthAcrossBlockBoundaries) {
  std::mt19937 rng(7);
  const DesKey key = {'8', 'b', 'y', 't', 'e', 'k', 'e', 'y'};
  const DesIv iv = {1, 2, 3, 4, 5, 6, 7, 8};
  for (std::size_t n = 0; n <= 33; ++n) {
    SCOPED_TRACE(n);
    const Bytes plain = randomBytes(rng, n);
    const Bytes cipher = desCbcEncrypt(plain, key, iv);
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8);
    const auto back = desCbcDecrypt(cipher, key, iv);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, plain);
  }
}

TEST(DesCbc, IvChainsTheBlocks) {
  const Bytes plain(16, 0x41);
  const DesKey key = {'k', 'e', 'y', 'k', 'e', 'y', 'k', 'e'};
  const Bytes a = desCbcEncrypt(plain, key, kZeroIv);
  const Bytes b = desCbcEncrypt(plain, key, DesIv{0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_NE(Bytes(a.begin(), a.begin() + 8), Bytes(a.begin() + 8, a.begin() + 16));
  EXPECT_NE(a, b);
  // A wrong IV garbles exactly the first block, as CBC must.
  const auto wrongIv = desCbcDecrypt(a, key, DesIv{0, 0, 0, 0, 0, 0, 0, 1});
  ASSERT_TRUE(wrongIv.has_value());
  ASSERT_EQ(wrongIv->size(), 16u);
  EXPECT_EQ((*wrongIv)[7], 0x41 ^ 0x01);
  EXPECT_TRUE(std::equal(wrongIv->begin(), wrongIv->begin() + 7, plain.begin()));
  EXPECT_TRUE(std::equal(wrongIv->begin() + 8, wrongIv->end(), plain.begin() + 8));
}

// Cipher texts whose last block decrypts to chosen bytes: encrypt the chosen
// block (gets a padding block appended) and cut that padding block off again.
Bytes cipherEndingWith(const Bytes& lastBlock, const DesKey& key, const DesIv& iv) {
  Bytes plain(8, 'x');
  plain.insert(plain.end(), lastBlock.begin(), lastBlock.end());
  Bytes cipher = desCbcEncrypt(plain, key, iv);
  cipher.resize(plain.size());
  return cipher;
}

TEST(DesCbc, DecryptRejectsBadLengthAndBadPadding) {
  const DesKey key = {'s', 'e', 'c', 'r', 'e', 't', 'k', 'y'};
  const DesIv iv = {9, 8, 7, 6, 5, 4, 3, 2};
  const Bytes good = desCbcEncrypt(utf8Bytes("sixteen bytes!!!"), key, iv);
  for (std::size_t n : {0u, 1u, 7u, 9u, 23u}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(desCbcDecrypt(ByteView(good).first(std::min(n, good.size())), key, iv));
  }

  struct Case {
    Bytes lastBlock;
    std::optional<std::size_t> keptOfBlock;  // nullopt: must be rejected
  };
  const Case cases[] = {
      {{'a', 'b', 'c', 'd', 'e', 3, 3, 3}, 5},
      {{8, 8, 8, 8, 8, 8, 8, 8}, 0},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 1}, 7},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 0}, std::nullopt},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 9}, std::nullopt},
      {{'a', 'b', 'c', 'd', 'e', 2, 3, 3}, std::nullopt},
      {{'a', 'b', 'c', 'd', 'e', 3, 2, 3}, std::nullopt},
      {{7, 8, 8, 8, 8, 8, 8, 8}, std::nullopt},
      {{8, 8, 8, 8, 8, 8, 8, 0xFF}, std::nullopt},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toHex(c.lastBlock));
    const auto plain = desCbcDecrypt(cipherEndingWith(c.lastBlock, key, iv), key, iv);
    ASSERT_EQ(plain.has_value(), c.keptOfBlock.has_value());
    if (plain) {
      Bytes expected(8, 'x');
      expected.insert(expected.end(), c.lastBlock.begin(), c.lastBlock.begin() + *c.keptOfBlock);
      EXPECT_EQ(*plain, expected);
    }
  }
}

TEST(TdesEcb, MatchesReferenceImplementation) {
  // Reference outputs of another two-key Triple DES (EDE, ECB, PKCS#7).
  const TdesKey key = arrayFromHex<16>("0123456789abcdeffedcba9876543210");
  const Bytes one = tdesEcbEncrypt(fromHex("0123456789abcdef"), key);
  EXPECT_EQ(toHex(ByteView(one).first(8)), "1a4d672dca6cb335");
  EXPECT_EQ(toHex(tdesEcbEncrypt(utf8Bytes("The quick brown fox jumps"), key)),
            "ae904afd69fe1c514be1efd932e34fac4bbc5fdd3ab5e1b2e12aded2a33e081a");
}

TEST(TdesEcb, EqualHalvesReduceToSingleDes) {
  const DesKey half = arrayFromHex<8>("133457799bbcdff1");
  TdesKey key{};
  std::copy(half.begin(), half.end(), key.begin());
  std::copy(half.begin(), half.end(), key.begin() + 8);
  const Bytes cipher = tdesEcbEncrypt(fromHex("0123456789abcdef"), key);
  EXPECT_EQ(toHex(ByteView(cipher).first(8)), "85e813540f0ab405");
}

TEST(TdesEcb, EncryptsBlocksIndependentlyAndRoundTrips) {
  const TdesKey key = {'s', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'b', 'y', 't', 'e', ' ', 'k', 'e', 'y'};
  const Bytes twoSame(16, 0x5A);
  const Bytes cipher = tdesEcbEncrypt(twoSame, key);
  ASSERT_EQ(cipher.size(), 24u);
  EXPECT_TRUE(std::equal(cipher.begin(), cipher.begin() + 8, cipher.begin() + 8));

  std::mt19937 rng(11);
  for (std::size_t n = 0; n <= 25; ++n) {
    SCOPED_TRACE(n);
    const Bytes plain = randomBytes(rng, n);
    const Bytes c = tdesEcbEncrypt(plain, key);
    EXPECT_EQ(c.size(), (n / 8 + 1) * 8);
    EXPECT_EQ(tdesEcbDecrypt(c, key), plain);
  }
}

TEST(TdesEcb, DecryptRejectsBadLengthAndBadPadding) {
  const TdesKey key = {'s', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'b', 'y', 't', 'e', ' ', 'k', 'e', 'y'};
  const Bytes good = tdesEcbEncrypt(utf8Bytes("0123456789"), key);
  EXPECT_FALSE(tdesEcbDecrypt({}, key));
  EXPECT_FALSE(tdesEcbDecrypt(ByteView(good).first(15), key));
  // In ECB a block with bad padding can be made by encrypting it in front of
  // a padding block and dropping that block.
  for (std::uint8_t last : {0, 9, 0x80}) {
    SCOPED_TRACE(int(last));
    const Bytes block = {1, 2, 3, 4, 5, 6, 7, last};
    Bytes cipher = tdesEcbEncrypt(block, key);
    cipher.resize(8);
    EXPECT_FALSE(tdesEcbDecrypt(cipher, key));
  }
  TdesKey wrong = key;
  wrong[12] ^= 0x10;
  const auto garbled = tdesEcbDecrypt(good, wrong);
  EXPECT_TRUE(!garbled || *garbled != utf8Bytes("0123456789"));
}

TEST(Md5, MatchesRfc1321Suite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(toHex(md5(utf8Bytes(text))), digest) << text;
  }
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(utf8Bytes(plain)), encoded);
    EXPECT_EQ(base64Decode(encoded), utf8Bytes(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValueAndUsesTheStandardAlphabet) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const std::string text = base64Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(base64Decode(text), all);
  EXPECT_EQ(base64Encode(Bytes{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, SkipsWhitespaceOnly) {
  EXPECT_EQ(base64Decode(" Zm9v\r\nYmFy\t"), utf8Bytes("foobar"));
  EXPECT_EQ(base64Decode("Zm8\n="), utf8Bytes("fo"));
  EXPECT_EQ(base64Decode("  "), Bytes{});
}

TEST(Base64, RejectsMalformedText) {
  const char* cases[] = {
      "Zg",        // padding missing
      "Zg=",       // padding short
      "Zm9",       // not a multiple of 4
      "Zm9v!",     // character outside the alphabet
      "Zm9vYm-y",  // URL-safe alphabet is not the standard one
      "Zm_v",      // URL-safe alphabet
      "Zg==Zg==",  // padding in the middle
      "=Zm9",      // padding first
      "Zm=v",      // padding before data
      "Z===",      // three padding characters
      "====",      // nothing but padding
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Zm9v\x01",  // control character that is not whitespace
      "Zm9v\v",    // vertical tab is not skipped
  };
  for (const char* text : cases) {
    EXPECT_FALSE(base64Decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace plat::crypto
