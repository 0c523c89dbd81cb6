#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsg.h"

using namespace Qrbcslib_ns;

// An older-generation record names its sender in its first word and its announcement at fixed
// places of its data; the length word at byte 172 bounds neither.
TEST(CSRecords, AnOlderRecordsSenderIsItsFirstWordAndItsLengthWordBoundsNothing) {
  const TLegacyBroadcast broadcast{0x0A000009u, 0x123456u, 3, 0x4C4D3838u, 99, "Old Desk"};
  TUDPMsg record = MakeLegacyBroadcastRecord(broadcast);
  std::uint32_t first = 0;
  std::memcpy(&first, &record, sizeof first);
  EXPECT_EQ(first, 0x0A000009u);
  for (std::uint32_t length : {32u, 0u}) {
    SCOPED_TRACE(length);
    record.DataLen = length;
    EXPECT_EQ(LegacyRecordSenderIP(record), 0x0A000009u);
    EXPECT_EQ(LegacyRecordName(record), L"Old Desk");
    TBCDevice device(nullptr);
    LegacyRecordToDevice(record, device);
    EXPECT_EQ(device.DID, 3u);
    EXPECT_EQ(device.PID, 0x4C4D3838u);
    EXPECT_EQ(device.TS, 99u);
  }
}
