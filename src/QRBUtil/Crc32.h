#pragma once
// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320, start 0xFFFFFFFF, result complemented),
// with which the file formats check their data and the object model compares objects. Every
// CRC-32 of the program is computed here, by libdeflate: the same values as zlib's crc32, at
// several times its speed where the processor multiplies without carry.
#include <cstddef>
#include <cstdint>

namespace Platform {
class Stream;
}

namespace Qrbutil_ns {

// CRC-32 of length bytes from the stream's current position; length 0 means up to the end.
// Nothing to read gives 0. The position advances by the bytes read.
std::uint32_t CalcStreamCRC32(Platform::Stream& stream, std::int64_t length);
// CRC-32 of length bytes of a buffer; no state is kept between calls.
std::uint32_t CalcCrc32(const void* buffer, std::size_t length);
// The CRC-32 of the bytes whose CRC-32 is crc (0 for none) followed by length more: a run over
// pieces gives the CRC-32 of their whole.
std::uint32_t UpdateCrc32(std::uint32_t crc, const void* buffer, std::size_t length);

}  // namespace Qrbutil_ns
