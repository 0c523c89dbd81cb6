#pragma once
// Fixed views of the first bytes of a binary stream, read and CRC-checked without building
// objects: the 20-byte file header alone (TBinStreamHeader), or the file header with the 32-bit
// root block header (TBigBinStreamHeader).
#include <cstdint>
#include <string>

namespace Platform {
class Stream;
}

namespace Bo_ns {

// Stream order: file ID bytes (unconverted), then big-endian words; in memory the words after
// the first are in host order.
struct TBinStreamHeader {
  std::uint32_t fileID = 0;
  std::uint32_t fileVersion = 0;
  std::uint32_t writeTime = 0;
  std::uint32_t lowestSoftwareVersion = 0;
  std::uint32_t lowestFirmwareVersion = 0;

  TBinStreamHeader() = default;
  TBinStreamHeader(Platform::Stream* stream, bool checkCRC);
  // True when the view was read and the trailer matches (or was not checked).
  bool ReadStreamHeader(Platform::Stream* stream, bool checkCRC);
};

struct TBigBinStreamHeader {
  TBinStreamHeader header;
  std::uint32_t rootBlockID = 0;
  std::uint32_t rootBlockOption = 0;
  std::uint32_t rootBlockSize = 0;

  // Always checks the trailer.
  bool ReadStreamHeader(Platform::Stream* stream);
  // Writes the view over the stream's first 32 bytes and renews the trailer.
  bool WriteStreamHeader(Platform::Stream* stream);
};

static_assert(sizeof(TBinStreamHeader) == 20);
static_assert(sizeof(TBigBinStreamHeader) == 32);

// Loads the file and reads the 32-byte view with its CRC check.
bool CheckStreamFile(TBigBinStreamHeader& header, const std::wstring& fileName);

}  // namespace Bo_ns
