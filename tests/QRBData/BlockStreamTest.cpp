/*
 * Exercises a block object that carries raw bytes in its own growing memory stream. WriteBytes
 * fills the stream. The round trip records the operations of a writing filter and hands them to a
 * second filter, which replays them into another object, so no real file is needed. The remaining
 * test copies the bytes by Clone and by Assign, then clears them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "QRBData/BlockStream.h"
#include "QRBData/ObjectRegistry.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;

namespace {

// The values count up from start and wrap after 255, so 300 bytes from 0 end with 43.
void WriteBytes(TBlockStream& s, std::size_t n, std::uint8_t start = 0) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(start + i);
  s.GetStream()->Write(bytes.data(), bytes.size());
}

}  // namespace

TEST(BlockStream, CapacityGrowsInStepsOf256) {
  QrbTest::TFrameworkScope scope;
  struct Case {
    std::size_t bytes;
    std::uint32_t capacity;
  };
  // Capacity is the size rounded up to a multiple of 256: exactly 256 bytes still fit one step,
  // while 300 need two.
  for (const Case& c : {Case{1, 256}, Case{256, 256}, Case{300, 512}}) {
    TBlockStream s(nullptr);
    WriteBytes(s, c.bytes);
    EXPECT_EQ(s.GetStream()->Capacity(), c.capacity) << c.bytes;
    EXPECT_EQ(s.GetStream()->Size(), static_cast<std::int64_t>(c.bytes));
  }
}

TEST(BlockStream, RoundTripsAllBytesWhateverThePosition) {
  QrbTest::TFrameworkScope scope;
  TBlockStream s(nullptr);
  WriteBytes(s, 4, 0xA0);
  // Parks the position in the middle: the output must still begin with A0, not A2.
  s.GetStream()->SetPosition(2);
  RecordingFilter writer;
  writer.Write(L"Blob", &s);
  auto streams = writer.OpsOfKind(OpKind::Stream);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0].name, L"*Stream");
  EXPECT_EQ(streams[0].value, L"A0A1A2A3");

  TBlockStream target(nullptr);
  // The target starts with more bytes than will be read, so size 4 proves the old tail is dropped.
  WriteBytes(target, 9);
  RecordingFilter reader(writer.Ops());
  reader.Read(L"Blob", &target);
  ASSERT_EQ(target.GetStream()->Size(), 4);
  EXPECT_EQ(target.GetStream()->Memory()[3], 0xA3);

  // An empty stream must also replace old content instead of leaving the four bytes in place.
  TBlockStream empty(nullptr);
  RecordingFilter emptyWriter;
  emptyWriter.Write(L"Blob", &empty);
  RecordingFilter emptyReader(emptyWriter.Ops());
  emptyReader.Read(L"Blob", &target);
  EXPECT_EQ(target.GetStream()->Size(), 0);
}

TEST(BlockStream, AssignCloneAndClear) {
  QrbTest::TFrameworkScope scope;
  RegisterBlockStreamClass(*GetQRBClassBroker());
  QrbTest::TTestNode owner(nullptr, 0);
  TBlockStream s(&owner);
  EXPECT_TRUE(s.GetFlag8());
  WriteBytes(s, 10, 1);

  IQRBClass* cloned = s.Clone();
  auto* copy = dynamic_cast<TBlockStream*>(cloned);
  ASSERT_NE(copy, nullptr);
  // The copy does not inherit the owner of its source, so the test deletes it itself.
  EXPECT_EQ(copy->GetParent(), nullptr);
  ASSERT_EQ(copy->GetStream()->Size(), 10);
  // Counting started at 1, so the tenth byte is 1 + 9 = 10.
  EXPECT_EQ(copy->GetStream()->Memory()[9], 10);
  EXPECT_EQ(copy->GetClassName(), L"TBlockStream");
  delete copy;

  TBlockStream target(nullptr);
  EXPECT_FALSE(target.Assign(static_cast<IQRBClass*>(nullptr)));
  EXPECT_TRUE(target.Assign(&s));
  EXPECT_EQ(target.GetStream()->Size(), 10);

  target.ClearWithoutNotify();
  EXPECT_EQ(target.GetStream()->Size(), 0);
  // Clearing gives up the buffer too; setting only the size to 0 would leave a capacity of 256.
  EXPECT_EQ(target.GetStream()->Capacity(), 0u);
}
