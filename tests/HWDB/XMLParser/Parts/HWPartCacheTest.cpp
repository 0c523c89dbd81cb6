// The element cache of a part under its queries: the first block in list order wins;
// what is cached under which query; keyword queries over relation lists; many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWKeyInfo.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"

using namespace Hwinfo_ns;
using QrbTest::ImportedPart;
using QrbTest::ScopedHWDB;

namespace {

// Blocks 1, 0, 2 and 25 in that order, with keys 3 and 4, 3 and 5, 6, and 9.
const char* const kDesk =
    "<PART typeid=\"10\" name=\"Desk\">"
    "<FUNCTIONBLOCK ID=\"1\"><KEY ID=\"3\"/><KEY ID=\"4\"/>"
    "<AUTOCONNECT key=\"port1\" terms=\"3,4\"/></FUNCTIONBLOCK>"
    "<FUNCTIONBLOCK ID=\"0\"><KEY ID=\"3\"/><KEY ID=\"5\"/>"
    "<AUTOCONNECT key=\"PORT1\" terms=\"4\"/></FUNCTIONBLOCK>"
    "<FUNCTIONBLOCK ID=\"2\"><KEY ID=\"6\"/></FUNCTIONBLOCK>"
    "<FUNCTIONBLOCK ID=\"25\"><KEY ID=\"9\"/></FUNCTIONBLOCK></PART>";

// Keeps the order of the list, so the tests can compare which block's elements came first as well
// as which were found.
std::vector<std::int32_t> Values(const Bo_ns::TObjectsList& list) {
  std::vector<std::int32_t> values;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    values.push_back(list.GetItemConst(i).GetValue());
  return values;
}

// Bit n of the mode word enables the block with ID n, so 0x5 asks for blocks 0 and 2.
std::vector<std::int32_t> KeyIDs(THWPartInfo& part, std::uint32_t bits) {
  Bo_ns::TObjectsList list;
  part.GetUniqueElemCount(HWMT_KEY, bits, &list);
  return Values(list);
}

// Inserts straight into the block's member list, and a list the part has already built does not
// notice it. The tests use this to tell a cached answer from a new one. The block must exist,
// since the result of the search is not checked.
void AddKey(THWPartInfo& part, std::uint32_t block, std::uint32_t id) {
  part.FindFctBlock(block)->GetMemberList(HWMT_KEY)->InsertNewInfo(-1)->GetBlockObject()->SetID(id,
                                                                                                0);
}

class PartCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QrbTest::ImportPartsXML(db, kDesk));
    part = ImportedPart(db, 10);
    ASSERT_NE(part, nullptr);
  }
  ScopedHWDB db;
  THWPartInfo* part = nullptr;
};

TEST_F(PartCache, FirstBlockWinsAndTheSecondIsLogged) {
  Bo_ns::TObjectsList list;
  // Mode word 0x3 enables blocks 1 and 0, which hold four keys with the IDs 3, 4, 3 and 5. Block 1
  // comes first in the list, so its key 3 is taken, the one in block 0 is dropped with a log line,
  // and three remain.
  const auto log =
      QrbTest::CaptureLog([&] { EXPECT_EQ(part->GetUniqueElemCount(HWMT_KEY, 0x3, &list), 3u); });
  EXPECT_EQ(Values(list), std::vector<std::int32_t>({3, 4, 5}));
  // The ID alone would not tell the two keys 3 apart, so the pointer is compared with the key in
  // block 1.
  EXPECT_EQ(list.GetItemConst(0).GetObject<IHWInfo>(),
            part->FindFctBlock(1)->GetMemberList(HWMT_KEY)->GetInfoAt(0));
  EXPECT_EQ(QrbTest::CountLinesWith(log,
                                    L"Part Desk FctBlock 0 Element KeyInfo.3 not in result "
                                    L"vector because ID is not unique!"),
            1u);
}

TEST_F(PartCache, WhichBlocksTakePart) {
  // A mode word of 0 enables no block, and so gives an empty list.
  EXPECT_EQ(KeyIDs(*part, 0), std::vector<std::int32_t>());
  EXPECT_EQ(part->GetUniqueElemCount(8, 0xFFFFFFFF, nullptr), 0u);
  // A member of a block that two mode words enable is in both answers.
  EXPECT_EQ(KeyIDs(*part, 0x1), std::vector<std::int32_t>({3, 5}));
  EXPECT_EQ(KeyIDs(*part, 0x5), std::vector<std::int32_t>({3, 5, 6}));
  // Mode words that differ only above bit 23 are separate queries.
  EXPECT_EQ(KeyIDs(*part, 0x1 | (1u << 25)), std::vector<std::int32_t>({3, 5, 9}));
  // The order is that of the blocks: 3 and 4 from block 1, 5 from block 0, then 6 and 9.
  EXPECT_EQ(KeyIDs(*part, 0xFFFFFFFF), std::vector<std::int32_t>({3, 4, 5, 6, 9}));
}

TEST_F(PartCache, CountingAloneCachesNothingAndABuiltListStays) {
  std::uint32_t count = 0;
  // Without a list to fill, the elements are only counted. The query ID in the log line shows the
  // type 5 above the low 24 bits, which hold the mode word 4.
  const auto log = QrbTest::CaptureLog([&] { count = part->GetUniqueElemCount(5, 0x4, nullptr); });
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(QrbTest::CountLinesWith(log,
                                    L"Part Desk from data-vector(5) size(1) NOT cached for "
                                    L"queryid(0x0000000005000004)"),
            1u);
  AddKey(*part, 2, 7);
  // Key 7 appears because the count before it cached nothing. This call builds the list and caches
  // it, so key 8, added next, stays out.
  EXPECT_EQ(KeyIDs(*part, 0x4), std::vector<std::int32_t>({6, 7}));
  AddKey(*part, 2, 8);
  EXPECT_EQ(KeyIDs(*part, 0x4), std::vector<std::int32_t>({6, 7}));
  // Block 2 now holds the keys 6, 7 and 8, yet the answer is 2: counting also uses the list once
  // it is cached.
  EXPECT_EQ(part->GetUniqueElemCount(5, 0x4, nullptr), 2u);
}

TEST_F(PartCache, SingleElement) {
  Bo_ns::TListObject entry;
  EXPECT_FALSE(part->GetUniqueElement(HWMT_KEY, 0x2, 9, entry));
  AddKey(*part, 1, 9);
  // The miss built and cached the list: the key added after it is not found.
  EXPECT_FALSE(part->GetUniqueElement(HWMT_KEY, 0x2, 9, entry));
  // Key 4 was there when the list was built, so the same cached query finds it as the second key
  // of block 1.
  EXPECT_TRUE(part->GetUniqueElement(HWMT_KEY, 0x2, 4, entry));
  EXPECT_EQ(entry.GetValue(), 4);
  EXPECT_EQ(entry.GetObject<IHWInfo>(),
            part->FindFctBlock(1)->GetMemberList(HWMT_KEY)->GetInfoAt(1));
}

TEST_F(PartCache, KeywordQueriesAppendTheTermsOfEveryEnabledBlock) {
  Bo_ns::TObjectsList list;
  // Block 1 gives 3 and 4 and block 0 gives 4 again. Unlike keys, terms are not made unique, so
  // both 4s stay. The blocks write the keyword in different letter case and still both match.
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"port1", 0x3, list), 3u);
  EXPECT_EQ(QrbTest::Captions(list), std::vector<std::wstring>({L"3", L"4", L"4"}));
  Bo_ns::TObjectsList again;
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"PORT1", 0x3, again), 3u);
  Bo_ns::TObjectsList none;
  EXPECT_EQ(part->GetUniqueElems(HWMT_AUTOCONNECT, L"port9", 0x3, none), 0u);
}

TEST_F(PartCache, ManyThreadsAskAtOnce) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([this, &wrong, t] {
      for (std::uint32_t round = 0; round < 200; ++round) {
        // Eight mode words rotate and each thread starts at a different one, so lists are built
        // and read at the same time. The shift by one moves the bits to blocks 1 to 3; a value of
        // 3 becomes 0x6 and gives keys 3, 4 and 6.
        const std::uint32_t bits = (round + static_cast<std::uint32_t>(t)) % 8;
        THWUniqueElems result;
        part->GetUniqueElems(HWMT_KEY, bits << 1, result, true);
        // Bit 1 enables keys 3 and 4, bit 2 key 6, bit 3 no block.
        const std::uint32_t expected = ((bits & 1) ? 2 : 0) + ((bits & 2) ? 1 : 0);
        // The list must be present even when the query finds nothing, and its size must agree with
        // the count.
        if (!result.list || result.count != expected || result.list->Count() != expected) ++wrong;
        Bo_ns::TListObject entry;
        // Bit 1 is always added here, so block 1 takes part in each query and key 4 has to be
        // found.
        if (!part->GetUniqueElement(HWMT_KEY, (bits << 1) | 2u, 4, entry)) ++wrong;
        Bo_ns::TObjectsList terms;
        if (part->GetUniqueElems(HWMT_AUTOCONNECT, L"PORT1", 0x3, terms) != 3) ++wrong;
      }
    });
  // Joining comes before the check, so the counter is final and no thread still uses the part.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
