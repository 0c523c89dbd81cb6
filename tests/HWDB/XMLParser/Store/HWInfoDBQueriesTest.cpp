// The database's member queries over one fixture data set: lists replaced by the unique
// members, look-ups by ID (keys, logic ports) and by position (displays, encoders, keys through
// sub-parts), interfaces filtered by port type and resource, views with their paint commands
// for the ports a unit offers, display lines, view assistants and the fitters handed out.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectsList.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Keys and displays stand out of ID order (7 before 3, 4 before 2), so a look-up by ID and one by
// position give different answers. The four interface types differ in case and length to test the
// type patterns. Each DRAW has its own X1 to be recognised by, and only the one with X1 2 asks for
// a port type.
const char* const kDeskPart = R"(<PART typeid="10" name="Desk">
  <KEY ID="7" type="1"/><KEY ID="3" type="1"/>
  <DISPLAY DisplayID="4" type="3"><LINE ID="1" mode="2" params="5"/><LINE ID="2" params="6"/>
  </DISPLAY><DISPLAY DisplayID="2" type="3"/>
  <ENCODER EncoderID="5" type="24"/>
  <LOGIC LogicID="4" Type="29"/>
  <RELATION key="Colour" terms="red,blue"/>
  <INTERFACE PortID="1" Name="M1" Type="MADI"><RESOURCE Name="Clock" Value="1"/>
    <RELATION key="Rate" terms="48k,96k"/></INTERFACE>
  <INTERFACE PortID="2" Name="M2" Type="madi_opt"/>
  <INTERFACE PortID="3" Name="A1" Type="AES"/>
  <INTERFACE PortID="4" Name="M3" Type="MAD"/>
  <VIEW ID="1" NAME="Front" boundingbox="100;50">
    <DRAW Type="$Rect" X1="1"/>
    <DRAW Type="$Rect" X1="2" PortID="3" porttype="AES"/>
    <DRAW Type="$Rect" X1="3" PortID="3"/>
    <DRAW Type="$Rect" X1="4" PortID="2"/></VIEW>
  <VIEW ID="2" NAME="Defaults" boundingbox="100;50"><DRAW Type="$Rect" X1="5" PortID="3"/>
    <DRAW Type="$Rect" X1="6" PortID="2"/></VIEW>
</PART>)";

// A strip of eight keys, and a bay of two strips.
const char* const kBayParts = R"(<PART typeid="20" name="Strip">
  <KEY ID="1" type="1"/><KEY ID="2" type="1"/><KEY ID="3" type="1"/><KEY ID="4" type="1"/>
  <KEY ID="5" type="1"/><KEY ID="6" type="1"/><KEY ID="7" type="1"/><KEY ID="8" type="1"/>
  <DISPLAY DisplayID="0" type="3"/></PART>
<PART typeid="30" name="Bay"><SUBPART type="20" ID="1"/><SUBPART type="20" ID="2"/></PART>)";

// The PaintCmd define gives "$Rect" in the views its meaning.
const char* const kDataSet = R"(<DEFINE type="PaintCmd" Name="Rect" Value="2"/>
<VIEWASSISTANT id="4" name="Main"/>)";

// The mask with all bits set, for queries that are not meant to filter by it.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Returns 0 for a null object, so a failed look-up shows as a wrong ID in the comparison and does
// not crash the test.
std::uint32_t MemberID(IHWInfo* info) { return info ? info->GetBlockObject()->GetID() : 0; }

std::vector<std::int32_t> Values(const Bo_ns::TObjectsList& list) {
  std::vector<std::int32_t> values;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    values.push_back(list.GetItemConst(i).GetValue());
  return values;
}

// A configured unit as the queries see it: the type of each port it offers, "$NONE" elsewhere.
class TestPorts : public IUnitPortManager {
 public:
  explicit TestPorts(std::map<std::uint32_t, std::wstring> types) : types_(std::move(types)) {}
  std::wstring GetPortTypeText(std::uint32_t port) override {
    auto it = types_.find(port);
    // A port missing from the map counts as not offered. This text, and not an empty one, is what
    // tells the queries so.
    return it == types_.end() ? HWIF_PORT_TYPE_NONE : it->second;
  }
  std::wstring GetPortStateText(std::uint32_t) override { return L""; }
  bool HasGaps() override { return false; }
  std::int32_t GetResourceValue(const std::wstring&) override { return 0; }
  std::uint32_t GetTypeID() override { return 10; }
  std::uint32_t GetModeBits() override { return kAll; }
  std::uint32_t GetModeID() override { return 0; }
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return nullptr; }
  // Each interface stands for itself, so the filters are tested without any mapping in between.
  IHWInterface* GetMappedInterface(IHWInterface* interface) override { return interface; }
  IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring&, Bo_ns::TObjectsList&,
                                    std::uint32_t) override {
    return 0;
  }
  IHWDevice* GetHWDevice() override { return nullptr; }
  bool CheckInterfaceRule(const std::wstring&, IUnitPortManager*, std::uint32_t) override {
    // Every rule is met, so an interface can be missing from a result only because of its port,
    // type or resource.
    return true;
  }

 private:
  std::map<std::uint32_t, std::wstring> types_;
};

// Each test gets its own database with the same parts, so the counts set or the fitters created in
// one do not reach the next.
class HWInfoDBQueries : public ::testing::Test {
 protected:
  // The import is done here and not in a constructor because the ASSERT macros return from the
  // function, and a failed one keeps the test body from running with a null part.
  void SetUp() override {
    ASSERT_TRUE(QrbTest::ImportPartsXML(db, std::string(kDataSet) + kBayParts + kDeskPart));
    part = db->GetPartInfo(10);
    ASSERT_NE(part, nullptr);
  }
  ScopedHWDB db;
  IHWPartInfo* part = nullptr;
};

TEST_F(HWInfoDBQueries, MemberListsAndLookUps) {
  // The queries share one signature, so pointers to the methods let a single loop put all of them
  // through the same checks.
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
    // These queries replace the list: the entry put in before must be gone, so the sub-parts,
    // components and related parts, of which the desk has none, give 0 and not 1.
    EXPECT_EQ(((*db).*l.list)(part, kAll, list), l.count);
    EXPECT_EQ(list.Count(), static_cast<std::uint32_t>(l.count));
    Bo_ns::TObjectsList kept;
    kept.Add(Bo_ns::TListObject(L"kept"));
    // With a null part the list is not even cleared, so the kept entry is counted.
    EXPECT_EQ(((*db).*l.list)(nullptr, kAll, kept), 1);
  }

  // keys by number (their ID), displays and encoders by position
  IHWKey* key = db->GetKeyInfo(part, 3, kAll);
  ASSERT_NE(key, nullptr);
  // Key 3 is the second key in the XML, so it was found by its ID and not by its place.
  EXPECT_EQ(MemberID(key->GetInfo()), 3u);
  EXPECT_EQ(db->GetKeyInfo(part, 4, kAll), nullptr);
  ASSERT_NE(db->GetDisplayInfo(part, 0, kAll), nullptr);
  // Position 0 is the display with ID 4, the first in the XML, although 2 is the smaller ID.
  EXPECT_EQ(MemberID(db->GetDisplayInfo(part, 0, kAll)->GetInfo()), 4u);
  EXPECT_EQ(db->GetDisplayInfo(part, 2, kAll), nullptr);  // past the count
  ASSERT_NE(db->GetEncoderInfo(part, 0, kAll), nullptr);
  EXPECT_EQ(db->GetEncoderInfo(part, 1, kAll), nullptr);
  // Logic ports go by ID: the only one is found as 4, not as position 0.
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
  // The keyword is found without regard to case, and the terms come back in upper case.
  EXPECT_EQ(db->ListPartOptions(part, kAll, L"colour", options), 2);
  EXPECT_EQ(QrbTest::Captions(options), (std::vector<std::wstring>{L"RED", L"BLUE"}));
  // The list still holds the two options of the first call. The answer 2 shows that they are
  // replaced and not doubled.
  EXPECT_EQ(db->ListPartOptions(part, kAll, L"colour", options), 2);  // from the cache
  // The desk has no automatic connections, and this query empties the list too, so the two options
  // are gone.
  EXPECT_EQ(db->ListAutoConnects(part, kAll, 1, options), 0);
}

TEST_F(HWInfoDBQueries, KeysAndDisplaysThroughSubParts) {
  auto* bay = QrbTest::ImportedPart(db, 30);
  ASSERT_NE(bay, nullptr);
  // Sets the key count to 16, two strips of eight; key numbers are wrapped by this count.
  bay->SetMetaCounts(16, 1, 0);
  // (17 - 1) modulo 16 = 0: the first key of the first strip; key 16 the last of the second
  IHWKey* first = db->GetKeyInfo(bay, 17, kAll);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MemberID(first->GetInfo()), 1u);
  ASSERT_NE(db->GetKeyInfo(bay, 16, kAll), nullptr);
  // Key 16 gives (16 - 1) modulo 16 = 15. The first strip takes 0 to 7, which leaves 15 - 8 = 7,
  // the eighth key of the second strip.
  EXPECT_EQ(MemberID(db->GetKeyInfo(bay, 16, kAll)->GetInfo()), 8u);
  // Key numbers start at 1, so 0 is refused before any wrapping.
  EXPECT_EQ(db->GetKeyInfo(bay, 0, kAll), nullptr);
  // Displays are counted from 0 through the strips: each has one, so position 1 lies in the second
  // strip and 2 is past the end.
  EXPECT_NE(db->GetDisplayInfo(bay, 1, kAll), nullptr);
  EXPECT_EQ(db->GetDisplayInfo(bay, 2, kAll), nullptr);
  // a strip key count of 0 would divide by zero: no answer
  bay->SetMetaCounts(0, 1, 0);
  EXPECT_EQ(db->GetKeyInfo(bay, 17, kAll), nullptr);
}

TEST_F(HWInfoDBQueries, InterfacesByPortTypeAndResource) {
  // The entries' values are the port IDs, which is what ids compares. Types are matched without
  // regard to case. A plain type must match in full, so MADI leaves out madi_opt. With a star only
  // the text before it counts: "mad*i" takes everything that begins with "mad", including MAD,
  // which has no "i". With neither a resource nor a port source the second form lists nothing.
  const struct {
    const char* what;
    std::function<std::int32_t(Bo_ns::TObjectsList&)> query;
    std::vector<std::int32_t> ids;
  } cases[] = {
      {"all", [&](auto& l) { return db->ListInterfaces(part, kAll, l, nullptr); }, {1, 2, 3, 4}},
      {"no port offered",
       [&](auto& l) {
         TestPorts none({});
         return db->ListInterfaces(part, kAll, l, &none);
       },
       {}},
      {"ports 1 and 3 offered",
       [&](auto& l) {
         // Offering a port is what lets an interface through: 1 and 3 are in the map, 2 and 4 are
         // not.
         TestPorts some({{1, L"MADI"}, {3, L"AES"}});
         return db->ListInterfaces(part, kAll, l, &some);
       },
       {1, 3}},
      {"resource",
       [&](auto& l) { return db->ListInterfaces(part, kAll, L"resource.clock", l, nullptr); },
       {1}},
      {"resource and ports",
       [&](auto& l) {
         // Both conditions must hold: port 3 is offered but has no Clock, and interface 1 has
         // Clock but its port is not offered, so nothing is left.
         TestPorts some({{3, L"AES"}});
         return db->ListInterfaces(part, kAll, L"Resource.Clock", l, &some);
       },
       {}},
      {"ports, no resource",
       [&](auto& l) {
         // Port 2 offers MADI while its interface is of type madi_opt, and it is still listed.
         TestPorts some({{2, L"MADI"}, {4, L"MAD"}});
         return db->ListInterfaces(part, kAll, L"", l, &some);
       },
       {2, 4}},
      {"neither filter",
       [&](auto& l) { return db->ListInterfaces(part, kAll, nullptr, l, nullptr); },
       {}},
      {"type madi*",
       [&](auto& l) { return db->ListInterfacesOfType(part, kAll, L"madi*", l); },
       {1, 2}},
      {"type MADI", [&](auto& l) { return db->ListInterfacesOfType(part, kAll, L"MADI", l); }, {1}},
      {"type mad*i",
       [&](auto& l) { return db->ListInterfacesOfType(part, kAll, L"mad*i", l); },
       {1, 2, 4}},
      {"type XLR", [&](auto& l) { return db->ListInterfacesOfType(part, kAll, L"XLR", l); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new list for each case, since some of the forms append.
    Bo_ns::TObjectsList list;
    EXPECT_EQ(c.query(list), static_cast<std::int32_t>(c.ids.size()));
    EXPECT_EQ(Values(list), c.ids);
  }
  // The first form and the type filter replace the list; the second form appends.
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(L"caller's"));
  // The caller's entry is replaced by interface 3, the only AES one, so the count is 1.
  EXPECT_EQ(db->ListInterfacesOfType(part, kAll, L"AES", list), 1);
  // Interface 1 is appended to the AES entry, which makes 2. The null-part calls below must keep
  // both, even in the forms that otherwise replace the list.
  EXPECT_EQ(db->ListInterfaces(part, kAll, L"resource.clock", list, nullptr), 2);
  EXPECT_EQ(db->ListInterfaces(nullptr, kAll, list, nullptr), 2);
  EXPECT_EQ(db->ListInterfacesOfType(nullptr, kAll, L"AES", list), 2);

  // key values of an interface
  IHWInterface* madi = db->GetInterface(part, 1, kAll);
  ASSERT_NE(madi, nullptr);
  Bo_ns::TObjectsList rates;
  EXPECT_EQ(db->ListInterfaceOptions(madi, L"rate", rates), 2);
  EXPECT_EQ(QrbTest::Captions(rates), (std::vector<std::wstring>{L"48K", L"96K"}));
  // An unknown keyword adds nothing and leaves the two rates in place.
  EXPECT_EQ(db->ListInterfaceOptions(madi, L"other", rates), 2);
  EXPECT_EQ(db->ListInterfaceOptions(nullptr, L"rate", rates), 2);
}

TEST_F(HWInfoDBQueries, ViewsAndTheirPaintCommandsForTheOfferedPorts) {
  Bo_ns::TObjectsList views;
  views.Add(Bo_ns::TListObject(L"caller's"));
  // The views are appended in the order of the XML: the caller's entry plus two makes 3.
  EXPECT_EQ(db->ListPartViews(part, views), 3);
  EXPECT_EQ(QrbTest::Captions(views),
            (std::vector<std::wstring>{L"caller's", L"Front", L"Defaults"}));
  EXPECT_EQ(db->ListPartViews(nullptr, views), 3);
  IHWPartView* front = db->GetPartView(part, 1);
  IHWPartView* defaults = db->GetPartView(part, 2);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(front->GetInfo()->GetClassName(), L"Front");
  EXPECT_EQ(db->GetPartView(part, 3), nullptr);
  EXPECT_EQ(db->GetPartView(nullptr, 1), nullptr);

  // X1 tells the commands apart.
  auto x1s = [](const Bo_ns::TObjectsList& list) {
    std::vector<std::int32_t> x;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      IHWInfo* cmd = list.GetItemConst(i).GetHWInfo<IHWInfo>();
      // An entry without a command would show as -1, a value that no DRAW of the data set has.
      x.push_back(cmd ? cmd->GetPropertyManager()->GetPropertyInt32(L"X1") : -1);
    }
    return x;
  };
  // Command 1 names no port and is listed in every case. Command 2 wants AES on port 3, so it
  // needs a source that offers exactly that. Commands 3 and 4 accept any type and need only their
  // port (3 and 2) to be offered. With AES on port 3 alone, command 4 therefore drops out; with
  // MADI on both ports, command 2 does.
  const struct {
    const char* what;
    std::map<std::uint32_t, std::wstring> ports;
    // Tells a missing source from a source that offers no ports: the first lists commands 1, 3 and
    // 4, the second only 1.
    bool withPorts;
    std::vector<std::int32_t> x1;
  } cases[] = {
      // without a source: the commands for no port and those for any type of their port
      {"no source", {}, false, {1, 3, 4}},
      {"AES on port 3", {{3, L"AES"}}, true, {1, 2, 3}},
      {"MADI on port 3", {{3, L"MADI"}, {2, L"MADI"}}, true, {1, 3, 4}},
      {"no ports", {}, true, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPorts ports(c.ports);
    Bo_ns::TObjectsList list;
    EXPECT_EQ(db->ListViewPaintCmds(front, list, c.withPorts ? &ports : nullptr),
              static_cast<std::int32_t>(c.x1.size()));
    EXPECT_EQ(x1s(list), c.x1);
  }

  // The caller's defaults (sub-value 1) give way where a port-specific command matched.
  Bo_ns::TObjectsList list;
  // The Defaults view fills the list with its commands 5 (port 3) and 6 (port 2), as no source is
  // given.
  EXPECT_EQ(db->ListViewPaintCmds(defaults, list, nullptr), 2);
  // The query does not mark defaults itself; the caller does so through the sub-value before
  // asking for the second view.
  for (auto it = list.Begin(); it != list.End(); ++it) it->SetSubValue(1);
  TestPorts aes({{3, L"AES"}, {2, L"MADI"}});
  // Command 2 asks for AES on port 3 and matches, so default 5 for that port is removed. Command 4
  // on port 2 names no type, so default 6 stays. That leaves 2 - 1 + 4 = 5 entries, with the
  // default in front.
  EXPECT_EQ(db->ListViewPaintCmds(front, list, &aes), 5);
  EXPECT_EQ(x1s(list), (std::vector<std::int32_t>{6, 1, 2, 3, 4}));
  EXPECT_EQ(db->ListViewPaintCmds(nullptr, list, &aes), 5);
}

TEST_F(HWInfoDBQueries, DisplayLines) {
  IHWDisplay* display = db->GetDisplayInfo(part, 0, kAll);
  ASSERT_NE(display, nullptr);
  Bo_ns::TObjectsList lines;
  // The second line has no mode in the XML, and its caption shows 0 for it.
  EXPECT_EQ(db->ListDisplayLines(display, lines), 2);
  EXPECT_EQ(QrbTest::Captions(lines), (std::vector<std::wstring>{L"Line1:  Mode= 2, Param= 5",
                                                                 L"Line2:  Mode= 0, Param= 6"}));
  // The value of each entry is the ID of its line.
  EXPECT_EQ(Values(lines), (std::vector<std::int32_t>{1, 2}));
  // The second display has no lines. The query appends, so the two entries of the first one stay.
  EXPECT_EQ(db->ListDisplayLines(db->GetDisplayInfo(part, 1, kAll), lines), 2);
  EXPECT_EQ(db->ListDisplayLines(nullptr, lines), 2);

  IHWDisplayLine* line = db->GetDisplayLine(part, 0, 2);
  ASSERT_NE(line, nullptr);
  // The attribute params of the XML is stored as the property DefaultParams.
  EXPECT_EQ(line->GetInfo()->GetPropertyManager()->GetPropertyUInt32(L"DefaultParams"), 6u);
  EXPECT_EQ(db->GetDisplayLine(part, 0, 3), nullptr);
  EXPECT_EQ(db->GetDisplayLine(part, 1, 1), nullptr);
  EXPECT_EQ(db->GetDisplayLine(part, 2, 1), nullptr);  // past the displays
  EXPECT_EQ(db->GetDisplayLine(nullptr, 0, 1), nullptr);
}

TEST_F(HWInfoDBQueries, ViewAssistantsFittersAndImages) {
  IHWViewAssistant* assistant = db->GetViewAssistant(4);
  ASSERT_NE(assistant, nullptr);
  EXPECT_EQ(db->GetViewAssistant(5), nullptr);
  // The assistants carry no flags: every flag mask selects them.
  Bo_ns::TObjectsList assistants;
  for (std::uint32_t mask : {kAll, 1u, 0u}) {
    EXPECT_EQ(db->ListViewAssistants(mask, assistants), 1) << mask;
    ASSERT_EQ(assistants.Count(), 1u);
    // The entry holds the same object that the look-up by ID returned, not a copy.
    EXPECT_EQ(assistants.GetItem(0).GetHWInfo<IHWInfo>(), assistant->GetHWInfo());
    // Emptied so that the count for the next mask starts from 0.
    assistants.Clear();
  }

  // Fitters are numbered, named, given the active data set and the registered callback.
  static int events = 0;
  // The lambda captures nothing, as only then does it convert to a plain function pointer; that is
  // why the counter is static.
  const THWFittingCallback callback = [](void*, std::int32_t, std::int32_t) { ++events; };
  int data = 0;
  // Registered before any fitter is created, because a fitter gets its callback when it is made.
  db->SetFittingCallback(callback, &data);
  IHWFitter* first = db->CreateFitter(L"HWFtr_Desk");
  IHWFitter* second = db->CreateFitter(L"HWFtr_Rack");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetName(), L"HWFtr_Desk");
  EXPECT_EQ(first->GetInfo()->GetDSRoot(), db->GetDSRoot());
  // Numbers start at 1 and count upwards; ReleaseFitter takes this number.
  EXPECT_EQ(MemberID(first->GetInfo()), 1u);
  EXPECT_EQ(MemberID(second->GetInfo()), 2u);
  THWFittingCallback given = nullptr;
  void* givenData = nullptr;
  // The handler is read back through the two reference arguments, which start as null so that an
  // unset one would be noticed.
  dynamic_cast<THWFitter*>(first)->GetEventHandler(given, givenData);
  EXPECT_EQ(given, callback);
  EXPECT_EQ(givenData, &data);
  // False here means that nothing changed, because the pair of callback and data is already set.
  EXPECT_FALSE(first->SetEventHandler(callback, &data));  // the same handler again
  EXPECT_TRUE(db->ReleaseFitter(1));
  // The number was given up by the first release, so the second finds no fitter and answers false.
  EXPECT_FALSE(db->ReleaseFitter(1));
  // The released number 1 is not used again, so an old number cannot come to mean a different
  // fitter.
  EXPECT_EQ(MemberID(db->CreateFitter(L"HWFtr_Next")->GetInfo()), 3u);
  // The database belongs to the fixture and outlives the local data, so its registration is
  // cleared before the test body ends.
  db->SetFittingCallback(nullptr, nullptr);

  // Nothing holds a picture: the images are released.
  EXPECT_TRUE(db->ReleaseImages());
}

}  // namespace
