// Feeds arbitrary replies to the readers of the device transfer: the first byte is the reply's
// length, the rest its data, read once as a device-information block and once as a V6
// description. A short reply leaves the information untouched; an accepted one agrees with the
// data bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Mixplan/DeviceTransferInfo.h"
#include "Platform/Streams.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsg.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using Qrbcslib_ns::QRBCANBlock;

// The static local makes the registration run on the first call only, so the fuzz entry can call
// this for every input at no further cost.
void Init() {
  static const bool done = [] {
    Bo_ns::InitQRBData();
    Qrbcslib_ns::TUDPMsgV6::RegisterClass();
    return true;
  }();
  (void)done;
}

// Builds a block from raw input. The claimed length is taken as it stands and is not matched
// against the bytes that follow: 0x1A with three data bytes gives Len 26, and Data from index 3 on
// keeps the zeros of the memset. Data beyond the block's array is dropped, and empty input gives
// Len 0.
QRBCANBlock Reply(std::uint32_t id, const std::uint8_t* data, std::size_t size) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = id;
  block.Len = size > 0 ? data[0] : 0;
  const std::size_t bytes = std::min<std::size_t>(size > 0 ? size - 1 : 0, sizeof block.Data);
  if (bytes) std::memcpy(block.Data, data + 1, bytes);
  return block;
}

// Reads four bytes, highest first: 09 02 00 02 gives 0x09020002. The casts come before the shifts
// so that a first byte of 0x80 or more does not shift into the sign of an int.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Init();
  const QRBCANBlock info = Reply(Mixplan::kDeviceInfoBlockID, data, size);
  Mixplan::TDeviceTransferInfo read;
  // A marker value, so that the refused branch can tell whether the reader wrote to the structure.
  read.LogicController = 0xDEAD;
  if (Mixplan::ReadDeviceInfoReply(info, read)) {
    FuzzCheck(info.Len >= Mixplan::kDeviceInfoMinLength);
    FuzzCheck(read.LogicController == (static_cast<std::uint32_t>(info.Data[0]) << 8 | info.Data[1]));
    FuzzCheck(read.FirmwareVersion == U32(info.Data + 2));
    // Optional fields count only when the length covers their last byte: the container version
    // ends at index 13 and is -1 without it, the CRC ends at index 25 and is 0 without it. The
    // "info-26" seed reaches both, with 1 and 0x99AABBCC.
    FuzzCheck(read.ContainerVersion ==
              (info.Len > 13 ? static_cast<std::int32_t>(U32(info.Data + 10)) : -1));
    FuzzCheck(read.FixedProcCRC == (info.Len > 25 ? U32(info.Data + 22) : 0u));
  } else {
    FuzzCheck(info.Len < Mixplan::kDeviceInfoMinLength);
    FuzzCheck(read.LogicController == 0xDEAD);
  }

  // The same input bytes under another block ID, so one input drives both readers.
  const QRBCANBlock description = Reply(0x9A000004u, data, size);
  Mixplan::TDeviceIdentity identity;
  if (Mixplan::ReadV6Description(description, identity)) {
    FuzzCheck(identity.described);
    const std::int32_t kind = Mixplan::AcceptedConfigKind(identity.deviceType);
    FuzzCheck(kind == 2 || kind == 3 || kind == 7);
  } else {
    FuzzCheck(!identity.described);
  }
  // Another block is neither.
  Mixplan::TDeviceIdentity other;
  // The ID alone must rule the block out, even when the same data was accepted as a description
  // above.
  FuzzCheck(!Mixplan::ReadV6Description(Reply(0x12345678u, data, size), other));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  std::string ten(1, '\x0A');
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  ten += std::string("\x00\xB9\x09\x02\x00\x02\x00\x00\x00\x00", 10);
  seeds.emplace_back("info-10", ten);
  std::string full(1, '\x1A');
  full += std::string("\x00\xB9\x09\x02\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01", 14);
  full += std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC", 12);
  seeds.emplace_back("info-26", full);
  seeds.emplace_back("short", std::string("\x09\x00\xB9\x09\x02\x00\x02\x00\x00\x00", 10));

  Qrbcslib_ns::TBCDevice device(nullptr);
  device.MAC = 0xC0DE;
  device.DID = 7;
  device.PID = 0x51524239;
  device.DeviceType = 13;
  device.HardwareName.SetText(L"CORE-X");
  device.DeviceName.SetText(L"Studio 4");
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"BO", &device);
  std::string payload;
  // The stream's ID goes in front of the saved device, highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8)
    payload.push_back(static_cast<char>(Qrbcslib_ns::UDPID_DeviceStream >> shift));
  payload.append(stream.Bytes().begin(), stream.Bytes().end());
  // The length has to fit the single leading byte: a payload of 300 would otherwise be announced
  // as 44.
  if (payload.size() > 255) payload.resize(255);
  seeds.emplace_back("description", std::string(1, static_cast<char>(payload.size())) + payload);
  return seeds;
}
