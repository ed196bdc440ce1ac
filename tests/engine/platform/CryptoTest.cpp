/*
 * Checks hashing, key derivation, AES-256 in CBC mode, Base64 and random values against published
 * vectors, against their own inverse and against input they must refuse. Calls that can fail
 * return a Result, which the tests check before they read its value. The AES tests share key, IV
 * and text constants that FromHex builds before any test runs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Crypto.h"

namespace engine::crypto {
namespace {

// Turns each pair of digits into a byte, so "603d" gives 0x60, 0x3d. An odd last digit is dropped,
// and std::stoi throws on a pair it cannot read at all, such as "zz".
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// The digest is taken over bytes, not characters, so the Korean row holds only while this source
// is stored and compiled as UTF-8.
TEST(Md5, MatchesKnownDigestsOfUtf8Bytes) {
  struct Case {
    std::string_view input;
    std::string_view digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},  // RFC 1321 test suite
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"한글 텍스트", "92db10d0675c30c18013b3897e75fc68"},
  };
  for (const Case& c : cases) {
    Result<std::string> digest = Md5Hex(c.input);
    ASSERT_TRUE(digest) << digest.errorMessage();
    EXPECT_EQ(*digest, c.digest) << c.input;
  }
}

TEST(Pbkdf2HmacSha1, MatchesRfc6070Vectors) {
  struct Case {
    // Passphrase and salt are strings with a length because one row has a zero byte in each:
    // "pass\0word" built with length 9 keeps all its bytes, while a plain literal would end after
    // "pass".
    std::string passphrase;
    std::string salt;
    int iterations;
    // In bytes. SHA-1 yields 20 at a time, so the row with 25 needs a second block, of which it
    // keeps 5 bytes.
    size_t length;
    std::string_view expected;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    Result<Bytes> key = Pbkdf2HmacSha1(c.passphrase, ToBytes(c.salt), c.iterations, c.length);
    ASSERT_TRUE(key) << key.errorMessage();
    EXPECT_EQ(HexLower(*key), c.expected) << c.passphrase << " x" << c.iterations;
  }
}

TEST(Pbkdf2HmacSha1, LongerOutputExtendsTheSameStream) {
  // A store derives its key and IV as one 48-byte run; the first bytes equal a shorter run's.
  Result<Bytes> shortRun = Pbkdf2HmacSha1("phrase", ToBytes("8bytesal"), 1000, 32);
  // 32 bytes take two SHA-1 blocks and 48 take three, so the shorter run stops 12 bytes into a
  // block that the longer one uses whole.
  Result<Bytes> longRun = Pbkdf2HmacSha1("phrase", ToBytes("8bytesal"), 1000, 48);
  ASSERT_TRUE(shortRun && longRun);
  EXPECT_TRUE(std::equal(shortRun->begin(), shortRun->end(), longRun->begin()));
}

// Zero iterations or zero length must be an error, never an empty or weak key.
TEST(Pbkdf2HmacSha1, RejectsInvalidParameters) {
  EXPECT_FALSE(Pbkdf2HmacSha1("p", ToBytes("s"), 0, 16));
  EXPECT_FALSE(Pbkdf2HmacSha1("p", ToBytes("s"), 1, 0));
}

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
const Bytes NIST_KEY = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NIST_IV = FromHex("000102030405060708090a0b0c0d0e0f");
// 64 bytes, exactly four AES blocks.
const Bytes NIST_PLAIN = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// Also 64 bytes: the published vector has no padding, which makes it useful further down as input
// that decryption must refuse.
const Bytes NIST_CIPHER = FromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Aes256Cbc, MatchesNistVectorAndAddsOnePkcs7Block) {
  Result<Bytes> sealed = Aes256CbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN);
  ASSERT_TRUE(sealed) << sealed.errorMessage();
  // Four full blocks of input: the NIST cipher text, then one block of padding.
  ASSERT_EQ(sealed->size(), NIST_CIPHER.size() + AES_BLOCK_SIZE);
  // The size check before this keeps the comparison within bounds, 64 bytes out of 80. The padding
  // block is not compared here; the decryption below has to accept and strip it.
  EXPECT_TRUE(std::equal(NIST_CIPHER.begin(), NIST_CIPHER.end(), sealed->begin()));

  Result<Bytes> opened = Aes256CbcDecrypt(NIST_KEY, NIST_IV, *sealed);
  ASSERT_TRUE(opened) << opened.errorMessage();
  EXPECT_EQ(*opened, NIST_PLAIN);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundABlock) {
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    Bytes plain(length, 0x5a);
    Result<Bytes> sealed = Aes256CbcEncrypt(NIST_KEY, NIST_IV, plain);
    ASSERT_TRUE(sealed);
    // Padding is always added, even to whole blocks: 0 and 15 bytes give 16, 16 and 17 give 32,
    // and 100 gives 112.
    EXPECT_EQ(sealed->size(), (length / 16 + 1) * 16) << length;
    Result<Bytes> opened = Aes256CbcDecrypt(NIST_KEY, NIST_IV, *sealed);
    ASSERT_TRUE(opened) << length;
    EXPECT_EQ(*opened, plain);
  }
}

TEST(Aes256Cbc, BadKeysAndGarbageAreErrorsNotCrashes) {
  // 18 bytes of text, so the sealed form is 32 bytes and its last block holds 2 bytes of text and
  // 14 of padding.
  Result<Bytes> sealed = Aes256CbcEncrypt(NIST_KEY, NIST_IV, ToBytes("refresh token text"));
  ASSERT_TRUE(sealed);
  Bytes wrongKey = NIST_KEY;
  wrongKey[0] ^= 0xff;
  // 31 bytes, no longer a multiple of the block size.
  Bytes truncated(sealed->begin(), sealed->end() - 1);
  Bytes flippedLastBlock = *sealed;
  // One changed bit in the last cipher block scrambles that whole block when decrypted, its
  // padding included.
  flippedLastBlock.back() ^= 0x01;

  struct Case {
    const char* what;
    Bytes key, iv, data;
  };
  const Case cases[] = {
      {"NIST cipher text without its padding block", NIST_KEY, NIST_IV, NIST_CIPHER},
      {"wrong key", wrongKey, NIST_IV, *sealed},
      {"not a whole block", NIST_KEY, NIST_IV, truncated},
      {"damaged last block", NIST_KEY, NIST_IV, flippedLastBlock},
      {"empty input", NIST_KEY, NIST_IV, {}},
      {"short key", Bytes(16, 1), NIST_IV, *sealed},
      {"short iv", NIST_KEY, Bytes(8, 1), *sealed},
  };
  for (const Case& c : cases) {
    Result<Bytes> opened = Aes256CbcDecrypt(c.key, c.iv, c.data);
    // A wrong key can yield valid padding by chance (about 1 in 256); this key and text do not.
    EXPECT_FALSE(opened) << c.what;
  }
  // Encryption checks the key length as well: 31 bytes is one short.
  EXPECT_FALSE(Aes256CbcEncrypt(Bytes(31, 1), NIST_IV, ToBytes("x")));
}

TEST(Base64, MatchesRfc4648Vectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(ToBytes(plain)), encoded);
    Result<Bytes> decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(ToText(*decoded), plain);
  }
  // Every byte value once, so that all parts of the alphabet get used. The text must contain '+'
  // and '/', the standard alphabet, not the URL form with '-' and '_'.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  std::string text = Base64Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(*Base64Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
  // The rows cover wrong lengths, characters outside the alphabet, misplaced or excess padding,
  // white space, text after the padding and the URL alphabet. Nothing is skipped or repaired.
  for (std::string_view bad :
       {"Zg=", "Zm9v!A==", "Z===", "=Zg=", "Zm 9v", "Zg==Zg==", "Zm9v\n", "Zm-_"}) {
    EXPECT_FALSE(Base64Decode(bad)) << bad;
  }
}

TEST(Random, UuidsAreVersion4InTheLowerCaseForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    std::string id = NewUuid();
    ASSERT_EQ(id.size(), 36u);
    // The form is 8-4-4-4-12 digits, which puts the dashes at these positions.
    for (size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[p], '-') << id;
    EXPECT_EQ(id[14], '4') << id;
    // The top two bits of this digit are fixed to 10, which leaves 8, 9, a and b.
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
  Result<Bytes> bytes = RandomBytes(32);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 32u);
  // Two draws of 32 bytes are equal with a chance of 1 in 2^256, so a match means the source
  // repeats itself.
  EXPECT_NE(*bytes, *RandomBytes(32));
}

}  // namespace
}  // namespace engine::crypto
