// Port connections of units: records on both sides, mapped ports, refusals, disconnection with
// the automatic connections, the automatic connection itself and the port lookups.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/CablingUnits.h"

using namespace Mpd_ns;
using QrbTest::CablingScope;

namespace {

// Every record of every unit: "unit:port->peer:port mMapped aAuto", in unit and list order.
std::wstring PortRecords(CablingScope& s) {
  // The records are flattened into one string, so a single comparison catches a missing, surplus,
  // reordered or changed record on either side.
  std::wstring text;
  for (std::uint32_t i = 0; i < s.units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(s.units->GetByIndex(i));
    Bo_ns::IBOBaseVector* list = unit->GetConnections();
    for (std::uint32_t j = 0; j < list->Size(); ++j) {
      auto* record = dynamic_cast<TIOUnitPortConnect*>(list->GetByIndex(j));
      const TUnitItemIdent peer = record->GetRemoteIdent();
      // The low 16 bits of the options word hold the mapped port and bit 29 the automatic flag:
      // 0x20000002 prints as "m2 a1".
      text += Platform::FormatW(L"%u:%u->%u:%u m%u a%u; ", unit->GetID(), record->GetID(),
                                static_cast<unsigned>(peer.unit), static_cast<unsigned>(peer.port),
                                record->GetOptionsWord() & 0xFFFF,
                                (record->GetOptionsWord() >> 29) & 1);
    }
  }
  return text;
}

// The table's lambdas capture nothing and run against a new scope per case, so they look units up
// by ID instead of holding pointers.
TIOUnit* UnitByID(CablingScope& s, std::uint32_t id) {
  return dynamic_cast<TIOUnit*>(s.units->GetByID(id));
}

// Hub 1, spokes 2 and 7, package 5 with its sub-unit 6 (child 4).
void BuildCabling(CablingScope& s) {
  s.Add(1, QrbTest::kHubPart);
  s.Add(2, QrbTest::kSpokePart);
  TIOUnit* pack = s.Add(5, QrbTest::kPackagePart);
  TIOUnit* sub = s.Add(6, QrbTest::kSpokePart);
  // From here on port 5 of the package stands for port 2 of unit 6, which is why the expected
  // texts name 6:2 where a case connects 5:5.
  CablingScope::MakeSubUnit(pack, sub, 4);
  s.Add(7, QrbTest::kSpokePart);
}

// One row of the table. The setup may be null; the edit runs twice, and both runs must give the
// same answer and leave the records in after.
struct EditCase {
  const char* name;
  std::function<void(CablingScope&)> setup;
  std::function<bool(CablingScope&)> edit;
  bool answer;
  const wchar_t* after;
  // The start of the undo label. Null marks an edit that leaves the records alone; it is then
  // simply repeated, with no undo in between.
  const wchar_t* label;
};

TEST(IOUnitPorts, EditsLeaveTheRecordsOfBothSidesAndUndoPutsThemBack) {
  const EditCase cases[] = {
      {"both records", nullptr,
       [](CablingScope& s) { return UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 2), 1, false); },
       true, L"1:3->2:1 m3 a0; 2:1->1:3 m1 a0; ", L"Connect Part"},
      {"both carry the caller's automatic flag", nullptr,
       [](CablingScope& s) { return UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 2), 1, true); },
       true, L"1:3->2:1 m3 a1; 2:1->1:3 m1 a1; ", L"Connect Part"},
      {"a mapped port connects on the sub-unit", nullptr,
       [](CablingScope& s) { return UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 5), 5, false); },
       true, L"1:3->6:2 m3 a0; 6:2->1:3 m5 a0; ", L"Connect Part"},
      {"a second peer is refused",
       [](CablingScope& s) { UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 2), 1, false); },
       [](CablingScope& s) { return UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 7), 1, false); },
       false, L"1:3->2:1 m3 a0; 2:1->1:3 m1 a0; ", nullptr},
      {"the same peer again changes nothing",
       [](CablingScope& s) { UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 2), 1, false); },
       [](CablingScope& s) { return UnitByID(s, 2)->ConnectPart(1, UnitByID(s, 1), 3, false); },
       true, L"1:3->2:1 m3 a0; 2:1->1:3 m1 a0; ", nullptr},
      {"an incompatible pair is refused", nullptr,
       [](CablingScope& s) { return UnitByID(s, 2)->ConnectPart(1, UnitByID(s, 7), 1, false); },
       false, L"", nullptr},
      {"one automatic connection per call", nullptr,
       [](CablingScope& s) { return UnitByID(s, 1)->ConnectPart(1, UnitByID(s, 2), 1, false); },
       true, L"1:1->2:1 m1 a0; 1:2->2:2 m2 a1; 2:1->1:1 m1 a0; 2:2->1:2 m2 a1; ", L"Connect Part"},
      {"disconnecting one side removes both and the automatic ones",
       [](CablingScope& s) {
         // This call also brings the automatic pair 1:2 and 2:2. Disconnecting 2:1 must take both
         // pairs away and leave the separate link between 1:3 and 7:1.
         UnitByID(s, 1)->ConnectPart(1, UnitByID(s, 2), 1, false);
         UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 7), 1, false);
       },
       [](CablingScope& s) { return UnitByID(s, 2)->DisconnectPort(1); }, true,
       L"1:3->7:1 m3 a0; 7:1->1:3 m1 a0; ", L"Disconnect Port"},
      {"disconnecting a port of the package reaches the sub-unit",
       [](CablingScope& s) { UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 5), 5, false); },
       [](CablingScope& s) { return UnitByID(s, 5)->DisconnectPort(5); }, true, L"",
       L"Disconnect Port"},
      {"a free port disconnects nothing", nullptr,
       [](CablingScope& s) { return UnitByID(s, 1)->DisconnectPort(2); }, false, L"", nullptr},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    CablingScope s;
    BuildCabling(s);
    if (c.setup) c.setup(s);
    // Taken after the setup, because an undo has to return to the state just before the edit and
    // not to an uncabled one.
    const std::wstring before = PortRecords(s);
    for (int round = 0; round < 2; ++round) {
      // The bracket gathers the changes to both units into one step, so the single Undo below
      // takes back the records of both sides.
      s.Undo()->BeginEdit();
      EXPECT_EQ(c.edit(s), c.answer);
      s.Undo()->EndEdit(L"Edit");
      EXPECT_EQ(PortRecords(s), c.after);
      Bo_ns::TUndoStep* step = s.Undo()->GetLastUndoStep();
      if (c.label) {
        ASSERT_NE(step, nullptr);
        ASSERT_FALSE(step->records.empty());
        // rfind with position 0 tests for a prefix, so the label may continue after the expected
        // words.
        EXPECT_EQ(step->records.front()->label.rfind(c.label, 0), 0u)
            << step->records.front()->label;
      }
      if (!c.label) continue;
      // Undone, then made again in the second round.
      s.Undo()->Undo();
      EXPECT_EQ(PortRecords(s), before);
    }
  }
}

TEST(IOUnitPorts, PortsFollowTheirMappingAndLeadToTheUnitsBehindThem) {
  CablingScope s;
  BuildCabling(s);
  TIOUnit* hub = UnitByID(s, 1);
  TIOUnit* pack = UnitByID(s, 5);
  TIOUnit* sub = UnitByID(s, 6);
  // The port is passed by reference and rewritten: package port 5 comes back as port 2 of the
  // sub-unit. It is therefore set again before each call.
  std::uint32_t port = 5;
  EXPECT_EQ(pack->MapPortToUnit(port), sub);
  EXPECT_EQ(port, 2u);
  // A port without a mapping leads to the unit itself and keeps its number.
  port = 6;
  EXPECT_EQ(pack->MapPortToUnit(port), pack);
  EXPECT_EQ(port, 6u);
  port = 2;
  // The reverse way, from port 2 of the sub-unit to port 5 of the package.
  EXPECT_EQ(sub->MapPortFromChild(port), pack);
  EXPECT_EQ(port, 5u);
  port = 3;
  EXPECT_EQ(sub->MapPortFromChild(port), sub);
  EXPECT_EQ(port, 3u);
  EXPECT_EQ(sub->GetHWConfigUnitID(), 5u);
  EXPECT_EQ(sub->GetTopUnit(), pack);
  EXPECT_FALSE(sub->IsTopLevel());

  // Made at port 5 of the package, but recorded at port 2 of unit 6. The checks below depend on
  // that difference.
  ASSERT_TRUE(hub->ConnectPart(3, pack, 5, false));
  // Connected only through its sub-unit: the port at which the sub-unit hangs.
  EXPECT_EQ(hub->GetPortOf(pack), 3u);
  EXPECT_EQ(hub->GetPortOf(sub), 3u);
  EXPECT_EQ(pack->GetPortOf(hub), 5u);
  // Port 0 is the answer when the two units are not connected.
  EXPECT_EQ(hub->GetPortOf(UnitByID(s, 7)), 0u);
  EXPECT_EQ(pack->GetUnitAtPort(5), hub);
  // GetConnection looks at the package's own records and finds none, while GetMappedConnection
  // follows the port to the sub-unit.
  EXPECT_EQ(pack->GetConnection(5), nullptr);
  EXPECT_NE(pack->GetMappedConnection(5), nullptr);
  std::uint32_t peerPort = 0;
  // The peer is reported as recorded, so this gives the sub-unit and its port 2 and not the
  // package with port 5.
  EXPECT_EQ(hub->GetPeerAtPort(3, peerPort), sub);
  EXPECT_EQ(peerPort, 2u);
  // The link was made with the automatic flag off, so there is no automatically connected unit at
  // this port.
  EXPECT_EQ(hub->GetAutoConnectedUnitAtPort(3), nullptr);
  EXPECT_EQ(hub->GetPortManagerAtPort(3), sub);
  // Naming the package is enough to remove a link recorded at its sub-unit. The second call finds
  // nothing left and answers false.
  EXPECT_TRUE(hub->DisconnectUnit(pack));
  EXPECT_FALSE(hub->DisconnectUnit(pack));
  EXPECT_EQ(PortRecords(s), L"");
}

TEST(IOUnitPorts, CompatibilityQueriesAskTheInterfaceRelationBothWays) {
  CablingScope s;
  BuildCabling(s);
  TIOUnit* hub = UnitByID(s, 1);
  TIOUnit* spoke = UnitByID(s, 2);
  EXPECT_TRUE(hub->CanConnectPort(1, spoke, 2));
  EXPECT_TRUE(spoke->CanConnectPort(2, hub, 1));
  EXPECT_FALSE(spoke->CanConnectPort(2, UnitByID(s, 7), 1));
  EXPECT_FALSE(hub->CanConnectPort(9, spoke, 1));
  EXPECT_FALSE(hub->CanConnectPort(1, nullptr, 1));
  EXPECT_TRUE(hub->CanConnectToPartType(1, QrbTest::kSpokePart, L""));
  EXPECT_FALSE(hub->CanConnectToPartType(1, QrbTest::kHubPart, L""));
  // The spoke part was accepted at this port a moment ago; the resource name is the one thing that
  // differs and makes the answer no.
  EXPECT_FALSE(hub->CanConnectToPartType(1, QrbTest::kSpokePart, L"RESOURCE.MOUNT"));
  EXPECT_EQ(spoke->CountCompatibleInterfaces(hub->GetInterfaceAtPort(1)), 3u);
  // Port 2 is the one that follows when port 1 is connected, as in the table case with one
  // automatic connection; 0 below means that port 3 has none.
  EXPECT_EQ(hub->GetFirstAutoConnectPort(1), 2u);
  EXPECT_EQ(hub->GetFirstAutoConnectPort(3), 0u);
  // Occupies port 1 of the spoke, so the search for a free port has to pass over it and answer 2.
  ASSERT_TRUE(hub->ConnectPart(3, spoke, 1, false));
  EXPECT_EQ(spoke->FindCompatibleFreePort(1, 2), 2u);
  EXPECT_EQ(spoke->FindCompatibleFreePort(99, 2), 0u);
  Bo_ns::TObjectsList list;
  EXPECT_EQ(TIOUnit::ListConnectedUnits(hub, list, nullptr), 1u);
  // The entry's value is the hub's port, 3, and its sub-value the part type of the unit connected
  // there.
  EXPECT_EQ(list.GetItem(0).GetValue(), 3);
  EXPECT_EQ(list.GetItem(0).GetSubValue(), static_cast<std::int32_t>(QrbTest::kSpokePart));
  Bo_ns::TObjectsList excluded;
  // The exclusion works by name, and here it removes the single connected unit from the result.
  excluded.Add(Bo_ns::TListObject(0, L"MADI_A"));
  Bo_ns::TObjectsList none;
  EXPECT_EQ(TIOUnit::ListConnectedUnits(hub, none, &excluded), 0u);
}

TEST(IOUnitPorts, ARecordWhosePeerIsGoneIsRemovedAlone) {
  CablingScope s;
  BuildCabling(s);
  ASSERT_TRUE(UnitByID(s, 1)->ConnectPart(3, UnitByID(s, 2), 1, false));
  // The peer's list goes without the peer being asked.
  UnitByID(s, 2)->GetConnections()->Clear();
  // Unit 1 still holds its record for port 3, which now names a unit that no longer exists.
  s.units->DeleteObject(UnitByID(s, 2));
  EXPECT_EQ(UnitByID(s, 1)->GetUnitAtPort(3), nullptr);
  // Removing the leftover record counts as a disconnection and gives true, whereas a port without
  // a record gives false.
  EXPECT_TRUE(UnitByID(s, 1)->DisconnectPort(3));
  EXPECT_EQ(PortRecords(s), L"");
}

}  // namespace
