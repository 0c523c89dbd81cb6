/*
 * Checks how a unit makes, connects, keeps and drops the units that its part description names.
 * The tests load the XML parts into a SampleDeviceScope and run InitSubUnits, InitComponents and
 * InitRelatedParts, mostly through MakePackage. That order fixes the expected IDs: the package is
 * 1, its strips 2 and 3, the meter bridge 4 and the console base 5. Units added by hand take 9, 10
 * or 20, clear of that range. Results are read back from the scope's unit list, from the package's
 * own ID lists and from the connection records at both ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/ProtocolLog.h"
#include "support/SampleDevice.h"

using namespace Mpd_ns;

namespace {

// An invented desk package (40): two strips mounted in it (41, 42), a meter bridge that comes
// with it as a component in its "Full" mode only (43), and a console base beside it (44); a
// tape box (45) to make user connections with; a crate (46) that contains itself.
const char* const kPackageParts = R"(
<RELATIONS><RELATION key="PK_LINK" terms="PK_LINK"/><RELATION key="PK_DESK" terms="PK_DESK"/>
</RELATIONS>
<PART typeid="40" name="Deskpack" class="10">
  <PARTMODE ID="1" NAME="Full" ACTIVEFCTBLOCKS="0,1"/><PARTMODE ID="2" NAME="Lean" ACTIVEFCTBLOCKS="0"/>
  <DEFAULTMODE>1</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Frame">
    <INTERFACE PortID="1" Name="Link A" Type="PK_LINK"/>
    <INTERFACE PortID="2" Name="Link B" Type="PK_LINK"/>
    <INTERFACE PortID="3" Name="Desk" Type="PK_DESK"/>
    <INTERFACE PortID="5" Name="Spare" Type="PK_LINK"/>
    <SUBPART ID="1" type="41" PortID="1" OtherID="0" OtherPortID="1"/>
    <SUBPART ID="2" type="42" Label="Right" PortID="1" OtherID="0" OtherPortID="2"/>
    <RELATEDPART ID="1" type="44" mode="1" Label="Base" PortID="1" OtherID="0" OtherPortID="3"/>
  </FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="Meter">
    <INTERFACE PortID="4" Name="Meter link" Type="PK_LINK"/>
    <COMPONENT ID="1" type="43" Label="Meter" PortID="1" OtherID="0" OtherPortID="4"/>
  </FUNCTIONBLOCK>
</PART>
<!-- Deskpack whose rebuild moves user connections: options "0 -> 2", "0 -> 1". -->
<PART typeid="49" name="Optionpack" class="10">
  <PARTMODE ID="1" NAME="Full" ACTIVEFCTBLOCKS="0,1"/><PARTMODE ID="2" NAME="Lean" ACTIVEFCTBLOCKS="0"/>
  <DEFAULTMODE>1</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Frame">
    <RELATION key="EXCHANGE_0049_COMPONENTS_USERCONNECTION" terms="0~2,0~1"/>
    <INTERFACE PortID="1" Name="Link A" Type="PK_LINK"/>
    <INTERFACE PortID="2" Name="Link B" Type="PK_LINK"/>
    <INTERFACE PortID="3" Name="Desk" Type="PK_DESK"/>
    <INTERFACE PortID="5" Name="Spare" Type="PK_LINK"/>
    <SUBPART ID="1" type="41" PortID="1" OtherID="0" OtherPortID="1"/>
    <SUBPART ID="2" type="42" Label="Right" PortID="1" OtherID="0" OtherPortID="2"/>
    <RELATEDPART ID="1" type="44" mode="1" Label="Base" PortID="1" OtherID="0" OtherPortID="3"/>
  </FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="Meter">
    <INTERFACE PortID="4" Name="Meter link" Type="PK_LINK"/>
    <COMPONENT ID="1" type="43" Label="Meter" PortID="1" OtherID="0" OtherPortID="4"/>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="41" name="Faderstrip" class="1">
  <INTERFACE PortID="1" Name="Up" Type="PK_LINK"/><INTERFACE PortID="2" Name="User" Type="PK_LINK"/>
</PART>
<PART typeid="42" name="Knobstrip" class="1">
  <INTERFACE PortID="1" Name="Up" Type="PK_LINK"/><INTERFACE PortID="2" Name="User" Type="PK_LINK"/>
</PART>
<PART typeid="43" name="Meterbridge">
  <INTERFACE PortID="1" Name="Up" Type="PK_LINK"/><INTERFACE PortID="2" Name="User" Type="PK_LINK"/>
</PART>
<PART typeid="44" name="Consolebase" class="5">
  <PARTMODE ID="1" NAME="Main" ACTIVEFCTBLOCKS="0"/><DEFAULTMODE>1</DEFAULTMODE>
  <INTERFACE PortID="1" Name="Desk" Type="PK_DESK"/>
</PART>
<PART typeid="45" name="Tapebox">
  <INTERFACE PortID="1" Name="Out" Type="PK_LINK"/><INTERFACE PortID="2" Name="Out 2" Type="PK_LINK"/>
</PART>
<PART typeid="46" name="Crate"><COMPONENT ID="1" type="46"/></PART>
<PART typeid="47" name="Selfbox">
  <PARTMODE ID="1" NAME="One" ACTIVEFCTBLOCKS="0"/><PARTMODE ID="2" NAME="Two" ACTIVEFCTBLOCKS="0,1"/>
  <DEFAULTMODE>1</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><COMPONENT ID="0" type="47" mode="2"/></FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="More"/>
</PART>
<PART typeid="48" name="Oddself"><COMPONENT ID="0" type="45"/></PART>
)";

// Keeps the order of the list, so a comparison also checks the order in which the units were
// entered.
std::vector<std::uint32_t> IDs(Bo_ns::TBVVector<std::uint32_t>& list) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < list.Size(); ++i) ids.push_back(list.GetValueAt(i));
  return ids;
}

// Returns a set because the place of a unit in the scope's list does not matter here, just which
// IDs exist. Comparing whole sets catches a surplus unit as well as a missing one.
std::set<std::uint32_t> UnitIDs(QrbTest::SampleDeviceScope& s) {
  std::set<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < s.units.Size(); ++i) ids.insert(s.units.GetByIndex(i)->GetID());
  return ids;
}

// The peer (unit, port) of the unit's connection at a port; (0, 0) when there is none.
std::pair<std::uint32_t, std::uint32_t> PeerAt(TIOUnit* unit, std::uint32_t port) {
  // A null unit also gives (0, 0), so an expectation on a unit that was not made fails with a
  // readable pair instead of crashing the test run.
  TIOUnitPortConnect* record = unit ? unit->GetConnection(port) : nullptr;
  if (!record) return {0, 0};
  return {record->GetRemoteIdent().unit, record->GetRemoteIdent().port};
}

// Builds the package as its rebuild does: sub-units, components, related units.
TIOUnit* MakePackage(QrbTest::SampleDeviceScope& s, std::uint32_t type = 40) {
  // The new unit gets ID 1, and 0x3 switches on function blocks 0 and 1, which is the "Full" mode.
  // Block 1 holds the meter bridge, so a package made with 0x1 would have no component.
  IIOUnit* made = s.device.InsertIOUnit(type, 1, 0x3, 0xFFFFFFFF, 0, 0, 0);
  auto* package = dynamic_cast<TIOUnit*>(made);
  // Null is handed back rather than asserted here, because a fatal gtest assertion cannot be used
  // in a function that returns a value. Callers have to check the result before using it.
  if (!package) return nullptr;
  Hwinfo_ns::IHWPartInfo* part = package->GetPartInfo();
  package->InitSubUnits(part);
  package->InitComponents(part);
  package->InitRelatedParts(part, nullptr);
  return package;
}

// Follows each kind of dependent from its XML element to the finished unit: the IDs and lists
// first, then type, label and parent, then the connections, and last a repeated rebuild that must
// change nothing.
TEST(IOUnitComponents, APackageMakesItsSubUnitsComponentAndRelatedConsole) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* package = MakePackage(s);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(UnitIDs(s), (std::set<std::uint32_t>{1, 2, 3, 4, 5}));
  // The lists hold unit IDs, not the ID attributes of the XML. SUBPART 1 and 2 became units 2 and
  // 3, and COMPONENT 1 became unit 4. The related console, unit 5, is in neither list.
  EXPECT_EQ(IDs(package->GetSubUnitList()), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(IDs(package->GetComponentList()), (std::vector<std::uint32_t>{4}));

  TIOUnit* left = s.Unit(2);
  TIOUnit* right = s.Unit(3);
  TIOUnit* meter = s.Unit(4);
  TIOUnit* base = s.Unit(5);
  ASSERT_TRUE(left && right && meter && base);
  EXPECT_EQ(left->GetTypeID(), 41u);
  // ChildId carries the SUBPART ID, while PackageID carries the unit ID of the package. Both are 1
  // for this strip, but they come from different numberings.
  EXPECT_EQ(left->GetChildId(), 1);
  EXPECT_EQ(left->GetPropertyUInt16(L"PackageID"), 1);
  EXPECT_EQ(right->GetLabelText(), L"Right");
  EXPECT_EQ(right->GetParentUnit(), static_cast<IIOUnit*>(package));
  EXPECT_EQ(meter->GetTypeID(), 43u);
  EXPECT_EQ(meter->GetComponentID(), 1);
  EXPECT_EQ(meter->GetLabelText(), L"Meter");
  // The lookup goes by the COMPONENT ID and not by the unit ID, so 1 finds unit 4. Zero stands for
  // the package itself.
  EXPECT_EQ(package->FindComponent(1), meter);
  EXPECT_EQ(package->FindComponent(0), package);
  // Sub-units and components are numbered separately, so ID 1 exists in both groups. The lookup
  // uses 2, which just the right strip has.
  EXPECT_EQ(package->FindSubUnitOrComponent(2), right);
  EXPECT_EQ(base->GetTypeID(), 44u);
  EXPECT_EQ(base->GetLabelText(), L"Base");

  // The automatic connections of the combis, recorded on both ends.
  EXPECT_EQ(PeerAt(left, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  // Read from the package's side: SUBPART 2 has PortID 1 and OtherPortID 2, so port 2 of the
  // package leads to port 1 of unit 3. The line above checks the left strip from the strip's own
  // side.
  EXPECT_EQ(PeerAt(package, 2), (std::pair<std::uint32_t, std::uint32_t>{3, 1}));
  EXPECT_EQ(PeerAt(meter, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 4}));
  EXPECT_EQ(PeerAt(base, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
  // A nonzero AutoConnected tells a connection made by the rebuild from one made by the user. The
  // collecting and moving of user connections depends on this difference.
  EXPECT_NE(left->GetConnection(1)->GetPropertyUInt8(L"AutoConnected"), 0);

  // A second rebuild keeps every unit and makes no new one; the related console is left as it is.
  Hwinfo_ns::IHWPartInfo* part = package->GetPartInfo();
  package->InitSubUnits(part);
  package->InitComponents(part);
  package->InitRelatedParts(part, nullptr);
  // Same IDs as before the second pass: the existing dependents were recognised by the package and
  // not replaced by units with new numbers.
  EXPECT_EQ(UnitIDs(s), (std::set<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(PeerAt(left, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  EXPECT_EQ(PeerAt(base, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
}

// Type 49 has the same layout as 40 plus two exchange options. Three user connections cover the
// cases: one to a strip that stays, one to the meter bridge that goes, and one to a spare port of
// the package itself.
TEST(IOUnitComponents, UserConnectionsSurviveTheRebuildAsTheOptionsSay) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* package = MakePackage(s, 49);
  ASSERT_NE(package, nullptr);
  TIOUnit* tape = s.Add(9, 45);
  TIOUnit* tape2 = s.Add(10, 45);
  TIOUnit* left = s.Unit(2);
  TIOUnit* meter = s.Unit(4);
  // The last argument is false for a connection that counts as the user's. The strips and the
  // meter bridge take it on port 2, since their port 1 is already used by the link to the package.
  ASSERT_TRUE(tape->ConnectPart(1, left, 2, false));
  ASSERT_TRUE(tape->ConnectPart(2, meter, 2, false));
  ASSERT_TRUE(tape2->ConnectPart(1, package, 5, false));
  TIOUnit::TUserConnectionMap straight;
  // The meter bridge has two connections at this point, the automatic one on port 1 and the tape
  // box on port 2. Just the second is collected, hence the count of 1.
  EXPECT_EQ(meter->CollectUserConnections(&straight, false), 1u);
  EXPECT_EQ(meter->CollectUserConnections(nullptr, true), 0u);
  ASSERT_EQ(straight.size(), 1u);
  // The key packs the near end, unit ID in the high 16 bits and port in the low ones: unit 4, port
  // 2 gives 0x00040002. The value names the far end, port 2 of unit 9.
  EXPECT_EQ(straight.begin()->first, (4u << 16) | 2u);
  EXPECT_EQ(straight.begin()->second.GetUnit(), 9);
  EXPECT_EQ(straight.begin()->second.GetItemIndex(), 2);

  // The lean mode drops the meter bridge: its user connection moves to the right strip (option
  // "0 -> 2"); the second option finds nothing left to move.
  // The options come from the part with each rebuild.
  ASSERT_TRUE(package->SetModeBits(0x1, 0xFFFFFFFF));
  // Mode bits 0x1 leave function block 0 active. The meter bridge is declared in block 1, so its
  // unit and its entry in the component list both go.
  EXPECT_EQ(s.Unit(4), nullptr);
  EXPECT_TRUE(IDs(package->GetComponentList()).empty());
  // Option target 2 is the SUBPART ID of the right strip, which is unit 3. The port number is
  // kept: the tape box was on port 2 of the meter bridge and is now on port 2 of the strip.
  EXPECT_EQ(PeerAt(tape, 2), (std::pair<std::uint32_t, std::uint32_t>{3, 2}));
  EXPECT_EQ(PeerAt(s.Unit(3), 2), (std::pair<std::uint32_t, std::uint32_t>{9, 2}));
  EXPECT_EQ(package->GetUserConnectionOptions().size(), 1u);  // the used option is gone
  // The user connection to the kept strip was taken down and made again at the same port.
  EXPECT_EQ(PeerAt(tape, 1), (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
  // The connection was made anew by the rebuild, yet it must still be marked as the user's. Marked
  // as automatic, it would no longer be collected as a user connection at a later rebuild.
  EXPECT_EQ(left->GetConnection(2)->GetPropertyUInt8(L"AutoConnected"), 0);
  // The package's own connections are not the rebuild's business.
  EXPECT_EQ(PeerAt(tape2, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 5}));
}

// Counterpart of the test above with type 40, which has no exchange options. The tape box on the
// meter bridge has nowhere to move to, so its connection ends together with unit 4.
TEST(IOUnitComponents, AConnectionWithoutAnOptionIsDroppedWithItsUnit) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* package = MakePackage(s);
  ASSERT_NE(package, nullptr);
  TIOUnit* tape = s.Add(9, 45);
  ASSERT_TRUE(tape->ConnectPart(1, s.Unit(4), 2, false));
  ASSERT_TRUE(package->SetModeBits(0x1, 0xFFFFFFFF));
  package->InitComponents(package->GetPartInfo());
  EXPECT_EQ(s.Unit(4), nullptr);
  // The tape box itself stays. Its own record must be gone too, or it would point to a unit that
  // no longer exists.
  EXPECT_EQ(PeerAt(tape, 1), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
}

// Deleting unit 1 takes units 2 to 5 with it, including the related console, which is in neither
// ID list of the package. The tape box survives, but its connection to the left strip is removed
// at its end as well.
TEST(IOUnitComponents, DeletingThePackageLeavesTheDeviceAsBefore) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* tape = s.Add(9, 45);
  TIOUnit* package = MakePackage(s);
  ASSERT_NE(package, nullptr);
  ASSERT_TRUE(tape->ConnectPart(1, s.Unit(2), 2, false));
  EXPECT_TRUE(s.device.DeleteIOUnit(1));
  EXPECT_EQ(UnitIDs(s), (std::set<std::uint32_t>{9}));
  EXPECT_EQ(tape->GetConnections()->Size(), 0u);
}

// Covers a COMPONENT with ID 0, which describes the containing unit instead of a further one, and
// a part that names its own type as a component and would otherwise nest without end.
TEST(IOUnitComponents, CombiZeroNamesTheUnitItselfAndAPartThatContainsItselfStops) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* self = s.Add(3, 47);
  ASSERT_NE(self, nullptr);
  self->InitComponents(self->GetPartInfo());
  EXPECT_EQ(s.units.Size(), 1u);
  // Type 47 starts in mode 1, blocks "0". Its combi 0 names mode 2, blocks "0,1", so the bits
  // become 0x3 on the same unit and no second unit appears.
  EXPECT_EQ(self->GetModeBits(), 0x3u);  // the mode of combi 0
  EXPECT_EQ(self->GetComponentID(), 0);
  EXPECT_EQ(self->GetPropertyUInt16(L"PackageID"), 3);
  TIOUnit* odd = s.Add(4, 48);
  const std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { odd->InitComponents(odd->GetPartInfo()); });
  // Combi 0 of type 48 names type 45. Since it may not turn the unit into another type, the entry
  // has no effect on type or PackageID and is reported in the log.
  EXPECT_EQ(odd->GetTypeID(), 48u);
  EXPECT_EQ(odd->GetPropertyUInt16(L"PackageID"), 0);
  bool logged = false;
  for (const std::wstring& line : lines)
    logged |= line.find(L"combi 0 names type 45") != std::wstring::npos;
  EXPECT_TRUE(logged);
  // Empties the list so that the size check below counts nothing but crates. The pointers self and
  // odd must not be used after this.
  s.units.Clear();

  TIOUnit* crate = s.Add(1, 46);
  ASSERT_NE(crate, nullptr);
  // Each nested rebuild of the component's own package makes one more crate, until the depth
  // limit refuses the next.
  std::wstring log;
  for (const std::wstring& line : QrbTest::CaptureLog([&] {
         // Twelve rounds are more than the ten units allowed below, so the limit is reached and
         // its message gets logged.
         for (int round = 0; round < 12; ++round) crate->InitComponents(crate->GetPartInfo());
       }))
    log += line + L"\n";
  EXPECT_LE(s.units.Size(), 10u);
  EXPECT_NE(log.find(L"levels and is not made"), std::wstring::npos);
}

// An ID such as 0xFF02 lies in the reserved range. Even with the full mode bits of a package and
// all three steps run, the unit stays alone in the list.
TEST(IOUnitComponents, ReservedUnitsHaveNoDependents) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  IIOUnit* made = s.device.InsertIOUnit(40, 0xFF02, 0x3, 0xFFFFFFFF, 0, 0, 0);
  auto* reserved = dynamic_cast<TIOUnit*>(made);
  ASSERT_NE(reserved, nullptr);
  reserved->InitSubUnits(reserved->GetPartInfo());
  reserved->InitComponents(reserved->GetPartInfo());
  reserved->InitRelatedParts(reserved->GetPartInfo(), nullptr);
  EXPECT_EQ(s.units.Size(), 1u);
}

}  // namespace

namespace {

// Unit 20 has the type that RELATEDPART 1 asks for and exists before the package does, so it is
// connected in place of a new console.
TEST(IOUnitComponents, ACompatibleUnitIsAdoptedBeforeANewOneIsMade) {
  QrbTest::SampleDeviceScope s(kPackageParts);
  TIOUnit* spare = s.Add(20, 44);
  IIOUnit* made = s.device.InsertIOUnit(40, 1, 0x3, 0xFFFFFFFF, 0, 0, 0);
  auto* package = dynamic_cast<TIOUnit*>(made);
  ASSERT_NE(package, nullptr);
  // The package's own parts are made with it; the related part is what this step adds.
  const std::set<std::uint32_t> before = UnitIDs(s);
  const std::wstring label = spare->GetLabelText();
  package->InitRelatedParts(package->GetPartInfo(), nullptr);
  EXPECT_EQ(UnitIDs(s), before);
  EXPECT_TRUE(before.count(20));
  // This is the proof of the adoption: port 1 of the spare console leads to port 3 of the package,
  // where a newly made base would otherwise be connected.
  EXPECT_EQ(PeerAt(spare, 1), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
  EXPECT_EQ(spare->GetLabelText(), label);  // an adopted unit keeps its own label
}

}  // namespace
