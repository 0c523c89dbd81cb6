// The model's interface rule against mixing CA2 and CW2 cores on one mixer: real desks and
// modules of invented parts in the program's mixer, asked through a unit's port manager with a
// scripted port manager on the other side.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitInterfaceRules.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/MixerConsoleScope.h"

namespace {

using Mpd_ns::TIOUnit;

// Rule names are matched as text: the table below also asks for a name that is not known, and that
// is allowed.
const wchar_t* const kNoMixRule = L"IFRULE_CA2_CW2_NOMIX_ONMIXER";

// The other side of a connection: its part type, its constants and, where it is one, its unit.
class TScriptedPortManager : public Hwinfo_ns::IUnitPortManager {
 public:
  std::wstring GetPortTypeText(std::uint32_t) override { return L"$NONE"; }
  std::wstring GetPortStateText(std::uint32_t) override { return std::wstring(); }
  bool HasGaps() override { return false; }
  // A constant that was not scripted reads as 0, so an instance with an empty map stands for a
  // side that carries neither core.
  std::int32_t GetResourceValue(const std::wstring& name) override {
    auto found = constants.find(name);
    return found == constants.end() ? 0 : found->second;
  }
  std::uint32_t GetTypeID() override { return type; }
  std::uint32_t GetModeBits() override { return 0; }
  std::uint32_t GetModeID() override { return 0; }
  // Null unless a case sets a unit. The refused cases run with null here, so a side without a
  // block object is not exempt from the rule.
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return unit; }
  Hwinfo_ns::IHWInterface* GetMappedInterface(Hwinfo_ns::IHWInterface* i) override { return i; }
  Hwinfo_ns::IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring&, Bo_ns::TObjectsList&,
                                    std::uint32_t) override {
    return 0;
  }
  Hwinfo_ns::IHWDevice* GetHWDevice() override { return nullptr; }
  // Agrees to everything, so a refusal in these tests can come only from the unit being asked.
  bool CheckInterfaceRule(const std::wstring&, IUnitPortManager*, std::uint32_t) override {
    return true;
  }

  std::uint32_t type = QrbTest::kPlainModulePart;
  std::map<std::wstring, std::int32_t> constants;
  // Not owned; the unit belongs to the scope that added it.
  Bo_ns::IBlockObject* unit = nullptr;
};

// Each case builds the desks anew and asks the first module of the CA2 desk whether it may connect
// to the scripted side. Most rows differ little from a neighbour, so that a changed verdict points
// at one condition: the same bridge and plain module are refused against CW2 on the shared mixer
// but allowed when the other side is on another mixer.
TEST(UnitInterfaceRules, NoCA2AndCW2CoresMixOnAMixerExceptThroughBridges) {
  enum class Side { Neither, CA2, CW2 };
  struct Case {
    const char* what;
    const wchar_t* rule;
    bool cw2Desk;                     // a second console, with a CW2 core, in the mixer
    std::vector<std::uint32_t> ca2Mods;  // the CA2 desk's modules; U is the first
    Side other;
    // The part type the scripted side reports. It matters in the CA2 rows, where either side might
    // be a bridge.
    std::uint32_t otherType;
    bool otherOnAnotherMixer;
    bool allowed;
  };
  using QrbTest::kBridgePart;
  using QrbTest::kPlainModulePart;
  // In the last row the asked module is the plain one, since it comes first, and the other side is
  // the bridge. The connection is still refused because the CA2 desk holds a plain module beside
  // its bridge.
  const Case cases[] = {
      {"an unknown rule", L"IFRULE_UNKNOWN", true, {kPlainModulePart}, Side::CW2,
       kPlainModulePart, false, true},
      {"one console", kNoMixRule, false, {kBridgePart, kPlainModulePart}, Side::CW2,
       kPlainModulePart, false, true},
      {"the other side carries no core", kNoMixRule, true, {kPlainModulePart}, Side::Neither,
       kPlainModulePart, false, true},
      {"CW2 with bridges only on the CA2 desk", kNoMixRule, true, {kBridgePart, kBridgePart},
       Side::CW2, kPlainModulePart, false, true},
      {"CW2 with one further module on the CA2 desk", kNoMixRule, true,
       {kBridgePart, kPlainModulePart}, Side::CW2, kPlainModulePart, false, false},
      {"the other side on another mixer", kNoMixRule, true, {kBridgePart, kPlainModulePart},
       Side::CW2, kPlainModulePart, true, true},
      {"CA2 from a bridge on a desk of bridges", kNoMixRule, true, {kBridgePart, kBridgePart},
       Side::CA2, kPlainModulePart, false, true},
      {"CA2 where neither side is a bridge", kNoMixRule, true, {kPlainModulePart}, Side::CA2,
       kPlainModulePart, false, false},
      {"CA2 from a bridge to a desk with a plain module", kNoMixRule, true,
       {kPlainModulePart, kBridgePart}, Side::CA2, kBridgePart, false, false},
  };
  for (const Case& c : cases) {
    // A fresh scope for each case, because the unit IDs 10, 11, 20 and 30 are used again.
    QrbTest::MixerConsoleScope s;
    ASSERT_NE(s.Mixer(0), nullptr);
    s.Mixer(1);
    TIOUnit* ca2Desk = s.Add(10, QrbTest::kDeskCA2Part, 0);
    std::vector<TIOUnit*> mods;
    // Slots count from 1 and IDs from 11: a desk with two modules gets them in slots 1 and 2 with
    // IDs 11 and 12.
    for (std::size_t i = 0; i < c.ca2Mods.size(); ++i)
      mods.push_back(
          s.Mount(ca2Desk, static_cast<std::uint32_t>(i + 1), 11 + static_cast<std::uint32_t>(i),
                  c.ca2Mods[i], 0));
    if (c.cw2Desk) {
      TIOUnit* cw2Desk = s.Add(20, QrbTest::kDeskCW2Part, 0);
      s.Mount(cw2Desk, 1, 21, kPlainModulePart, 0);
    }
    TScriptedPortManager other;
    other.type = c.otherType;
    // The core is told by a constant alone. For Side::Neither both stay unset and read as 0.
    if (c.other == Side::CW2) other.constants[L"RESOURCE.CW2Mounted"] = 1;
    if (c.other == Side::CA2) other.constants[L"RESOURCE.CA2Mounted"] = 1;
    if (c.otherOnAnotherMixer) other.unit = s.Add(30, kPlainModulePart, 1);
    // Every row lists at least one module, which front() needs.
    TIOUnit* unit = mods.front();
    EXPECT_EQ(unit->CheckInterfaceRule(c.rule, &other, 0), c.allowed) << c.what;
  }
}

// Covers the two null paths. A missing unit can be asked only through the free function, as the
// method needs an object. The scripted side reports CW2 there, so the permission does not come
// from an empty set of constants.
TEST(UnitInterfaceRules, WithoutAUnitOrAnOtherSideTheRuleAllows) {
  QrbTest::MixerConsoleScope s;
  TScriptedPortManager other;
  other.constants[L"RESOURCE.CW2Mounted"] = 1;
  EXPECT_TRUE(Mpd_ns::CheckUnitInterfaceRule(kNoMixRule, nullptr, &other, 0));
  TIOUnit* loose = s.Add(5, QrbTest::kPlainModulePart);
  EXPECT_TRUE(loose->CheckInterfaceRule(kNoMixRule, nullptr, 0));
}

}  // namespace
