// The client's file transfer against the simulator's devices: the blocks both directions send,
// files sent and read back byte-equal with their progress, the storing wait, the devices'
// faults and hostile answer blocks, and the frame (timer, tag, kept blocks) after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "InProcessSimulator.h"
#include "SimulatorProcess.h"
#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "Platform/Streams.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace {

constexpr std::uint32_t kStartID = 0x99000000u;
constexpr std::uint32_t kDataID = 0x98000000u;
constexpr std::uint32_t kEndID = 0x99000001u;

std::uint32_t U32(const QRBCANBlock& block, int at) {
  return static_cast<std::uint32_t>(block.Data[at]) << 24 | static_cast<std::uint32_t>(block.Data[at + 1]) << 16 |
         static_cast<std::uint32_t>(block.Data[at + 2]) << 8 | block.Data[at + 3];
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
  return bytes;
}

std::vector<QRBCANBlock> SentOf(CcTest::InProcessSimulator& simulator, std::uint32_t id) {
  std::vector<QRBCANBlock> blocks;
  for (const QRBCANBlock& block : simulator->SentBlocks())
    if (block.ID == id) blocks.push_back(block);
  return blocks;
}

Qrbcssim_ns::TSimTransferFaults Faults(void (*set)(Qrbcssim_ns::TSimTransferFaults&)) {
  Qrbcssim_ns::TSimTransferFaults faults;
  set(faults);
  return faults;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// What every transfer leaves as it found it.
void ExpectFrameUndone(TQRBCommunicationClient& client, bool timerEnabled, std::uint32_t interval) {
  EXPECT_FALSE(client.GetTransferActive());
  EXPECT_EQ(client.GetFileTransferID(), 0u);
  EXPECT_EQ(client.GetKeptBlockCount(), 0u);
  EXPECT_EQ(client.GetReadDepth(), 0u);
  EXPECT_EQ(client.GetTimerInterval(), interval);
  if (client.GetTimer()) {
    EXPECT_EQ(client.GetTimer()->GetEnabled(), timerEnabled);
  }
}

}  // namespace

class FileTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TUDPMsgV6::RegisterClass();
    TQRBCommunicationClient::ResetPopupState();
  }
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

TEST_F(FileTransferTest, SentFilesGoInBlocksOfAtMost250BytesAndReadBackEqual) {
  const struct {
    std::size_t size;
    std::vector<std::uint32_t> offsets;
    std::vector<int> lengths;  // block lengths: chunk + 5
  } cases[] = {
      {0, {}, {}},
      {1, {0}, {6}},
      {250, {0}, {255}},
      {600, {0, 250, 500}, {255, 255, 105}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
    auto client = CcTest::ConnectedClient();
    client->SetTicksSend(10);
    const std::vector<std::uint8_t> file = Pattern(c.size);
    Platform::MemoryStream stream(file);
    std::vector<int> progress;
    std::vector<std::uint32_t> intervals;  // the polling timer's while a file is read
    client->OnProgress = [&](TQRBCommunicationClient* sender, int bytes, int, int total) {
      if (total == static_cast<int>(c.size)) progress.push_back(bytes);
      intervals.push_back(sender->GetTimerInterval());
    };
    ASSERT_EQ(client->SendFile(stream, "#Config"), 0u) << Narrow(client->GetErrorMsg());
    EXPECT_EQ(client->GetErrorMsg(), L"");
    EXPECT_EQ(client->GetTicksSend(), 0u);

    const auto starts = SentOf(simulator, kStartID);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Len, 7 + 11);
    EXPECT_EQ(starts[0].Data[5], 0x77);
    EXPECT_EQ(U32(starts[0], 6), c.size);
    EXPECT_EQ(starts[0].Data[10], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(starts[0].Data + 11), 7), "#Config");
    const auto data = SentOf(simulator, kDataID);
    ASSERT_EQ(data.size(), c.offsets.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(U32(data[i], 0), c.offsets[i]);
      EXPECT_EQ(data[i].Len, c.lengths[i]);
      EXPECT_EQ(data[i].Data[4], data[0].Data[4]);
    }
    const auto ends = SentOf(simulator, kEndID);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Len, 9);
    EXPECT_EQ(U32(ends[0], 0), 0u);
    EXPECT_EQ(U32(ends[0], 5), c.size == 0 ? 0u : Qrbutil_ns::CalcCrc32(file.data(), file.size()));

    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(simulator->DeviceFile(0, "#Config", stored));
    EXPECT_EQ(stored, file);

    // Read back into a stream that held something else.
    Platform::MemoryStream back(std::vector<std::uint8_t>(900, 0xEE));
    intervals.clear();
    EXPECT_EQ(client->ReadFile(back, "#Config"), 0u) << Narrow(client->GetErrorMsg());
    EXPECT_EQ(back.Bytes(), file);
    EXPECT_EQ(client->GetTimerInterval(), 20u);
    EXPECT_EQ(intervals.empty(), c.size == 0);
    for (const std::uint32_t interval : intervals) EXPECT_EQ(interval, 2u);
    // The program's verdict on the read: status 0 in a block of length 10.
    const auto verdicts = SentOf(simulator, kEndID);
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts[1].Len, 10);
    EXPECT_EQ(U32(verdicts[1], 0), 0u);
    if (c.size == 600) {
      // 0 % is not raised on a new client, whose last percentage is 0, nor at the read's start,
      // which follows the storing progress's 0 %.
      EXPECT_EQ(progress, (std::vector<int>{250, 500, 600, 250, 500, 600}));
    }
  }
}

TEST_F(FileTransferTest, AMebibyteWaitsItsRoundsAndSumsItsBytes) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  const std::vector<std::uint8_t> file = Pattern(1048576);
  Platform::MemoryStream stream(file);
  int lastTotal = 0;
  client->OnProgress = [&](TQRBCommunicationClient*, int, int, int total) { lastTotal = total; };
  std::uint32_t result = 1;
  const auto log = QrbTest::CaptureLog([&] { result = client->SendFile(stream, "#Config"); });
  ASSERT_EQ(result, 0u);
  EXPECT_TRUE(QrbTest::AnyContains(log, L"SendFile Time to wait for write/burn. FileSize(1048576) WaitTime(39)s"));
  EXPECT_EQ(lastTotal, 3900);  // the storing wait's progress starts over at 0 %
  EXPECT_EQ(client->GetBytesSum(), 1048576u);
  EXPECT_EQ(SentOf(simulator, kDataID).size(), 4195u);
  Platform::MemoryStream back;
  EXPECT_EQ(client->ReadFile(back, "#Config"), 0u);
  EXPECT_EQ(back.Bytes(), file);
  EXPECT_EQ(client->GetBytesSum(), 2u * 1048576u);

  // From 257 times 65535 bytes on the wait is limited to 51900 rounds.
  Platform::MemoryStream large(Pattern(257u * 65535u));
  const auto limited = QrbTest::CaptureLog([&] { result = client->SendFile(large, "large.bin"); });
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(QrbTest::AnyContains(limited, L"SendFile Time to wait for write/burn limited! FileSize(16842495) WaitTime(519)s"));
  EXPECT_EQ(lastTotal, 51900);
}

TEST_F(FileTransferTest, AStoringDeviceIsWaitedForAndItsFinalStatusCounts) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  Qrbcssim_ns::TSimFaults faults;
  faults.Transfer.Storing = 5;
  simulator->SetFaults(faults);
  const std::vector<std::uint8_t> file = Pattern(1000);
  Platform::MemoryStream stream(file);
  std::uint32_t result = 1;
  const auto log = QrbTest::CaptureLog([&] { result = client->SendFile(stream, "scene.bin"); });
  EXPECT_EQ(result, 0u);
  // Four more "still storing" answers 20 ms apart do not end the wait; the final status does.
  EXPECT_TRUE(QrbTest::AnyContains(log, L"SendFile wait for write/burn done. FileSize(1000) WaitTime(0)s"));
  std::vector<std::uint8_t> stored;
  ASSERT_TRUE(simulator->DeviceFile(0, "scene.bin", stored));
  EXPECT_EQ(stored, file);
}

// Each fault with its result and ErrorMsg; the polling timer's flag, the interval, the tag and
// the kept blocks are as before every time.
TEST_F(FileTransferTest, DeviceFaultsEndTheTransferWithTheirCodes) {
  const std::uint32_t kDeviceStatus = 0x82010077u;
  const struct {
    const char* name;
    bool send;
    std::size_t size;
    Qrbcssim_ns::TSimTransferFaults faults;
    std::uint32_t result;
    std::wstring errorMsg;  // empty: the text of the result's message
    std::size_t dataBlocks;  // data blocks the program sent
  } cases[] = {
      {"read: no start answer", false, 300, Faults([](auto& f) { f.NoStartAnswer = true; f.HangUp = true; }), QRBCC_FT_NO_START, L"", 0},
      {"send: no start answer", true, 300, Faults([](auto& f) { f.NoStartAnswer = true; f.HangUp = true; }), QRBCC_FT_NO_START, L"", 0},
      {"read: a start status with a text", false, 300, Faults([](auto& f) { f.StartStatus = kDeviceStatus; f.StartText = "Card locked"; }),
       kDeviceStatus, L"Card locked", 0},
      {"send: a start status with a text", true, 300, Faults([](auto& f) { f.StartStatus = kDeviceStatus; f.StartText = "Card locked"; }),
       kDeviceStatus, L"Card locked", 0},
      {"read: a dropped data block", false, 900, Faults([](auto& f) { f.DropBlock = 2; }), QRBCC_FT_DATA, L"", 0},
      {"send: a dropped data block fails the device's check", true, 900, Faults([](auto& f) { f.DropBlock = 2; }), 0x82010004u,
       L"Checksum error", 4},
      {"read: no end answer", false, 300, Faults([](auto& f) { f.NoEndAnswer = true; }), QRBCC_FT_NO_END, L"", 0},
      {"send: no end answer", true, 300, Faults([](auto& f) { f.NoEndAnswer = true; f.HangUp = true; }), QRBCC_FT_NO_END, L"", 2},
      {"read: a wrong CRC", false, 300, Faults([](auto& f) { f.WrongCrc = true; }), QRBCC_FT_CHECKSUM, L"", 0},
      {"send: storing without end", true, 0, Faults([](auto& f) { f.StoringEndless = true; }), QRBCC_FT_NOT_STORED, L"", 0},
  };
  for (const bool timerEnabled : {true, false}) {
    for (const auto& c : cases) {
      // The long storing wait (700 rounds of 10 ms) runs once.
      if (!timerEnabled && c.faults.StoringEndless) continue;
      SCOPED_TRACE(std::string(c.name) + (timerEnabled ? ", timer on" : ", timer off"));
      CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
      auto client = CcTest::ConnectedClient(false);
      client->SetTicksSend(0);
      client->SetTicksRead(150);
      client->SetRetries(2);
      client->SetUseInternalTimer(false);  // no polling round takes the device's blocks
      client->GetTimer()->SetEnabled(timerEnabled);
      const std::vector<std::uint8_t> file = Pattern(c.size);
      simulator->SetDeviceFile(0, "#Config", file);
      Qrbcssim_ns::TSimFaults faults;
      faults.Transfer = c.faults;
      simulator->SetFaults(faults);
      bool activeSeen = false;
      client->OnStatusChanged = [&](TQRBCommunicationClient* sender) {
        activeSeen = activeSeen || sender->GetTransferActive();
      };
      Platform::MemoryStream stream(file);
      const std::uint32_t result = c.send ? client->SendFile(stream, "#Config") : client->ReadFile(stream, "#Config");
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(client->GetErrorMsg(),
                c.errorMsg.empty() ? Qrbinfo_ns::InfoFormatter().GetMessageText(c.result) : c.errorMsg);
      EXPECT_TRUE(activeSeen);
      ExpectFrameUndone(*client, timerEnabled, 20);
      if (c.send) {
        EXPECT_EQ(SentOf(simulator, kDataID).size(), c.dataBlocks);
      }
      if (c.result == QRBCC_FT_CHECKSUM) {
        // The device hears of the checksum error through the end block's status.
        const auto verdicts = SentOf(simulator, kEndID);
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].Len, 10);
        EXPECT_EQ(U32(verdicts[0], 0), QRBCC_FT_CHECKSUM);
      }
    }
  }
  // A file the device does not have: its own status and text.
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  Platform::MemoryStream stream;
  EXPECT_EQ(client->ReadFile(stream, "missing.bin"), 0x82010002u);
  EXPECT_EQ(client->GetErrorMsg(), L"File not found");
  EXPECT_TRUE(SentOf(simulator, kDataID).empty());
}

// Blocks from the device are checked against their own length and the announced size.
TEST_F(FileTransferTest, HostileAnswerBlocksEndTheReadWithTheirCodes) {
  using Qrbcssim_ns::TSimBlock;
  const std::uint8_t kTag = 0;  // tag 0, so that bytes a short block lacks still match it
  const struct {
    const char* name;
    std::vector<TSimBlock> reply;
    std::uint32_t result;
  } cases[] = {
      {"a start text past its block",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 10, 200, 'x'})}, QRBCC_FT_NO_START},
      {"a start answer without its text length",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 10})}, QRBCC_FT_NO_START},
      {"a size above 512 MiB",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0x20, 0, 0, 1, 0})}, QRBCC_FT_NO_START},
      {"a data block under 5 bytes",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 10, 0}),
        CcTest::SimBlock(kDataID, {0, 0, 0, 0, kTag, 1, 2, 3}, -1, 0, 4)}, QRBCC_FT_DATA},
      {"an empty data block",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 10, 0}),
        CcTest::SimBlock(kDataID, {0, 0, 0, 0, kTag})}, QRBCC_FT_DATA},
      {"a chunk past the announced size",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 10, 0}),
        CcTest::SimBlock(kDataID, {0, 0, 0, 0, kTag, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}, QRBCC_FT_DATA},
      {"an end answer under 9 bytes",
       {CcTest::SimBlock(kStartID, {0, 0, 0, 0, kTag, 0x72, 0, 0, 0, 0, 0}),
        CcTest::SimBlock(kEndID, {0, 0, 0, 0, kTag, 0, 0, 0})}, QRBCC_FT_NO_END},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
    auto client = CcTest::ConnectedClient();
    client->SetTicksRead(150);
    client->SetRetries(1);
    Qrbcssim_ns::TSimBlockAnswer answer;
    answer.ID = kStartID;
    answer.Data = {0, 0, 0, 0, 0, 0x72};
    answer.Reply = c.reply;
    simulator->SetAnswers({answer});
    Platform::MemoryStream stream(std::vector<std::uint8_t>(4, 0xAA));
    std::uint32_t result = 0;
    const auto log = QrbTest::CaptureLog([&] { result = client->ReadFile(stream, "#Config"); });
    EXPECT_EQ(result, c.result);
    // The data blocks were taken and refused, not waited for in vain.
    EXPECT_EQ(QrbTest::AnyContains(log, L"does not fit 10 bytes"), c.result == QRBCC_FT_DATA);
    EXPECT_EQ(client->GetErrorMsg(), Qrbinfo_ns::InfoFormatter().GetMessageText(c.result));
    // Nothing past the announced size reached the stream; a refused start left it alone.
    EXPECT_LE(stream.Size(), 10);
    ExpectFrameUndone(*client, false, 20);
  }
}

TEST_F(FileTransferTest, ANameThatDoesNotFitAStartBlockIsRefusedUnsent) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  Platform::MemoryStream stream(Pattern(10));
  EXPECT_EQ(client->SendFile(stream, std::string(245, 'n')), QRBCC_FT_NO_START);
  EXPECT_EQ(client->ReadFile(stream, std::string(245, 'n')), QRBCC_FT_NO_START);
  EXPECT_TRUE(simulator->SentBlocks().empty());
  // 244 bytes fit: the device has no such file.
  EXPECT_EQ(client->ReadFile(stream, std::string(244, 'n')), 0x82010002u);
}

// The data blocks of another transfer (another tag) do not reach the file.
TEST_F(FileTransferTest, BlocksOfAParallelTransferAreSkipped) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  client->SetTicksRead(150);
  const std::vector<std::uint8_t> file = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  const std::uint32_t crc = Qrbutil_ns::CalcCrc32(file.data(), file.size());
  std::vector<std::uint8_t> mine = {0, 0, 0, 0, 4};
  mine.insert(mine.end(), file.begin(), file.end());
  Qrbcssim_ns::TSimBlockAnswer answer;
  answer.ID = kStartID;
  answer.Data = {0, 0, 0, 0, 0, 0x72};
  answer.Reply = {CcTest::SimBlock(kStartID, {0, 0, 0, 0, 4, 0x72, 0, 0, 0, 10, 0}),
                  CcTest::SimBlock(kDataID, {0, 0, 0, 0, 9, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'}),
                  CcTest::SimBlock(kEndID, {0, 0, 0, 0, 9, 1, 2, 3, 4}),
                  CcTest::SimBlock(kDataID, mine),
                  CcTest::SimBlock(kEndID, {0, 0, 0, 0, 4, static_cast<std::uint8_t>(crc >> 24),
                                            static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 8),
                                            static_cast<std::uint8_t>(crc)})};
  simulator->SetAnswers({answer});
  Platform::MemoryStream stream;
  EXPECT_EQ(client->ReadFile(stream, "#Config"), 0u) << Narrow(client->GetErrorMsg());
  EXPECT_EQ(stream.Bytes(), file);
  ExpectFrameUndone(*client, false, 20);
}

// The simulator as a process of its own, the data blocks in flight: a file sent and read back,
// a read whose end carries a wrong CRC, a send whose storing never ends, and a server killed
// in the middle of a send, which ends it with the data code at once instead of a hang.
TEST_F(FileTransferTest, WithTheSimulatorProcessEachTransferEndsWithItsCode) {
  CcTest::SimulatorProcess simulator(CcTest::kDeviceScenario);
  ASSERT_TRUE(simulator.Running());
  auto client = CcTest::ConnectedClient();
  client->SetTicksRead(500);
  const std::vector<std::uint8_t> file = Pattern(100000);
  Platform::MemoryStream stream(file);
  ASSERT_EQ(client->SendFile(stream, "#Config"), 0u) << Narrow(client->GetErrorMsg());
  Platform::MemoryStream back;
  ASSERT_EQ(client->ReadFile(back, "#Config"), 0u) << Narrow(client->GetErrorMsg());
  EXPECT_EQ(back.Bytes(), file);

  ASSERT_TRUE(simulator.SetFaults(R"({"transfer": {"wrongCrc": true}})"));
  Platform::MemoryStream wrong;
  EXPECT_EQ(client->ReadFile(wrong, "#Config"), QRBCC_FT_CHECKSUM);
  EXPECT_EQ(client->GetErrorMsg(), Qrbinfo_ns::InfoFormatter().GetMessageText(QRBCC_FT_CHECKSUM));
  ExpectFrameUndone(*client, false, 20);

  // An empty file waits its 700 rounds of 10 ms.
  ASSERT_TRUE(simulator.SetFaults(R"({"transfer": {"storingEndless": true}})"));
  Platform::MemoryStream empty;
  EXPECT_EQ(client->SendFile(empty, "#Config"), QRBCC_FT_NOT_STORED);
  ExpectFrameUndone(*client, false, 20);

  ASSERT_TRUE(simulator.SetFaults("{}"));
  client->SetRetries(2);
  client->SetTicksSendFailed(10);
  bool killed = false;
  client->OnProgress = [&](TQRBCommunicationClient*, int bytes, int, int) {
    if (!killed && bytes >= 50000) {
      killed = true;
      simulator.Kill();
    }
  };
  Platform::MemoryStream large(Pattern(1000000));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(client->SendFile(large, "#Config"), QRBCC_FT_DATA);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_TRUE(killed);
  EXPECT_EQ(client->GetErrorMsg(), Qrbinfo_ns::InfoFormatter().GetMessageText(QRBCC_FT_DATA));
  ExpectFrameUndone(*client, false, 20);
}
