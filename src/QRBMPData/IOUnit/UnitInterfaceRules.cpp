/*
 * Decides by named rules whether a unit may be connected to another side.
 * RegisterUnitInterfaceRules fills a shared table once, and CheckUnitInterfaceRule looks a name up
 * there and runs its function; TIOUnit enters through the same lookup. The one rule registered
 * here compares the mounted flags of the other side with those of the console roots on the same
 * mixer, and lets part type 9081 through as an exception.
 */
#include "QRBMPData/IOUnit/UnitInterfaceRules.h"

#include <map>
#include <mutex>

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kBridgePartType = 9081;
const wchar_t* const kCW2Mounted = L"RESOURCE.CW2Mounted";
const wchar_t* const kCA2Mounted = L"RESOURCE.CA2Mounted";

// Lookups read the map without a lock, so the registration has to be complete before rules are
// checked.
struct TUnitRuleTable {
  std::once_flag filled;
  std::map<std::wstring, TUnitInterfaceRule> rules;
};

TUnitRuleTable& UnitRuleTable() {
  static TUnitRuleTable table;
  return table;
}

IVirtualMixer* MixerOfUnit(IIOUnit* unit) {
  IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

std::uint32_t PartTypeOf(IIOUnit* unit) {
  Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
  return ports ? ports->GetTypeID() : 0;
}

// Only the value 1 counts as mounted. Missing ports read as not mounted.
bool MountedFlag(Hwinfo_ns::IUnitPortManager* ports, const wchar_t* key) {
  return ports && ports->GetResourceValue(key) == 1;
}

// Whether every unit mounted on the console's root is of the bridge type; a console without
// mounted units answers the given value.
bool MountedAllBridges(IConsoleNet* console, const wchar_t* listName, bool start) {
  Bo_ns::TObjectsList mounted(nullptr, listName);
  // A false start value comes back as false in either case, since the loop below does not run. A
  // listed object that is not a unit has part type 0 and makes the answer false.
  if (ListConsoleMountedUnits(console, &mounted) == 0) return start;
  bool answer = start;
  for (std::uint32_t i = 0; i < mounted.Count() && answer; ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(mounted.GetItem(i).GetMPObject<IMPObject>());
    answer = PartTypeOf(unit) == kBridgePartType;
  }
  return answer;
}

}  // namespace

void RegisterUnitInterfaceRules() {
  TUnitRuleTable& table = UnitRuleTable();
  std::call_once(table.filled, [&table] {
    table.rules.emplace(L"IFRULE_CA2_CW2_NOMIX_ONMIXER", &RuleNoCA2CW2MixOnMixer);
  });
}

bool CheckUnitInterfaceRule(const std::wstring& name, IIOUnit* unit,
                            Hwinfo_ns::IUnitPortManager* other, std::uint32_t value) {
  TUnitRuleTable& table = UnitRuleTable();
  auto found = table.rules.find(name);
  // A name that is not in the table passes, so an unregistered rule forbids nothing.
  if (found == table.rules.end()) return true;
  return found->second(unit, other, value);
}

bool RuleNoCA2CW2MixOnMixer(IIOUnit* unit, Hwinfo_ns::IUnitPortManager* other, std::uint32_t) {
  if (!unit) return true;
  IVirtualMixer* mixer = MixerOfUnit(unit);
  IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
  // A conflict needs a second console on the mixer; with one or none the rule has nothing to
  // compare.
  if (!consoles || consoles->GetCount() <= 1) return true;
  // Without the other side there are no cores to compare.
  if (!other) return true;
  Bo_ns::IBlockObject* otherObject = other->GetUnitBlockObject();
  // Units on different mixers do not restrict each other.
  if (auto* otherUnit = otherObject ? dynamic_cast<IIOUnit*>(otherObject) : nullptr)
    if (MixerOfUnit(otherUnit) != mixer) return true;

  bool typeTest = PartTypeOf(unit) == kBridgePartType || other->GetTypeID() == kBridgePartType;
  const bool cw2 = MountedFlag(other, kCW2Mounted);
  const bool ca2 = MountedFlag(other, kCA2Mounted);
  // If both flags are set, CW2 takes precedence. With neither set there is no opposite and the
  // rule passes.
  const wchar_t* opposite = cw2 ? kCA2Mounted : ca2 ? kCW2Mounted : nullptr;

  // For CA2 the type exception also requires the unit's own console to carry bridges only. With
  // types 9081 and 500 mounted there, typeTest becomes false, and the loop refuses at the first
  // console whose root has CW2 mounted.
  if (ca2 && typeTest)
    if (IConsoleNet* own = unit->GetConsoleNet(nullptr))
      typeTest = MountedAllBridges(own, L"IFRL_CA2_9081_Mods", typeTest);

  bool answer = true;
  if (!opposite) return answer;
  for (std::int32_t i = 0; i < consoles->GetCount() && answer; ++i) {
    auto* console = dynamic_cast<IConsoleNet*>(consoles->GetItem(i));
    IIOUnit* root = console ? console->GetConsoleUnit() : nullptr;
    if (!root || !MountedFlag(root->AsUnitPortManager(), opposite)) continue;
    // For CW2 the units mounted on the opposing console decide instead, and a console with none
    // mounted passes.
    if (cw2) answer = MountedAllBridges(console, L"IFRL_CW2_9081_Mods", answer);
    else answer = typeTest;
  }
  return answer;
}

bool TIOUnit::CheckInterfaceRule(const std::wstring& rule, Hwinfo_ns::IUnitPortManager* other,
                                 std::uint32_t value) {
  return CheckUnitInterfaceRule(rule, this, other, value);
}

}  // namespace Mpd_ns
