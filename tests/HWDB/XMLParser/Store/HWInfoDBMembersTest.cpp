// The database's member lists of a part, the wizard queries and the item-status filter over a
// small data set with wizard relations, part types, audio types and an item status.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// The terms name defines with or without a leading "$", and both forms must resolve. Missing and
// Nope have no define. The Frame relation stands before the DSPCtrl one, so the order of the file
// differs from the order of the suffixes. Part 21 has no item status.
const char* const kWizardDataSet = R"(<DEFINE type="PartType" Name="Frame8" Value="20"/>
<DEFINE type="PartType" Name="Ctrl" Value="21"/>
<DEFINE type="AudioType" Name="Mic" Value="5"/>
<DEFINE type="AudioType" Name="Line" Value="6"/>
<RELATION key="WizMode2_Frame" terms="$Frame8,Missing"/>
<RELATION key="WizMode2_DSPCtrl" terms="Ctrl,Frame8"/>
<RELATION key="WizMode2_BL_AudioTypes" terms="Mic,$Line,Nope"/>
<PART typeid="20" name="Frame8"><DEFINES><RESOURCE Name="ItemStatus" Value="3"/></DEFINES></PART>
<PART typeid="21" name="Ctrl"/>)";

std::vector<std::int32_t> ListedValues(const Bo_ns::TObjectsList& list) {
  std::vector<std::int32_t> values;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    values.push_back(list.GetItemConst(i).GetValue());
  return values;
}

}  // namespace

TEST(HWInfoDBMembers, WizardQueriesNameThePartsAndAudioTypesOfAMode) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kWizardDataSet));
  Bo_ns::TObjectsList parts;
  // This entry has no value of its own and shows up as the leading 0 in the values below.
  parts.Add(Bo_ns::TListObject(L"kept"));
  // suffix order first, a part named twice is listed twice, unknown names add nothing
  EXPECT_EQ(db->GetWizardPartTypes(2, parts), 4);
  // DSPCtrl comes before Frame and gives 21 and 20, then Frame gives 20 again: with the kept entry
  // that makes 4.
  EXPECT_EQ(ListedValues(parts), (std::vector<std::int32_t>{0, 21, 20, 20}));
  // No relation exists for mode 3, so nothing is added and the size stays 4.
  EXPECT_EQ(db->GetWizardPartTypes(3, parts), 4);

  // The set starts with a type that no relation names. It has to survive, so the answer is the
  // size of the whole set, 1 + 2 = 3, and not the number added.
  std::set<std::uint32_t> types{1};
  EXPECT_EQ(db->GetWizardAudioTypes(2, types), 3u);
  EXPECT_EQ(types, (std::set<std::uint32_t>{1, 5, 6}));
  EXPECT_EQ(db->GetWizardAudioTypes(9, types), 3u);
}

TEST(HWInfoDBMembers, ItemStatusFilterKeepsPartsWhoseStatusBitIsInTheMask) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kWizardDataSet));
  EXPECT_EQ(db->GetPartConst(20, 0xFFFFFFFFu, L"RESOURCE.ITEMSTATUS"), TConstValue(3, 4));
  // An unknown part gives a constant with State 0 instead of failing, so callers test the state
  // before they use the value.
  EXPECT_EQ(db->GetPartConst(99, 0xFFFFFFFFu, L"RESOURCE.ITEMSTATUS").State, 0);
  // A status n is tested against bit n of the mask: status 3 needs 1 << 3 = 0x8. Part 21 has no
  // status and 99 is no part, so there is nothing to test and both stay under every mask here.
  const struct {
    std::uint32_t mask;
    std::vector<std::int32_t> kept;
  } cases[] = {
      {0, {21, 99}},            // no status, no part
      {0x8, {20, 21, 99}},      // bit 3 admits status 3
      {0xFFFFFFF7u, {21, 99}},  // every bit but 3
  };
  for (const auto& c : cases) {
    Bo_ns::TObjectsList list;
    for (std::int32_t value : {20, 21, 99}) list.Add(Bo_ns::TListObject(value, L""));
    // The answer is false in all three cases, also where part 20 is removed, so it does not tell
    // whether the list changed.
    EXPECT_FALSE(db->FilterByItemStatus(list, c.mask));
    EXPECT_EQ(ListedValues(list), c.kept) << std::hex << c.mask;
  }
}

TEST(HWInfoDBMembers, MemberListsAppendAndNullPartsChangeNothing) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kWizardDataSet));
  IHWPartInfo* part = db->GetPartInfo(20);
  ASSERT_NE(part, nullptr);
  // The expected counts are read from the part itself, so the test does not depend on how many
  // modes or blocks a part has without naming them in the XML.
  auto* info = dynamic_cast<THWPartInfo*>(part->GetHWInfo());
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(L"kept"));
  EXPECT_EQ(db->ListPatches(part, list), 1);  // no patches
  // Nothing was cleared by the patches query before, so the count is the kept entry plus the
  // modes.
  EXPECT_EQ(db->ListPartModes(part, list), static_cast<std::int32_t>(1 + info->GetModes().Size()));
  // The size is stored first, because the next query appends to the same list.
  const auto before = static_cast<std::int32_t>(list.Count());
  EXPECT_EQ(db->ListFctBlocks(part, list),
            before + static_cast<std::int32_t>(info->GetFctBlocks().Size()));
  EXPECT_EQ(db->ListProperties(part, 0, list), static_cast<std::int32_t>(list.Count()));
  EXPECT_EQ(db->GetProperty(part, 1), nullptr);
  // The element count is the sum of the part's key, display and encoder counts.
  EXPECT_EQ(db->GetMetaElemCount(part),
            part->GetMetaKeyCount() + part->GetMetaDisplayCount() + part->GetMetaEncCount());

  // From here on the part is null. Each list query must report this same size, which also shows
  // that none of them cleared the list.
  const auto count = static_cast<std::int32_t>(list.Count());
  EXPECT_EQ(db->ListPatches(nullptr, list), count);
  EXPECT_EQ(db->ListProperties(nullptr, 0, list), count);
  EXPECT_EQ(db->ListPartModes(nullptr, list), count);
  EXPECT_EQ(db->ListFctBlocks(nullptr, list), count);
  EXPECT_EQ(db->GetProperty(nullptr, 0), nullptr);
  EXPECT_EQ(db->GetMetaElemCount(nullptr), 0u);
}
