#pragma once
// MD5 message digest (RFC 1321). The password values of the object model keep a fold of it.
#include <cstdint>
#include <string>

namespace Qrbutil_ns {

struct TMD5Context {
  std::uint32_t state[4];   // chaining values A, B, C, D
  std::uint32_t count[2];   // number of message bits processed, low word first
  std::uint8_t buffer[64];  // input not yet processed
};

void MD5Init(TMD5Context& context);
void MD5Update(TMD5Context& context, const std::uint8_t* data, std::uint32_t length);
// Writes the digest and then clears the whole context, so no trace of the input remains.
void MD5Final(std::uint8_t digest[16], TMD5Context& context);
// Digest of the text's 8-bit characters (its length in bytes, without a terminator).
void MD5String(const std::string& text, std::uint8_t digest[16]);

}  // namespace Qrbutil_ns
