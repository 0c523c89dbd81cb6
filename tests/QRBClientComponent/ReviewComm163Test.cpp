// The communication client and the simulator process on 127.0.0.1 after their mends: a client
// whose reconnect found no server answers state 8 (and 7 for the connection dialog) until a
// later call finds a server started anew, round after round; an older-generation record names
// its sender from its first word whatever the second holds; the simulator keeps no more than
// it was sent for many handles at once, keeps a bounded list of the calls it received, and a
// device handle's blocks go to the connection that opened it only; the session information
// names the computer by its fully qualified name.
#include <gtest/gtest.h>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "InProcessSimulator.h"
#include "Platform/Streams.h"
#include "Platform/Variant.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsg.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "SimulatorProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace ReviewComm163Case {

namespace {

// Two broadcasting devices of the newer generation, the first with a configuration file.
const char* const kComm163Studio = R"({
  "version": "5.2.0.0",
  "devices": [
    {"pid": "QRB9", "did": 7, "mac": 1090519295, "hardwareName": "CORE-X", "deviceName": "Studio 4",
     "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711},
    {"pid": "QRB9", "did": 8, "mac": 256, "hardwareName": "DESK-9", "deviceName": "Studio 5",
     "firmware": "9.2.1.0", "type": 1, "ip": "10.0.0.6", "ts": 815}
  ]
})";

// One device whose answers table answers data 1 at once.
const char* const kComm163Answering = R"({
  "version": "5.2.0.0",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 255, "deviceName": "Studio 4", "ip": "10.0.0.5"}],
  "blocks": {"answers": [
    {"id": "0x12340000", "data": [1], "reply": [{"id": "0x12350000", "data": [1, 2, 3]}]}
  ]}
})";

constexpr std::int32_t kComm163NotConnected = 11;
constexpr std::uint32_t kComm163StartID = 0x99000000u;
constexpr std::uint32_t kComm163DataID = 0x98000000u;

std::vector<std::uint8_t> Comm163Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

std::string Comm163Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A dialog that records that it was made and shown, and answers Cancel.
class Comm163Dialog : public IQRBConnectionDialog {
 public:
  explicit Comm163Dialog(int& shown) : shown_(shown) {}
  bool SetDeviceAddr(TDeviceAddr&) override { return true; }
  bool GetDeviceAddr(TDeviceAddr&) override { return false; }
  void SetCaption(const std::wstring&) override {}
  int ShowModal() override {
    ++shown_;
    return 2;
  }

 private:
  int& shown_;
};

}  // namespace

class ReviewComm163 : public ::testing::Test {
 protected:
  void SetUp() override {
    TUDPMsgV6::RegisterClass();
    TQRBCommunicationClient::ResetPopupState();
    setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
  }
  void TearDown() override { SetConnectionDialogFactory(nullptr); }
  QrbTest::ScratchFolder runtime_;
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

// A failed reconnect leaves state 8 with "QRBCS program init failed", and the next call that needs
// the server tries again, so that a restarted server is used without restarting the program.
// Two rounds of a server killed under a connected client: each time the client stays in state 8
// (CloseConnection does not make it "Not connected"), ShowConnectionDialog answers 7 without
// showing a dialog, calls in state 8 end quickly, and once a server runs again the device is
// found directly by FindBroadcastDevice, connected and its configuration read back.
TEST_F(ReviewComm163, EachFailedReconnectIsFinalUntilALaterCallFindsTheRestartedServer) {
  int dialogsShown = 0;
  int dialogsMade = 0;
  SetConnectionDialogFactory([&](TQRBCommunicationClient*, TQRBDeviceGeneration) {
    ++dialogsMade;
    return std::make_unique<Comm163Dialog>(dialogsShown);
  });
  auto server = std::make_unique<CcTest::SimulatorProcess>(kComm163Studio);
  ASSERT_TRUE(server->Running());
  TQRBCommunicationClient client(nullptr, false);
  client.SetDeviceGeneration(dgLM9900);
  ASSERT_EQ(client.GetStatus(), dcsDisconnected);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TDeviceAddr address;
    ASSERT_TRUE(client.FindBroadcastDevice(CcTest::kQRB9, 7, address));
    ASSERT_TRUE(client.OpenConnection(address));
    ASSERT_EQ(client.GetStatus(), dcsConnected);
    const std::vector<std::uint8_t> file = Comm163Pattern(3000 + 250 * round);
    Platform::MemoryStream sent(file);
    ASSERT_EQ(client.SendFile(sent, "#Config"), 0u) << Comm163Narrow(client.GetErrorMsg());

    server->Kill();
    server.reset();
    TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
    EXPECT_EQ(static_cast<int>(client.GetStatus()), 8);
    EXPECT_EQ(client.GetStatusText(), L"QRBCS program init failed");
    client.CloseConnection();
    EXPECT_EQ(static_cast<int>(client.GetStatus()), 8) << "closing gives no \"Not connected\"";
    TDeviceAddr none;
    const int shownBefore = dialogsShown;
    EXPECT_EQ(client.ShowConnectionDialog(none, false), 7);
    EXPECT_EQ(dialogsShown, shownBefore) << "no empty dialog is shown in state 8";
    // Calls while no server listens fail quickly and leave state 8.
    const auto started = std::chrono::steady_clock::now();
    TDeviceAddr lost;
    EXPECT_FALSE(client.FindBroadcastDevice(CcTest::kQRB9, 7, lost));
    Platform::MemoryStream nothing;
    EXPECT_NE(client.ReadFile(nothing, "#Config"), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(static_cast<int>(client.GetStatus()), 8);

    // A server started again is used by the next call that needs one.
    server = std::make_unique<CcTest::SimulatorProcess>(kComm163Studio);
    ASSERT_TRUE(server->Running());
    TDeviceAddr found;
    ASSERT_TRUE(client.FindBroadcastDevice(CcTest::kQRB9, 7, found)) << "state " << client.GetStatus();
    EXPECT_EQ(client.GetStatus(), dcsDisconnected);
    EXPECT_EQ(client.GetStatusText(), L"Not connected");
    ASSERT_TRUE(client.OpenConnection(found));
    EXPECT_EQ(client.GetStatus(), dcsConnected);
    // The new server's device has its own file again; what is sent now reads back.
    Platform::MemoryStream again(file);
    ASSERT_EQ(client.SendFile(again, "#Config"), 0u) << Comm163Narrow(client.GetErrorMsg());
    Platform::MemoryStream back;
    ASSERT_EQ(client.ReadFile(back, "#Config"), 0u) << Comm163Narrow(client.GetErrorMsg());
    EXPECT_EQ(back.Bytes(), file);
    // With a server, the dialog is asked for again.
    TDeviceAddr chosen = found;
    EXPECT_EQ(client.ShowConnectionDialog(chosen, false), 2);
    EXPECT_EQ(dialogsShown, shownBefore + 1);
  }
  (void)dialogsMade;
}

// The older generation's error record carries its sender's IP in its first word. A second
// word that holds another address (a record of a sender that fills both) does not name it.
TEST_F(ReviewComm163, AnOlderErrorRecordIsNamedByItsFirstWordWhateverTheSecondHolds) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  TQRBCommunicationClient client(nullptr, true);
  client.SetDeviceGeneration(dgLM8800);
  client.SetPeriodicReadBroadcasts(true);
  client.SetPeriodicReadTimestamps(false);
  std::vector<std::pair<std::uint32_t, std::wstring>> errors;
  client.OnErrorMsgReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, TMessageSource& source,
                                  std::uint32_t ip) { errors.emplace_back(ip, source.Text); };
  const struct {
    std::uint32_t first;
    std::uint32_t second;
    const wchar_t* named;
  } cases[] = {
      {0x0A000009u, 0x0A00004Du, L"10.0.0.9"},
      {0xC0A80117u, 0xFFFFFFFFu, L"192.168.1.23"},
      {0x0A0A0A0Au, 0x00000000u, L"10.10.10.10"},
  };
  for (const auto& c : cases) {
    TUDPMsg record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, &c.first, sizeof c.first);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 4, &c.second, sizeof c.second);
    QRBCANBlock block = CcTest::Block(0x0F100001u, {4, 5});
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 16, &block, sizeof record - 16);
    simulator->QueueLegacyRecord(record);
  }
  client.OnTimer(nullptr);
  ASSERT_EQ(errors.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errors[i].first, cases[i].first);
    EXPECT_EQ(errors[i].second, cases[i].named);
  }
}

// The device announcement read from an older record: sender IP from byte 0, serial number
// from byte 12, DID 16, PID 20, time stamp 24, name 28 (the record's row offsets), as the
// record the simulator process lists carries them.
TEST_F(ReviewComm163, AnOlderAnnouncementOfTheSimulatorProcessReadsEachFieldFromItsOffset) {
  CcTest::SimulatorProcess simulator(R"({"version": "5.2.0.0",
    "legacy": [{"ip": "10.0.3.21", "mac": 4660, "did": 6, "pid": "LM88", "ts": 321, "name": "Far Desk"}]})");
  ASSERT_TRUE(simulator.Running());
  TQRBCommunicationClient client(nullptr, true);
  std::vector<TUDPMsg> records;
  ASSERT_TRUE(client.ReadUDPBroadCasts(records));
  ASSERT_EQ(records.size(), 1u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&records[0]);
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
  };
  EXPECT_EQ(word(0), 0x0A000315u);
  EXPECT_EQ(word(12), 4660u);
  EXPECT_EQ(word(16), 6u);
  EXPECT_EQ(word(20), 0x4C4D3838u);
  EXPECT_EQ(word(24), 321u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 28), 8), "Far Desk");
  EXPECT_EQ(LegacyRecordSenderIP(records[0]), 0x0A000315u);
  EXPECT_EQ(LegacyRecordName(records[0]), L"Far Desk");
  EXPECT_EQ(client.GetDeviceNameByIP(0x0A000315u), L"Far Desk");
}

// A record whose length word at byte 172 is 0 still names its sender and device: nothing bounds
// the announcement's fields by that word, so they are read from their offsets whatever it says.
TEST(ReviewComm163Records, AnAnnouncementWhoseLengthWordIsZeroStillGivesItsNameAndAddress) {
  TUDPMsg record = MakeLegacyBroadcastRecord({0x0A000109u, 77, 3, 0x4C4D3838u, 99, "Old Desk"});
  ASSERT_EQ(LegacyRecordName(record), L"Old Desk");
  record.DataLen = 0;
  EXPECT_EQ(LegacyRecordName(record), L"Old Desk");
  EXPECT_EQ(LegacyRecordSenderIP(record), 0x0A000109u);
}

namespace {

Platform::Variant Comm163Address(std::uint32_t mac) {
  TDeviceAddr address;
  address.CK = dckBroadcast;
  address.MAC = mac;
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(BlockObjectToBytes(&address, bytes));
  return Platform::Variant::FromBytes(std::move(bytes));
}

bool Comm163Send(IQRBCSIntfV5& server, std::uint32_t handle, const QRBCANBlock& block) {
  Platform::Variant value;
  if (!CANBlock2Variant(block, value)) return false;
  std::int32_t state = 0;
  return server.SendBlock(handle, value, state) >= 0 && state == 0;
}

bool Comm163Read(IQRBCSIntfV5& server, std::uint32_t handle, std::uint32_t waitMs,
                 QRBCANBlock& block, std::int32_t& state) {
  Platform::Variant value;
  if (server.ReadBlockEx(handle, waitMs, value, state) < 0 || state != 0) return false;
  std::memset(&block, 0, sizeof block);
  return Variant2CANBlock(value, block);
}

QRBCANBlock Comm163WriteStart(std::uint32_t size, const std::string& name) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = kComm163StartID;
  block.Data[5] = 0x77;
  for (int i = 0; i < 4; ++i) block.Data[6 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  block.Data[10] = static_cast<std::uint8_t>(name.size());
  std::memcpy(block.Data + 11, name.data(), name.size());
  block.Len = static_cast<std::uint8_t>(11 + name.size());
  return block;
}

QRBCANBlock Comm163Data(std::uint8_t tag, std::uint32_t offset) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = kComm163DataID;
  for (int i = 0; i < 4; ++i) block.Data[i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
  block.Data[4] = tag;
  std::memset(block.Data + 5, 0x5A, 250);
  block.Len = 255;
  return block;
}

std::size_t Comm163Lines(const std::wstring& text) {
  std::size_t lines = 0;
  for (wchar_t c : text) lines += c == L'\n' ? 1 : 0;
  return lines;
}

}  // namespace

// The simulator keeps no more than it was sent. Forty handles of one connection each declare a write of 64 MiB (2.5 GiB in all)
// and send three blocks, at its start, its middle and its end: the simulator stays alive, its
// resident memory grows by little, and it still answers.
TEST_F(ReviewComm163, FortyHandlesWithHugeDeclaredFilesAddOnlyWhatWasSent) {
  CcTest::SimulatorProcess simulator(kComm163Answering);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> server;
  ASSERT_GE(CreateQRBCSIntfV5(server), 0);
  const std::uint64_t before = simulator.ResidentKiB();
  ASSERT_GT(before, 0u);
  constexpr std::uint32_t kDeclared = 64u * 1024u * 1024u;
  int accepted = 0;
  int opened = 0;
  for (std::uint32_t handle = 0x7400; handle < 0x7400 + 40; ++handle) {
    SCOPED_TRACE(handle);
    std::int32_t state = -1;
    ASSERT_GE(server->OpenConnection(handle, Comm163Address(255), state), 0);
    if (state != 0) continue;  // a bound on handles, refused clearly
    ++opened;
    ASSERT_TRUE(Comm163Send(*server, handle, Comm163WriteStart(kDeclared, "big.bin")));
    QRBCANBlock answer;
    ASSERT_TRUE(Comm163Read(*server, handle, 1000, answer, state));
    const std::uint32_t status = static_cast<std::uint32_t>(answer.Data[0]) << 24 |
                                 static_cast<std::uint32_t>(answer.Data[1]) << 16 |
                                 static_cast<std::uint32_t>(answer.Data[2]) << 8 | answer.Data[3];
    if (status != 0) continue;  // refused clearly: nothing kept
    ++accepted;
    for (std::uint32_t offset : {0u, kDeclared / 2, kDeclared - 250})
      Comm163Send(*server, handle, Comm163Data(answer.Data[4], offset));
  }
  std::int32_t state = 0;
  Platform::Variant value;
  EXPECT_GE(server->ReadBlock2(0x7400, value, state), 0) << "the simulator still answers";
  ASSERT_TRUE(simulator.Running());
  const std::uint64_t after = simulator.ResidentKiB();
  RecordProperty("opened", opened);
  RecordProperty("accepted", accepted);
  RecordProperty("grown_kib", static_cast<int>(after > before ? after - before : 0));
  EXPECT_GT(after, 0u) << "the simulator is gone";
  EXPECT_LT(after, before + 32u * 1024u)
      << opened << " handles opened, " << accepted << " writes accepted; resident KiB before " << before << ", after " << after;
}

// The simulator's list of received calls is bounded. Many calls leave a list of no more lines
// than half as many calls left, and the latest call is in it.
TEST_F(ReviewComm163, TheSimulatorsListOfReceivedCallsIsBoundedAndKeepsTheLatest) {
  CcTest::SimulatorProcess simulator(kComm163Answering);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> server;
  ASSERT_GE(CreateQRBCSIntfV5(server), 0);
  constexpr std::uint32_t kHandle = 0x7500;
  std::int32_t state = -1;
  ASSERT_GE(server->OpenConnection(kHandle, Comm163Address(255), state), 0);
  Platform::Variant value;
  std::size_t half = 0;
  std::uint64_t residentAtHalf = 0;
  constexpr int kCalls = 220000;
  for (int call = 1; call <= kCalls; ++call) {
    server->ReadBlock2(kHandle, value, state);
    if (call == kCalls / 2) {
      half = Comm163Lines(simulator.Received());
      residentAtHalf = simulator.ResidentKiB();
    }
  }
  // Taken before the list is asked for again: the answer's own text is as large as the list.
  const std::uint64_t residentAtEnd = simulator.ResidentKiB();
  std::int32_t closeState = 0;
  server->CloseConnection(kHandle, closeState);
  const std::wstring all = simulator.Received();
  const std::size_t lines = Comm163Lines(all);
  EXPECT_GT(half, 0u);
  EXPECT_LE(lines, half) << "after " << kCalls / 2 << " calls " << half << " lines, after "
                         << kCalls << " calls " << lines;
  EXPECT_LT(lines, static_cast<std::size_t>(kCalls));
  EXPECT_NE(all.rfind(L"CloseConnection"), std::wstring::npos) << "the latest call is kept";
  // The list is full by the half: the second half of the calls adds no memory to speak of.
  if (!QrbTest::kUnderSanitizer) {
    EXPECT_LT(residentAtEnd, residentAtHalf + 4u * 1024u);
  }
}

// A device handle belongs to the connection that opened it. While another
// connection polls the owner's handle (and is told 11), the blocks the owner's device answers
// still reach the owner, and a write start that the other sends under the handle starts no
// transfer for the owner.
TEST_F(ReviewComm163, AnotherConnectionPollingAHandleTakesNoneOfItsOwnersBlocks) {
  CcTest::SimulatorProcess simulator(kComm163Answering);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> owner;
  std::shared_ptr<IQRBCSIntfV5> other;
  ASSERT_GE(CreateQRBCSIntfV5(owner), 0);
  ASSERT_GE(CreateQRBCSIntfV5(other), 0);
  constexpr std::uint32_t kHandle = 0x7600;
  std::int32_t state = -1;
  ASSERT_GE(owner->OpenConnection(kHandle, Comm163Address(255), state), 0);
  ASSERT_EQ(state, 0);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Comm163Send(*owner, kHandle, CcTest::Block(0x12340000u, {1})));
    Platform::Variant stolen;
    std::int32_t otherState = 0;
    EXPECT_GE(other->ReadBlockEx(kHandle, 50, stolen, otherState), 0);
    EXPECT_EQ(otherState, kComm163NotConnected);
    QRBCANBlock answer;
    ASSERT_TRUE(Comm163Read(*owner, kHandle, 1000, answer, state)) << "state " << state;
    const std::uint32_t id = answer.ID;
    EXPECT_EQ(id, 0x12350000u);
    EXPECT_EQ(answer.Len, 3);
  }
  // The other's write start under the owner's handle is refused; the owner gets no answer of it.
  EXPECT_FALSE(Comm163Send(*other, kHandle, Comm163WriteStart(1000, "x.bin")));
  Platform::Variant value;
  EXPECT_GE(owner->ReadBlockEx(kHandle, 100, value, state), 0);
  EXPECT_EQ(state, 7) << "no block for the owner";
}

namespace {

std::wstring Comm163FullyQualifiedName() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return L"";
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_family = AF_UNSPEC;
  addrinfo* found = nullptr;
  std::string name = host;
  if (::getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
    if (found->ai_canonname && *found->ai_canonname) name = found->ai_canonname;
    ::freeaddrinfo(found);
  }
  return std::wstring(name.begin(), name.end());
}

}  // namespace

// The session info names the computer fully: the
// user and the fully qualified DNS name as "%s|%s|", then the MAC words of the devices seen in
// hexadecimal, separated by ";"; false.
TEST_F(ReviewComm163, TheSessionInfoNamesTheComputerByItsFullyQualifiedNameAndListsTheDevices) {
  CcTest::SimulatorProcess simulator(kComm163Studio);
  ASSERT_TRUE(simulator.Running());
  TQRBCommunicationClient client(nullptr, false);
  std::wstring info = L"pre:";
  EXPECT_FALSE(client.GetSessionInfo(info));
  ASSERT_EQ(info.rfind(L"pre:", 0), 0u) << "appended";
  const std::wstring rest = info.substr(4);
  const std::size_t bar1 = rest.find(L'|');
  ASSERT_NE(bar1, std::wstring::npos) << Comm163Narrow(info);
  const std::size_t bar2 = rest.find(L'|', bar1 + 1);
  ASSERT_NE(bar2, std::wstring::npos) << Comm163Narrow(info);
  EXPECT_EQ(Comm163Narrow(rest.substr(bar1 + 1, bar2 - bar1 - 1)),
            Comm163Narrow(Comm163FullyQualifiedName()));
  const std::wstring macs = rest.substr(bar2 + 1);
  EXPECT_TRUE(macs == L"410000ff;100" || macs == L"100;410000ff") << Comm163Narrow(macs);
}

}  // namespace ReviewComm163Case
