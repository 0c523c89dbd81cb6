#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QRBUtil/SignalSlot.h"
#include "support/TestSignal.h"

using Qrb::Signalslot::ISignal;
using Qrb::Signalslot::TBaseSlot;
using QrbTest::TestSignal;

namespace {

class RecordingSlot : public TBaseSlot {
 public:
  explicit RecordingSlot(void* owner = nullptr) : TBaseSlot(owner) {}
  std::int32_t Invoke(std::int32_t arg1, std::int32_t arg2) override {
    calls.push_back({arg1, arg2});
    return arg1 + arg2;
  }
  void Release() override { delete this; }
  bool Knows(TestSignal& signal) const { return GetSlotData().signals.count(&signal) != 0; }
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
};

}  // namespace

TEST(SignalSlot, ConnectionFromEitherSideLinksBothInOneRoundTrip) {
  int owner = 0;
  RecordingSlot slot(&owner);
  TestSignal fromSlot, fromSignal;
  EXPECT_EQ(slot.GetSlotData().owner, &owner);
  EXPECT_TRUE(slot.GetSlotData().signals.empty());

  slot.Connect(&fromSlot);
  fromSignal.Connect(&slot);
  for (TestSignal* signal : {&fromSlot, &fromSignal}) {
    EXPECT_TRUE(slot.Knows(*signal));
    EXPECT_TRUE(signal->Has(&slot));
  }
  // The slot tells a signal once; a connection begun by the signal comes back to it once.
  EXPECT_EQ(fromSlot.connectCalls, 1);
  EXPECT_EQ(fromSignal.connectCalls, 2);

  fromSlot.Emit(2, 3);
  ASSERT_EQ(slot.calls.size(), 1u);
  EXPECT_EQ(slot.calls[0], std::make_pair(2, 3));
}

TEST(SignalSlot, RepeatedConnectAndStrayDisconnectCallNothing) {
  RecordingSlot slot;
  TestSignal signal, stranger;
  slot.Connect(&signal);
  slot.Connect(&signal);
  EXPECT_EQ(signal.connectCalls, 1);
  EXPECT_EQ(slot.GetSlotData().signals.size(), 1u);

  slot.Disconnect(&stranger);
  EXPECT_EQ(stranger.disconnectCalls, 0);
  EXPECT_EQ(signal.disconnectCalls, 0);
  EXPECT_TRUE(signal.Has(&slot));
}

TEST(SignalSlot, DisconnectFromEitherSideUnlinksBoth) {
  RecordingSlot slot;
  TestSignal fromSlot, fromSignal;
  slot.Connect(&fromSlot);
  slot.Connect(&fromSignal);

  slot.Disconnect(&fromSlot);
  fromSignal.Disconnect(&slot);
  for (TestSignal* signal : {&fromSlot, &fromSignal}) {
    EXPECT_FALSE(slot.Knows(*signal));
    EXPECT_FALSE(signal->Has(&slot));
  }
  EXPECT_EQ(fromSlot.disconnectCalls, 1);
  EXPECT_TRUE(slot.GetSlotData().signals.empty());

  fromSlot.Emit(1, 1);
  EXPECT_TRUE(slot.calls.empty());
}

TEST(SignalSlot, DestroyedSlotLeavesEachOfItsSignalsOnce) {
  TestSignal signals[3];
  TestSignal untouched;
  auto* slot = new RecordingSlot;
  for (TestSignal& signal : signals) slot->Connect(&signal);
  slot->Release();
  for (TestSignal& signal : signals) {
    EXPECT_EQ(signal.disconnectCalls, 1);
    EXPECT_EQ(signal.SlotCount(), 0u);
  }
  EXPECT_EQ(untouched.disconnectCalls, 0);
}

TEST(SignalSlot, NullSignalIsIgnored) {
  RecordingSlot slot;
  slot.Connect(nullptr);
  slot.Disconnect(nullptr);
  EXPECT_TRUE(slot.GetSlotData().signals.empty());
}

TEST(SignalSlot, SignalDestroyedFirstLeavesNoDanglingPartner) {
  RecordingSlot slot;
  TestSignal kept;
  slot.Connect(&kept);
  {
    TestSignal gone;
    slot.Connect(&gone);
  }
  EXPECT_EQ(slot.GetSlotData().signals.size(), 1u);
  EXPECT_TRUE(slot.Knows(kept));
}
