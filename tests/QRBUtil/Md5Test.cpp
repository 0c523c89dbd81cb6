/*
 * Checks the MD5 functions against known digests, both in one call through MD5String and in steps
 * through MD5Init, MD5Update and MD5Final. Digests are compared as lowercase hex text, which Hex
 * makes from the 16 raw bytes. A context must be initialised before its first update, and it is
 * used up by MD5Final, which wipes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "QRBUtil/Md5.h"

using namespace Qrbutil_ns;

namespace {

std::string Hex(const std::uint8_t digest[16]) {
  std::string text;
  // Two digits and the terminating zero that snprintf writes. The padding in %02x matters: byte
  // 0x0c must give "0c", not "c".
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    text += pair;
  }
  return text;
}

std::string DigestOf(const std::string& text) {
  std::uint8_t digest[16];
  MD5String(text, digest);
  return Hex(digest);
}

}  // namespace

TEST(Md5, StringDigestsOfTheReferenceSuite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DigestOf(text), digest);
  }
}

TEST(Md5, BytesAbove0x7FAreHashedAsUnsigned) {
  // Where char is signed, 0xE9 would widen to 0xFFFFFFE9 and spoil the neighbouring bytes of a
  // word. The t ends the first hex escape, as it is no hex digit.
  EXPECT_EQ(DigestOf("\xE9t\xE9"), "70b06e3087350c8c4fc3f13e741879f3");
}

TEST(Md5, PiecewiseUpdatesAcrossBlockBoundariesGiveTheSameDigest) {
  std::uint8_t data[200];
  for (int i = 0; i < 200; ++i) data[i] = static_cast<std::uint8_t>(i * 13 + 1);
  // Each split adds up to 200 bytes. They stop just short of the 64-byte block (55 + 1), fill it
  // exactly (56 + 8, 63 + 1), pass whole blocks and include empty updates, which must change
  // nothing.
  const std::vector<std::vector<std::uint32_t>> splits = {
      {200},           {1, 199},        {55, 1, 144},    {56, 8, 136},
      {63, 1, 64, 72}, {64, 64, 64, 8}, {0, 100, 0, 100}};
  for (const auto& split : splits) {
    TMD5Context context;
    MD5Init(context);
    std::uint32_t offset = 0;
    for (std::uint32_t length : split) {
      MD5Update(context, data + offset, length);
      offset += length;
    }
    std::uint8_t digest[16];
    MD5Final(digest, context);
    EXPECT_EQ(Hex(digest), "722a2dc948a7b184284e92287f73abb4") << "first piece " << split[0];
  }
}

TEST(Md5, FinalClearsTheWholeContext) {
  TMD5Context context;
  MD5Init(context);
  const std::string secret = "a password of some length";
  MD5Update(context, reinterpret_cast<const std::uint8_t*>(secret.data()),
            static_cast<std::uint32_t>(secret.size()));
  std::uint8_t digest[16];
  MD5Final(digest, context);
  // Looks at the raw bytes of the whole object, so a member left uncleared shows up whatever its
  // type.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
  for (std::size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}
