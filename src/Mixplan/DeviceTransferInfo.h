#pragma once
// What the device transfer commands read from a device and compute before they send: the
// device-information block, the device's V6 description, the time-stamp block, the project ID
// as a number and the CRC-32 of a stream. Free of Qt, so that the readers can be fuzzed alone.
#include <cstdint>
#include <string>

#include "QRBCSLib/CANBlock.h"

namespace Platform {
class Stream;
}

namespace Mixplan {

inline constexpr std::uint32_t kDeviceInfoBlockID = 0x40100106u;
inline constexpr std::uint32_t kTimeStampBlockID = 0x40100103u;
inline constexpr std::uint32_t kTimeStampReplyID = 0x40100104u;
// Fewer data bytes than the fixed fields need: the device gave no usable information.
inline constexpr std::uint8_t kDeviceInfoMinLength = 10;

struct TDeviceTransferInfo {
  std::uint32_t Size = 32;
  std::uint32_t LogicController = 0;
  std::uint32_t FirmwareVersion = 0;
  std::uint32_t DeviceWord = 0;
  std::int32_t ContainerVersion = 0;
  std::uint32_t FittingCRC = 0;
  std::uint32_t FaderCRC = 0;
  std::uint32_t FixedProcCRC = 0;
};

// Fills the information from the reply; false (the information as it was) when the reply is
// not the information block or is too short for its fixed fields.
bool ReadDeviceInfoReply(const Qrbcslib_ns::QRBCANBlock& reply, TDeviceTransferInfo& info);

// What the device's V6 description tells the pre-transfer kind and identity checks.
struct TDeviceIdentity {
  bool described = false;  // the reply carried a device description
  std::uint32_t deviceType = 0;
  std::wstring projectID;
  std::uint32_t deviceID = 0;
};
// The description reply (block 0x9A000004) decoded; false when it carries no description.
bool ReadV6Description(const Qrbcslib_ns::QRBCANBlock& reply, TDeviceIdentity& identity);

// The configuration kind a device of that V6 device type accepts.
std::int32_t AcceptedConfigKind(std::uint32_t deviceType);

// The time-stamp block of the day of unixSeconds.
Qrbcslib_ns::QRBCANBlock TimeStampBlock(std::int64_t unixSeconds);

// The first four characters of the project ID, one byte each, the first in the top byte.
std::uint32_t ProjectIDNumber(const std::wstring& projectID);

// CRC-32 (IEEE 802.3) over length bytes from the stream's position, read 256 bytes at a time;
// length 0 reads to the end. Nothing to read gives 0.
std::uint32_t CalcStreamCRC32(Platform::Stream& stream, std::uint32_t length);

}  // namespace Mixplan
