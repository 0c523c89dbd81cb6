// The unique-element queries of a part: each member ID once, the first block winning, results
// cached per query; several threads asking at once.
#include <gtest/gtest.h>

#include <thread>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Block 2 is written before block 0 so that the list order differs from the ID order. Both define
// the routing from port 1 to port 1, with the offsets 20 and 10, and the offset tells which block
// an answer came from.
THWPartInfo* QueryPart(ScopedHWDB& db) {
  if (!QrbTest::ImportPartsXML(
          db,
          "<PART typeid=\"30\" name=\"Sedge\">"
          "<FUNCTIONBLOCK ID=\"2\"><STATICROUTING PortIn=\"1\" PortOut=\"1\" Offset=\"20\"/>"
          "<STATICROUTING PortIn=\"1\" PortOut=\"2\"/>"
          "<AUTOCONNECT key=\"9\" terms=\"10,11\"/></FUNCTIONBLOCK>"
          "<FUNCTIONBLOCK ID=\"0\"><STATICROUTING PortIn=\"1\" PortOut=\"1\" Offset=\"10\"/>"
          "<STATICROUTING PortIn=\"2\" PortOut=\"1\"/><AUTOCONNECT key=\"9\" terms=\"12\"/>"
          "</FUNCTIONBLOCK></PART>"))
    return nullptr;
  return QrbTest::ImportedPart(db, 30);
}

std::uint32_t OffsetOf(const Bo_ns::TListObject& entry) {
  return entry.GetHWInfo()->GetPropertyManager()->GetPropertyUInt32(L"Offset");
}

}  // namespace

TEST(HWPartQueries, EachIDOnceTheFirstBlockInTheListWinning) {
  ScopedHWDB db;
  THWPartInfo* part = QueryPart(db);
  ASSERT_NE(part, nullptr);
  struct Case {
    std::uint32_t bits;
    std::uint32_t count;
  };
  // Mask 1 sees the two routings of block 0 and mask 4 the two of block 2. Mask 5 sees both
  // blocks, but 1 to 1 occurs twice and counts once, so 2 + 2 - 1 = 3. Bits without a block add
  // nothing.
  const Case cases[] = {{0, 0}, {1, 2}, {4, 2}, {5, 3}, {0xFFFFFFFF, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(part->GetUniqueElemCount(HWMT_ROUTING, c.bits, nullptr), c.count);
    Bo_ns::TObjectsList list;
    EXPECT_EQ(part->GetUniqueElemCount(HWMT_ROUTING, c.bits, &list), c.count);
    EXPECT_EQ(list.Count(), c.count);
  }
  // Block 2 stands first in the list, so its routing 1 -> 1 is the one.
  Bo_ns::TListObject entry;
  // The ID of a routing holds PortIn in the upper and PortOut in the lower 16 bits: 0x10001 is 1
  // to 1 and 0x10002 is 1 to 2, which block 0 does not have.
  ASSERT_TRUE(part->GetUniqueElement(HWMT_ROUTING, 5, 0x10001, entry));
  EXPECT_EQ(OffsetOf(entry), 20u);
  ASSERT_TRUE(part->GetUniqueElement(HWMT_ROUTING, 1, 0x10001, entry));
  EXPECT_EQ(OffsetOf(entry), 10u);
  EXPECT_FALSE(part->GetUniqueElement(HWMT_ROUTING, 1, 0x10002, entry));
  // A type no block has answers empty.
  EXPECT_EQ(part->GetUniqueElemCount(8, 0xFFFFFFFF, nullptr), 0u);
  // The cached list is the same object every time.
  THWUniqueElems first, second;
  part->GetUniqueElems(HWMT_ROUTING, 5, first, true);
  part->GetUniqueElems(HWMT_ROUTING, 5, second, true);
  EXPECT_EQ(first.list, second.list);
  // Bits above 23 tell queries apart.
  part->GetUniqueElems(HWMT_ROUTING, 5 | 0x01000000, second, true);
  EXPECT_NE(first.list, second.list);
}

TEST(HWPartQueries, KeywordQueriesCollectTheTermsOfEveryEnabledBlock) {
  ScopedHWDB db;
  THWPartInfo* part = QueryPart(db);
  ASSERT_NE(part, nullptr);
  Bo_ns::TObjectsList terms;
  // Key 9 stands in both blocks. Their terms are joined in list order: 10 and 11 from block 2,
  // then 12 from block 0.
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"9", 5, terms), 3u);
  EXPECT_EQ(QrbTest::Captions(terms), (std::vector<std::wstring>{L"10", L"11", L"12"}));
  Bo_ns::TObjectsList again;
  // Asking again with a new list must give the same count.
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"9", 5, again), 3u);
  Bo_ns::TObjectsList none;
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"nokey", 5, none), 0u);
}

TEST(HWPartQueries, ThreadsAskingAtOnceShareOneCachedList) {
  ScopedHWDB db;
  THWPartInfo* part = QueryPart(db);
  ASSERT_NE(part, nullptr);
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, and each thread writes its own slot, so
  // the slots need no lock. They are read after the join.
  std::vector<const Bo_ns::TObjectsList*> seen(8, nullptr);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([part, &seen, t] {
      // Sixty-three different masks make the threads fill the cache and read from it at the same
      // time; mask 5 is the one whose list is compared.
      for (std::uint32_t bits = 1; bits < 64; ++bits) {
        THWUniqueElems result;
        part->GetUniqueElems(HWMT_ROUTING, bits, result, true);
        Bo_ns::TListObject entry;
        part->GetUniqueElement(HWMT_ROUTING, bits, 0x10001, entry);
        if (bits == 5) seen[t] = result.list;
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (const Bo_ns::TObjectsList* list : seen) EXPECT_EQ(list, seen[0]);
  EXPECT_EQ(seen[0]->Count(), 3u);
}
