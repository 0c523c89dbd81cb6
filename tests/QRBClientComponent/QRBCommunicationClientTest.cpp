// The communication client against the simulator program: server connection and its states,
// device connections, broadcasts, server commands and the faults a server can show.
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSUpdate.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#ifdef QRB_CC_WITH_APPLICATION
#include "QRBMPData/Project/MPAppBase.h"
#endif
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/Util.h"
#include "SimulatorProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace {

// Two broadcasting devices (serial numbers 255 and 256 in their low 24 bits), one older
// record, one logic state, pending messages, answers and texts.
const char* const kStudio = R"({
  "version": "5.2.0.0",
  "location": "/opt/qrb/QRBCS",
  "devices": [
    {"pid": "QRB9", "did": 7, "mac": 1090519295, "hardwareName": "CORE-X", "deviceName": "Studio 4",
     "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711},
    {"pid": "QRB9", "did": 8, "mac": 256, "hardwareName": "DESK-9", "deviceName": "Studio 5",
     "firmware": "9.2.1.0", "type": 1, "ip": "10.0.0.6", "ts": 815, "comPort": 3}
  ],
  "legacy": [{"ip": "10.0.1.9", "mac": 77, "did": 3, "pid": "LM88", "ts": 99, "name": "Old Desk  "}],
  "logic": [{"ip": "10.0.0.5", "pid": "QRB9", "did": 7, "base": 0, "states": [1, 2]}],
  "pending": {"v6": [{"pid": "QRB9", "did": 9}], "legacy": [{"did": 1}]},
  "http": [{"uri": "http://127.0.0.1/catalogue", "method": "GET", "code": 200, "data": "{\"items\":[]}"}],
  "commands": [{"code": 5, "text": "QRBCS 5.2.0.0 ready"}]
})";

// A server that answers the version query but lists no devices, records or commands, for tests
// where the contents must stay empty or do not matter.
const char* const kEmpty = R"({"version": "5.2.0.0"})";

// The faults text is pasted in as it stands, so it must be one complete JSON value; a malformed
// one spoils the whole scenario. The single device has MAC 5, which a test can use to show that a
// refusal does not come from an unknown device.
std::string WithFaults(const std::string& faults) {
  return std::string(R"({"version": "5.2.0.0", "devices": [{"pid": "QRB9", "did": 7, "mac": 5}], "faults": )") +
         faults + "}";
}

// Counts whole lines, so a command whose name merely ends in the wanted text is not counted. In
// "A\nBA\n" the line "A" is found at 0 and at 3; the second match follows a B and is dropped,
// giving 1. A last line without a line break is not counted either.
int Count(const std::wstring& text, const std::wstring& line) {
  int count = 0;
  for (std::size_t at = text.find(line + L"\n"); at != std::wstring::npos; at = text.find(line + L"\n", at + 1))
    if (at == 0 || text[at - 1] == L'\n') ++count;
  return count;
}

}  // namespace

// The tests build the simulator before the client, because the client contacts the server in its
// constructor. The client is then also destroyed first, while the simulator object still exists.
// The members here are built before SetUp runs and outlive both.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the application's start-up does, so that the server's lists read into messages.
    TUDPMsgV6::RegisterClass();
    // The memory of boxes already shown belongs to the class, not to one client. Without the
    // reset, a box from an earlier test could suppress the one a later test expects.
    TQRBCommunicationClient::ResetPopupState();
    // The lock between programs in a folder of this test's own.
    setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
  }
  // Declared first and therefore destroyed last, so the folder is still there while the other
  // members are taken down.
  QrbTest::ScratchFolder runtime_;
  QrbTest::TFrameworkScope framework_;
  // Holds the codes of the boxes in the order they appeared. Tests compare the whole list, so an
  // extra, repeated or swapped box fails them too.
  QrbTest::MessageBoxRecorder boxes_;
};

namespace {

// The first broadcasting device, as the connection dialog would hand it over.
TDeviceAddr StudioAddress(TQRBCommunicationClient& client, std::uint32_t did = 7) {
  // A function that returns a value cannot use ASSERT, so a failed look-up is recorded here and
  // the address goes back as the call left it. The caller's own check on OpenConnection has to
  // stop the test.
  TDeviceAddr address;
  EXPECT_TRUE(client.FindBroadcastDevice(static_cast<std::uint32_t>(Qrbutil_ns::FourCCToInt("QRB9")), did, address));
  return address;
}

}  // namespace

TEST_F(ClientTest, ConstructionConnectsOpenAndCloseMoveBetween100And101) {
  CcTest::SimulatorProcess simulator(kStudio);
  ASSERT_TRUE(simulator.Running());
  TQRBCommunicationClient client(nullptr, false);
  // This state already means that the server answered: "Not connected" is about the device. A
  // client that could not reach its server is in dcsCOMInitializationFailed instead.
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_EQ(client.GetStatusText(), L"Not connected");
  ASSERT_NE(client.GetTimer(), nullptr);
  EXPECT_EQ(client.GetTimer()->GetName(), L"QRB_CCPoll_TIMER");
  EXPECT_TRUE(client.GetTimer()->GetEnabled());
  EXPECT_EQ(client.GetTimer()->GetInterval(), 20u);

  client.SetShortClient(L"MPX");
  TDeviceAddr address = StudioAddress(client);
  EXPECT_EQ(address.CK, dckBroadcast);
  EXPECT_EQ(address.IP, 0x0A000005u);
  // The scenario's 1090519295 is 0x410000FF. The address keeps the low 24 bits, here 255, and
  // GetSerialNr gives the same number once connected.
  EXPECT_EQ(address.MAC, 0xFFu);
  EXPECT_EQ(address.FirmwareVersion, 0x09020100u);
  EXPECT_EQ(address.Name.GetText(), L"Studio 4");
  ASSERT_TRUE(client.OpenConnection(address));
  EXPECT_EQ(client.GetStatus(), dcsConnected);
  EXPECT_EQ(client.GetStatusText(), L"Connected");
  // The short name set on the client before the look-up stands in the caller's own address object
  // by now, so the object passed in is not left as a plain input.
  EXPECT_EQ(address.Client.GetText(), L"MPX");
  EXPECT_EQ(client.GetSerialNr(), 0xFFu);
  EXPECT_EQ(client.GetHostIP(), 0x0A000005u);
  EXPECT_EQ(client.GetHostname(), L"10.0.0.5");
  EXPECT_EQ(client.GetConnectionKind(), dckBroadcast);
  EXPECT_TRUE(client.GetTimer()->GetEnabled());

  EXPECT_TRUE(client.CloseConnection());
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);

  // An address whose device the server does not know.
  TDeviceAddr unknown;
  // A valid kind with a MAC that the scenario does not list. The call fails, but the server
  // connection is kept, so the state remains dcsDisconnected and no box appears.
  unknown.CK = dckBroadcast;
  unknown.MAC = 0x123456;
  EXPECT_FALSE(client.OpenConnection(unknown));
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  TDeviceAddr none;
  EXPECT_FALSE(client.OpenConnection(none));
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(ClientTest, ConstructionSetsTheDefaultsAndEachClientItsOwnHandle) {
  CcTest::SimulatorProcess simulator(kEmpty);
  TQRBCommunicationClient client(nullptr, false);
  // The second argument marks an internal client. It gets no timer, as checked below, so nothing
  // polls on its behalf and tests using one see just the traffic of their own calls.
  TQRBCommunicationClient internal(nullptr, true);
  EXPECT_EQ(client.GetCOMPort(), 1);
  EXPECT_EQ(client.GetUDPPort(), 2009);
  EXPECT_EQ(client.GetTCPPort(), 2008);
  EXPECT_EQ(client.GetHostname(), L"127.0.0.1");
  EXPECT_EQ(client.GetRetries(), 5u);
  EXPECT_EQ(client.GetTicksSend(), 10u);
  EXPECT_EQ(client.GetTicksSendFailed(), 200u);
  EXPECT_EQ(client.GetTicksRead(), 300u);
  EXPECT_EQ(client.GetTicksNoCANReceived(), 300u);
  EXPECT_EQ(client.GetTicksPopupMessage(), 60000u);
  EXPECT_EQ(client.GetTimerInterval(), 20u);
  EXPECT_TRUE(client.GetUseInternalTimer());
  EXPECT_TRUE(client.GetPeriodicReadBroadcasts());
  EXPECT_TRUE(client.GetPeriodicReadTimestamps());
  EXPECT_EQ(client.GetDeviceGeneration(), dgLM8800);
  EXPECT_EQ(client.GetConnectionCategory(), ccMaintainance);
  EXPECT_EQ(client.GetConnectionKind(), dckNone);
  EXPECT_EQ(client.GetConnectionType(), dctUnknown);
  EXPECT_FALSE(client.GetTransferActive());
  EXPECT_TRUE(client.GetOptions().empty());
  EXPECT_NE(client.GetClientHandle(), 0u);
  EXPECT_NE(client.GetClientHandle(), internal.GetClientHandle());
  EXPECT_EQ(internal.GetTimer(), nullptr);
  EXPECT_EQ(internal.GetStatus(), dcsDisconnected);

  client.SetTransferActive(true);
  // The number given to a transfer is not fixed, so only its range is checked: 255 is outside it.
  // Ending the transfer puts the number back to 0.
  EXPECT_LE(client.GetFileTransferID(), 254u);
  client.SetTransferActive(false);
  EXPECT_EQ(client.GetFileTransferID(), 0u);
}

TEST(ClientNames, StatesAndServerStatesHaveTheirNames) {
  // The same number goes through both naming functions. The client's knows 8 and the values from
  // 100, while the server's also names 0 to 25, so 7 is unknown to one and dssNoNewMessages to the
  // other. 26 and -1 lie just outside and show the shared fallback, which carries the number.
  const struct {
    std::int32_t value;
    const wchar_t* client;
    const wchar_t* server;
  } cases[] = {
      {0, L"UNKONWN QRBClientStatus(0)", L"dssOK"},
      {7, L"UNKONWN QRBClientStatus(7)", L"dssNoNewMessages"},
      {8, L"dcsCOMInitializationFailed", L"dssCOMInitializationFailed"},
      {13, L"UNKONWN QRBClientStatus(13)", L"dssRecipientUnknown"},
      {25, L"UNKONWN QRBClientStatus(25)", L"dssUDPSendFailed"},
      {26, L"UNKONWN QRBClientStatus(26)", L"UNKONWN QRBClientStatus(26)"},
      {100, L"dcsDisconnected", L"dcsDisconnected"},
      {103, L"dcsInvalidCANBlock", L"dcsInvalidCANBlock"},
      {104, L"dcsCOMInterfaceBroken", L"dcsCOMInterfaceBroken"},
      {-1, L"UNKONWN QRBClientStatus(-1)", L"UNKONWN QRBClientStatus(-1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetClientStatusName(c.value), c.client) << c.value;
    EXPECT_EQ(GetServerStateName(c.value), c.server) << c.value;
  }
}

TEST_F(ClientTest, OneFailedReadReconnectsOnceAndALaterOneAgain) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_EQ(client.GetStatus(), dcsDisconnected);
  int changes = 0;
  client.OnStatusChanged = [&](TQRBCommunicationClient*) { ++changes; };
  // Dereferencing the unique_ptr makes an lvalue of the returned address, which can bind to a
  // non-const reference. The object lives until the end of the full expression, long enough for
  // the call.
  ASSERT_TRUE(client.OpenConnection(*std::make_unique<TDeviceAddr>(StudioAddress(client))));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Reads are counted afresh from here, so the same list makes the first read of the second
    // round fail as well.
    ASSERT_TRUE(simulator.SetFaults(R"({"failReads": [1]})"));
    // Drops the commands of connecting and of the previous round; the counts below then cover a
    // single failed call.
    simulator.ClearReceived();
    TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    // The call reports failure although the reconnect behind it succeeds. The caller has to ask
    // again, as the second read of the round does.
    EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
    // The device connection went with the server connection.
    EXPECT_EQ(client.GetStatus(), dcsDisconnected);
    const std::wstring received = simulator.Received();
    // The version is asked once for each connect, so one GetVersion line stands for exactly one
    // reconnect.
    EXPECT_EQ(Count(received, L"GetVersion"), 1) << received;
    EXPECT_EQ(Count(received, L"ReadUDPV6"), 1) << received;
    EXPECT_TRUE(client.ReadUDPBroadCastsV6(list));
    EXPECT_EQ(list.Size(), 3u);
  }
  // A lower bound, since the second round starts without a device connection and the number of
  // reports in between is not part of the rule.
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(ClientTest, AFailureDuringTheReconnectBreaksTheInterfaceWithOneBox) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_EQ(client.GetStatus(), dcsDisconnected);
  // The first read fails, and the reconnect's own read of pending messages too.
  ASSERT_TRUE(simulator.SetFaults(R"({"failReads": [1, 2]})"));
  simulator.ClearReceived();
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  EXPECT_EQ(client.GetStatus(), dcsCOMInterfaceBroken);
  EXPECT_EQ(client.GetStatusText(), L"QRBCS program not responding. Restart the software.");
  EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{QRBCC_MSG_NOT_RESPONDING});
  // The reconnect got as far as the version answer before its read failed. The count also shows
  // that the broken reconnect is not tried a second time within the same call.
  EXPECT_EQ(Count(simulator.Received(), L"GetVersion"), 1);

  // The server answered the reconnect, so a later failure reconnects again; within
  // TicksPopupMessage its broken reconnect shows no second box.
  ASSERT_TRUE(simulator.SetFaults(R"({"failReads": [1, 2]})"));
  simulator.ClearReceived();
  // The older single-record read is used this time, to show that it recovers and fails in the same
  // way as the list read above.
  TUDPMsg record;
  EXPECT_FALSE(client.ReadUDPBroadCast(record));
  EXPECT_EQ(client.GetStatus(), dcsCOMInterfaceBroken);
  EXPECT_EQ(boxes_.codes.size(), 1u);
  EXPECT_EQ(Count(simulator.Received(), L"GetVersion"), 1);
}

TEST_F(ClientTest, NoBoxWhenTicksPopupMessageIsZero) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  // Zero switches the box off instead of letting it repeat without a pause. It is set after
  // construction, which is early enough because the first connect succeeds; the state still
  // becomes dcsCOMInterfaceBroken.
  client.SetTicksPopupMessage(0);
  ASSERT_TRUE(simulator.SetFaults(R"({"failReads": [1, 2]})"));
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  EXPECT_EQ(client.GetStatus(), dcsCOMInterfaceBroken);
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(ClientTest, ADroppedConnectionIsOneReconnect) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  // Here the server ends the connection instead of answering with an error. The client treats both
  // alike: the running call fails, one reconnect follows, and the next call works.
  ASSERT_TRUE(simulator.SetFaults(R"({"dropAfter": 1})"));
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_TRUE(client.ReadUDPBroadCastsV6(list));
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(ClientTest, ASimulatorKilledUnderTheClientEndsInState8WithoutAHang) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_TRUE(client.OpenConnection(*std::make_unique<TDeviceAddr>(StudioAddress(client))));
  simulator.Kill();
  // The clock covers the failed reconnect and the calls after it, so a wait hidden in any of them
  // counts towards the 30 seconds.
  const auto start = std::chrono::steady_clock::now();
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  // The reconnect finds no server and, without the program's installer service, cannot
  // start one: the client says so, and no "not responding" box follows.
  EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  EXPECT_EQ(client.GetStatusText(), L"QRBCS program init failed");
  const std::vector<std::uint32_t> expected{0xA1010012u};
  EXPECT_EQ(boxes_.codes, expected);
  // Nothing to talk to: every later call fails at once, quietly, and the state stays.
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  // Closing succeeds when a server is there, as other tests show, but in state 8 it answers false
  // and does not move the state back to dcsDisconnected.
  EXPECT_FALSE(client.CloseConnection());
  EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  TDeviceAddr chosen;
  EXPECT_EQ(client.ShowConnectionDialog(chosen, false), 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(boxes_.codes, expected);
}

TEST_F(ClientTest, AServerStartedAgainAfterAFailedReconnectIsUsedByTheNextCall) {
  // Held in an optional so that one server can end and another begin while the same client lives
  // on.
  std::optional<CcTest::SimulatorProcess> simulator;
  simulator.emplace(kStudio);
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_TRUE(client.OpenConnection(*std::make_unique<TDeviceAddr>(StudioAddress(client))));
  simulator->Kill();
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  ASSERT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  simulator.reset();

  simulator.emplace(kStudio);
  ASSERT_TRUE(simulator->Running());
  int changes = 0;
  client.OnStatusChanged = [&](TQRBCommunicationClient*) { ++changes; };
  // State 8 is not final. This call first connects again and then does its own work, so it
  // succeeds at once, unlike a read that fails on a live connection and has to be repeated.
  EXPECT_TRUE(client.ReadUDPBroadCastsV6(list));
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_EQ(client.GetStatus(), dcsDisconnected);
  EXPECT_EQ(client.GetStatusText(), L"Not connected");
  EXPECT_GE(changes, 1);
  // The new server knows nothing of the device connection opened before the kill, and the client
  // does not restore it, so it is opened anew.
  EXPECT_TRUE(client.OpenConnection(*std::make_unique<TDeviceAddr>(StudioAddress(client))));
  EXPECT_EQ(client.GetStatus(), dcsConnected);
  EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{0xA1010012u});
}

TEST_F(ClientTest, AccessDeniedAtCreationLeavesState8AndTheServerUntouched) {
  CcTest::SimulatorProcess simulator(WithFaults(R"({"accessDenied": true})"));
  TQRBCommunicationClient client(nullptr, false);
  EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  EXPECT_EQ(client.GetStatusText(), L"QRBCS program init failed");
  EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{QRBCC_MSG_ACCESS_DENIED});

  // One argument for each kind of call below. MAC 5 is a device this server has, so the refusal
  // can only come from the client's state.
  TDeviceAddr address;
  address.CK = dckBroadcast;
  address.MAC = 5;
  std::wstring text;
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  TUDPMsg record;
  std::vector<TUDPMsg> records;
  TUDPMsgV6 message(nullptr);
  EXPECT_FALSE(client.OpenConnection(address));
  EXPECT_FALSE(client.CloseConnection());
  EXPECT_FALSE(client.RequestHttp(text, L"http://127.0.0.1/", L"", L"GET"));
  EXPECT_FALSE(client.CSCMD_TextResult(5, text));
  EXPECT_FALSE(client.GetServerLocation(text));
  EXPECT_FALSE(client.FindBroadcastDevice(0, 7, address));
  // This method has no separate failure result: 0 stands both for a device that is not listed and
  // for a server that cannot be asked.
  EXPECT_EQ(client.GetDeviceTimeStamp(0, 7), 0u);
  EXPECT_FALSE(client.ReadUDPBroadCastsV6(list));
  EXPECT_FALSE(client.ReadUDPBroadCasts(records));
  EXPECT_FALSE(client.ReadUDPBroadCast(record));
  EXPECT_FALSE(client.ReadUDPV6(message));
  EXPECT_FALSE(client.GetSessionInfo(text));
  // The filter setters return nothing. They are called so that the empty command list below also
  // proves that they send nothing in this state.
  client.SetFilter(0x100);
  client.SetFilterMask(0xF00);
  // Without a server the look-up still gives usable text, the address in dotted form.
  EXPECT_EQ(client.GetDeviceNameByIP(0x0A000005u), L"10.0.0.5");
  EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  EXPECT_EQ(simulator.Received(), L"");
  EXPECT_EQ(boxes_.codes.size(), 1u);
}

TEST_F(ClientTest, AServerThatRefusesOrIsMissingLeavesState8) {
  // Kept outside the block, because the number is needed after the simulator that used it has
  // gone.
  std::uint16_t port = 0;
  {
    CcTest::SimulatorProcess simulator(WithFaults(R"({"refuse": true})"));
    port = simulator.Port();
    // This client is not internal, so after the refusal it goes on to try an installation, and
    // that attempt raises the box checked below.
    TQRBCommunicationClient client(nullptr, false);
    EXPECT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  }
  // Without the program's installer service there is no server to install.
  EXPECT_EQ(boxes_.codes, std::vector<std::uint32_t>{0xA1010012u});
  boxes_.codes.clear();
  // Nothing listens on the port the simulator had; an internal client installs nothing.
  SetQRBCSServerPort(port);
  TQRBCommunicationClient alone(nullptr, true);
  EXPECT_EQ(alone.GetStatus(), dcsCOMInitializationFailed);
  EXPECT_TRUE(boxes_.codes.empty());
}

TEST_F(ClientTest, TheVersionIsAskedAgainWhileItIsZero) {
  // With two zero answers the third query brings the real version. With five the client still
  // stops after three queries, so a server that keeps answering zero cannot hold it up; the last
  // zero is then compared with the required version.
  const struct {
    const char* faults;
    std::int16_t status;
    int queries;
  } cases[] = {{R"({"versionZero": 2})", dcsDisconnected, 3}, {R"({"versionZero": 5})", dcsDisconnected, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faults);
    CcTest::SimulatorProcess simulator(WithFaults(c.faults));
    // No application: the required version is 0, so that even version 0 is enough.
    TQRBCommunicationClient client(nullptr, true);
    EXPECT_EQ(client.GetStatus(), c.status);
    EXPECT_EQ(Count(simulator.Received(), L"GetVersion"), c.queries);
  }
}

TEST_F(ClientTest, PropertiesAndConnectionTypes) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, true);
  const struct {
    const wchar_t* text;
    std::uint32_t ip;
  } hosts[] = {{L"192.168.1.20", 0xC0A80114u}, {L"10.0.0.5", 0x0A000005u}, {L"0.0.0.0", 0}, {L"255.255.255.255", 0xFFFFFFFFu}};
  for (const auto& h : hosts) {
    client.SetHostname(h.text);
    EXPECT_EQ(client.GetHostIP(), h.ip) << h.text;
    client.SetHostIP(h.ip);
    EXPECT_EQ(client.GetHostname(), h.text);
  }
  client.SetHostname(L"studio.example");
  EXPECT_EQ(client.GetHostIP(), 0u);

  // Serial numbers 255 and 256 through the broadcast, a fixed IP and a serial port.
  const struct {
    std::uint32_t did;
    std::int32_t kind;
    TConnectionType type;
  } connections[] = {{7, dckBroadcast, dctCOM}, {8, dckBroadcast, dctTCP}, {7, dckFixedIP, dctTCP},
                     {8, dckCOMPort, dctCOM}};
  for (const auto& c : connections) {
    SCOPED_TRACE(c.did * 10 + c.kind);
    TDeviceAddr address = StudioAddress(client, c.did);
    address.CK = c.kind;
    if (c.kind == dckCOMPort) {
      // For a serial port this field carries the port number in place of a serial number.
      // GetCOMPort returns the 3 afterwards, even with the connection closed.
      address.MAC = 3;
    }
    ASSERT_TRUE(client.OpenConnection(address));
    EXPECT_EQ(client.GetConnectionType(), c.type);
    EXPECT_TRUE(client.CloseConnection());
  }
  EXPECT_EQ(client.GetCOMPort(), 3);

  // Pairs of an accepted and a refused device type for most categories. ccMaintainance refuses
  // neither of its two, not even 200. The same type can differ between categories: 2 is refused by
  // ccConfig88 and accepted by ccConfigPD.
  const struct {
    TQRBConnectionCategory category;
    std::uint8_t type;
    bool excluded;
  } categories[] = {{ccMaintainance, 0, false}, {ccMaintainance, 200, false}, {ccConfig, 17, false},
                    {ccConfig, 3, true}, {ccConfig88, 1, false}, {ccConfig88, 2, true},
                    {ccConfigPD, 2, false}, {ccConfigQ7, 13, false}, {ccConfigQ7, 1, true},
                    {ccQRBOSDevice, 5, false}, {ccQRBOSDevice, 13, true}};
  for (const auto& c : categories) {
    client.SetConnectionCategory(c.category);
    // The cast matters for the message: a std::uint8_t would be printed as a character.
    EXPECT_EQ(client.IsDeviceTypeExcluded(c.type), c.excluded) << c.category << "/" << int(c.type);
  }
}

TEST_F(ClientTest, BroadcastLookUpsNamesAndTimeStamps) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, true);
  const std::uint32_t qrb9 = static_cast<std::uint32_t>(Qrbutil_ns::FourCCToInt("QRB9"));
  const std::uint32_t lm88 = static_cast<std::uint32_t>(Qrbutil_ns::FourCCToInt("LM88"));
  // A broadcasting device is shown by its hardware name, not by its device name "Studio 4". The
  // older record has a name only, whose trailing blanks are cut off. An address in neither list
  // comes back as dotted text.
  const struct {
    std::uint32_t ip;
    const wchar_t* name;
  } names[] = {{0x0A000005u, L"CORE-X"}, {0x0A000006u, L"DESK-9"}, {0x0A000109u, L"Old Desk"},
               {0xC0A80114u, L"192.168.1.20"}};
  for (const auto& n : names) EXPECT_EQ(client.GetDeviceNameByIP(n.ip), n.name);

  // Both numbers must match within one record. 7 exists under QRB9 and 3 under LM88, but LM88 with
  // 7 gives 0, as does the unlisted 9.
  const struct {
    std::uint32_t pid, did, ts;
  } stamps[] = {{qrb9, 7, 4711}, {qrb9, 8, 815}, {lm88, 3, 99}, {qrb9, 9, 0}, {lm88, 7, 0}};
  for (const auto& s : stamps) EXPECT_EQ(client.GetDeviceTimeStamp(s.pid, s.did), s.ts) << s.did;

  TDeviceAddr address;
  // Both look-ups mix the product of one record with the number of another, so a search by either
  // value alone would wrongly find something.
  EXPECT_FALSE(client.FindBroadcastDevice(qrb9, 3, address));
  EXPECT_FALSE(client.FindBroadcastDevice(lm88, 7, address));

  // The refresh intervals are the process's; a second client still reads its own lists once.
  TQRBCommunicationClient second(nullptr, true);
  EXPECT_EQ(second.GetDeviceTimeStamp(qrb9, 7), 4711u);
  EXPECT_EQ(second.GetDeviceNameByIP(0x0A000006u), L"DESK-9");
}

TEST_F(ClientTest, SessionInfoListsTheUserTheComputerAndTheDevicesAndAnswersFalse) {
  // The computer is named by its fully qualified name, as the resolver gives it.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  // The buffer starts zeroed and its last byte is withheld from gethostname, so the text ends
  // properly even if the name is cut. This short name stays in use when the resolver gives nothing
  // better.
  std::string full = host;
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
    if (found->ai_canonname && found->ai_canonname[0]) full = found->ai_canonname;
    ::freeaddrinfo(found);
  }
  EXPECT_EQ(full.rfind(host, 0), 0u) << full << " begins with the host name " << host;
  const std::wstring prefix = Qrbutil_ns::GetCurrentUserName() + L"|" + Platform::FromUtf8(full) + L"|";
  // The devices are listed by their full MAC in lower-case hex without leading zeros, parted by a
  // semicolon: 1090519295 is 410000ff and 256 is 100. The older record's 77, which would be 4d,
  // does not appear.
  const struct {
    const char* scenario;
    std::wstring devices;
  } cases[] = {{kStudio, L"410000ff;100"}, {kEmpty, L""}};
  for (const auto& c : cases) {
    CcTest::SimulatorProcess simulator(c.scenario);
    TQRBCommunicationClient client(nullptr, true);
    // The mark in front shows that the method adds to the caller's text and does not replace it.
    std::wstring info = L"<";
    // The answer is false although the text has been filled in, so the return value cannot be used
    // to tell whether there is anything to read.
    EXPECT_FALSE(client.GetSessionInfo(info));
    EXPECT_EQ(info, L"<" + prefix + c.devices);
  }
}

TEST_F(ClientTest, ServerCommandsAndHttpRequests) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, true);
  std::wstring text = L"unchanged";
  EXPECT_TRUE(client.GetServerLocation(text));
  EXPECT_EQ(text, L"/opt/qrb/QRBCS");
  EXPECT_TRUE(client.CSCMD_TextResult(5, text));
  EXPECT_EQ(text, L"QRBCS 5.2.0.0 ready");
  text = L"unchanged";
  // The scenario has no text for code 6. On failure the caller's string is left alone, so an old
  // value must not be taken for an answer.
  EXPECT_FALSE(client.CSCMD_TextResult(6, text));
  EXPECT_EQ(text, L"unchanged");

  // True means that the server handled the request, not that the page exists. An unknown address,
  // or a known one with another method, gives true with an empty response, which replaces the old
  // text.
  const struct {
    const wchar_t* uri;
    const wchar_t* method;
    const wchar_t* response;
  } requests[] = {{L"http://127.0.0.1/catalogue", L"GET", L"{\"items\":[]}"},
                  {L"http://127.0.0.1/catalogue", L"POST", L""},
                  {L"http://127.0.0.1/missing", L"GET", L""}};
  for (const auto& r : requests) {
    std::wstring response = L"old";
    EXPECT_TRUE(client.RequestHttp(response, r.uri, L"body", r.method)) << r.uri;
    EXPECT_EQ(response, r.response) << r.uri << " " << r.method;
  }
  const std::wstring received = simulator.Received();
  EXPECT_EQ(Count(received, L"CSCommand"), 7) << received;
  // No device traffic for any of it: answers come from the server's table.
  EXPECT_EQ(Count(received, L"OpenConnection"), 0);
}

TEST_F(ClientTest, AServerOnAnotherComputerFallsBackToTheLocalOne) {
  CcTest::SimulatorProcess simulator(kStudio);
  TQRBCommunicationClient client(nullptr, true);
  // Without the option the name is merely stored. With it, another computer that cannot be used is
  // given up and the name cleared, whereas localhost is kept.
  const struct {
    bool allowed;
    const wchar_t* machine;
    const wchar_t* kept;
  } cases[] = {{false, L"studio-pc", L"studio-pc"}, {true, L"studio-pc", L""},
               {true, L"192.168.1.20", L""}, {true, L"localhost", L"localhost"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.machine) + (c.allowed ? L" allowed" : L""));
    client.SetOptions(c.allowed ? TQRBClientOptions{dcoRemoteServerAllowed} : TQRBClientOptions{});
    // A device is opened first so that the dcsDisconnected below proves something: setting the
    // server machine ends the device connection in all four cases, even where the name is only
    // stored.
    ASSERT_TRUE(client.OpenConnection(*std::make_unique<TDeviceAddr>(StudioAddress(client))));
    client.SetServerMachine(c.machine);
    EXPECT_EQ(client.GetServerMachine(), c.kept);
    EXPECT_EQ(client.GetStatus(), dcsDisconnected);
    std::wstring path;
    EXPECT_TRUE(client.GetServerLocation(path));
    // Clears the name again, so that the next case starts from the local server.
    client.SetServerMachine(L"");
  }
  EXPECT_TRUE(boxes_.codes.empty());
}

#ifdef QRB_CC_WITH_APPLICATION
// The program's own application object: the required version is the one of the server the
// installer package carries (item 1).
TEST(ClientInTheApplication, TheRequiredVersionComesFromTheInstallerPackage) {
  QrbTest::ScratchFolder settings;
  // Set before the application object exists, so that its start-up already finds the test's own
  // folder.
  setenv("QRB_CONFIG_DIR", settings.Path().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", settings.Path().c_str(), 1);
  TQRBCommunicationClient::ResetPopupState();
  QrbTest::MessageBoxRecorder boxes;
  Mpd_ns::TMPAppBase app;
  ASSERT_TRUE(app.StartUp());
  // The data side answers boxes itself; the program's GUI shows them.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  const struct {
    const char* version;
    std::int16_t status;
    std::vector<std::uint32_t> boxes;
  } cases[] = {{"5.2.0.0", dcsDisconnected, {}},
               {"6.0.0.0", dcsDisconnected, {}},
               // Older than the package's, and no server program at the registered place or
               // beside the test program: the update fails.
               {"5.1.9.9", dcsCOMInitializationFailed, {0xA1010009u, QRBCC_MSG_UPDATE_FAILED}}};
  // The simulator of each case runs on after the client lets go of it.
  TQRBCSUpdateBounds bounds;
  // The old server is not going to end by itself here, so the wait for it is cut to 100 ms to keep
  // the failing update short.
  bounds.instancesEndMs = 100;
  SetQRBCSUpdateBounds(bounds);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    boxes.codes.clear();
    CcTest::SimulatorProcess simulator(std::string(R"({"version": ")") + c.version + "\"}");
    TQRBCommunicationClient client(nullptr, false);
    EXPECT_EQ(client.GetRequiredVersion(), 0x05020000u);
    EXPECT_EQ(client.GetStatus(), c.status);
    // The order counts as well: the update's own message comes first, then the client's report
    // that the update failed.
    EXPECT_EQ(boxes.codes, c.boxes);
  }
  // The bounds apply beyond this one client, so the defaults are put back for whatever runs next
  // in the process.
  SetQRBCSUpdateBounds(TQRBCSUpdateBounds());
  app.Shutdown();
}
#endif

// An older-generation error record that the server lists from 10.0.0.9 reaches the error event
// with that address.
TEST_F(ClientTest, AnOlderErrorRecordNamesTheAddressItCameFrom) {
  // The client's connect reads one pending record, the announcement in front.
  CcTest::SimulatorProcess simulator(R"({"version": "5.2.0.0",
    "pending": {"legacy": [{"ip": "10.0.0.7", "did": 1},
                           {"ip": "10.0.0.9", "block": {"id": "0x0F100001", "data": [1, 2]}}]}})");
  ASSERT_TRUE(simulator.Running());
  TQRBCommunicationClient client(nullptr, false);
  ASSERT_EQ(client.GetStatus(), dcsDisconnected);
  client.SetDeviceGeneration(dgLM8800);
  client.SetPeriodicReadBroadcasts(true);
  client.SetPeriodicReadTimestamps(false);
  std::vector<std::pair<std::uint32_t, std::wstring>> errors;
  client.OnErrorMsgReceived = [&](TQRBCommunicationClient*, QRBCANBlock& block, TMessageSource& source,
                                  std::uint32_t ip) {
    const std::uint32_t id = block.ID;  // a packed record's member
    EXPECT_EQ(id, 0x0F100001u);
    errors.emplace_back(ip, source.Text);
  };
  client.OnTimer(nullptr);
  // ASSERT is needed here, as the lines below index into the list and must not run when it is
  // empty.
  ASSERT_EQ(errors.size(), 1u);
  // The address belongs to the record itself and is not left over from the announcement read
  // before it, which came from 10.0.0.7. The source text gives the same address in dotted form.
  EXPECT_EQ(errors[0].first, 0x0A000009u);
  EXPECT_EQ(errors[0].second, L"10.0.0.9");
}
