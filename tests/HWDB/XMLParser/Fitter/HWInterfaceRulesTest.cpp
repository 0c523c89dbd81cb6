// The interface rules: the effective type of each rule's port in its surroundings, the
// registry the database fills, and an imported interface that consults its rule.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "HWDB/XMLParser/Fitter/HWInterfaceRules.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;

namespace {

// A unit as a rule sees it, answering from the test's script.
struct TScriptedUnit : IUnitPortManager {
  // Maps a port ID to the type found at the other end of its cable. The cases use 5 for the port
  // under test and 4 and 6 for its neighbours.
  std::map<std::uint32_t, std::wstring> cabled;
  // Gaps change the answer for the same cabling: with TFTTABLESTAND8 at port 6, TFTADAPTERPORT
  // resolves to $NONE without gaps and keeps its own name with them.
  bool gaps = false;
  std::map<std::wstring, std::int32_t> resources;
  std::uint32_t key = 0;
  std::uint32_t mode = 0;
  std::int32_t link = 0;
  // Unit and partner both start at 1, which makes them the same device. An interlink case with a
  // partner therefore has to set both numbers through Devices.
  std::uint32_t device = 1;
  bool allows = true;

  // An uncabled port answers $NONE, the same text the rules use for a port that is not available,
  // so an empty script means that nothing is plugged in anywhere.
  std::wstring GetConnectedType(std::uint32_t id) override {
    auto it = cabled.find(id);
    return it == cabled.end() ? L"$NONE" : it->second;
  }
  std::uint32_t GetPartKey() override { return key; }
  // The link value is handed out under one resource name only. A rule that asks for another name
  // gets -1, so setting link to 1 cannot satisfy it by accident.
  std::int32_t GetLinkValue(IUnitPortManager*, const std::wstring& name, std::int32_t) override {
    return name == L"RESOURCE.CONTROLLER_CONNECT" ? link : -1;
  }
  std::uint32_t GetDeviceNumber() override { return device; }
  std::wstring GetPortTypeText(std::uint32_t) override { return std::wstring(); }
  std::wstring GetPortStateText(std::uint32_t) override { return std::wstring(); }
  bool HasGaps() override { return gaps; }
  // A resource the script did not set counts as 0, so a case names just the parts that are
  // mounted.
  std::int32_t GetResourceValue(const std::wstring& name) override {
    auto it = resources.find(name);
    return it == resources.end() ? 0 : it->second;
  }
  // Part key and type ID are the same number here, so a case sets one field whichever of the two a
  // rule reads.
  std::uint32_t GetTypeID() override { return key; }
  std::uint32_t GetModeBits() override { return mode; }
  std::uint32_t GetModeID() override { return 0; }
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return nullptr; }
  IHWInterface* GetMappedInterface(IHWInterface* i) override { return i; }
  IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring&, Bo_ns::TObjectsList&, std::uint32_t) override {
    return 0;
  }
  IHWDevice* GetHWDevice() override { return nullptr; }
  // The allows switch acts on this one rule name and other names are granted. The last case of the
  // table clears it and expects $NONE, so it also pins the name that 8XXXMODULEPORT asks for.
  bool CheckInterfaceRule(const std::wstring& rule, IUnitPortManager*, std::uint32_t) override {
    return rule == L"IFRULE_CA2_CW2_NOMIX_ONMIXER" ? allows : true;
  }
};

// An interface of the rule's port: only its parameters matter.
struct TScriptedInterface : IHWInterface {
  // These are the IDs of the ports that the rule looks at as neighbours, in order. The cage rules
  // also depend on how many there are and on whether the first is the port itself.
  std::vector<std::uint32_t> params;
  IHWInfo* GetInfo() override { return nullptr; }
  bool CanConnectTo(IHWInterface*, IUnitPortManager*, std::uint32_t) override { return false; }
  bool AcceptsPortType(const std::wstring&, IUnitPortManager*, IUnitPortManager*) override {
    return false;
  }
  IHWInterface* GetMappedInterface() override { return this; }
  std::wstring GetPortType(IUnitPortManager*, IUnitPortManager*) override { return {}; }
  bool HasResourceName(const wchar_t*) override { return false; }
  bool HasResource(std::uint32_t) override { return false; }
  std::wstring GetFullName() override { return {}; }
  std::uint32_t GetParamCount() override { return static_cast<std::uint32_t>(params.size()); }
  // An index past the end gives 0 instead of reading outside the vector, so a rule may ask for a
  // neighbour that a short list lacks.
  std::uint32_t GetParam(std::uint32_t i) override { return i < params.size() ? params[i] : 0; }
  Bo_ns::IBOBaseVector* GetResources() override { return nullptr; }
};

using TScript = std::function<void(TScriptedUnit& unit, TScriptedUnit& partner)>;

// One row of the table. The struct stays an aggregate, and params comes last with a default, so
// that a row can leave it out.
struct TRuleCase {
  const wchar_t* rule;
  // When false, Resolve gets a null partner. The script still runs on a partner object, but the
  // rule does not see what it wrote there.
  bool withPartner;
  TScript script;
  const wchar_t* expected;
  std::vector<std::uint32_t> params = {4, 6};  // the interface is 5
};

void Cable(TScriptedUnit& unit, std::uint32_t id, const wchar_t* type) { unit.cabled[id] = type; }

const TScript kNothing = [](TScriptedUnit&, TScriptedUnit&) {};

// Cables a single port of the unit. The position matters as much as the type: for
// TFTMOUNTPORTPLUS, TFTMOUNT8 at neighbour 4 gives TFTMOUNTPORT7, while TFTMOUNT7 at port 5 itself
// also gives TFTMOUNTPORT7. The lambda keeps just the pointer, so the type has to be a literal or
// something else that outlives the table.
TScript At(std::uint32_t id, const wchar_t* type) {
  return [id, type](TScriptedUnit& unit, TScriptedUnit&) { Cable(unit, id, type); };
}
// Puts one resource on each side. For 8XXXMODULEPORT, CW2 against CA2 gives $NONE in either order,
// whereas CA2 on both sides leaves the port as it is.
TScript Mounted(const wchar_t* onUnit, const wchar_t* onPartner) {
  return [onUnit, onPartner](TScriptedUnit& unit, TScriptedUnit& partner) {
    unit.resources[onUnit] = 1;
    partner.resources[onPartner] = 1;
  };
}
// The rows try key pairs in both orders where the rule is symmetric: 72222 with 345 and 345 with
// 72222 both close RJ45UNITNET, while 72222 with 634 leaves it open.
TScript Keys(std::uint32_t unitKey, std::uint32_t partnerKey) {
  return [unitKey, partnerKey](TScriptedUnit& unit, TScriptedUnit& partner) {
    unit.key = unitKey;
    partner.key = partnerKey;
  };
}
// An interlink joins two different numbered devices: 1 and 2 keep the port, while 2 and 2, or a 0
// on either side, give $NONE.
TScript Devices(std::uint32_t a, std::uint32_t b) {
  return [a, b](TScriptedUnit& unit, TScriptedUnit& partner) {
    unit.device = a;
    partner.device = b;
  };
}

// The table is built once and returned by reference. The test relies on that when it computes a
// case's index from the row's address, which a returned copy would make meaningless.
const std::vector<TRuleCase>& RuleCases() {
  static const std::vector<TRuleCase> cases{
      {L"CONSOLEQ7CWPORT", true, At(4, L"CONSOLEQ7CWSLOT4"), L"$NONE"},
      {L"CONSOLEQ7CWPORT", true, Mounted(L"RESOURCE.CAMounted", L"RESOURCE.CWMounted"), L"$NONE"},
      {L"CONSOLEQ7CWPORT", false, Mounted(L"RESOURCE.CAMounted", L"RESOURCE.CWMounted"),
       L"CONSOLEQ7CWPORT"},
      {L"CONSOLEQ7CWPORT", true, At(6, L"ANY"), L"CONSOLEQ7CWPORT2"},
      {L"CONSOLEQ7CWPORT", true, kNothing, L"CONSOLEQ7CWPORT"},
      {L"CONSOLEQ7CWPORT2", true, Mounted(L"RESOURCE.CWMounted", L"RESOURCE.CAMounted"), L"$NONE"},
      {L"CONSOLEQ7CWPORT2", true, At(4, L"CONSOLEQ7CWSLOT4"), L"$NONE"},
      {L"CONSOLEQ7CWPORT2", true, At(6, L"ANY"), L"CONSOLEQ7CWPORT2"},
      {L"CONSOLEQ7CDPORT", false, At(4, L"CONSOLEQ7CDSLOT2"), L"$NONE"},
      {L"CONSOLEQ7CDPORT", false, At(6, L"ANY"), L"CONSOLEQ7CDPORT1"},
      {L"CONSOLEQ7CDPORT", false, kNothing, L"CONSOLEQ7CDPORT"},
      {L"CONSOLEQ7CDOBPORT", false, At(4, L"CONSOLEQ7CDOBSLOT2"), L"$NONE"},
      {L"CONSOLEQ7CDOBPORT", false, At(6, L"ANY"), L"CONSOLEQ7CDOBPORT1"},
      {L"CONSOLEQ7CDPORT1", false, At(4, L"CONSOLEQ7CDSLOT2"), L"$NONE"},
      {L"CONSOLEQ7CDPORT1", false, At(6, L"ANY"), L"CONSOLEQ7CDPORT1"},
      {L"CONSOLEQ7CDOBPORT1", false, At(4, L"CONSOLEQ7CDOBSLOT2"), L"$NONE"},
      {L"CONSOLEQ7CDOBPORT1", false, At(4, L"CONSOLEQ7CDSLOT2"), L"CONSOLEQ7CDOBPORT1"},
      {L"TFTADAPTERPORT", false, At(6, L"TFTTABLESTAND8"), L"$NONE"},
      {L"TFTADAPTERPORT", false,
       [](TScriptedUnit& unit, TScriptedUnit&) {
         unit.gaps = true;
         Cable(unit, 6, L"TFTTABLESTAND8");
       },
       L"TFTADAPTERPORT"},
      {L"TFTADAPTERPORT", false, At(4, L"TFTTABLESTAND7"), L"TFTADAPTERPORT7"},
      {L"TFTADAPTERPORT", false, At(5, L"TFTTABLESTAND7"), L"TFTADAPTERPORT7"},
      {L"TFTADAPTERPORT", false, At(5, L"TFTTABLESTAND8"), L"TFTADAPTERPORT8"},
      {L"TFTMOUNTPORT", false, At(5, L"TFTMOUNT7A"), L"TFTMOUNTPORT7A"},
      {L"TFTMOUNTPORT", false, At(5, L"TFTMOUNT8"), L"TFTMOUNTPORT8"},
      {L"TFTMOUNTPORT", false, At(6, L"TFTMOUNT8"), L"$NONE"},
      {L"TFTMOUNTPORT", false, At(4, L"TFTMOUNT7"), L"TFTMOUNTPORT7"},
      {L"TFTMOUNTPORT", false, kNothing, L"TFTMOUNTPORT"},
      {L"TFTMOUNTPORTPLUS", false, At(4, L"TFTMOUNT8"), L"TFTMOUNTPORT7"},
      {L"TFTMOUNTPORTPLUS", false, At(4, L"TFTMOUNT7"), L"TFTMOUNTPORT8"},
      {L"TFTMOUNTPORTPLUS", false, At(5, L"TFTMOUNT7"), L"TFTMOUNTPORT7"},
      {L"TFTMOUNTPORTPLUS", false, At(6, L"TFTMOUNT8"), L"TFTMOUNTPORTPLUS"},
      {L"TFTUNIPORT", false, At(5, L"TFTMOUNT10"), L"TFTUNIPORT10"},
      {L"TFTUNIPORT", false, At(5, L"TFTMOUNT8"), L"TFTUNIPORT8"},
      {L"TFTUNIPORT", false, At(4, L"TFTMOUNT7"), L"TFTUNIPORT"},
      {L"EXTENSIONSLOT9832", false, At(5, L"KPANELPORT"), L"KPANELSLOT9832"},
      {L"EXTENSIONSLOT9832", false, At(4, L"KPANELPORT"), L"EXTENSIONSLOT9832"},
      {L"RJ45UNITNET", true, Keys(72222, 345), L"$NONE"},
      {L"RJ45UNITNET", true, Keys(345, 72222), L"$NONE"},
      {L"RJ45UNITNET", true, [](TScriptedUnit& unit, TScriptedUnit&) { unit.link = 1; }, L"$NONE"},
      {L"RJ45UNITNET", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.link = 1; },
       L"RJ45UNITNET"},
      {L"RJ45UNITNET", true, Keys(72222, 634), L"RJ45UNITNET"},
      {L"RJ45UNITNETGA", true, Keys(72220, 634), L"$NONE"},
      {L"RJ45UNITNETGA", true, Keys(634, 72220), L"$NONE"},
      {L"RJ45UNITNETGA", true, Keys(345, 72220), L"$NONE"},
      // The keys are decimal: the octal reading of 0345 is 229.
      {L"RJ45UNITNETGA", true, Keys(72220, 229), L"RJ45UNITNETGA"},
      {L"RJ45UNITNETGA", false, Keys(72220, 634), L"RJ45UNITNETGA"},
      {L"CAGEDOWN", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.mode = 8; },
       L"CAGEINTERNAL", {5, 3}},
      {L"CAGEDOWN", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.mode = 4; }, L"CAGEDOWN",
       {5, 3}},
      {L"CAGEDOWN", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.mode = 8; }, L"CAGEDOWN",
       {4, 3}},
      {L"MADICAGEHOST", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.mode = 8; },
       L"CAGEINTERNAL", {5, 3}},
      {L"MADICAGEHOST", false, [](TScriptedUnit& unit, TScriptedUnit&) { unit.mode = 8; },
       L"MADICAGEHOST", {5, 3, 1}},
      {L"GA_INTERLINK", true, Devices(1, 2), L"GA_INTERLINK"},
      {L"GA_INTERLINK", true, Devices(2, 2), L"$NONE"},
      {L"GA_INTERLINK", true, Devices(0, 2), L"$NONE"},
      {L"GA_INTERLINK", false, Devices(2, 2), L"GA_INTERLINK"},
      {L"APC_INTERLINK", true, Devices(3, 3), L"$NONE"},
      {L"APC_INTERLINK", true, Devices(3, 4), L"APC_INTERLINK"},
      {L"MADI_INTERLINK", true, Devices(5, 0), L"$NONE"},
      {L"MADI_INTERLINK", true, Devices(5, 6), L"MADI_INTERLINK"},
      {L"8XXXMODULEPORT", false, Mounted(L"RESOURCE.CW2Mounted", L"RESOURCE.CA2Mounted"),
       L"8XXXMODULEPORT"},
      {L"8XXXMODULEPORT", true, Mounted(L"RESOURCE.CW2Mounted", L"RESOURCE.CA2Mounted"), L"$NONE"},
      {L"8XXXMODULEPORT", true, Mounted(L"RESOURCE.CA2Mounted", L"RESOURCE.CW2Mounted"), L"$NONE"},
      {L"8XXXMODULEPORT", true, Mounted(L"RESOURCE.CA2Mounted", L"RESOURCE.CA2Mounted"),
       L"8XXXMODULEPORT"},
      {L"8XXXMODULEPORT", true, [](TScriptedUnit& unit, TScriptedUnit&) { unit.allows = false; },
       L"$NONE"},
  };
  return cases;
}

}  // namespace

// Runs each row through lookup and Resolve, then checks that the rows together reached all the
// rules.
TEST(HWInterfaceRules, EachRuleResolvesItsPortInItsSurroundings) {
  // Lookup reads the registry, which another test empties, so this test fills it itself and does
  // not depend on the order in which tests run.
  RegisterStandardInterfaceRules();
  std::set<std::wstring> covered;
  for (const TRuleCase& c : RuleCases()) {
    THWInterfaceRule* rule = FindInterfaceRule(c.rule);
    ASSERT_NE(rule, nullptr) << c.rule;
    // Both units are new for each row, so cabling or keys from one case cannot leak into the next.
    TScriptedUnit unit, partner;
    c.script(unit, partner);
    TScriptedInterface interface;
    interface.params = c.params;
    // Starts empty, so even a case that expects the port's unchanged name proves that the rule
    // wrote it.
    std::wstring type;
    rule->Resolve(type, 5, &interface, &unit, c.withPartner ? &partner : nullptr);
    EXPECT_EQ(type, c.expected) << c.rule << " case " << (&c - RuleCases().data());
    // Collects the name the rule itself reports. If a lookup returned the wrong rule, or a rule
    // had no row, fewer than 19 names would come together below.
    covered.insert(rule->GetName());
  }
  EXPECT_EQ(covered.size(), 19u);
  // Without a unit nothing is cabled anywhere.
  TScriptedInterface interface;
  std::wstring type;
  // Both pointers are null and the interface has no parameters, so the rule has to fall back to
  // its plain name without touching a unit.
  FindInterfaceRule(L"TFTUNIPORT")->Resolve(type, 5, &interface, nullptr, nullptr);
  EXPECT_EQ(type, L"TFTUNIPORT");
}

TEST(HWInterfaceRules, TheRegistryHoldsTheNineteenRulesUnderTheirUpperCasedNames) {
  // The list is taken before anything is registered in this test, and the reference is used again
  // after registering, so registering must neither build the list nor replace its entries.
  const std::vector<THWInterfaceRule*>& rules = StandardInterfaceRules();
  ASSERT_EQ(rules.size(), 19u);
  std::set<std::wstring> names;
  for (THWInterfaceRule* rule : rules) {
    names.insert(rule->GetName());
    EXPECT_EQ(rule->GetSpan(), 2);
    // The two neighbours are the port below and the port above: for port 7, index 0 gives 6 and
    // index 1 gives 8. An index beyond the span of 2 gives 0.
    EXPECT_EQ(rule->GetNeighbourIndex(7, 0), 6);
    EXPECT_EQ(rule->GetNeighbourIndex(7, 1), 8);
    EXPECT_EQ(rule->GetNeighbourIndex(7, 2), 0);
  }
  EXPECT_EQ(names.size(), 19u);
  // The position in the list is part of what is checked, so inserting a rule before this one means
  // updating the indexes 14 and 18.
  EXPECT_EQ(rules[14]->GetName(), L"MADICAGEHOST");
  // The name alone would not show that the right class stands behind it, hence the check of the
  // dynamic type.
  EXPECT_NE(dynamic_cast<TSIR_MADICAGEHOST*>(rules[14]), nullptr);
  RegisterStandardInterfaceRules();
  // The spelling differs in case from the registered name, yet the lookup returns the same object
  // as the list, not merely an equal one.
  EXPECT_EQ(FindInterfaceRule(L"MadiCageHost"), rules[14]);
  EXPECT_EQ(FindInterfaceRule(L"8xxxModulePort"), rules[18]);
}

TEST(HWInterfaceRules, AnImportedInterfaceConsultsItsRuleWithTheUnitAndPartner) {
  // Rules registered by an earlier test would hide a database that fails to fill the registry, so
  // it is emptied before the database is created.
  ClearInterfaceRules();
  // The database fills the registry when it starts, before it reads a part.
  QrbTest::ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, R"(<PART typeid="60" name="Ruleport">
    <INTERFACE PortID="5" Name="Cage" Type="cagedown" params="5,3"/>
    <INTERFACE PortID="8" Name="Mount" Type="TftMountPort"/>
    <INTERFACE PortID="9" Name="Net" Type="rj45unitnetga"/></PART>)"));
  THWPartInfo* part = QrbTest::ImportedPart(db, 60);
  ASSERT_NE(part, nullptr);
  auto port = [part](std::uint32_t id) {
    return dynamic_cast<THWInterface*>(part->GetInterface(id, 0xFFFFFFFF));
  };
  // The type was written as "cagedown" in the XML, so finding a rule shows that the link is made
  // regardless of case.
  ASSERT_NE(port(5)->GetRule(), nullptr);
  TScriptedUnit unit, partner;
  unit.mode = 8;
  // Mode 8 together with a first parameter equal to the port's own ID, 5, turns the port into an
  // internal one, as in the table.
  EXPECT_EQ(port(5)->GetPortType(&unit, nullptr), L"CAGEINTERNAL");
  // Without a unit there is no mode to consult, and the result is the type in upper case.
  EXPECT_EQ(port(5)->GetPortType(nullptr, nullptr), L"CAGEDOWN");
  // Without parameters of its own the interface takes its neighbours.
  EXPECT_EQ(port(8)->GetParamCount(), 2u);
  // The defaults lie on either side of port 8, which gives 7 and 9.
  EXPECT_EQ(port(8)->GetParam(0), 7u);
  EXPECT_EQ(port(8)->GetParam(1), 9u);
  // Port 9 is the second neighbour of port 8. TFTMOUNT8 there closes the mount port, just as port
  // 6 does for port 5 in the table.
  Cable(unit, 9, L"TFTMOUNT8");
  EXPECT_EQ(port(8)->GetPortType(&unit, nullptr), L"$NONE");
  unit.key = 72220;
  partner.key = 634;
  // The keys 72220 and 634 close the port only when the partner is passed along. The next call
  // leaves it out and gets the plain type back.
  EXPECT_EQ(port(9)->GetPortType(&unit, &partner), L"$NONE");
  EXPECT_EQ(port(9)->GetPortType(&unit, nullptr), L"RJ45UNITNETGA");
}
