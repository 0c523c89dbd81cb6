/*
 * Decodes the replies a device sends before a transfer and computes the values sent or compared
 * with it. The readers check the block ID first and report failure by returning false. Numbers of
 * several bytes travel with the highest byte first, in the replies as well as in the time stamp
 * and the project number. Each function works on its arguments alone and shares no state with the
 * others.
 */
#include "Mixplan/DeviceTransferInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/Streams.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BlockStream.h"
#include "QRBUtil/Crc32.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kV6DescriptionID = 0x9A000004u;
constexpr std::size_t kCrcPiece = 256;

// Each byte is widened before its shift, since a plain byte would become a signed int and a high
// top byte would not fit. The bytes 00 01 02 03 give 0x00010203.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

bool ReadDeviceInfoReply(const Qrbcslib_ns::QRBCANBlock& reply, TDeviceTransferInfo& info) {
  if (reply.ID != kDeviceInfoBlockID || reply.Len < kDeviceInfoMinLength) return false;
  const std::uint8_t* data = reply.Data;
  const std::uint8_t length = reply.Len;
  // Filled apart from the caller's structure and copied at the end, so fields missing from a short
  // reply take their defaults instead of values from an earlier one.
  TDeviceTransferInfo read;
  read.LogicController = static_cast<std::uint32_t>(data[0]) << 8 | data[1];
  read.FirmwareVersion = BigEndian32(data + 2);
  read.DeviceWord = BigEndian32(data + 6);
  // Each optional field needs all four of its bytes: this one ends at index 13, so at least 14 are
  // required. A reply of 12 bytes gives -1 here and zero CRCs; one of 18 adds the version and the
  // fitting CRC only.
  read.ContainerVersion = length > 13 ? static_cast<std::int32_t>(BigEndian32(data + 10)) : -1;
  if (length > 17) read.FittingCRC = BigEndian32(data + 14);
  if (length > 21) read.FaderCRC = BigEndian32(data + 18);
  if (length > 25) read.FixedProcCRC = BigEndian32(data + 22);
  info = read;
  return true;
}

bool ReadV6Description(const Qrbcslib_ns::QRBCANBlock& reply, TDeviceIdentity& identity) {
  // Cleared before the first check, so a false result never leaves an earlier device's identity
  // behind.
  identity = TDeviceIdentity{};
  if (reply.ID != kV6DescriptionID) return false;
  Qrbcslib_ns::TUDPMsgV6 message(nullptr);
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  if (!stream) return false;
  // The message's stream is emptied and rewound, so that it holds exactly the reply's bytes when
  // the device is decoded from it.
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  if (reply.Len > 0 && stream->Write(reply.Data, reply.Len) != reply.Len) return false;
  Qrbcslib_ns::IBCDevice* device = message.GetDevice();
  if (!device) return false;
  identity.described = true;
  // The device is reached through the local message, so its values are copied out before the
  // message ends with this call.
  identity.deviceType = static_cast<std::uint32_t>(device->GetDeviceType());
  identity.projectID = device->GetPIDText();
  identity.deviceID = device->GetDID();
  return true;
}

std::int32_t AcceptedConfigKind(std::uint32_t deviceType) {
  switch (deviceType) {
    case 2: return 3;
    case 8: case 9: case 10: case 13: case 14: case 15: case 17: return 7;
    default: return 2;
  }
}

// Day 19000 is 0x4A38 and goes out as 4A 38. The day count is cut to 16 bits, and the clearing
// beforehand leaves the unused data bytes zero.
Qrbcslib_ns::QRBCANBlock TimeStampBlock(std::int64_t unixSeconds) {
  Qrbcslib_ns::QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = kTimeStampBlockID;
  const auto days = static_cast<std::uint16_t>(unixSeconds / 86400);
  block.Data[0] = static_cast<std::uint8_t>(days >> 8);
  block.Data[1] = static_cast<std::uint8_t>(days);
  block.Data[2] = 2;
  block.Len = 3;
  return block;
}

// "AB" gives 0x41420000: missing characters count as zero bytes, and a character above 255 keeps
// only its low byte.
std::uint32_t ProjectIDNumber(const std::wstring& projectID) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t byte = i < projectID.size() ? static_cast<std::uint8_t>(projectID[i]) : 0;
    number |= byte << (24 - 8 * i);
  }
  return number;
}

std::uint32_t CalcStreamCRC32(Platform::Stream& stream, std::uint32_t length) {
  std::int64_t left = length;
  if (left == 0) left = stream.Size() - stream.Position();
  if (left <= 0) return 0;
  std::uint32_t crc = 0;
  // The stream is read 256 bytes at a time; the CRC runs over many pieces at once, which
  // spares the per-call set-up on every small piece.
  std::uint8_t batch[kCrcPiece * 64];
  // Separates "nothing was read" from a CRC that was computed; a stream that ends early still
  // gives the CRC of the bytes it delivered.
  bool any = false;
  bool ended = false;
  while (left > 0 && !ended) {
    std::size_t filled = 0;
    while (filled < sizeof batch && left > 0) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCrcPiece));
      const std::size_t got = stream.Read(batch + filled, want);
      if (got == 0) {
        ended = true;
        break;
      }
      filled += got;
      left -= static_cast<std::int64_t>(got);
    }
    if (filled == 0) break;
    any = true;
    // The running value is passed back in for each batch, so the result is the same as for one
    // pass: 600 bytes arrive as 256, 256 and 88 and need a single update.
    crc = Qrbutil_ns::UpdateCrc32(crc, batch, filled);
  }
  return any ? crc : 0;
}

}  // namespace Mixplan
