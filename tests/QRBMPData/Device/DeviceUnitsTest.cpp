/*
 * Checks the operations on a device's list of units: inserting, finding, deleting, counting,
 * ordering and summing up findings. Each test works on a TDeviceUnits laid over the unit list of
 * its scope, so changes made through the device show in the list and the other way round. An
 * insertion with ID 0 asks for a free number, while another ID is taken as given. Results are read
 * from returned units, from the list or, for failures, from the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/DeviceUnits.h"
#include "QRBMPData/IOUnit/FunctionBlockChecker.h"
#include "support/ProtocolLog.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;

namespace {

// The base class is built before the member, so the unit list exists when the device is
// constructed over it.
struct DeviceUnitsScope : QrbTest::SampleUnitScope {
  TDeviceUnits device{units};
};

// A unit that reports a fixed number of function-block findings, one list entry each.
class TCheckedUnit : public TIOUnit {
 public:
  TCheckedUnit(Bo_ns::IBlockObject* parent, std::uint32_t findings)
      : TIOUnit(parent), findings_(findings) {}
  std::uint32_t ListFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c,
                                        Bo_ns::TObjectsList* list) override {
    // Keeps the arguments of each call, so a test can check what the device passed down.
    asked.push_back({a, b, c});
    // Without a list the loop adds nothing, yet the count is still returned; a caller that wants
    // just the sum may pass null.
    for (std::uint32_t i = 0; list && i < findings_; ++i)
      list->Add(Bo_ns::TListObject(static_cast<std::int32_t>(GetID()), L"finding"));
    return findings_;
  }
  std::vector<std::vector<std::int32_t>> asked;

 private:
  std::uint32_t findings_;
};

// Ends each line with a newline, so a search for plain text cannot match across two log lines.
std::wstring JoinedLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\n";
  return text;
}

TEST(DeviceUnits, InsertionTakesTheLowestFreeIDFromOne) {
  DeviceUnitsScope s;
  for (std::uint32_t id : {1u, 2u, 4u})
    ASSERT_NE(s.device.InsertIOUnit(10, id, 1, 0xFFFFFFFF), nullptr);
  // IDs 1, 2 and 4 are taken, so the request with ID 0 fills the gap at 3 and does not go on to 5.
  IIOUnit* unit = s.device.InsertIOUnit(10, 0, 1, 0xFFFFFFFF);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->AsMPO()->AsBO()->GetID(), 3u);
  EXPECT_EQ(unit->GetTypeID(), 10u);
  EXPECT_EQ(s.device.GetIOUnit(3), unit);
  EXPECT_EQ(s.device.GetIOUnit(9), nullptr);
  // Every ID below the lowest free one is taken; IDs far above the count change nothing.
  const struct {
    std::vector<std::uint32_t> taken;
    std::uint32_t expected;
  } cases[] = {{{}, 1}, {{2, 40}, 1}, {{1, 2, 3}, 4}, {{1, 3, 50}, 2}, {{3, 2, 1, 30}, 4}};
  for (const auto& c : cases) {
    // Starts each case with an empty list, since units left from the case before would change
    // which ID is free.
    DeviceUnitsScope t;
    for (std::uint32_t id : c.taken) ASSERT_NE(t.device.InsertIOUnit(10, id, 1, 0xFFFFFFFF), nullptr);
    IIOUnit* next = t.device.InsertIOUnit(10, 0, 1, 0xFFFFFFFF);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->AsMPO()->AsBO()->GetID(), c.expected) << c.taken.size();
  }
}

TEST(DeviceUnits, TheLowestFreeIDFollowsDeletionsAndRenumbering) {
  DeviceUnitsScope s;
  auto next = [&s] {
    IIOUnit* unit = s.device.InsertIOUnit(10, 0, 1, 0xFFFFFFFF);
    // A failed insertion gives 0, which no check below expects, so it shows up as a wrong ID.
    return unit ? unit->AsMPO()->AsBO()->GetID() : 0u;
  };
  for (std::uint32_t id = 1; id <= 5; ++id) ASSERT_EQ(next(), id);
  // A deleted unit's ID is the next one's; a unit given another ID frees its old one.
  ASSERT_TRUE(s.device.DeleteIOUnit(4));
  ASSERT_TRUE(s.device.DeleteIOUnit(2));
  EXPECT_EQ(next(), 2u);
  EXPECT_EQ(next(), 4u);
  // 2 and 4 have just been filled again, so 1 to 5 are in use and the numbering continues with 6.
  EXPECT_EQ(next(), 6u);
  s.device.GetIOUnit(3)->AsMPO()->AsBO()->SetID(9, 0);
  EXPECT_EQ(next(), 3u);
  // With 3 reused, 1 to 6 and 9 are taken. The next free ID is 7, not the 10 that counting on from
  // the highest would give.
  EXPECT_EQ(next(), 7u);
  // A cleared list numbers from one again.
  s.units.Clear();
  EXPECT_EQ(next(), 1u);
}

TEST(DeviceUnits, AUnitWhoseTypeCannotBeSetDoesNotSurvive) {
  DeviceUnitsScope s;
  // 999 is a type that cannot be set. The log names unit 1, so the unit already had its number
  // when the type was refused and it was removed again.
  const std::wstring log = JoinedLines(QrbTest::CaptureLog(
      [&] { EXPECT_EQ(s.device.InsertIOUnit(999, 0, 1, 0xFFFFFFFF), nullptr); }));
  EXPECT_EQ(s.units.Size(), 0u);
  EXPECT_NE(log.find(L"Deleting Unit (1)"), std::wstring::npos);
  EXPECT_NE(log.find(L"due to failed SetTypeID()"), std::wstring::npos);
}

TEST(DeviceUnits, APackageIDAloneSetsNothingAComponentOrChildRegistersWithThePackage) {
  DeviceUnitsScope s;
  auto* package = dynamic_cast<TIOUnit*>(s.device.InsertIOUnit(10, 1, 1, 0xFFFFFFFF));
  ASSERT_NE(package, nullptr);
  // The last three arguments are component ID, child ID and package ID. With the first two at 0,
  // the package ID 1 is not stored.
  IIOUnit* alone = s.device.InsertIOUnit(10, 0, 1, 0xFFFFFFFF, 0, 0, 1);
  EXPECT_EQ(alone->AsMPO()->AsPM()->GetPropertyUInt16(L"PackageID"), 0);
  IIOUnit* component = s.device.InsertIOUnit(11, 0, 1, 0xFFFFFFFF, 2, 0, 1);
  EXPECT_EQ(component->GetComponentID(), 2);
  EXPECT_EQ(component->GetPackageUnit(), package);
  // Child 3 of package 1: the package unit is then found as its parent unit, whereas the component
  // above finds it through GetPackageUnit.
  IIOUnit* child = s.device.InsertIOUnit(11, 0, 1, 0xFFFFFFFF, 0, 3, 1);
  EXPECT_EQ(child->GetChildId(), 3);
  EXPECT_EQ(child->GetParentUnit(), package);
}

TEST(DeviceUnits, TheUnitsFunctionBlockFindingsAddUpInListOrder) {
  DeviceUnitsScope s;
  // A unit that checks nothing adds no finding.
  s.Add(1, 10);
  EXPECT_EQ(s.device.SumUnitValues(7, nullptr), 0u);
  auto* first = new TCheckedUnit(&s.units, 2);
  auto* second = new TCheckedUnit(&s.units, 3);
  for (TCheckedUnit* unit : {first, second}) s.units.InsertElem(-1, unit, true);
  // The unit inserted first gets the higher ID, so the expected 3, 3, 2, 2, 2 follows the list and
  // not the IDs.
  first->SetID(3, 0);
  second->SetID(2, 0);
  EXPECT_EQ(s.device.SumUnitValues(7, nullptr), 5u);
  Bo_ns::TObjectsList findings;
  EXPECT_EQ(s.device.SumUnitValues(7, &findings), 5u);
  std::vector<std::int32_t> units;
  for (std::uint32_t i = 0; i < findings.Count(); ++i) units.push_back(findings.GetItem(i).GetValue());
  EXPECT_EQ(units, (std::vector<std::int32_t>{3, 3, 2, 2, 2}));
  EXPECT_EQ(first->asked.back(), (std::vector<std::int32_t>{7, 0, 3}));
}

TEST(DeviceUnits, DeletingAMissingUnitIsLoggedAndAnswersFalse) {
  DeviceUnitsScope s;
  s.device.InsertIOUnit(10, 1, 1, 0xFFFFFFFF);
  const std::wstring log =
      JoinedLines(QrbTest::CaptureLog([&] { EXPECT_FALSE(s.device.DeleteIOUnit(5)); }));
  EXPECT_NE(log.find(L"Delete Unit (5)"), std::wstring::npos);
  // Unit 1 can still be deleted, so the failed request for unit 5 left the list alone.
  EXPECT_TRUE(s.device.DeleteIOUnit(1));
  EXPECT_EQ(s.units.Size(), 0u);
}

TEST(DeviceUnits, CountsAndOrdinalsByPartAndMixer) {
  DeviceUnitsScope s;
  // Units 1, 2 and 4 have type 10 and unit 3 has type 11; units 2 and 4 are then put on mixer 2.
  for (std::uint32_t id : {1u, 2u, 3u, 4u}) s.device.InsertIOUnit(id == 3 ? 11 : 10, id, 1, ~0u);
  dynamic_cast<TIOUnit*>(s.device.GetIOUnit(2))->SetMixer(2);
  dynamic_cast<TIOUnit*>(s.device.GetIOUnit(4))->SetMixer(2);
  EXPECT_EQ(s.device.CountUnitsOfType(10, MIXER_NONE), 3u);
  EXPECT_EQ(s.device.CountUnitsOfType(10, 2), 2u);
  EXPECT_EQ(s.device.CountUnitsOfType(11, 2), 0u);
  std::uint32_t count = 0;
  // Ordinals count from 1 among units of the same type, and count receives the total. Unit 4 is
  // third of three under MIXER_NONE, which filters nothing, and second of two on mixer 2.
  EXPECT_EQ(s.device.GetUnitOrdinal(s.device.GetIOUnit(4), MIXER_NONE, count), 3u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(s.device.GetUnitOrdinal(s.device.GetIOUnit(4), 2, count), 2u);
  EXPECT_EQ(count, 2u);
}

TEST(DeviceUnits, UnitsSortByTheirNamesInOrdinalOrder) {
  DeviceUnitsScope s;
  std::vector<Bo_ns::IBlockObject*> order;
  std::uint32_t id = 1;
  for (const wchar_t* name : {L"B", L"a", L"A"}) {
    IIOUnit* unit = s.device.InsertIOUnit(10, id++, 1, ~0u);
    unit->AsMPO()->AsEO()->SetLabel(name);
    order.push_back(unit->AsMPO()->AsBO());
  }
  std::sort(order.begin(), order.end(), &TDeviceUnits::SortIOUnits);
  std::vector<std::wstring> names;
  for (auto* object : order) names.push_back(dynamic_cast<TIOUnit*>(object)->GetName());
  // Character codes decide: A is 65, B is 66 and a is 97, so the lower-case name comes last. An
  // order that ignored case would put B at the end.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"a"}));
  // A null on the left never sorts before a unit; the comparison answers false and does not read
  // it.
  EXPECT_FALSE(TDeviceUnits::SortIOUnits(nullptr, order[0]));
}

TEST(DeviceUnits, OrderByListPutsUnlistedIDsFirst) {
  DeviceUnitsScope s;
  IIOUnit* a = s.device.InsertIOUnit(10, 1, 1, ~0u);
  IIOUnit* b = s.device.InsertIOUnit(10, 2, 1, ~0u);
  const std::vector<std::uint32_t> ids{2, 1};
  // The position in the list decides, not the number: 2 stands before 1 in the list, so unit b
  // precedes unit a.
  EXPECT_TRUE(TDeviceUnits::OrderByList(ids, b->AsMPO()->AsBO(), a->AsMPO()->AsBO()));
  EXPECT_FALSE(TDeviceUnits::OrderByList(ids, a->AsMPO()->AsBO(), b->AsMPO()->AsBO()));
  // Unit 2 is not in this list and still comes before unit 1, which is.
  EXPECT_TRUE(TDeviceUnits::OrderByList({1}, b->AsMPO()->AsBO(), a->AsMPO()->AsBO()));
}

}  // namespace
