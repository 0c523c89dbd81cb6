// The database's member queries of a part without sub-parts: lists replaced by the unique
// members, look-ups by ID (keys, logic ports) and by position (displays, encoders).
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

const char* const kDeskPart = R"(<PART typeid="10" name="Desk">
  <KEY ID="7" type="1"/><KEY ID="3" type="1"/>
  <DISPLAY DisplayID="4" type="3"/><DISPLAY DisplayID="2" type="3"/>
  <ENCODER EncoderID="5" type="24"/>
  <LOGIC LogicID="4" Type="29"/>
  <RELATION key="Colour" terms="red,blue"/>
</PART>)";

std::uint32_t MemberID(IHWInfo* info) { return info ? info->GetBlockObject()->GetID() : 0; }

}  // namespace

TEST(HWInfoDBQueries, MemberListsAndLookUps) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, kDeskPart));
  IHWPartInfo* part = db->GetPartInfo(10);
  ASSERT_NE(part, nullptr);
  constexpr std::uint32_t kAll = 0xFFFFFFFFu;

  const struct {
    const char* what;
    std::int32_t (THWInfoDBImpl::*list)(IHWPartInfo*, std::uint32_t, Bo_ns::TObjectsList&);
    std::int32_t count;
  } lists[] = {
      {"keys", &THWInfoDBImpl::ListKeyInfos, 2},
      {"displays", &THWInfoDBImpl::ListDisplayInfos, 2},
      {"encoders", &THWInfoDBImpl::ListEncoderInfos, 1},
      {"logic ports", &THWInfoDBImpl::ListLogics, 1},
      {"sub-parts", &THWInfoDBImpl::ListSubParts, 0},
      {"components", &THWInfoDBImpl::ListComponents, 0},
      {"related parts", &THWInfoDBImpl::ListRelatedParts, 0},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.what);
    Bo_ns::TObjectsList list;
    list.Add(Bo_ns::TListObject(L"replaced"));
    EXPECT_EQ(((*db).*l.list)(part, kAll, list), l.count);
    EXPECT_EQ(list.Count(), static_cast<std::uint32_t>(l.count));
    Bo_ns::TObjectsList kept;
    kept.Add(Bo_ns::TListObject(L"kept"));
    EXPECT_EQ(((*db).*l.list)(nullptr, kAll, kept), 1);
  }

  // keys by number (their ID), displays and encoders by position
  IHWKey* key = db->GetKeyInfo(part, 3, kAll);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(MemberID(key->GetInfo()), 3u);
  EXPECT_EQ(db->GetKeyInfo(part, 4, kAll), nullptr);
  ASSERT_NE(db->GetDisplayInfo(part, 0, kAll), nullptr);
  EXPECT_EQ(MemberID(db->GetDisplayInfo(part, 0, kAll)->GetInfo()), 4u);
  EXPECT_EQ(db->GetDisplayInfo(part, 2, kAll), nullptr);  // past the count
  ASSERT_NE(db->GetEncoderInfo(part, 0, kAll), nullptr);
  EXPECT_EQ(db->GetEncoderInfo(part, 1, kAll), nullptr);
  ASSERT_NE(db->GetLogic(part, 4, kAll), nullptr);
  EXPECT_EQ(db->GetLogic(part, 5, kAll), nullptr);
  EXPECT_EQ(db->GetSubPart(part, 1, kAll), nullptr);
  EXPECT_EQ(db->GetSubPartByPort2ID(part, kAll, 0), nullptr);
  for (IHWPartInfo* none : {static_cast<IHWPartInfo*>(nullptr)}) {
    EXPECT_EQ(db->GetKeyInfo(none, 3, kAll), nullptr);
    EXPECT_EQ(db->GetDisplayInfo(none, 0, kAll), nullptr);
    EXPECT_EQ(db->GetEncoderInfo(none, 0, kAll), nullptr);
    EXPECT_EQ(db->GetInterface(none, 1, kAll), nullptr);
    EXPECT_EQ(db->GetRouting(none, 1, kAll), nullptr);
  }

  // the part's key values of a keyword replace the list
  Bo_ns::TObjectsList options;
  options.Add(Bo_ns::TListObject(L"replaced"));
  EXPECT_EQ(db->ListPartOptions(part, kAll, L"colour", options), 2);
  EXPECT_EQ(QrbTest::Captions(options), (std::vector<std::wstring>{L"RED", L"BLUE"}));
  EXPECT_EQ(db->ListPartOptions(part, kAll, L"colour", options), 2);  // from the cache
  EXPECT_EQ(db->ListAutoConnects(part, kAll, 1, options), 0);
}
