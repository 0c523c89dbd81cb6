// The communication client against the simulator: a server that died under a connected client
// and a reconnect that could not reach it leave the client in state 8 until a later call finds a
// server again, and an older-generation record names its sender from its first word.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "InProcessSimulator.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsg.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "SimulatorProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchFolder.h"
#include "support/Sweep.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace {

// Two broadcasting devices and one older-generation device at 10.0.1.9.
const char* const kReviewStudio = R"({
  "version": "5.2.0.0",
  "devices": [
    {"pid": "QRB9", "did": 7, "mac": 1090519295, "hardwareName": "CORE-X", "deviceName": "Studio 4",
     "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711},
    {"pid": "QRB9", "did": 8, "mac": 256, "hardwareName": "DESK-9", "deviceName": "Studio 5",
     "firmware": "9.2.1.0", "type": 1, "ip": "10.0.0.6", "ts": 815}
  ],
  "legacy": [{"ip": "10.0.1.9", "mac": 77, "did": 3, "pid": "LM88", "ts": 99, "name": "Old Desk"}]
})";

int ReviewCount(const std::wstring& text, const std::wstring& line) {
  int count = 0;
  for (std::size_t at = text.find(line + L"\n"); at != std::wstring::npos;
       at = text.find(line + L"\n", at + 1))
    if (at == 0 || text[at - 1] == L'\n') ++count;
  return count;
}

std::uint32_t ReviewFirstWord(const TUDPMsg& record) {
  std::uint32_t word = 0;
  std::memcpy(&word, &record, sizeof word);
  return word;
}

class ReviewClientMends : public ::testing::Test {
 protected:
  void SetUp() override {
    TUDPMsgV6::RegisterClass();
    TQRBCommunicationClient::ResetPopupState();
    setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
  }
  QrbTest::ScratchFolder runtime_;
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

TEST_F(ReviewClientMends, AFailedReconnectLeavesState8AndALaterCallUsesTheRestartedServer) {
  auto first = std::make_unique<CcTest::SimulatorProcess>(kReviewStudio);
  ASSERT_TRUE(first->Running());
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_EQ(client.GetStatus(), dcsDisconnected);
  TDeviceAddr address;
  ASSERT_TRUE(client.FindBroadcastDevice(CcTest::kQRB9, 7, address));
  ASSERT_TRUE(client.OpenConnection(address));
  ASSERT_EQ(client.GetStatus(), dcsConnected);

  // The server dies under the connected client; its reconnect finds nothing to talk to.
  first->Kill();
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  EXPECT_EQ(static_cast<int>(client.GetStatus()), 8);
  EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  EXPECT_EQ(client.GetStatusText(), L"QRBCS program init failed");
  // Closing a device connection that went with the server does not make it "Not connected".
  client.CloseConnection();
  EXPECT_EQ(static_cast<int>(client.GetStatus()), 8);
  first.reset();

  // The server runs again: the next call that needs it connects and works.
  CcTest::SimulatorProcess second(kReviewStudio);
  ASSERT_TRUE(second.Running());
  TUDPMsgsV6 again(nullptr, 0, L"Vector", 0);
  EXPECT_TRUE(client.ReadUDPBroadCastsV6(again));
  EXPECT_EQ(again.Size(), 2u);
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_EQ(client.GetStatusText(), L"Not connected");
  EXPECT_GE(ReviewCount(second.Received(), L"GetVersion"), 1) << "the client asked the new server";
  TDeviceAddr found;
  ASSERT_TRUE(client.FindBroadcastDevice(CcTest::kQRB9, 7, found));
  EXPECT_TRUE(client.OpenConnection(found));
  EXPECT_EQ(client.GetStatus(), dcsConnected);
}

TEST(ReviewOlderRecords, AnAnnouncementCarriesItsSendersAddressInItsFirstWord) {
  const TUDPMsg record =
      MakeLegacyBroadcastRecord({0x0A000109u, 77, 3, 0x4C4D3838u, 99, "Old Desk"});
  EXPECT_EQ(ReviewFirstWord(record), 0x0A000109u);
  EXPECT_EQ(LegacyRecordSenderIP(record), 0x0A000109u);
  // A record that holds the address in its first word only is read from there.
  TUDPMsg other = record;
  std::memset(&other, 0, 8);
  const std::uint32_t ip = 0x0A000009u;
  std::memcpy(&other, &ip, sizeof ip);
  EXPECT_EQ(LegacyRecordSenderIP(other), ip);
}

TEST_F(ReviewClientMends, TheSimulatorsOlderRecordNamesItsSenderFromItsFirstWord) {
  CcTest::SimulatorProcess simulator(kReviewStudio);
  ASSERT_TRUE(simulator.Running());
  TQRBCommunicationClient client(nullptr, true);
  std::vector<TUDPMsg> records;
  ASSERT_TRUE(client.ReadUDPBroadCasts(records));
  bool seen = false;
  for (const TUDPMsg& record : records) {
    if (LegacyRecordName(record) != L"Old Desk") continue;
    seen = true;
    EXPECT_EQ(ReviewFirstWord(record), 0x0A000109u);
    EXPECT_EQ(LegacyRecordSenderIP(record), 0x0A000109u);
  }
  EXPECT_TRUE(seen) << records.size() << " records";
  EXPECT_EQ(client.GetDeviceNameByIP(0x0A000109u), L"Old Desk");
}

TEST_F(ReviewClientMends, AnOlderErrorRecordNamesTheAddressOfItsFirstWord) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  TQRBCommunicationClient client(nullptr, true);
  client.SetDeviceGeneration(dgLM8800);
  client.SetPeriodicReadTimestamps(false);
  std::vector<std::pair<std::uint32_t, std::wstring>> errors;
  client.OnErrorMsgReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, TMessageSource& source,
                                  std::uint32_t ip) { errors.emplace_back(ip, source.Text); };
  // The record as the older devices send it: the sender's address first, the second word 0.
  TUDPMsg record;
  std::memset(&record, 0, sizeof record);
  const std::uint32_t ip = 0x0A000009u;
  std::memcpy(&record, &ip, sizeof ip);
  QRBCANBlock block = CcTest::Block(0x0F100001u, {1, 2});
  std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 16, &block, sizeof record - 16);
  simulator->QueueLegacyRecord(record);
  client.OnTimer(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, ip);
  EXPECT_EQ(errors[0].second, L"10.0.0.9");
}

// Bytes the process holds from malloc, in its heap and in mapped chunks.
std::size_t ReviewHeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void ReviewPutU32(QRBCANBlock& block, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) block.Data[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST_F(ReviewClientMends, AWriteStartClaiming64MiBAndOneBlockAtItsEndKeepsNoMoreThanWasSent) {
  if (QrbTest::kUnderSanitizer) GTEST_SKIP() << "the sanitizers' allocator keeps its own count";
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  constexpr std::uint32_t kClaimed = 64u * 1024u * 1024u;
  const std::string name = "big.bin";
  const std::size_t before = ReviewHeldBytes();

  // A write start that claims the size, as a hostile or broken sender may.
  QRBCANBlock start = CcTest::Block(0x99000000u, {});
  start.Data[4] = 0;
  start.Data[5] = 0x77;
  ReviewPutU32(start, 6, kClaimed);
  start.Data[10] = static_cast<std::uint8_t>(name.size());
  std::memcpy(start.Data + 11, name.data(), name.size());
  start.Len = static_cast<std::uint8_t>(11 + name.size());
  ASSERT_TRUE(client->SendBlock(start, 0));
  QRBCANBlock answer;
  std::memset(&answer, 0, sizeof answer);
  std::uint8_t tag = 0;
  for (int round = 0; round < 50 && tag == 0; ++round)
    if (client->ReadBlockEx(answer, 100) && answer.ID == 0x99000000u) tag = answer.Data[4];

  // One data block of 245 bytes at the claimed file's end.
  QRBCANBlock data = CcTest::Block(0x98000000u, {});
  ReviewPutU32(data, 0, kClaimed - 245u);
  data.Data[4] = tag;
  for (int i = 5; i < 250; ++i) data.Data[i] = static_cast<std::uint8_t>(i);
  data.Len = 250;
  ASSERT_TRUE(client->SendBlock(data, 0));
  // A later call of the same connection: the simulator has handled the block by then.
  EXPECT_GE(simulator->ReceivedCount(), 2u);
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  client->ReadUDPBroadCastsV6(list);

  const std::size_t after = ReviewHeldBytes();
  const std::size_t grown = after > before ? after - before : 0;
  EXPECT_LT(grown, std::size_t{8u} << 20) << "the simulator took " << grown << " bytes for "
                                            << "one block of 245 (start answered with tag "
                                            << static_cast<int>(tag) << ")";
}

}  // namespace
