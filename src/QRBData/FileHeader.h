#pragma once
// The file header that opens every block stream written without mode flag 0x01: a four-character
// file ID and the versions that wrote the file and that are needed to read it; and the
// process-wide version records of the kinds of file.
#include <cstdint>
#include <string>

#include "QRBData/BlockFilter.h"

namespace Bo_ns {

// Bit 0x40 of a version word is ignored by every version comparison and check.
constexpr std::uint32_t kVersionIgnoredBit = 0x40;

// The version word of a.b.c.d, major first.
constexpr std::uint32_t MakeVersionWord(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                        std::uint32_t d) {
  return ((a & 0xFF) << 24) | ((b & 0xFF) << 16) | ((c & 0xFF) << 8) | (d & 0xFF);
}
// "%d.%d.%d.%d".
std::wstring FormatVersionWord(std::uint32_t version);

// Size of the header block in a binary stream.
constexpr std::int32_t kFileHeaderSize = 20;

// Streams the header through the filter's own value operations and, on reading, checks it:
// 1007 wrong file ID, 1000 preview file of another version, 1001 program too old, 1002 file
// too old. The caller skips it when flag 0x01 is set; with the flag it only clears the
// versions read.
void DoFileHeader(TBlockFilterBase& filter);

// The version records of the kinds of file, all zero until their owners fill them.
TBlockFilterVersion& ProjectFileVersions();
TBlockFilterVersion& HWDBFileVersions();
TBlockFilterVersion& InstallerDBVersions();
TBlockFilterVersion& DeviceMessageVersions();

}  // namespace Bo_ns
