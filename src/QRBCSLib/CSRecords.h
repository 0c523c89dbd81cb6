#pragma once
// How records travel inside the server's byte arrays: block objects as block "BO" of the plain
// binary format without a file header, and the older broadcast record, whose data bytes hold a
// device announcement in host order (as the legacy swap leaves it) with the sender's address
// in its first word.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBCSLib/UDPMsg.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Qrbcslib_ns {

class TBCDevice;

bool BlockObjectToBytes(Bo_ns::IBlockObject* object, std::vector<std::uint8_t>& bytes);
// False, with the object's read left as the filter left it, on a status of 999 or more.
bool BlockObjectFromBytes(const std::vector<std::uint8_t>& bytes, Bo_ns::IBlockObject* object);

struct TLegacyBroadcast {
  std::uint32_t IP = 0;
  std::uint32_t MAC = 0;
  std::uint8_t DID = 0;
  std::uint32_t PID = 0;
  std::uint32_t TS = 0;
  std::string Name;  // at most 10 characters are carried
};

TUDPMsg MakeLegacyBroadcastRecord(const TLegacyBroadcast& broadcast);
std::uint32_t LegacyRecordSenderIP(const TUDPMsg& record);
// The announcement of the record read into the device (fields beyond the record's data stay 0).
void LegacyRecordToDevice(const TUDPMsg& record, TBCDevice& device);
// The name characters of the record, right-trimmed.
std::wstring LegacyRecordName(const TUDPMsg& record);

}  // namespace Qrbcslib_ns
