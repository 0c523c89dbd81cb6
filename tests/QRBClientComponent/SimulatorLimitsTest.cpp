// The simulator process under hostile use of its device handles and file transfers, through
// the raw server interface on 127.0.0.1: it keeps no more than it was sent, and one
// connection's device handle is not another's.
#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Variant.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "SimulatorProcess.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace SimulatorLimitsCase {

namespace {

const char* const kOneDevice = R"({
  "version": "5.2.0.0",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 255, "deviceName": "Studio 4", "ip": "10.0.0.5"}]
})";

constexpr std::int32_t kRecipientNotConnected = 11;
constexpr std::int32_t kRecipientAlreadyConnected = 12;
constexpr std::int32_t kNoNewMessages = 7;
constexpr std::uint32_t kStartID = 0x99000000u;
constexpr std::uint32_t kDataID = 0x98000000u;

Platform::Variant DeviceAddress() {
  TDeviceAddr address;
  address.CK = dckBroadcast;
  address.MAC = 255;
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(BlockObjectToBytes(&address, bytes));
  return Platform::Variant::FromBytes(std::move(bytes));
}

bool Open(IQRBCSIntfV5& server, std::uint32_t handle, std::int32_t& state) {
  return server.OpenConnection(handle, DeviceAddress(), state) >= 0;
}

bool Send(IQRBCSIntfV5& server, std::uint32_t handle, const QRBCANBlock& block) {
  Platform::Variant value;
  if (!CANBlock2Variant(block, value)) return false;
  std::int32_t state = 0;
  return server.SendBlock(handle, value, state) >= 0 && state == 0;
}

// The next block the device sent to the handle, within a second.
bool Read(IQRBCSIntfV5& server, std::uint32_t handle, QRBCANBlock& block, std::int32_t& state) {
  Platform::Variant value;
  if (server.ReadBlockEx(handle, 1000, value, state) < 0 || state != 0) return false;
  std::memset(&block, 0, sizeof block);
  return Variant2CANBlock(value, block);
}

QRBCANBlock WriteStart(std::uint32_t size, const std::string& name) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = kStartID;
  block.Data[5] = 0x77;  // write
  for (int i = 0; i < 4; ++i) block.Data[6 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  block.Data[10] = static_cast<std::uint8_t>(name.size());
  std::memcpy(block.Data + 11, name.data(), name.size());
  block.Len = static_cast<std::uint8_t>(11 + name.size());
  return block;
}

QRBCANBlock DataBlock(std::uint8_t tag, std::uint32_t offset) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = kDataID;
  for (int i = 0; i < 4; ++i) block.Data[i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
  block.Data[4] = tag;
  std::memset(block.Data + 5, 0xAB, 250);
  block.Len = 255;
  return block;
}

}  // namespace

TEST(SimulatorLimits, OneBlockAtTheEndOfAHugeDeclaredFileAddsOnlyWhatWasSent) {
  QrbTest::TFrameworkScope framework;
  CcTest::SimulatorProcess simulator(kOneDevice);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> server;
  ASSERT_GE(CreateQRBCSIntfV5(server), 0);
  const std::uint64_t before = simulator.ResidentKiB();
  ASSERT_GT(before, 0u);
  constexpr std::uint32_t kDeclared = 64u * 1024u * 1024u;
  // Eight handles, each a write of 64 MiB declared and one block at its very end.
  for (std::uint32_t handle = 0x7100; handle < 0x7108; ++handle) {
    SCOPED_TRACE(handle);
    std::int32_t state = -1;
    ASSERT_TRUE(Open(*server, handle, state));
    ASSERT_EQ(state, 0);
    ASSERT_TRUE(Send(*server, handle, WriteStart(kDeclared, "#Config")));
    QRBCANBlock answer;
    ASSERT_TRUE(Read(*server, handle, answer, state));
    const std::uint32_t id = answer.ID;  // a packed record's member
    ASSERT_EQ(id, kStartID);
    ASSERT_EQ(answer.Data[0] | answer.Data[1] | answer.Data[2] | answer.Data[3], 0) << "accepted";
    ASSERT_TRUE(Send(*server, handle, DataBlock(answer.Data[4], kDeclared - 250)));
  }
  // A round trip more, so that every block above has been handled.
  std::int32_t state = 0;
  Platform::Variant value;
  EXPECT_GE(server->ReadBlock2(0x7100, value, state), 0);
  const std::uint64_t after = simulator.ResidentKiB();
  EXPECT_LT(after, before + 32u * 1024u) << "resident KiB before " << before << ", after " << after;
}

TEST(SimulatorLimits, ADeviceHandleBelongsToTheConnectionThatOpenedIt) {
  QrbTest::TFrameworkScope framework;
  CcTest::SimulatorProcess simulator(kOneDevice);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> owner;
  std::shared_ptr<IQRBCSIntfV5> other;
  ASSERT_GE(CreateQRBCSIntfV5(owner), 0);
  ASSERT_GE(CreateQRBCSIntfV5(other), 0);
  constexpr std::uint32_t kHandle = 0x7200;
  std::int32_t state = -1;
  ASSERT_TRUE(Open(*owner, kHandle, state));
  ASSERT_EQ(state, 0);

  // The other connection can neither read the device's blocks, send to it, close it nor take
  // the handle over.
  Platform::Variant value;
  EXPECT_GE(other->ReadBlock2(kHandle, value, state), 0);
  EXPECT_EQ(state, kRecipientNotConnected);
  EXPECT_FALSE(Send(*other, kHandle, WriteStart(10, "x")));
  EXPECT_TRUE(Open(*other, kHandle, state));
  EXPECT_EQ(state, kRecipientAlreadyConnected);
  EXPECT_GE(other->CloseConnection(kHandle, state), 0);
  EXPECT_GE(owner->ReadBlock2(kHandle, value, state), 0);
  EXPECT_EQ(state, kNoNewMessages) << "still open for its owner";

  // Once the owner's connection has gone, the handle is free again.
  owner.reset();
  bool taken = false;
  for (int attempt = 0; attempt < 200 && !taken; ++attempt) {
    taken = Open(*other, kHandle, state) && state == 0;
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(taken);
  EXPECT_GE(other->ReadBlock2(kHandle, value, state), 0);
  EXPECT_EQ(state, kNoNewMessages);
}

// Blocks sent ahead of their answers through the server interface: each gets its own answer,
// in order; when the server drops the connection in the middle, the blocks it answered keep
// their answers and the rest get the connection's failure.
TEST(SimulatorLimits, BlocksSentAheadGetTheirOwnAnswersInOrder) {
  QrbTest::TFrameworkScope framework;
  CcTest::SimulatorProcess simulator(kOneDevice);
  ASSERT_TRUE(simulator.Running());
  std::shared_ptr<IQRBCSIntfV5> server;
  ASSERT_GE(CreateQRBCSIntfV5(server), 0);
  constexpr std::uint32_t kHandle = 0x7300;
  std::int32_t state = -1;
  ASSERT_TRUE(Open(*server, kHandle, state));
  ASSERT_EQ(state, 0);
  std::vector<Platform::Variant> blocks(4);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    ASSERT_TRUE(CANBlock2Variant(DataBlock(0, static_cast<std::uint32_t>(i * 250)), blocks[i]));

  ASSERT_TRUE(simulator.SetFaults(R"({"sendStates": [0, 9, 0, 13]})"));
  std::vector<std::int32_t> results;
  std::vector<std::int32_t> states;
  server->SendBlocks(kHandle, blocks, results, states);
  EXPECT_EQ(results, (std::vector<std::int32_t>{CS_S_OK, CS_S_OK, CS_S_OK, CS_S_OK}));
  EXPECT_EQ(states, (std::vector<std::int32_t>{0, 9, 0, 13}));

  // The third call since the faults were set is not answered and ends the connection.
  ASSERT_TRUE(simulator.SetFaults(R"({"dropAfter": 3})"));
  server->SendBlocks(kHandle, blocks, results, states);
  EXPECT_EQ(results, (std::vector<std::int32_t>{CS_S_OK, CS_S_OK, CS_E_DISCONNECTED, CS_E_DISCONNECTED}));
  EXPECT_EQ(states, (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(server->SendBlock(kHandle, blocks[0], state), CS_E_DISCONNECTED);
  server->SendBlocks(kHandle, blocks, results, states);
  EXPECT_EQ(results, std::vector<std::int32_t>(4, CS_E_DISCONNECTED));
}

}  // namespace SimulatorLimitsCase
