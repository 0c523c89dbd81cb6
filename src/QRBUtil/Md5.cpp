/*
 * Computes MD5 digests over input that may arrive in pieces. MD5Init must come first, then any
 * number of MD5Update calls, then MD5Final; MD5String runs the whole sequence for one string. The
 * context carries the chaining state, the bit count and a partly filled block between calls, and
 * Transform mixes each full 64-byte block into the state.
 */
#include "QRBUtil/Md5.h"

#include <cstring>

namespace Qrbutil_ns {

namespace {

// Clears memory in a way the optimiser may not drop, since the buffers may hold passwords.
void SecureZero(void* data, std::size_t size) {
  // Writes through a volatile pointer count as observable behaviour, so they are kept even when
  // the memory is not read again.
  volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(data);
  while (size--) *p++ = 0;
}

// n must be 1 to 31, since 0 would shift by 32, which is undefined. The values in kShift run from
// 4 to 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Bitwise choice: where x has a 1 the result takes the bit of y, elsewhere that of z.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x & y) | (~x & z);
}
// The same choice with z as the selector between x and y.
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x & z) | (y & ~z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return y ^ (x | ~z);
}

// Per-step shift amounts and sine-derived constants of the four rounds.
constexpr int kShift[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

void Transform(std::uint32_t state[4], const std::uint8_t block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    // Assembling the word byte by byte gives little-endian order on any host and needs no
    // alignment of block.
    x[i] = static_cast<std::uint32_t>(block[i * 4]) |
           (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
           (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    std::uint32_t f;
    int k;
    switch (step / 16) {
      case 0:
        f = F(b, c, d);
        k = step;
        break;
      case 1:
        f = G(b, c, d);
        // Each round reads all sixteen words once in its own order, as the factors 5, 3 and 7 are
        // odd. Steps 16 and 17 read words 1 and 6; step 32 reads word 5; step 49 reads word 7.
        k = (5 * step + 1) % 16;
        break;
      case 2:
        f = H(b, c, d);
        k = (3 * step + 5) % 16;
        break;
      default:
        f = I(b, c, d);
        k = (7 * step) % 16;
        break;
    }
    const std::uint32_t next = b + RotateLeft(a + f + x[k] + kSine[step], kShift[step]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the old state, so each digest depends on all earlier blocks.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  SecureZero(x, sizeof x);
}

void EncodeLittleEndian(std::uint8_t* out, const std::uint32_t* in, std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) {
    out[i * 4] = static_cast<std::uint8_t>(in[i]);
    out[i * 4 + 1] = static_cast<std::uint8_t>(in[i] >> 8);
    out[i * 4 + 2] = static_cast<std::uint8_t>(in[i] >> 16);
    out[i * 4 + 3] = static_cast<std::uint8_t>(in[i] >> 24);
  }
}

}  // namespace

void MD5Init(TMD5Context& context) {
  // A zero count marks the buffer as empty, so its bytes need no initialisation.
  context.count[0] = context.count[1] = 0;
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
}

void MD5Update(TMD5Context& context, const std::uint8_t* data, std::uint32_t length) {
  if (length == 0) return;
  // Bytes already waiting in the buffer, 0 to 63, derived from the bit count.
  std::uint32_t index = (context.count[0] >> 3) & 0x3F;
  const std::uint32_t addedBits = length << 3;
  context.count[0] += addedBits;
  // A sum smaller than what was added means the low word wrapped, so one is carried. The three
  // bits lost by length << 3 are added through length >> 29: 0x20000000 bytes add 0 to the low
  // word and 1 to the high one.
  if (context.count[0] < addedBits) ++context.count[1];
  context.count[1] += length >> 29;

  const std::uint32_t partLength = 64 - index;
  std::uint32_t i = 0;
  if (length >= partLength) {
    std::memcpy(&context.buffer[index], data, partLength);
    Transform(context.state, context.buffer);
    // With 10 bytes waiting and 200 new ones, 54 complete the first block, two blocks are read
    // straight from data at 54 and 118, and the last 18 bytes are stored at the buffer's start.
    for (i = partLength; i + 63 < length; i += 64) Transform(context.state, &data[i]);
    index = 0;
  }
  std::memcpy(&context.buffer[index], &data[i], length - i);
}

void MD5Final(std::uint8_t digest[16], TMD5Context& context) {
  std::uint8_t bits[8];
  // The length must be saved before padding, because MD5Update counts the padding too.
  EncodeLittleEndian(bits, context.count, 2);
  static const std::uint8_t padding[64] = {0x80};
  const std::uint32_t index = (context.count[0] >> 3) & 0x3F;
  // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. At least one byte is needed
  // for 0x80: index 55 gives 1, index 56 gives 64.
  const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
  MD5Update(context, padding, padLength);
  MD5Update(context, bits, 8);
  EncodeLittleEndian(digest, context.state, 4);
  SecureZero(&context, sizeof context);
}

void MD5String(const std::string& text, std::uint8_t digest[16]) {
  TMD5Context context;
  MD5Init(context);
  MD5Update(context, reinterpret_cast<const std::uint8_t*>(text.data()),
            static_cast<std::uint32_t>(text.size()));
  MD5Final(digest, context);
}

}  // namespace Qrbutil_ns
