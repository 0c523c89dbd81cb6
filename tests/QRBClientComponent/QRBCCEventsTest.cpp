// The client's polling rounds against the simulator on loopback: unsolicited blocks and their
// events, names in parts, silence, error broadcasts of both device generations, progress, a
// throwing handler, the conditions of the timer's call and the timer itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ClientTestSupport.h"
#include "InProcessSimulator.h"
#include "Platform/Dispatcher.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;
using CcTest::SimBlock;

// Most tests here call OnTimer themselves, so each polling round happens at a known point and its
// effects can be checked right after it. The last test leaves the calls to the real timer.
class PollingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TUDPMsgV6::RegisterClass();
    TQRBCommunicationClient::ResetPopupState();
  }
  // A test may have set a query that refers to its own locals. It is removed here so that a later
  // test does not call it.
  void TearDown() override { SetMainWindowMinimizedQuery(nullptr); }
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

namespace {

// A name part as the device sends it: ID, part number and characters (padded with blanks).
Qrbcssim_ns::TSimBlock SetupPart(std::uint32_t group, std::uint8_t id, std::uint8_t part, const std::string& text) {
  // Two leading bytes and six characters make the full 8 bytes. A shorter text gives a shorter
  // block: "Mic 1" makes 7 bytes, which the client ignores as a name part.
  std::vector<std::uint8_t> data{id, part};
  data.insert(data.end(), text.begin(), text.end());
  return SimBlock(group, data);
}

Qrbcssim_ns::TSimBlock FaderPart(std::uint16_t id, std::uint8_t part, const std::string& text) {
  // The ID takes two bytes, high byte first: 0x0102 becomes 1, 2. With the part number and a zero
  // byte, four characters remain for the text.
  std::vector<std::uint8_t> data{static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), part, 0};
  data.insert(data.end(), text.begin(), text.end());
  return SimBlock(0x11140000u, data);
}

// One record for all three name events, told apart by kind. The defaulted comparison lets whole
// vectors be compared, so the order and the number of events are checked too.
struct TNameSeen {
  char kind;
  int id;
  std::wstring name;
  bool operator==(const TNameSeen&) const = default;
};

}  // namespace

// A name is collected over several blocks and raised when its last part arrives. "  Mic " and "12
// " join to "  Mic 12    " and are trimmed at both ends to "Mic 12"; blanks inside stay, as in
// "Main  Mix". A missing part, another ID or a short block gives no event.
TEST_F(PollingTest, NamesInPartsFireOnceComplete) {
  const struct {
    const char* name;
    std::vector<Qrbcssim_ns::TSimBlock> blocks;
    std::vector<TNameSeen> expected;
    // Blocks counted as handled, which includes parts that are ignored or complete no name.
    int handled;
  } cases[] = {
      {"channel name in parts 0 and 1, trimmed",
       {SetupPart(0x112A0000u, 5, 0, "  Mic "), SetupPart(0x112A0001u, 5, 1, "12    ")},
       {{'c', 5, L"Mic 12"}},
       2},
      {"a part 1 with another ID", {SetupPart(0x112A0000u, 5, 0, "Mic 12"), SetupPart(0x112A0000u, 6, 1, "xxxxxx")},
       {},
       2},
      {"a part under 8 data bytes is ignored",
       {SetupPart(0x112A0000u, 5, 0, "Mic 1"), SetupPart(0x112A0000u, 5, 1, "2")},
       {},
       2},
      {"mixer-setup name", {SetupPart(0x112F0000u, 9, 0, "Main  "), SetupPart(0x112F0000u, 9, 1, "Mix   ")},
       {{'m', 9, L"Main  Mix"}},
       2},
      {"fader name in four parts, 16-bit ID",
       {FaderPart(0x0102, 0, "Voic"), FaderPart(0x0102, 1, "e Ov"), FaderPart(0x0102, 2, "er  "),
        FaderPart(0x0102, 3, "    ")},
       {{'f', 0x0102, L"Voice Over"}},
       4},
      {"fader parts 0, 1, 3 stop at 3",
       {FaderPart(0x0102, 0, "Voic"), FaderPart(0x0102, 1, "e Ov"), FaderPart(0x0102, 3, "er  ")},
       {},
       3},
      {"a fader part of another ID", {FaderPart(0x0102, 0, "Voic"), FaderPart(0x0103, 1, "e Ov")}, {}, 2},
      {"parts beyond the two of a setup name are no part of it",
       {SetupPart(0x112A0000u, 5, 0, "Mic 12"), SetupPart(0x112A0000u, 5, 2, "xxxxxx"),
        SetupPart(0x112A0000u, 5, 1, "      "), SetupPart(0x112A0000u, 5, 1, "yyyyyy")},
       {{'c', 5, L"Mic 12"}},
       4},
      {"a part 1 without its part 0", {SetupPart(0x112A0000u, 0, 1, "Mic 12")}, {}, 1},
  };
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each row: its counters start at 0, and a half-collected name from the row
    // before cannot be completed by this one.
    auto client = CcTest::ConnectedClient();
    std::vector<TNameSeen> seen;
    int others = 0;
    client->OnChSetupNameReceived = [&](TQRBCommunicationClient*, int ID, std::wstring& text) {
      seen.push_back({'c', ID, text});
    };
    client->OnMxSetupNameReceived = [&](TQRBCommunicationClient*, int ID, std::wstring& text) {
      seen.push_back({'m', ID, text});
    };
    client->OnFaderChNameReceived = [&](TQRBCommunicationClient*, int ID, std::wstring& text) {
      seen.push_back({'f', ID, text});
    };
    client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, bool&) { ++others; };
    ASSERT_TRUE(simulator->QueueBlocks(c.blocks));
    // One round takes all the queued blocks of a row.
    client->OnTimer(nullptr);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(client->GetProcessedBlockCount(), c.blocks.size());
    EXPECT_EQ(client->GetHandledBlockCount(), static_cast<std::uint64_t>(c.handled));
    // With a name event assigned, its parts are not offered to OnCANBlockReceived, even when no
    // name comes of them.
    EXPECT_EQ(others, 0);
    client->CloseConnection();
  }
}

// The same three blocks are sent twice: first with no event assigned, then with the general event
// and the route event. The name part has no event of its own in either round.
TEST_F(PollingTest, UnassignedEventsLeaveTheBlocksToOnCANBlockReceivedOrOnlyCountThem) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  ASSERT_TRUE(simulator->QueueBlocks({SetupPart(0x112A0000u, 5, 0, "Mic 12"), SimBlock(0x01F50001u, {1}),
                                      SimBlock(0x12340000u, {})}));
  client->OnTimer(nullptr);
  EXPECT_EQ(client->GetProcessedBlockCount(), 3u);
  // Without a handler the blocks are counted as processed and as nothing else.
  EXPECT_EQ(client->GetHandledBlockCount(), 0u);
  EXPECT_EQ(client->GetPassedBlockCount(), 0u);

  std::vector<std::uint32_t> passed;
  std::vector<std::uint32_t> routes;
  client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock& CB, bool& handled) {
    // The flag comes in as false; it is there for the handler to set.
    EXPECT_FALSE(handled);
    passed.push_back(std::uint32_t{CB.ID});
  };
  client->OnRouteMsgReceived = [&](TQRBCommunicationClient*, QRBCANBlock& CB) { routes.push_back(std::uint32_t{CB.ID}); };
  ASSERT_TRUE(simulator->QueueBlocks({SetupPart(0x112A0000u, 5, 0, "Mic 12"), SimBlock(0x01F50001u, {1}),
                                      SimBlock(0x12340000u, {})}));
  client->OnTimer(nullptr);
  // The name part goes to the general event because no name event is assigned. The route block is
  // missing here, as its own event took it.
  EXPECT_EQ(passed, (std::vector<std::uint32_t>{0x112A0000u, 0x12340000u}));
  EXPECT_EQ(routes, std::vector<std::uint32_t>{0x01F50001u});
  // The counters run over both rounds: the second adds two passed blocks and one handled, and the
  // first added to neither.
  EXPECT_EQ(client->GetPassedBlockCount(), 2u);
  EXPECT_EQ(client->GetHandledBlockCount(), 1u);
}

TEST_F(PollingTest, AtMost64BlocksATick) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  // Six more than one round takes, so the first tick stops at 64 and the second brings the total
  // to 70.
  std::vector<Qrbcssim_ns::TSimBlock> blocks(70, SimBlock(0x12340000u, {}));
  ASSERT_TRUE(simulator->QueueBlocks(blocks));
  client->OnTimer(nullptr);
  EXPECT_EQ(client->GetProcessedBlockCount(), 64u);
  client->OnTimer(nullptr);
  EXPECT_EQ(client->GetProcessedBlockCount(), 70u);
}

// The silence event is armed by a received block and fires once when the time without blocks
// exceeds the limit. It needs another block before it can fire again.
TEST_F(PollingTest, SilenceFiresOncePerSilence) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  // The sleeps below are 130 ms, which leaves 30 ms over this limit.
  client->SetTicksNoCANReceived(100);
  int silences = 0;
  client->OnNoCANBlockReceived = [&](TQRBCommunicationClient*) { ++silences; };
  client->OnTimer(nullptr);
  EXPECT_EQ(silences, 0) << "no block yet, no silence";
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x12340000u, {})}));
  client->OnTimer(nullptr);
  EXPECT_EQ(silences, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(130));
  client->OnTimer(nullptr);
  EXPECT_EQ(silences, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(130));
  client->OnTimer(nullptr);
  // Twice the limit has passed by now, but no block came in between, so the count stays at 1.
  EXPECT_EQ(silences, 1);
  // This block ends the first silence, so the next wait counts as a new one.
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x12340000u, {})}));
  client->OnTimer(nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(130));
  client->OnTimer(nullptr);
  EXPECT_EQ(silences, 2);
}

TEST_F(PollingTest, ErrorBroadcastsOfTheConnectedDeviceRaiseNoUDPEvent) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  for (TQRBDeviceGeneration generation : {dgLM9900, dgLM8800}) {
    SCOPED_TRACE(generation);
    auto client = CcTest::ConnectedClient();
    client->SetDeviceGeneration(generation);
    client->SetPeriodicReadTimestamps(false);
    std::vector<std::pair<std::uint32_t, TMessageSource>> errors;
    int others = 0;
    // One handler for both error events, so the test does not tell which of them was raised.
    auto onError = [&](TQRBCommunicationClient*, QRBCANBlock&, TMessageSource& MS, std::uint32_t UDP_IP) {
      errors.emplace_back(UDP_IP, MS);
    };
    client->OnErrorMsgReceived = onError;
    client->OnErrorMsgReceivedV6 = onError;
    client->OnUDPV6Received = [&](TQRBCommunicationClient*, IUDPMsgV6*) { ++others; };
    client->OnBroadcastReceived = [&](TQRBCommunicationClient*, TUDPMsg&) { ++others; };
    for (std::uint32_t ip : {0x0A000005u, 0x0A000009u}) {
      if (generation == dgLM9900) {
        Qrbcssim_ns::TSimRawMessage message;
        message.IP = ip;
        message.Payload = {0xFE, 0x00, 0x00, 0x02, 0x0F, 0x10, 0x00, 0x01};
        simulator->QueueMessage(message);
      } else {
        TUDPMsg record;
        std::memset(&record, 0, sizeof record);
        // The server's record: the sender's address in the first word.
        record.Marker = ip;
        QRBCANBlock block = CcTest::Block(0x0F100001u, {1, 2});
        // The CAN block starts 16 bytes into the record, and the copy fills the record from there
        // to its end.
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 16, &block, sizeof record - 16);
        simulator->QueueLegacyRecord(record);
      }
    }
    client->OnTimer(nullptr);
    // One of two messages; an ASSERT, as the next lines read the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 0x0A000009u);
    EXPECT_EQ(errors[0].second.Type, dctUDP);
    EXPECT_EQ(errors[0].second.Text, L"10.0.0.9");
    EXPECT_EQ(others, 0);
    // Disconnected, the device's own errors come by broadcast too.
    client->CloseConnection();
    errors.clear();
    if (generation == dgLM9900) {
      Qrbcssim_ns::TSimRawMessage message;
      message.IP = 0x0A000005u;
      message.Payload = {0xFE, 0x00, 0x00, 0x02, 0x0F};
      simulator->QueueMessage(message);
      client->OnTimer(nullptr);
      ASSERT_EQ(errors.size(), 1u);
      // The address belongs to a known device, so the source text is its name and not the dotted
      // address as above.
      EXPECT_EQ(errors[0].second.Text, L"CORE-X");
    }
  }
}

// Each generation setting reads its own kind of broadcast: the older record arrives in the first
// tick, and the V6 message waits until the generation is changed.
TEST_F(PollingTest, OtherBroadcastsReachTheirEvents) {
  CcTest::InProcessSimulator simulator(R"({"devices": [{"pid": "QRB9", "did": 7, "mac": 5, "ip": "10.0.0.5"}],
    "pending": {"v6": [{"pid": "QRB9", "did": 9}], "legacy": [{"did": 1, "name": "Old"}]}})");
  TQRBCommunicationClient client(nullptr, true);
  client.SetPeriodicReadTimestamps(false);
  // The client read and discarded one pending message of each kind when it connected.
  simulator->QueueMessage({0x0A000007u, 2009, {0xFE, 0x06, 0x20, 0x05}});
  simulator->QueueLegacyRecord(MakeLegacyBroadcastRecord({0x0A000008u, 3, 2, CcTest::kQRB9, 1, "Desk"}));
  int v6 = 0;
  int older = 0;
  client.OnUDPV6Received = [&](TQRBCommunicationClient*, IUDPMsgV6* message) {
    EXPECT_EQ(message->GetFromIP(), 0x0A000007u);
    ++v6;
  };
  client.OnBroadcastReceived = [&](TQRBCommunicationClient*, TUDPMsg& record) {
    EXPECT_EQ(LegacyRecordSenderIP(record), 0x0A000008u);
    ++older;
  };
  client.OnTimer(nullptr);
  EXPECT_EQ(older, 1);
  // The V6 message is still queued at the server; this round did not read it.
  EXPECT_EQ(v6, 0);
  client.SetDeviceGeneration(dgLM9900);
  client.OnTimer(nullptr);
  // The message queued before the first tick is delivered now. The count of 1 also shows that the
  // pending one from the scenario did not reach the event.
  EXPECT_EQ(v6, 1);
}

// The event passes the bytes of the current transfer, the sum over all transfers and the total.
// Going from 0 to 400 of 800 is 50 % and fires with a sum of 400; the first call at 0 % changes
// nothing and stays silent.
TEST_F(PollingTest, ProgressFiresOnAChangedPercentage) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  TQRBCommunicationClient client(nullptr, true);
  std::vector<std::vector<int>> raised;
  client.OnProgress = [&](TQRBCommunicationClient*, int bytes, int bytesSum, int bytesTotal) {
    raised.push_back({bytes, bytesSum, bytesTotal});
  };
  for (int done : {0, 400, 800}) client.DoProgress(done, 800);
  EXPECT_EQ(raised, (std::vector<std::vector<int>>{{400, 400, 800}, {800, 800, 800}}));
  EXPECT_EQ(client.GetBytesSum(), 800u);
  // The next transfer starts at 0 %.
  client.DoProgress(0, 100);
  client.DoProgress(1, 100);
  // No new bytes, so the sum stays at 801, but 1 of 1 is 100 % after the 1 % before, and the event
  // fires. It passes on the total of 0 as given.
  client.DoProgress(1, 0);  // a total of 0 counts as 1
  EXPECT_EQ(raised, (std::vector<std::vector<int>>{
                        {400, 400, 800}, {800, 800, 800}, {0, 800, 100}, {1, 801, 100}, {1, 801, 0}}));
  // Each client has its own baseline.
  TQRBCommunicationClient other(nullptr, true);
  other.DoProgress(300, 600);
  EXPECT_EQ(other.GetBytesSum(), 300u);
}

// An exception from a handler goes through OnTimer or the read to its caller. The client must come
// out of it in a usable state, with the remaining blocks still waiting at the server.
TEST_F(PollingTest, AThrowingHandlerEndsTheRoundAndTheNextTickPollsAgain) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  int calls = 0;
  client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, bool&) {
    if (++calls == 1) throw std::runtime_error("handler failed");
  };
  ASSERT_TRUE(simulator->QueueBlocks(std::vector<Qrbcssim_ns::TSimBlock>(3, SimBlock(0x12340000u, {}))));
  EXPECT_THROW(client->OnTimer(nullptr), std::runtime_error);
  // The block whose handler threw is already counted and is not delivered again; the next tick
  // takes the other two.
  EXPECT_EQ(client->GetProcessedBlockCount(), 1u);
  client->OnTimer(nullptr);
  EXPECT_EQ(client->GetProcessedBlockCount(), 3u);
  EXPECT_EQ(calls, 3);
  // A read whose handler throws leaves no read depth behind: the timer still polls.
  client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, bool&) {
    throw std::runtime_error("handler failed");
  };
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x12340000u, {})}));
  QRBCANBlock block = CcTest::Block(0x0A000000u, {});
  // The block does not match what the read waits for, so it is handed to the throwing handler from
  // inside the read.
  EXPECT_THROW(client->ReadBlockFiltered(block, 0xFFFFFFFFu, 0, 0, 200, QRBCC_RBF_CLEARBUFFER), std::runtime_error);
  EXPECT_EQ(client->GetReadDepth(), 0u);
  // The cleanup asked for by the flag happens on the way out of the exception too.
  EXPECT_EQ(client->GetKeptBlockCount(), 0u);
}

// Three conditions on one client: polling is seen by new ReadBlock2 calls at the server, since a
// round without blocks raises no event.
TEST_F(PollingTest, TheTimerCallPollsOnlyWhenItMay) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  const struct {
    const char* name;
    bool internalTimer;
    bool minimized;
    bool polls;
  } cases[] = {
      {"as usual", true, false, true},
      {"UseInternalTimer off", false, false, false},
      {"the main window minimized", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client->SetUseInternalTimer(c.internalTimer);
    // The query refers to the row of this pass and is replaced in the next one.
    SetMainWindowMinimizedQuery([&] { return c.minimized; });
    const int reads = simulator.Calls(L"ReadBlock2");
    client->OnTimer(nullptr);
    // A greater count is enough for a polling round, as the exact number of calls does not matter.
    // For the other rows the count must not have moved.
    EXPECT_EQ(simulator.Calls(L"ReadBlock2") > reads, c.polls);
  }
}

TEST_F(PollingTest, ThePollingTimerDeliversUnsolicitedBlocks) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  // The argument false leaves the client with its running timer, which the next line confirms; the
  // other tests take the default and call OnTimer by hand.
  auto client = CcTest::ConnectedClient(false);
  ASSERT_NE(client->GetTimer(), nullptr);
  std::vector<std::uint32_t> ids;
  client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock& CB, bool&) { ids.push_back(std::uint32_t{CB.ID}); };
  // The second block is due 50 ms later, so the timer has to keep polling after the first one.
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x12340001u, {}), SimBlock(0x12340002u, {}, -1, 50)}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The timer's calls arrive through the dispatcher, so the test has to process it while it waits.
  // The loop ends as soon as both blocks are there; the deadline of ten seconds stops a failing
  // test from hanging.
  while (ids.size() < 2 && std::chrono::steady_clock::now() < deadline)
    Platform::Dispatcher::Instance().WaitAndProcess(std::chrono::milliseconds(20));
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x12340001u, 0x12340002u}));
}
