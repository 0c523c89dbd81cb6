#include "QRBUtil/Crc32.h"

#include <libdeflate.h>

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
    if (got == 0) return 0;
    memory->Seek(got, Platform::SeekOrigin::Current);
    return CalcCrc32(memory->Memory() + at, static_cast<std::size_t>(got));
  }
  std::uint32_t crc = 0;
  std::vector<std::uint8_t> piece(64 * 1024);
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(piece.size())));
    const std::size_t got = stream.Read(piece.data(), want);
    // A stream that ends early yields the CRC of the bytes it had, never of stale buffer bytes.
    if (got == 0) break;
    crc = UpdateCrc32(crc, piece.data(), got);
    left -= static_cast<std::int64_t>(got);
  }
  return crc;
}

std::uint32_t CalcCrc32(const void* buffer, std::size_t length) {
  return UpdateCrc32(0, buffer, length);
}

std::uint32_t UpdateCrc32(std::uint32_t crc, const void* buffer, std::size_t length) {
  return length == 0 ? crc : libdeflate_crc32(crc, buffer, length);
}

}  // namespace Qrbutil_ns
