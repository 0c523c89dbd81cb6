// The client's block exchange against the simulator on loopback: sends with their pacing and
// retries, the match rules of the filtered reads, the queue of kept blocks and nested reads,
// requests, reads and their states, device commands and the device description.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "InProcessSimulator.h"
#include "Platform/Dispatcher.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;
using CcTest::Block;
using CcTest::SimBlock;

namespace {

// The cast drops the fraction of a millisecond, so 59.9 ms reads as 59. The steady clock keeps a
// change of the system time out of the measured spans.
std::int64_t ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Each test gets a new fixture object, so the framework scope and the message box recorder live
// for one test. A test's simulator and clients are locals of its body and are gone before these
// members are destroyed.
class BlockExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so the registration is repeated many times in one process.
    TUDPMsgV6::RegisterClass();
    // A static call: it resets state that belongs to no single client, so a popup state left by
    // one test does not reach the next.
    TQRBCommunicationClient::ResetPopupState();
  }
  // Declared before the recorder, so it is built first and destroyed last.
  QrbTest::TFrameworkScope framework_;
  QrbTest::MessageBoxRecorder boxes_;
};

// Each row gives the server's answers to successive SendBlock calls and what must follow: the
// result, the number of calls, the client's status and the time taken. State 4 is tried again up
// to five times, while 10, 9 and 3 end the send after one call.
TEST_F(BlockExchangeTest, SendTriesFollowTheServerStates) {
  const struct {
    const char* name;
    std::vector<std::int32_t> states;
    // Pause in milliseconds after a failed try. Five failures at 25 ms give the lower bound of 125
    // ms in the first row; one failure followed by a success gives 25 ms.
    std::uint32_t ticksSendFailed;
    bool result;
    int calls;
    TQRBClientStatus status;
    std::int64_t atLeastMs;
    std::int64_t belowMs;  // 0: no bound
  } cases[] = {
      {"state 4 five times: five calls, five sleeps", {4, 4, 4, 4, 4}, 25, false, 5, dcsConnected, 125, 0},
      {"state 4 once, then sent", {4, 0}, 25, true, 2, dcsConnected, 25, 0},
      {"state 10: reconnect after one call and its pause", {10}, 25, false, 1, dcsReconnect, 25, 0},
      {"state 9: disconnected at once", {9}, 600, false, 1, dcsDisconnected, 0, 500},
      {"state 3: disconnected at once", {3}, 600, false, 1, dcsDisconnected, 0, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new simulator for each row: Calls counts over all the text received so far, so a shared
    // one would add up the calls of earlier rows.
    CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
    auto client = CcTest::ConnectedClient();
    client->SetTicksSendFailed(c.ticksSendFailed);
    Qrbcssim_ns::TSimFaults faults;
    faults.SendStates = c.states;
    // Set after the client is connected, so the states meet the send under test.
    simulator->SetFaults(faults);
    QRBCANBlock block = Block(0x12340000u, {7});
    std::vector<std::wstring> log;
    bool sent = false;
    const auto start = std::chrono::steady_clock::now();
    log = QrbTest::CaptureLog([&] { sent = client->SendBlock(block, 0); });
    const std::int64_t elapsed = ElapsedMs(start);
    EXPECT_EQ(sent, c.result);
    EXPECT_EQ(simulator.Calls(L"SendBlock"), c.calls);
    EXPECT_EQ(client->GetStatus(), c.status);
    EXPECT_GE(elapsed, c.atLeastMs);
    // The two rows with a bound set a pause of 600 ms and must end below 500 ms, which shows that
    // states 9 and 3 skip the pause. Rows with 0 have no upper limit, as a slow machine could
    // exceed one.
    if (c.belowMs) {
      EXPECT_LT(elapsed, c.belowMs);
    }
    // Compares two truth values: the failure line must be there when the send fails and must be
    // absent when it succeeds, also after a first failed try as in {4, 0}.
    EXPECT_EQ(QrbTest::AnyContains(log, L"::SendBlock - failed last sendstate("), !c.result);
  }
  // The failure line names the last state, the tries and the client state.
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  // Two tries for the two queued states 4, so the retries run out while the client is still
  // connected. The pause of 1 ms just keeps the test short.
  client->SetRetries(2);
  client->SetTicksSendFailed(1);
  Qrbcssim_ns::TSimFaults faults;
  faults.SendStates = {4, 4};
  simulator->SetFaults(faults);
  QRBCANBlock block = Block(0x12340000u, {7});
  const auto log = QrbTest::CaptureLog([&] { client->SendBlock(block, 0); });
  EXPECT_TRUE(QrbTest::AnyContains(
      log, L"SendBlock - failed last sendstate(dssGeneralFailure) retries(2) device connection state(dcsConnected)!"));
}

// The pacing is measured between two sends: the first leaves its time behind, and the second has
// to wait until 60 ms have passed since then.
TEST_F(BlockExchangeTest, SendsArePacedAndReachTheDevice) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  client->SetTicksSend(60);
  QRBCANBlock first = Block(0x12340000u, {7, 8, 9});
  QRBCANBlock second = Block(0x12340001u, {});
  EXPECT_TRUE(client->SendBlock(first, 0));
  // Taken after the first send has returned, so a little of the 60 ms may be over already. With
  // the rounding of the kept time this is why the check below asks for 58 and not 60.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(client->SendBlock(second, 0));
  // The time of the last send is kept in whole milliseconds.
  EXPECT_GE(ElapsedMs(start), 58);
  const auto sent = simulator->SentBlocks();
  // An ASSERT, because the lines below index into the list and must not run on a shorter one.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::uint32_t{sent[0].ID}, 0x12340000u);
  EXPECT_EQ(sent[0].Len, 3);
  EXPECT_EQ(sent[0].Data[2], 9);
  EXPECT_EQ(std::uint32_t{sent[1].ID}, 0x12340001u);
  // Not connected: no call is made.
  client->CloseConnection();
  EXPECT_FALSE(client->SendBlock(first, 0));
  // Still the two calls from above: the send after CloseConnection failed inside the client.
  EXPECT_EQ(simulator.Calls(L"SendBlock"), 2);
}

// Byte 0 of the data is the top byte of the 64-bit mask: 0xFFFF000000000000 compares bytes 0 and
// 1, and 0x00FF000000000000 compares byte 1 alone. The expected block's length limits this
// further, so with length 2 and a full mask the received {1, 2, 7, 7} still matches {1, 2}.
TEST_F(BlockExchangeTest, FilteredReadsMatchByMasksLengthAndTag) {
  constexpr std::uint64_t kAll = 0xFFFFFFFFFFFFFFFFull;
  const struct {
    const char* name;
    QRBCANBlock expected;
    std::uint32_t idMask;
    // With 0 the lengths may differ, as in the first row with 2 against 4. With 0xFF a received
    // length of 3 does not match an expected 2.
    std::uint8_t lengthMask;
    std::uint64_t dataMask;
    Qrbcssim_ns::TSimBlock received;
    bool found;
  } cases[] = {
      {"length 2, mask of bytes 0 and 1: the rest differs", Block(0x12350000u, {1, 2}), 0xFFFFFFFFu, 0,
       0xFFFF000000000000ull, SimBlock(0x12350000u, {1, 2, 9, 9}), true},
      {"length 2, byte 1 differs", Block(0x12350000u, {1, 2}), 0xFFFFFFFFu, 0, 0xFFFF000000000000ull,
       SimBlock(0x12350000u, {1, 3}), false},
      {"length 2, full mask: bytes from 2 take no part", Block(0x12350000u, {1, 2}), 0xFFFFFFFFu, 0, kAll,
       SimBlock(0x12350000u, {1, 2, 7, 7}), true},
      {"mask of byte 1 only", Block(0x12350000u, {1, 2}), 0xFFFFFFFFu, 0, 0x00FF000000000000ull,
       SimBlock(0x12350000u, {5, 2}), true},
      {"length 0 compares no data", Block(0x12350000u, {}), 0xFFFFFFFFu, 0, kAll, SimBlock(0x12350000u, {5, 5}),
       true},
      {"length above 8: all eight bytes", Block(0x12350000u, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0xFFFFFFFFu, 0, kAll,
       SimBlock(0x12350000u, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0}), true},
      {"length above 8, byte 7 differs", Block(0x12350000u, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 0xFFFFFFFFu, 0, kAll,
       SimBlock(0x12350000u, {1, 2, 3, 4, 5, 6, 7, 0, 9}), false},
      {"identifier mask", Block(0x12350000u, {}), 0xFFFF0000u, 0, 0, SimBlock(0x1235ABCDu, {}), true},
      {"identifier differs under the mask", Block(0x12350000u, {}), 0xFFFF0000u, 0, 0, SimBlock(0x1236ABCDu, {}),
       false},
      {"length mask", Block(0x12350000u, {1, 2}), 0xFFFFFFFFu, 0xFF, 0, SimBlock(0x12350000u, {1, 2, 3}), false},
      {"tag 0 matches any request", Block(0x12350000u, {}), 0xFFFFFFFFu, 0, 0, SimBlock(0x12350000u, {}, 0), true},
      {"the own tag", Block(0x12350000u, {}), 0xFFFFFFFFu, 0, 0, SimBlock(0x12350000u, {}, 42), true},
      {"another client's tag", Block(0x12350000u, {}), 0xFFFFFFFFu, 0, 0, SimBlock(0x12350000u, {}, 77), false},
  };
  // One simulator and one client serve all rows, so what a row leaves behind has to be cleared or
  // measured as a difference.
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  // The client's own tag for the last three rows: a block tagged 42 or 0 is taken, one tagged 77
  // is not.
  client->SetFileTransferID(42);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A block kept by an earlier row could otherwise satisfy this read or spoil the kept count of
    // 1 below.
    client->ClearKeptBlocks();
    // The count runs on over the client's life, so each row compares it with its value before the
    // read.
    const std::uint64_t processed = client->GetProcessedBlockCount();
    ASSERT_TRUE(simulator->QueueBlocks({c.received}));
    // A copy, because a successful read overwrites its argument with the received block, and the
    // row is constant.
    QRBCANBlock block = c.expected;
    // The rows without a match wait out the 80 ms here.
    EXPECT_EQ(client->ReadBlockFiltered(block, c.idMask, c.lengthMask, c.dataMask, 80, 0), c.found);
    if (c.found) {
      EXPECT_EQ(std::uint32_t{block.ID}, std::uint32_t{c.received.ID});
      EXPECT_EQ(block.Len, c.received.Data.size());
      // A match goes straight to the caller: it is neither kept nor counted as an unsolicited
      // block.
      EXPECT_EQ(client->GetKeptBlockCount(), 0u);
      EXPECT_EQ(client->GetProcessedBlockCount(), processed);
    } else {
      // Kept, and handed on as an unsolicited block once.
      EXPECT_EQ(std::uint32_t{block.ID}, std::uint32_t{c.expected.ID});
      EXPECT_EQ(client->GetKeptBlockCount(), 1u);
      EXPECT_EQ(client->GetProcessedBlockCount(), processed + 1);
    }
  }
  // The reads that timed out must have given back their depth as well as those that found a block.
  EXPECT_EQ(client->GetReadDepth(), 0u);
}

// The mask is itself a block: its ID masks the identifier, its length switches the comparison of
// length and data on, and its data bytes mask the data. With expected {1, 9} and mask {0xFF,
// 0x00}, a received {1, 5} matches, since byte 0 is equal and byte 1 is masked to 0 on both sides.
TEST_F(BlockExchangeTest, TheMaskBlockReadComparesLengthAndDataOnlyUnderItsLength) {
  const struct {
    const char* name;
    QRBCANBlock expected;
    QRBCANBlock mask;
    Qrbcssim_ns::TSimBlock received;
    bool found;
  } cases[] = {
      {"mask length 0: no length, no data", Block(0x33330000u, {1}), Block(0xFFFF0000u, {}),
       SimBlock(0x3333ABCDu, {7, 7, 7, 7, 7}), true},
      {"mask length 2: byte 0 compared, byte 1 masked out", Block(0x33330000u, {1, 9}),
       Block(0xFFFFFFFFu, {0xFF, 0x00}), SimBlock(0x33330000u, {1, 5}), true},
      {"mask length 2: the lengths must be equal", Block(0x33330000u, {1, 9}), Block(0xFFFFFFFFu, {0xFF, 0x00}),
       SimBlock(0x33330000u, {1, 5, 0}), false},
      {"mask length 2: byte 0 differs", Block(0x33330000u, {1, 9}), Block(0xFFFFFFFFu, {0xFF, 0x00}),
       SimBlock(0x33330000u, {2, 9}), false},
      {"another client's tag", Block(0x33330000u, {}), Block(0xFFFFFFFFu, {}), SimBlock(0x33330000u, {}, 77), false},
  };
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  // No file transfer ID is set here, and a block tagged 77 is still refused.
  auto client = CcTest::ConnectedClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(simulator->QueueBlocks({c.received}));
    QRBCANBlock block = c.expected;
    // The flag clears the kept blocks when the read ends, so the rows need no ClearKeptBlocks
    // between them.
    EXPECT_EQ(client->ReadBlockFiltered2(block, c.mask, 80, QRBCC_RBF_CLEARBUFFER), c.found);
    if (c.found) {
      EXPECT_EQ(std::uint32_t{block.ID}, std::uint32_t{c.received.ID});
    }
    // The outermost read with flag 0x10000 leaves no kept block behind.
    EXPECT_EQ(client->GetKeptBlockCount(), 0u);
  }
}

// The outer read waits for A and processes posted work while it waits. The posted function runs
// inside that wait, calls the timer's method and starts a second read for B, which came first and
// did not match the outer read. Afterwards the outer read must still get A.
TEST_F(BlockExchangeTest, ANestedReadFindsTheOuterReadsKeptBlocksAndTheTimerWaits) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  int received = 0;
  client->OnCANBlockReceived = [&](TQRBCommunicationClient*, QRBCANBlock&, bool&) { ++received; };
  // B comes first and is not what the outer read waits for; A comes later.
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x0B000000u, {2}), SimBlock(0x0A000000u, {1}, -1, 150)}));
  bool innerFound = false;
  std::uint32_t depthSeen = 0;
  // Starts at -1, so the check for 0 below also fails if the posted function did not run.
  int timerReads = -1;
  QRBCANBlock inner = Block(0x0B000000u, {});
  // Posted before the outer read starts, and run by it. The function refers to locals of this
  // test, so it has to run before the test returns.
  Platform::Dispatcher::Instance().Post([&] {
    depthSeen = client->GetReadDepth();
    const int before = simulator.Calls(L"ReadBlock2");
    // Called by hand in place of the timer. With a read in progress it must return without
    // polling, or it would take blocks that the waiting reads need.
    client->OnTimer(nullptr);
    timerReads = simulator.Calls(L"ReadBlock2") - before;
    innerFound = client->ReadBlockFiltered(inner, 0xFFFFFFFFu, 0, 0, 1000, QRBCC_RBF_CLEARBUFFER);
  });
  QRBCANBlock outer = Block(0x0A000000u, {});
  // The time-out of 2000 ms leaves ample room for A, which comes after 150 ms.
  EXPECT_TRUE(client->ReadBlockFiltered(outer, 0xFFFFFFFFu, 0, 0, 2000, QRBCC_RBF_CLEARBUFFER));
  EXPECT_EQ(outer.Data[0], 1);
  // The posted function saw the outer read as the one read in progress.
  EXPECT_EQ(depthSeen, 1u);
  EXPECT_EQ(timerReads, 0);
  EXPECT_TRUE(innerFound);
  EXPECT_EQ(inner.Data[0], 2);
  // B was handed on once, by the read that received it.
  EXPECT_EQ(client->GetProcessedBlockCount(), 1u);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(client->GetReadDepth(), 0u);
  EXPECT_EQ(client->GetKeptBlockCount(), 0u);
}

TEST_F(BlockExchangeTest, AKeptBlockIsFoundByALaterReadOfTheSameOuterRead) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x0B000000u, {2}), SimBlock(0x0A000000u, {1})}));
  QRBCANBlock first = Block(0x0A000000u, {});
  // Flag 0 leaves the kept blocks in place at the end: B arrived before A, did not match, and
  // stays for the next read.
  ASSERT_TRUE(client->ReadBlockFiltered(first, 0xFFFFFFFFu, 0, 0, 500, 0));
  EXPECT_EQ(client->GetKeptBlockCount(), 1u);
  // The next read finds it in the queue when its first block arrives.
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x0C000000u, {})}));
  QRBCANBlock second = Block(0x0B000000u, {});
  EXPECT_TRUE(client->ReadBlockFiltered(second, 0xFFFFFFFFu, 0, 0, 500, 0));
  EXPECT_EQ(second.Data[0], 2);
  // The one is B, counted when the first read kept it. Taking it out of the queue later does not
  // count it again.
  EXPECT_EQ(client->GetProcessedBlockCount(), 1u);
}

TEST_F(BlockExchangeTest, RequestsCarryTheTagAndTryAgain) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  client->SetFileTransferID(42);

  QRBCANBlock request = Block(0x12340000u, {1});
  // The answer block goes in as the pattern and comes out as the received block, so it must be
  // filled again before each request.
  QRBCANBlock answer = Block(0x12350000u, {1});
  // The mask compares data byte 0 alone and the length mask is 0, so an answer of three bytes
  // matches the pattern {1}. The identifier must be equal in full.
  ASSERT_TRUE(client->RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0xFF00000000000000ull, 500, 0x30000u));
  EXPECT_EQ(answer.Len, 3);
  EXPECT_EQ(answer.Data[2], 3);
  EXPECT_EQ(answer.H, 42);
  // Guards the next line: back() on an empty list is undefined.
  ASSERT_FALSE(simulator->SentBlocks().empty());
  EXPECT_EQ(simulator->SentBlocks().back().H, 42);

  // An answer behind a block of another kind: that one is kept and handed on.
  request = Block(0x12340000u, {3});
  answer = Block(0x12350000u, {3});
  ASSERT_TRUE(client->RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0xFF00000000000000ull, 500, 0x30000u));
  EXPECT_EQ(answer.Data[1], 4);
  EXPECT_EQ(client->GetProcessedBlockCount(), 1u);

  // A request the device never answers: Retries sends, then false.
  simulator->ClearSent();
  client->SetRetries(3);
  request = Block(0x12340000u, {2});
  answer = Block(0x12350000u, {2});
  // Each try sends the request and waits up to 40 ms for the answer. With Retries at 3 that makes
  // three sends and about 120 ms of waiting.
  EXPECT_FALSE(client->RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0, 40, 0x30000u));
  EXPECT_EQ(simulator->SentBlocks().size(), 3u);

  // The mask-block request logs each failed read with the masks.
  simulator->ClearSent();
  client->SetRetries(2);
  // A mask of length 0 leaves the identifier as the one thing compared, besides the tag.
  QRBCANBlock mask = Block(0xFFFFFFFFu, {});
  bool result = true;
  const auto log = QrbTest::CaptureLog([&] { result = client->RequestBlockFiltered2(request, answer, mask, 40, 0); });
  EXPECT_FALSE(result);
  EXPECT_EQ(simulator->SentBlocks().size(), 2u);
  int failures = 0;
  // The comparison yields 0 or 1, so the sum is the number of lines with the text. One line for
  // each of the two tries is expected.
  for (const auto& line : log) failures += line.find(L"RequestBlockFiltered2 - ReadBlockFiltered2 failed!") != std::wstring::npos;
  EXPECT_EQ(failures, 2);
  EXPECT_TRUE(QrbTest::AnyContains(log, L"CANSndMask(0x12340000"));

  // A send that fails ends the request at once, without a read.
  Qrbcssim_ns::TSimFaults faults;
  // State 9 ends a send at once and disconnects the client, so the second of the two tries is not
  // made either.
  faults.SendStates = {9};
  simulator->SetFaults(faults);
  const int reads = simulator.Calls(L"ReadBlockEx");
  request = Block(0x12340000u, {1});
  EXPECT_FALSE(client->RequestBlockFiltered2(request, answer, mask, 40, 0));
  EXPECT_EQ(simulator.Calls(L"ReadBlockEx"), reads);
  EXPECT_EQ(client->GetStatus(), dcsDisconnected);
}

// Runs on one client from a healthy connection to a closed one, so the order of the steps matters:
// the state 11 step disconnects the client, and the normal reads have to come before it.
TEST_F(BlockExchangeTest, ReadsActOnTheirStatesAndRaiseTheErrorEvents) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  std::vector<std::pair<std::uint32_t, TMessageSource>> errors;
  std::vector<std::uint32_t> errorsV6;
  client->OnErrorMsgReceived = [&](TQRBCommunicationClient*, QRBCANBlock& CB, TMessageSource& MS, std::uint32_t) {
    errors.emplace_back(std::uint32_t{CB.ID}, MS);
  };
  client->OnErrorMsgReceivedV6 = [&](TQRBCommunicationClient*, QRBCANBlock& CB, TMessageSource&, std::uint32_t) {
    errorsV6.push_back(std::uint32_t{CB.ID});
  };
  // One block for each path: the first raises OnErrorMsgReceived, the second OnErrorMsgReceivedV6,
  // and the third neither.
  ASSERT_TRUE(simulator->QueueBlocks(
      {SimBlock(0x0F100003u, {1, 2}), SimBlock(0x9A000002u, {3}), SimBlock(0x0F110000u, {})}));
  QRBCANBlock block;
  for (std::uint32_t id : {0x0F100003u, 0x9A000002u, 0x0F110000u}) {
    // An error block raises its event and is still returned to the caller, so all three arrive
    // here in their order.
    ASSERT_TRUE(client->ReadBlockEx(block, 500));
    EXPECT_EQ(std::uint32_t{block.ID}, id);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, 0x0F100003u);
  // Source 0 is resolved from the connection: serial number 5 is a COM-type connection.
  EXPECT_EQ(errors[0].second.Type, dctCOM);
  EXPECT_EQ(errors[0].second.Text, L"COM5");
  EXPECT_EQ(errorsV6, std::vector<std::uint32_t>{0x9A000002u});

  // Nothing there: ReadBlockEx waits its time-out, ReadBlock answers at once.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client->ReadBlockEx(block, 120));
  // Ten milliseconds of tolerance below the time-out of 120.
  EXPECT_GE(ElapsedMs(start), 110);
  EXPECT_FALSE(client->ReadBlock(block));
  // An empty read is no error and must leave the connection as it is.
  EXPECT_EQ(client->GetStatus(), dcsConnected);

  // A block that comes within the time-out ends the wait.
  ASSERT_TRUE(simulator->QueueBlocks({SimBlock(0x01020304u, {}, -1, 60)}));
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(client->ReadBlockEx(block, 2000));
  // The block is due after 60 ms. The limit is far above that and still clearly below the time-out
  // of 2000 ms.
  EXPECT_LT(ElapsedMs(start), 1500);

  // State 11 closes the connection with its warning.
  Qrbcssim_ns::TSimFaults faults;
  faults.ReadStates = {11};
  simulator->SetFaults(faults);
  // Counted before the read, so the check below shows exactly one CloseConnection call caused by
  // it.
  const int closes = simulator.Calls(L"CloseConnection");
  const auto log = QrbTest::CaptureLog([&] { EXPECT_FALSE(client->ReadBlock(block)); });
  EXPECT_TRUE(QrbTest::AnyContains(log, L"ReadBlock - got error state(dssRecipientNotConnected) from ReadBlock2-call!"));
  EXPECT_EQ(client->GetStatus(), dcsDisconnected);
  EXPECT_EQ(simulator.Calls(L"CloseConnection"), closes + 1);

  // A failing COM result of a read takes the client through state 104: one reconnect.
  faults = {};
  faults.FailReads = {1};
  simulator->SetFaults(faults);
  // The reconnect is seen from the server's side: it shows as one more GetVersion call.
  const int versions = simulator.Calls(L"GetVersion");
  EXPECT_FALSE(client->ReadBlockEx(block, 50));
  EXPECT_EQ(simulator.Calls(L"GetVersion"), versions + 1);
  EXPECT_EQ(client->GetStatus(), dcsDisconnected);
}

// The expected payload is the four ID bytes of the row, then the product ID 0x51 0x52 0x42 0x39,
// the device ID 7 and the value 0x1234 with its high byte first. The three ways to send differ in
// the last ID byte.
TEST_F(BlockExchangeTest, DeviceCommandsGoOutAsV6MessagesToEveryDevice) {
  const struct {
    const char* name;
    int kind;  // 0 SendDeviceCommand, 1 Ex without flag, 2 Ex with flag
    std::vector<std::uint8_t> idBytes;
  } cases[] = {
      {"SendDeviceCommand", 0, {0xFE, 0x00, 0x00, 0x08}},
      {"SendDeviceCommandEx", 1, {0xFE, 0x00, 0x00, 0x07}},
      {"SendDeviceCommandEx with its flag", 2, {0xFE, 0x00, 0x00, 0x14}},
  };
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves one message for each row, so index 0 is the one just sent.
    simulator->ClearSent();
    const bool sent = c.kind == 0 ? client->SendDeviceCommand(CcTest::kQRB9, 7, 0x1234)
                                  : client->SendDeviceCommandEx(CcTest::kQRB9, 7, 0x1234, c.kind == 2);
    EXPECT_TRUE(sent);
    const auto messages = simulator->SentMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The broadcast address: the command goes to every device, and the receiver is named in the
    // payload.
    EXPECT_EQ(messages[0].IP, 0xFFFFFFFFu);
    EXPECT_EQ(messages[0].Port, 2009u);
    std::vector<std::uint8_t> expected = c.idBytes;
    expected.insert(expected.end(), {0x51, 0x52, 0x42, 0x39, 0x07, 0x12, 0x34});
    EXPECT_EQ(messages[0].Payload, expected);
  }
}

// Every call that needs the server has to return false by itself when the start of the client
// failed.
TEST_F(BlockExchangeTest, InState8NothingIsSentOrRead) {
  CcTest::InProcessSimulator simulator(R"({"faults": {"accessDenied": true}})");
  // Built directly, since this client is not expected to connect; the next line makes sure of its
  // state before the calls.
  TQRBCommunicationClient client(nullptr, true);
  ASSERT_EQ(client.GetStatus(), dcsCOMInitializationFailed);
  QRBCANBlock block = Block(0x12340000u, {1});
  QRBCANBlock answer = Block(0x12350000u, {1});
  TUDPMsgV6 message(nullptr);
  EXPECT_FALSE(client.SendDeviceCommand(CcTest::kQRB9, 7, 1));
  EXPECT_FALSE(client.SendDeviceCommandEx(CcTest::kQRB9, 7, 1, true));
  EXPECT_FALSE(client.SendBlock(block, 0));
  EXPECT_FALSE(client.ReadBlock(block));
  EXPECT_FALSE(client.ReadBlockEx(block, 10));
  EXPECT_FALSE(client.ReadBlockFiltered(block, 0, 0, 0, 10, 0));
  EXPECT_FALSE(client.ReadBlockFiltered2(block, answer, 10, 0));
  EXPECT_FALSE(client.RequestBlockFiltered(block, answer, 0, 0, 0, 10, 0));
  EXPECT_FALSE(client.RequestBlockFiltered2(block, answer, answer, 10, 0));
  EXPECT_FALSE(client.SendUDPV6(message));
  EXPECT_FALSE(client.ReadDeviceInfoBlock(message));
  // The false results alone could also come from failed sends. The empty lists show that the
  // simulator received nothing.
  EXPECT_TRUE(simulator->SentMessages().empty());
  EXPECT_TRUE(simulator->SentBlocks().empty());
}

// The description is requested with a single empty block, and the answer is put into the caller's
// message, from which the device object is then taken.
TEST_F(BlockExchangeTest, TheDeviceDescriptionIsReadIntoTheMessage) {
  CcTest::InProcessSimulator simulator(CcTest::kDeviceScenario);
  auto client = CcTest::ConnectedClient();
  TUDPMsgV6 message(nullptr);
  ASSERT_TRUE(client->ReadDeviceInfoBlock(message));
  const auto sent = simulator->SentBlocks();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::uint32_t{sent[0].ID}, 0x9A000004u);
  EXPECT_EQ(sent[0].Len, 0);
  IBCDevice* device = message.GetDevice();
  // The checks below go through the pointer, so a missing device has to end the test here.
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetDID(), 7u);
  EXPECT_EQ(device->GetPID(), CcTest::kQRB9);
  EXPECT_EQ(device->GetHardwareName(), L"CORE-X");
  EXPECT_EQ(device->GetMAC(), 5u);
  EXPECT_EQ(static_cast<int>(device->GetDeviceType()), 13);
}
