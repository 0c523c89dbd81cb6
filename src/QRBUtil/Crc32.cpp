#include "QRBUtil/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "Platform/Streams.h"

namespace Qrbutil_ns {

std::uint32_t CalcStreamCRC32(Platform::Stream& stream, std::int64_t length) {
  std::int64_t left = length;
  if (left == 0) left = stream.Size() - stream.Position();
  if (left <= 0) return 0;
  // Bytes in memory are read in place, without a copy through the piece buffer.
  if (auto* memory = dynamic_cast<Platform::MemoryStream*>(&stream)) {
    const std::int64_t at = memory->Position();
    const std::int64_t got = std::max<std::int64_t>(0, std::min(left, memory->Size() - at));
    if (got == 0) return static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    memory->Seek(got, Platform::SeekOrigin::Current);
    return CalcCrc32(memory->Memory() + at, static_cast<std::size_t>(got));
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<std::uint8_t> piece(64 * 1024);
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(piece.size())));
    const std::size_t got = stream.Read(piece.data(), want);
    // A stream that ends early yields the CRC of the bytes it had, never of stale buffer bytes.
    if (got == 0) break;
    crc = crc32(crc, piece.data(), static_cast<uInt>(got));
    left -= static_cast<std::int64_t>(got);
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint32_t CalcCrc32(const void* buffer, std::size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = static_cast<const Bytef*>(buffer);
  // zlib takes 32-bit lengths; a longer buffer goes in pieces.
  while (length > 0) {
    const auto piece = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    length -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace Qrbutil_ns
