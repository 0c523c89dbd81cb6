/*
 * Tests the block header of TBigBinaryFilter, its limit on the size of a block and its count of
 * objects. Objects are written to a memory stream, checked byte by byte where the layout matters,
 * and read back by a second filter into objects prepared with the same shape.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The content is n single bytes, so the block's size is known exactly. Reading loops over the
// node's own vector, so a reading node must be built with as many bytes as the file holds.
class TSizedNode : public TBlockObject {
 public:
  TSizedNode(std::uint32_t id, std::uint32_t option, std::int32_t hint, std::size_t n)
      : TBlockObject(nullptr, id, false, 0), hint_(hint), bytes(n, 0x3C) {
    SetBlockOption(option);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSizedNode"; }
  int GetFixedBlockSize() override { return hint_; }
  void DoIOObject(TBlockFilter* filter) override {
    for (auto& b : bytes) filter->DoIOUInt8(L"B", &b);
  }
  std::int32_t hint_;
  Bytes bytes;
};

class BigBinaryFilter : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
};

TEST_F(BigBinaryFilter, HeaderBytesWithAndWithoutSizeField) {
  struct Case {
    std::int32_t hint;
    Bytes header;
  };
  // The ID takes two bytes, the option one and the content size three, high byte first. With a
  // fixed size of 0x10 the size field is left out, so the reader must be given the same hint.
  for (const Case& c :
       {Case{-1, {0x00, 0x12, 0x04, 0x00, 0x00, 0x10}}, Case{0x10, {0x00, 0x12, 0x04}}}) {
    TSizedNode node(0x12, 0x04, c.hint, 0x10);
    Platform::MemoryStream stream;
    { EXPECT_EQ(TBigBinaryFilter(&stream, 0x01, nullptr).Write(L"D", &node), 0); }
    const Bytes& b = stream.Bytes();
    ASSERT_EQ(b.size(), c.header.size() + 0x10);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.header.size())), c.header);
    // The option starts as 0, so the 0x04 checked below can only come from the header.
    TSizedNode read(0x12, 0, c.hint, 0x10);
    read.bytes.assign(0x10, 0);
    Platform::MemoryStream in(b);
    EXPECT_LT(TBigBinaryFilter(&in, 0x01, nullptr).Read(L"D", &read), BF_FIRST_ERROR);
    EXPECT_EQ(read.bytes, node.bytes);
    EXPECT_EQ(*read.GetBlockOptionRef(), 0x04u);
  }
}

TEST_F(BigBinaryFilter, ContentAbove24BitsIs1004) {
  // One byte more than three size bytes can express, 0xFFFFFF. The refused block keeps a size of 0
  // in its header.
  TSizedNode node(1, 0, -1, 0x1000000);
  Platform::MemoryStream stream;
  EXPECT_EQ(TBigBinaryFilter(&stream, 0x01, nullptr).Write(L"D", &node), BF_BLOCK_TOO_LARGE);
  EXPECT_EQ(Bytes(stream.Bytes().begin(), stream.Bytes().begin() + 6), (Bytes{0, 1, 0, 0, 0, 0}));
}

TEST_F(BigBinaryFilter, ValuesGroupAddsNothingToTheObjectCount) {
  QrbTest::TTestNode root(nullptr, 1);
  root.AddOwned(2);
  root.AddOwned(3);
  Platform::MemoryStream stream;
  TBigBinaryFilter writer(&stream, 0x46 & ~BF_MODE_FIRST_CALL, nullptr);
  writer.Write(L"DEV", &root);
  EXPECT_EQ(writer.GetObjectCount(), 3u);  // the root and its two children, no values groups
  QrbTest::TTestNode read(nullptr, 1);
  read.AddOwned(0);
  read.AddOwned(0);
  Platform::MemoryStream in(stream.Bytes());
  TBigBinaryFilter reader(&in, 0x42, nullptr);
  EXPECT_EQ(reader.Read(L"DEV", &read), 0);
  EXPECT_EQ(reader.GetObjectCount(), 3u);
  EXPECT_EQ(read.owned[1]->GetID(), 3u);
}

}  // namespace
