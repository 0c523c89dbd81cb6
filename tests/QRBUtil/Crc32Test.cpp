/*
 * Checks the CRC-32 functions for streams and for memory against fixed values, a bitwise reference
 * and zlib. The stream tests set a position, ask for a length, and compare both the CRC and the
 * position left behind. The memory tests compare one call over a block with a running CRC carried
 * through several pieces.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBUtil/Crc32.h"
#include "support/PieceStream.h"

using Qrbutil_ns::CalcStreamCRC32;

namespace {

Platform::MemoryStream TextStream(const std::string& text) {
  return Platform::MemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Bit-by-bit CRC-32, independent of any table, as the oracle for long streams.
std::uint32_t ReferenceCrc(const std::vector<std::uint8_t>& bytes) {
  // CRC-32 starts with all bits set and ends with the complement. Bits go in lowest first, which
  // is why the register shifts right and the polynomial is in its reversed form.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

}  // namespace

TEST(Crc32, StretchOfTheStreamFromItsPosition) {
  // Length 0 means up to the end of the stream, a longer length is cut there, and a negative one
  // reads nothing. From position 7 of 9 bytes, length 100 takes two bytes and ends at 9.
  struct Case {
    const char* name;
    std::int64_t start;
    std::int32_t length;
    std::uint32_t crc;
    std::int64_t endPosition;
  };
  const Case cases[] = {
      {"whole stream", 0, 0, 0xCBF43926u, 9}, {"rest from the middle", 3, 0, 0xFB16B375u, 9},
      {"first bytes", 0, 4, 0x9BE3E0A3u, 4},  {"longer than what is left", 7, 100, 0x0943260Cu, 9},
      {"nothing left", 9, 0, 0u, 9},          {"negative length", 2, -5, 0u, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::MemoryStream stream = TextStream("123456789");
    stream.SetPosition(c.start);
    EXPECT_EQ(CalcStreamCRC32(stream, c.length), c.crc);
    EXPECT_EQ(stream.Position(), c.endPosition);
  }
}

TEST(Crc32, EmptyStreamGivesZero) {
  Platform::MemoryStream stream;
  EXPECT_EQ(CalcStreamCRC32(stream, 0), 0u);
}

TEST(Crc32, StreamLongerThanOnePieceMatchesTheBitwiseCrc) {
  std::vector<std::uint8_t> bytes(1000);
  // The cast keeps the low byte: index 37 gives 37 * 7 + 3 = 262, stored as 6.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Platform::MemoryStream stream(bytes);
  EXPECT_EQ(CalcStreamCRC32(stream, 0), 0x17BC2A46u);
  // Holds the reference to the same fixed value, so that it can be relied on for the lengths
  // below.
  EXPECT_EQ(ReferenceCrc(bytes), 0x17BC2A46u);
  EXPECT_EQ(stream.Position(), 1000);

  // Exactly two pieces, and one byte past a piece.
  for (std::int32_t length : {512, 257}) {
    // The call before left the position behind the bytes it read, so each length has to start
    // over.
    stream.SetPosition(0);
    EXPECT_EQ(CalcStreamCRC32(stream, length),
              ReferenceCrc(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length)));
  }
}

// Bytes in memory are taken in place; any other stream is read in pieces: both give the same.
TEST(Crc32, StreamsInMemoryAndReadInPiecesAgree) {
  // With the nine digits added, the stream has 70009 bytes. The starts cover its front, the change
  // from letters to digits, and a position past the end.
  const std::string text(70000, 'x');
  for (std::int64_t start : {0, 3, 69999, 70000, 80000})
    for (std::int64_t length : {0, 1, 65536, 65537, 100000}) {
      SCOPED_TRACE(std::to_string(start) + " " + std::to_string(length));
      Platform::MemoryStream memory = TextStream(text + "123456789");
      // Wraps the same bytes in a type that is not a memory stream, which makes the function read
      // in pieces.
      QrbTest::TPieceStream pieces(TextStream(text + "123456789"));
      memory.SetPosition(start);
      pieces.SetPosition(start);
      EXPECT_EQ(CalcStreamCRC32(memory, length), CalcStreamCRC32(pieces, length));
      EXPECT_EQ(memory.Position(), pieces.Position());
    }
}

// The stored CRCs of files and devices were zlib's: every length and alignment gives its value,
// in one call and in pieces.
TEST(Crc32, EveryLengthAndAlignmentGivesZlibsValue) {
  // The 64 spare bytes leave room for the largest offset: 63 + 70000 stays below 70064.
  std::vector<std::uint8_t> bytes(70000 + 64);
  std::uint32_t x = 0x9E3779B9u;
  for (std::uint8_t& b : bytes) {
    // A fixed seed gives the same bytes on each run. The top byte is used because the low bits of
    // such a generator repeat after few steps.
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  const auto zlib = [&](std::size_t at, std::size_t length) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data() + at, static_cast<uInt>(length)));
  };
  for (std::size_t at : {0, 1, 3, 7, 8, 15, 16, 31, 33, 63})
    for (std::size_t length : {0, 1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 63, 64, 65, 127, 128,
                               255, 256, 1000, 4095, 4096, 4097, 65536, 70000}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(length));
      EXPECT_EQ(Qrbutil_ns::CalcCrc32(bytes.data() + at, length), zlib(at, length));
      // Cut at a third and two thirds, the pieces run on from the CRC before them.
      const std::size_t first = length / 3;
      // Length 1000 is cut into 333, 333 and 334. Length 1 gives 0, 0 and 1, so empty pieces are
      // covered too.
      const std::size_t second = 2 * length / 3 - first;
      // A running CRC starts at 0, and each result goes unchanged into the next call.
      std::uint32_t running = Qrbutil_ns::UpdateCrc32(0, bytes.data() + at, first);
      running = Qrbutil_ns::UpdateCrc32(running, bytes.data() + at + first, second);
      running = Qrbutil_ns::UpdateCrc32(running, bytes.data() + at + first + second,
                                        length - first - second);
      EXPECT_EQ(running, zlib(at, length));
    }
  EXPECT_EQ(Qrbutil_ns::CalcCrc32(nullptr, 0), 0u);
  // An empty piece returns the CRC it was given, even with a null pointer.
  EXPECT_EQ(Qrbutil_ns::UpdateCrc32(0x12345678u, nullptr, 0), 0x12345678u);
}
