// The device's cabling questions (connectable units, the ports of a unit, compatible units) and
// its consoles, derived from the console units and the units mounted on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/CablingUnits.h"

using namespace Mpd_ns;
using QrbTest::CablingScope;

namespace {

// Keeps the order of the list, so the comparisons check the sorting as well as the content.
std::vector<std::wstring> Captions(const Bo_ns::TObjectsList& list) {
  std::vector<std::wstring> captions;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    captions.push_back(list.GetItemConst(i).GetCaption());
  return captions;
}

// Sets the label before any list is made, since the captions are built from it, as in "SpokeA.S1".
TIOUnit* Labelled(CablingScope& s, std::uint32_t id, std::uint32_t type, const wchar_t* label) {
  TIOUnit* unit = s.Add(id, type);
  unit->GetLabel()->SetText(label);
  return unit;
}

// Starts from a hub and a spoke that fit, then changes one condition at a time: same part type,
// component of another unit, unknown part type, no unit, and a reserved ID.
TEST(DeviceCabling, ConnectableUnitsStandAloneAndHaveAFreeFittingPort) {
  CablingScope s;
  TIOUnit* hub = Labelled(s, 1, QrbTest::kHubPart, L"Hub");
  TIOUnit* spoke = Labelled(s, 2, QrbTest::kSpokePart, L"SpokeA");
  TIOUnit* component = s.Add(3, QrbTest::kHubPart);
  // A nonzero component ID makes the unit part of another one, so it no longer stands alone and is
  // refused although its ports are free.
  component->SetPropertyUInt16(L"ComponentID", 2);
  EXPECT_TRUE(s.device->IsConnectable(hub, QrbTest::kSpokePart, L"", nullptr));
  EXPECT_TRUE(s.device->IsConnectableToUnit(hub, spoke, L"", nullptr));
  EXPECT_FALSE(s.device->IsConnectable(hub, QrbTest::kHubPart, L"", nullptr));
  EXPECT_FALSE(s.device->IsConnectable(component, QrbTest::kSpokePart, L"", nullptr));
  EXPECT_FALSE(s.device->IsConnectable(hub, 999, L"", nullptr));
  EXPECT_FALSE(s.device->IsConnectable(nullptr, QrbTest::kSpokePart, L"", nullptr));
  // The unit is a hub like the first, so its ID 0xFF10 alone makes the difference.
  EXPECT_FALSE(
      s.device->IsConnectable(s.Add(0xFF10, QrbTest::kHubPart), QrbTest::kSpokePart, L"", nullptr));
  // With every port connected nothing is left to connect.
  TIOUnit* other = s.Add(4, QrbTest::kSpokePart);
  // Connections at ports 1 and 3 are enough to leave the hub without a free port.
  ASSERT_TRUE(hub->ConnectPart(1, spoke, 1, false));
  ASSERT_TRUE(hub->ConnectPart(3, other, 1, false));
  EXPECT_FALSE(s.device->IsConnectable(hub, QrbTest::kSpokePart, L"", nullptr));
}

// Mode 1 lists the connected ports and mode 2 the free ones; modes 0 and 3 both list all of them.
// With one of three ports taken the counts are 1 and 2, which add up to the 3 of the other modes.
TEST(DeviceCabling, ThePortListOfAUnitByConnectionState) {
  CablingScope s;
  TIOUnit* hub = s.Add(1, QrbTest::kHubPart);
  TIOUnit* spoke = s.Add(2, QrbTest::kSpokePart);
  ASSERT_TRUE(hub->ConnectPart(3, spoke, 2, false));
  struct Row {
    std::uint32_t mode;
    std::uint32_t count;
  };
  for (const Row& row : {Row{0, 3}, Row{1, 1}, Row{2, 2}, Row{3, 3}}) {
    // A fresh list for each mode keeps the count of entries equal to the returned number.
    Bo_ns::TObjectsList list;
    EXPECT_EQ(s.device->GetUnitPortsIFList(row.mode, hub, L"", &list), row.count) << row.mode;
    EXPECT_EQ(list.Count(), row.count);
  }
  Bo_ns::TObjectsList connected;
  EXPECT_EQ(s.device->ListConnectedPorts(hub, L"", &connected), 1u);
  // The value is the hub's own port, and the sub-value packs the partner as unit in the upper and
  // port in the lower 16 bits. Port 3 leads to unit 2, port 2, which gives 0x00020002.
  EXPECT_EQ(connected.GetItem(0).GetValue(), 3);
  EXPECT_EQ(static_cast<std::uint32_t>(connected.GetItem(0).GetSubValue()), (2u << 16) | 2u);
  // Mode 2 on a unit whose ports are all taken lists nothing.
  ASSERT_TRUE(hub->ConnectPart(1, spoke, 1, false));
  Bo_ns::TObjectsList free;
  EXPECT_EQ(s.device->GetUnitPortsIFList(2, hub, L"", &free), 0u);
  EXPECT_EQ(free.Count(), 0u);
  // Without a unit the answer is 0 even for the mode that otherwise lists everything.
  EXPECT_EQ(s.device->GetUnitPortsIFList(3, nullptr, L"", &free), 0u);
}

// Two spokes with three ports each would give six entries. SpokeA.S2 is already taken, which
// leaves five; the second hub does not fit and the unit with the reserved ID is left out.
TEST(DeviceCabling, CompatibleUnitsInUnitAndPortOrderWithoutTheSource) {
  CablingScope s;
  TIOUnit* hub = Labelled(s, 1, QrbTest::kHubPart, L"Hub");
  Labelled(s, 2, QrbTest::kHubPart, L"HubB");
  TIOUnit* spokeA = Labelled(s, 3, QrbTest::kSpokePart, L"SpokeA");
  Labelled(s, 4, QrbTest::kSpokePart, L"SpokeB");
  TIOUnit* reserved = s.Add(0xFF01, QrbTest::kSpokePart);
  (void)reserved;
  ASSERT_TRUE(hub->ConnectPart(3, spokeA, 2, false));
  Bo_ns::TObjectsList list;
  s.device->ListCompatibleUnits(1, hub, &list, true);
  EXPECT_EQ(Captions(list), (std::vector<std::wstring>{L"SpokeA.S1", L"SpokeA.S3", L"SpokeB.S1",
                                                       L"SpokeB.S2", L"SpokeB.S3"}));
  // The entry packs unit 3 and port 1 as 0x00030001, the same form in which the per-port query
  // below takes and returns ports.
  EXPECT_EQ(static_cast<std::uint32_t>(list.GetItem(0).GetValue()), (3u << 16) | 1u);
  // Only if free: a connected port answers its connection and lists nothing.
  Bo_ns::TObjectsList forPort;
  // The stale entry shows that the query empties the list it is given, even when it has nothing to
  // put in.
  forPort.Add(Bo_ns::TListObject(1, L"stale"));
  EXPECT_EQ(s.device->ListCompatibleUnitsForPort((1u << 16) | 3u, &forPort, true, true),
            (3u << 16) | 2u);
  EXPECT_EQ(forPort.Count(), 0u);
  // Port 2 of the hub is free, so no partner is returned and the five open spoke ports are listed
  // instead.
  EXPECT_EQ(s.device->ListCompatibleUnitsForPort((1u << 16) | 2u, &forPort, true, true), 0u);
  EXPECT_EQ(forPort.Count(), 5u);
  // Unit 9 does not exist. The query answers 0, and the five entries of the call before must be
  // gone.
  EXPECT_EQ(s.device->ListCompatibleUnitsForPort((9u << 16) | 2u, &forPort, false, true), 0u);
  EXPECT_EQ(forPort.Count(), 0u);
}

// Queries by part type and resource name, not by a placed unit, so each slot of the part counts by
// itself and the result holds one entry per pair of slot and module.
TEST(DeviceCabling, CompatibleUnitsForAResourceOfAPartIgnoreTheCaseOfItsName) {
  CablingScope s;
  Labelled(s, 1, QrbTest::kFramePart, L"Frame");
  TIOUnit* first = Labelled(s, 2, QrbTest::kFaderPart, L"F1");
  Labelled(s, 3, QrbTest::kFaderPart, L"F2");
  Bo_ns::TObjectsList lower;
  Bo_ns::TObjectsList upper;
  s.device->ListCompatibleUnits(QrbTest::kFramePart, L"mount", nullptr, &lower);
  s.device->ListCompatibleUnits(QrbTest::kFramePart, L"MOUNT", nullptr, &upper);
  EXPECT_EQ(Captions(lower), Captions(upper));
  // Four mount slots, each fitting the base of both fader modules.
  ASSERT_EQ(lower.Count(), 8u);
  // The entries run through the modules for one slot before they go on to the next, so F1 and F2
  // alternate.
  EXPECT_EQ(lower.GetItem(0).GetCaption(), std::wstring(L"F1.Base"));
  EXPECT_EQ(lower.GetItem(1).GetCaption(), std::wstring(L"F2.Base"));
  Bo_ns::TObjectsList excluded;
  // Passing F1 as the source leaves it out, so four slots with one remaining module give 4 entries
  // instead of 8.
  s.device->ListCompatibleUnits(QrbTest::kFramePart, L"Mount", first, &excluded);
  EXPECT_EQ(excluded.Count(), 4u);
  Bo_ns::TObjectsList none;
  // Both calls share one list, so the count of 0 covers the empty name as well as the "Power" one.
  s.device->ListCompatibleUnits(QrbTest::kFramePart, L"", nullptr, &none);
  s.device->ListCompatibleUnits(QrbTest::kFramePart, L"Power", nullptr, &none);
  EXPECT_EQ(none.Count(), 0u);
}

// A console frame with four fader modules in its slots; the fourth carries a fifth module.
struct ConsoleSample {
  // Frame ID 10 takes modules 11 to 14 in slots 1 to 4, each by its port 1. The checks are EXPECT
  // because a fatal assertion returns from the function, which a constructor does not allow.
  explicit ConsoleSample(CablingScope& s) {
    frame = s.Add(10, QrbTest::kFramePart);
    for (std::uint32_t i = 0; i < 4; ++i) {
      faders[i] = s.Add(11 + i, QrbTest::kFaderPart);
      EXPECT_TRUE(frame->ConnectPart(1 + i, faders[i], 1, false));
    }
  }
  TIOUnit* frame = nullptr;
  TIOUnit* faders[4] = {};
};

// Follows the mounting from the frame through a module to a further one, and checks that repeated
// requests leave one console and no repeated module.
TEST(Consoles, AFrameGetsOneConsoleListingEachMountedModuleOnce) {
  CablingScope s;
  ConsoleSample sample(s);
  TIOUnit* stacked = s.Add(20, QrbTest::kFaderPart);
  // Port 2 of a module carries the next one, so unit 20 hangs on the frame only through unit 14.
  ASSERT_TRUE(sample.faders[3]->ConnectPart(2, stacked, 1, false));
  TConsoleNets* consoles = s.device->GetConsoleNets();
  ASSERT_NE(consoles, nullptr);
  // The frame's new type announced its kind: the list was built and holds its console.
  EXPECT_TRUE(consoles->IsBuilt());
  ASSERT_EQ(consoles->Size(), 1u);
  consoles->Begin();
  EXPECT_TRUE(consoles->IsBuilt());
  ASSERT_EQ(consoles->Size(), 1u);
  IConsoleNet* console = consoles->FindConsole(sample.frame);
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->AsMPO()->AsBO()->GetID(), 10u);
  EXPECT_EQ(console->GetConsoleUnit(), sample.frame);
  Bo_ns::TObjectsList mounted;
  EXPECT_EQ(console->GetSubMountedUnits(sample.frame, &mounted, false), 5u);
  std::vector<std::int32_t> ids;
  for (std::uint32_t i = 0; i < mounted.Count(); ++i) ids.push_back(mounted.GetItem(i).GetValue());
  // The module mounted on another one comes after the four that sit directly in the frame.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{11, 12, 13, 14, 20}));
  EXPECT_EQ(mounted.GetItem(0).GetSubValue(), 1);
  // Asked again with the same list, nothing is added twice.
  EXPECT_EQ(console->GetSubMountedUnits(sample.frame, &mounted, false), 0u);
  // The frame has its console already and a module is no console frame, so neither call adds one.
  consoles->CreateDeviceConsoles(sample.frame);
  consoles->CreateDeviceConsoles(sample.faders[0]);
  EXPECT_EQ(consoles->Size(), 1u);
}

TEST(Consoles, DeletingAConsoleDeletesItsModulesAndKeepsTheFrame) {
  CablingScope s;
  ConsoleSample sample(s);
  TIOUnit* bystander = s.Add(30, QrbTest::kHubPart);
  TConsoleNets* consoles = s.device->GetConsoleNets();
  // A module has no console of its own, so nothing goes: the frame, four modules and the hub make
  // 6 units.
  consoles->DeleteConsole(sample.faders[0]);
  EXPECT_EQ(s.units->Size(), 6u);
  consoles->DeleteConsole(sample.frame);
  EXPECT_EQ(consoles->Size(), 0u);
  // The console went with its four modules. The frame stays, in contrast to deleting the frame
  // unit or calling DeleteConsoleNet on the device.
  ASSERT_EQ(s.units->Size(), 2u);
  EXPECT_EQ(s.units->GetByID(10), sample.frame);
  EXPECT_EQ(s.units->GetByID(30), bystander);
  EXPECT_EQ(consoles->FindConsole(sample.frame), nullptr);
}

// Here the deletion starts at the unit, by its ID, and must reach the console and the mounted
// modules from there. Just the hub is left.
TEST(Consoles, DeletingTheFrameUnitTakesItsConsoleAndModules) {
  CablingScope s;
  ConsoleSample sample(s);
  TIOUnit* bystander = s.Add(30, QrbTest::kHubPart);
  TConsoleNets* consoles = s.device->GetConsoleNets();
  ASSERT_EQ(consoles->Size(), 1u);
  ASSERT_TRUE(s.device->DeleteIOUnit(10));
  EXPECT_EQ(consoles->Size(), 0u);
  ASSERT_EQ(s.units->Size(), 1u);
  EXPECT_EQ(s.units->GetByID(30), bystander);
}

// The device expects the console object itself, not the unit it stands for. Given the right object
// it removes the frame too, so one unit remains where DeleteConsole leaves two.
TEST(Consoles, TheDeviceDeletesAConsoleByItsUnitAndNothingForAnyOtherObject) {
  CablingScope s;
  ConsoleSample sample(s);
  TIOUnit* bystander = s.Add(30, QrbTest::kHubPart);
  TConsoleNets* consoles = s.device->GetConsoleNets();
  ASSERT_EQ(consoles->Size(), 1u);
  // A unit is no console: nothing goes.
  s.device->DeleteConsoleNet(sample.frame);
  s.device->DeleteConsoleNet(nullptr);
  ASSERT_EQ(s.units->Size(), 6u);
  s.device->DeleteConsoleNet(consoles->GetByIndex(0));
  EXPECT_EQ(consoles->Size(), 0u);
  ASSERT_EQ(s.units->Size(), 1u);
  EXPECT_EQ(s.units->GetByID(30), bystander);
}

// The second argument is the new kind and the third the old one. A change to 5 adds a console and
// a change away from 5 removes it; 5 to 5 and 1 to 2 alter nothing.
TEST(Consoles, KindChangesToAndFromFiveLeaveExactlyOneConsole) {
  CablingScope s;
  ConsoleSample sample(s);
  TConsoleNets* consoles = s.device->GetConsoleNets();
  // The change arrives before the first walk: building finds the frame already.
  consoles->UnitKindChanged(sample.frame, 5, 4);
  EXPECT_EQ(consoles->Size(), 1u);
  consoles->UnitKindChanged(sample.frame, 5, 5);
  consoles->UnitKindChanged(sample.frame, 2, 1);
  EXPECT_EQ(consoles->Size(), 1u);
  consoles->UnitKindChanged(sample.frame, 4, 5);
  EXPECT_EQ(consoles->Size(), 0u);
  consoles->UnitKindChanged(sample.frame, 5, 4);
  EXPECT_EQ(consoles->Size(), 1u);
  consoles->RemoveConsole(sample.faders[0]);
  EXPECT_EQ(consoles->Size(), 1u);
  // Removing a console drops its list entry alone, so the frame and its four modules, 5 units, are
  // still there. DeleteConsole would have taken the modules.
  consoles->RemoveConsole(sample.frame);
  EXPECT_EQ(consoles->Size(), 0u);
  EXPECT_EQ(s.units->Size(), 5u);
}

TEST(Consoles, ConsolesFollowTheUnitsOrderMixerLabelAndText) {
  CablingScope s;
  // The frame with ID 7 is added before the one with ID 3, so the expected order shows that
  // consoles follow the unit list and not the IDs.
  TIOUnit* second = s.Add(7, QrbTest::kFramePart);
  TIOUnit* first = s.Add(3, QrbTest::kFramePart);
  second->SetMixer(2);
  second->GetLabel()->SetText(L"Desk");
  // A new unit carries its part's default label; the console's own name shows only without one.
  EXPECT_NE(first->GetLabelText(), L"");
  first->GetLabel()->SetText(L"");
  TConsoleNets* consoles = s.device->GetConsoleNets();
  consoles->Begin();
  ASSERT_EQ(consoles->Size(), 2u);
  auto* a = dynamic_cast<TConsoleNet*>(consoles->GetByIndex(0));
  auto* b = dynamic_cast<TConsoleNet*>(consoles->GetByIndex(1));
  EXPECT_EQ(a->GetID(), 7u);
  EXPECT_EQ(b->GetID(), 3u);
  EXPECT_EQ(a->GetMixerNumber(), 2);
  // A unit without a mixer reads as 255, which is distinct from the number set on the other frame.
  EXPECT_EQ(b->GetMixerNumber(), 255);
  EXPECT_EQ(a->GetName(), L"Desk");
  EXPECT_EQ(b->GetName(), L"Console 3");
  EXPECT_EQ(a->GetTypeName(), L"Console");
  // The console stores no label of its own: the text goes to the unit, and the name is read back
  // from there.
  EXPECT_TRUE(b->SetLabel(L"Stage"));
  EXPECT_EQ(first->GetLabelText(), L"Stage");
  EXPECT_EQ(b->GetName(), L"Stage");
  // The call finds the console by its unit, and the new number shows both in the getter and in the
  // "MixerID" property.
  consoles->SetConsoleMixer(first, 4);
  EXPECT_EQ(b->GetMixerNumber(), 4);
  EXPECT_EQ(b->GetPropertyUInt8(L"MixerID"), 4);
  // A console whose unit went without being deleted (taken out and destroyed) never follows it.
  const int index = s.units->GetIndexOf(second);
  ASSERT_GE(index, 0);
  // RemoveAt only takes the unit out of the list, so the test owns it afterwards and has to delete
  // it. DeleteObject further down does both, and there the console goes too.
  s.units->RemoveAt(index);
  delete second;
  // The console must answer null rather than a dangling pointer, and its name falls back to the
  // one made from its ID.
  EXPECT_EQ(a->GetConsoleUnit(), nullptr);
  EXPECT_EQ(a->GetName(), L"Console 7");
  // A deleted unit takes its console along.
  s.units->DeleteObject(first);
  ASSERT_EQ(consoles->Size(), 1u);
  EXPECT_EQ(consoles->GetByIndex(0), a);
}

TEST(Consoles, ANewConsoleIsANewConsoleUnitAndNoneIsRead) {
  CablingScope s;
  TConsoleNets* consoles = s.device->GetConsoleNets();
  // As long as the constant for the dummy console part is not set, no unit can be made and the
  // result is null. The attempt still builds the list.
  EXPECT_EQ(consoles->InsertNew(0), nullptr);
  EXPECT_TRUE(consoles->IsBuilt());
  // Names the frame part as the type for new console units, which is the value InsertNew needs
  // from the device.
  s.device->overrides[L"PARTTYPE.PT_CONSOLE_DUMMY"] =
      static_cast<std::int32_t>(QrbTest::kFramePart);
  Bo_ns::IBlockObject* console = consoles->InsertNew(0);
  ASSERT_NE(console, nullptr);
  ASSERT_EQ(s.units->Size(), 1u);
  auto* unit = dynamic_cast<TIOUnit*>(s.units->GetByIndex(0));
  EXPECT_EQ(unit->GetTypeID(), QrbTest::kFramePart);
  // The insertion created a unit, and the console that stands for it shares its ID.
  EXPECT_EQ(console->GetID(), unit->GetID());
  EXPECT_EQ(consoles->Size(), 1u);
}

}  // namespace
