/*
 * Turns objects into the byte arrays and records that the server passes, and back. Block objects
 * go through a memory stream with a binary filter on top, under the same block name and mode in
 * both directions, so a change to one side must be made to the other. Legacy broadcasts are laid
 * out by hand at fixed offsets, and the functions that read them rely on the same offsets.
 */
#include "QRBCSLib/CSRecords.h"

#include <algorithm>
#include <cstring>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BlockFilter.h"

namespace Qrbcslib_ns {

namespace {
// The ID and four words fill bytes 0 to 19 and the name bytes 20 to 29. Bytes 30 and 31 are the
// entry count that LegacySwap turns; they stay zero here and end the announcement at 32.
constexpr std::size_t kNameOffset = 20;
constexpr std::size_t kNameLength = 10;
constexpr std::size_t kAnnouncementLength = 32;

void PutWord(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }
}  // namespace

bool BlockObjectToBytes(Bo_ns::IBlockObject* object, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!object) return false;
  Platform::MemoryStream stream;
  Bo_ns::TBinaryFilter filter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  if (filter.Write(L"BO", object) >= Bo_ns::BF_FIRST_ERROR) return false;
  bytes = stream.Bytes();
  return true;
}

bool BlockObjectFromBytes(const std::vector<std::uint8_t>& bytes, Bo_ns::IBlockObject* object) {
  if (!object) return false;
  Platform::MemoryStream stream(bytes);
  Bo_ns::TBinaryFilter filter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
  return filter.Read(L"BO", object) < Bo_ns::BF_FIRST_ERROR;
}

TUDPMsg MakeLegacyBroadcastRecord(const TLegacyBroadcast& broadcast) {
  TUDPMsg record;
  // Unused bytes must be zero: a name under 10 characters then ends in a zero byte, where
  // LegacyRecordName stops.
  std::memset(&record, 0, sizeof record);
  // As the server lists it: the sender's 0xFFFFFFFF replaced by the sender's address.
  record.Marker = broadcast.IP;
  PutWord(record.Data, UDPID_LegacyAnnouncement);
  PutWord(record.Data + 4, broadcast.MAC);
  PutWord(record.Data + 8, broadcast.DID);
  PutWord(record.Data + 12, broadcast.PID);
  PutWord(record.Data + 16, broadcast.TS);
  std::memcpy(record.Data + kNameOffset, broadcast.Name.data(),
              std::min(kNameLength, broadcast.Name.size()));
  record.DataLen = kAnnouncementLength;
  return record;
}

std::uint32_t LegacyRecordSenderIP(const TUDPMsg& record) { return record.Marker; }

// The announcement's fields lie at fixed places of the record's data, whatever its length word
// says.
void LegacyRecordToDevice(const TUDPMsg& record, TBCDevice& device) {
  device.FromAnnouncement(record.Data, sizeof record.Data);
}

std::wstring LegacyRecordName(const TUDPMsg& record) {
  const char* name = reinterpret_cast<const char*>(record.Data + kNameOffset);
  std::size_t length = kNameLength;
  // A name of all 10 characters has no zero byte, so the search stops at the field's end.
  length = static_cast<std::size_t>(std::find(name, name + length, '\0') - name);
  while (length > 0 && (name[length - 1] == ' ')) --length;
  return Platform::FromCp1252(std::string_view(name, length));
}

}  // namespace Qrbcslib_ns
