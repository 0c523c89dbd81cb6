/*
 * Tests TBinaryFilter32: the exact bytes of an empty project, a root size that runs past the file,
 * copying a block while it is read, the trailer of first-call mode and the reuse of pooled
 * sub-filters. Where a filter stands in its own braces, it is destroyed before the stream is
 * looked at. That order counts in first-call mode, where the trailer is added only on destruction.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/BlockMsg.h"
#include "support/BinaryTestTree.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Has no content at all, so its block is just a header with size 0.
class TEmptyRoot : public TBlockObject {
 public:
  explicit TEmptyRoot(std::uint32_t id) : TBlockObject(nullptr, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TEmptyRoot"; }
  void DoIOObject(TBlockFilter*) override {}
};

// Copies its own block out of the stream while it is read.
class TCopyingNode : public TBlockObject {
 public:
  TCopyingNode() : TBlockObject(nullptr, 3, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TCopyingNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOUInt32(L"A", &a);
    filter->DoIOUInt32(L"B", &b);
    if (filter->GetDirection() != BF_DIR_READ) return;
    // The copy is asked for after both values are read, so it must hold the whole block and not
    // only what is left of it, and the filter's own stream must stand where it stood before.
    const std::int64_t before = filter->GetStream()->Position();
    copiedOk = filter->GetCurrentBOStream(&copy, BF_TYPE_BINARY32, true);
    positionKept = filter->GetStream()->Position() == before;
    // Asks for the block in a format that is not this filter's own, which must be refused with
    // nothing put into the target.
    wrongType = filter->GetCurrentBOStream(&other, BF_TYPE_BINARY, true);
  }
  std::uint32_t a = 0x01020304, b = 0x05060708;
  Platform::MemoryStream copy, other;
  // The starting values are the opposite of what the test expects, so it fails if the reading
  // branch never runs.
  bool copiedOk = false, positionKept = false, wrongType = true;
};

class BinaryFilter32 : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
};

TEST_F(BinaryFilter32, EmptyProjectRootIs36Bytes) {
  Platform::MemoryStream stream;
  TBlockFilterVersion versions;
  versions.fileVersion = 0x09020100;
  TEmptyRoot root(0x11223344);
  TBinaryFilter32 filter(&stream, 0x42, &versions);
  EXPECT_EQ(filter.Write(L"QP9", &root), 0);
  const Bytes& b = stream.Bytes();
  ASSERT_EQ(b.size(), 36u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{'Q', 'P', '9', 0, 0x09, 0x02, 0x01, 0x00}));
  // The root block's header takes 12 bytes, with the ID first and the size last, four bytes each;
  // the size is 0 here.
  EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 32),
            (Bytes{0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The trailer covers all 32 bytes before it and is stored high byte first.
  const uLong crc = crc32(0, b.data(), 32);
  EXPECT_EQ(Bytes(b.begin() + 32, b.end()), (Bytes{std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                                                   std::uint8_t(crc >> 8), std::uint8_t(crc)}));
  EXPECT_EQ(filter.GetFilterName(), L"TBinaryFilter32");
  EXPECT_EQ(filter.GetFilterType(), BF_TYPE_BINARY32);
}

TEST_F(BinaryFilter32, RootSizeBeyondTheFileIs1009AtTheHeader) {
  QrbTest::TBinaryTestTree tree;
  tree.Fill(1);
  Platform::MemoryStream stream;
  { TBinaryFilter32(&stream, 0x40, nullptr).Write(L"QTT", &tree); }
  Bytes bytes = stream.Bytes();
  // Takes the root's size from bytes 28 to 31 and puts back 10 more, which is beyond the file's
  // end even if the four bytes of a trailer are counted in. Flags 0x40 read without the trailer
  // check, so the size is what fails and not the CRC.
  const std::uint32_t size = (std::uint32_t{bytes[28]} << 24 | std::uint32_t{bytes[29]} << 16 |
                              std::uint32_t{bytes[30]} << 8 | bytes[31]) +
                             10;
  for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  Platform::MemoryStream damaged(bytes);
  QrbTest::TBinaryTestTree read;
  TBinaryFilter32 filter(&damaged, 0x40, nullptr);
  EXPECT_EQ(filter.Read(L"QTT", &read), BF_FILE_TOO_SHORT);
  BlockMsgList* list = filter.GetMessages();
  ASSERT_NE(list->Size(), 0u);
  // The wrong size must be the first message, so it is noticed at the root's header and not after
  // part of the content was read.
  EXPECT_EQ((*list)[0]->IOState, BF_FILE_TOO_SHORT);
}

TEST_F(BinaryFilter32, CurrentBlockCopiesWithHeaderAndKeepsThePosition) {
  TCopyingNode written;
  Platform::MemoryStream stream;
  { TBinaryFilter32(&stream, 0x01, nullptr).Write(L"N", &written); }
  TCopyingNode read;
  Platform::MemoryStream in(stream.Bytes());
  EXPECT_EQ(TBinaryFilter32(&in, 0x01, nullptr).Read(L"N", &read), 0);
  EXPECT_TRUE(read.copiedOk);
  EXPECT_TRUE(read.positionKept);
  EXPECT_FALSE(read.wrongType);
  EXPECT_EQ(read.other.Size(), 0);
  EXPECT_EQ(read.copy.Bytes(), stream.Bytes());  // 12 header bytes + 8 content bytes
  EXPECT_EQ(read.copy.Size(), 20);
}

TEST_F(BinaryFilter32, FirstCallModeAppendsTheTrailerOnceAtTheEnd) {
  Platform::MemoryStream stream;
  TEmptyRoot a(1), b(2);
  {
    TBinaryFilter32 filter(&stream, BF_MODE_NO_FILE_HEADER | BF_MODE_CRC | BF_MODE_FIRST_CALL,
                           nullptr);
    filter.Write(L"A", &a);
    filter.Write(L"B", &b);
    // Two empty blocks of 12 bytes each; while the filter lives, no trailer follows them.
    EXPECT_EQ(stream.Size(), 24);
  }
  // The four new bytes are one CRC over both blocks, not one for each block.
  ASSERT_EQ(stream.Size(), 28);
  stream.SetPosition(0);
  EXPECT_TRUE(TBinaryFilter::CheckCRC(stream, 0));
}

TEST_F(BinaryFilter32, SecondRunAllocatesNoNewPlaces) {
  QrbTest::TBinaryTestTree tree;
  tree.Fill(5);
  auto* cache = CSingletonT<TBlockFilterCache<TBinaryFilter32, MAX_BF_CACHE_SIZE>>::Instance();
  Platform::MemoryStream first;
  { TBinaryFilter32(&first, 0x42, nullptr).Write(L"QTT", &tree); }
  std::vector<const void*> places;
  // Notes the address in each place after the write, empty places included. The read of the same
  // tree must then work with just these filters, neither replacing one nor filling a further
  // place.
  for (std::uint32_t i = 0; i < MAX_BF_CACHE_SIZE; ++i) places.push_back(cache->PlaceMemory(i));
  EXPECT_NE(places[0], nullptr);
  QrbTest::TBinaryTestTree read;
  Platform::MemoryStream in(first.Bytes());
  EXPECT_EQ(TBinaryFilter32(&in, 0x42, nullptr).Read(L"QTT", &read), 0);
  for (std::uint32_t i = 0; i < MAX_BF_CACHE_SIZE; ++i)
    EXPECT_EQ(cache->PlaceMemory(i), places[i]) << i;
  // No bit left in the mask means that the sub-filters of both runs were given back.
  EXPECT_EQ(cache->UseMask(), 0u);
}

}  // namespace
