/*
 * Works out which type a port offers from what is cabled at and beside it, which modules are
 * mounted and which unit is at the other end. Each Resolve overwrites the incoming type: the
 * result is the rule's own name, another port type, or "$NONE" when the port is closed. Where
 * tests are chained the first match wins, so their order is part of the rule. The rules hold
 * nothing but their name, so a result depends on the arguments and on what the two units answer.
 * StandardInterfaceRules makes the objects that registration enters in the rule map.
 */
#include "HWDB/XMLParser/Fitter/HWInterfaceRules.h"

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"

namespace Hwinfo_ns {

namespace {

// What is cabled at an interface of the unit; "$NONE" without a unit.
std::wstring CabledAt(IUnitPortManager* unit, std::uint32_t interfaceID) {
  // The null test lets the Resolve methods ask about neighbours without checking the unit first.
  return unit ? unit->GetConnectedType(interfaceID) : std::wstring(HWIF_PORT_TYPE_NONE);
}

// A null interface or a missing parameter gives 0, which the callers then look up as interface ID
// 0.
std::uint32_t RuleParam(IHWInterface* interface, std::uint32_t index) {
  return interface && index < interface->GetParamCount() ? interface->GetParam(index) : 0;
}

bool IsCabled(IUnitPortManager* unit, std::uint32_t interfaceID) {
  // CabledAt returns a std::wstring, so this compares the characters and not the pointers.
  return CabledAt(unit, interfaceID) != HWIF_PORT_TYPE_NONE;
}

bool IsMounted(IUnitPortManager* unit, const wchar_t* resource) {
  // Only the exact value 1 counts as mounted; 0 or 2 does not.
  return unit && unit->GetResourceValue(resource) == 1;
}

// The module of one kind on the unit and of the other on the partner cannot be cabled.
bool MountedApart(IUnitPortManager* unit, IUnitPortManager* partner, const wchar_t* first,
                  const wchar_t* second) {
  // Both directions are tested because either unit may be the one asked. With only CW here and
  // only CA on the partner the result is true; with only CW on both it is false. Without a partner
  // nothing is apart.
  return partner && ((IsMounted(partner, first) && IsMounted(unit, second)) ||
                     (IsMounted(partner, second) && IsMounted(unit, first)));
}

// Looks at the interfaces named by the two parameters, not at the port being resolved; a caller
// that cares about the port's own cable must test it separately.
bool CabledEither(IUnitPortManager* unit, IHWInterface* interface, const wchar_t* type) {
  return CabledAt(unit, RuleParam(interface, 0)) == type ||
         CabledAt(unit, RuleParam(interface, 1)) == type;
}

bool PartKeysAre(IUnitPortManager* unit, IUnitPortManager* partner, std::uint32_t one,
                 std::uint32_t other) {
  // Both pointers are used unchecked, so callers must return early when either is null. The pair
  // matches in either order: units with keys 345 and 72222 match the pair (72222, 345).
  const std::uint32_t a = unit->GetPartKey(), b = partner->GetPartKey();
  return (a == one && b == other) || (a == other && b == one);
}

// Changes the type only when the interface has exactly two parameters and the first is its own ID;
// the second is then the number of a mode bit. In all other cases the type stays as the caller set
// it.
void ResolveCagePort(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
                     IUnitPortManager* unit) {
  if (unit && interface && interface->GetParamCount() == 2 &&
      interface->GetParam(0) == interfaceID) {
    const std::uint32_t bit = interface->GetParam(1);
    // Shifting a 32-bit value by 32 or more is undefined, so the range is tested first. With bit
    // 3, mode bits 0x8 shift to 1 and give CAGEINTERNAL, while 0x4 shifts to 0 and leaves the type
    // alone.
    if (bit < 32 && (unit->GetModeBits() >> bit) & 1u) type = L"CAGEINTERNAL";
  }
}

// Two units of two different devices, both known.
void ResolveInterlink(std::wstring& type, IUnitPortManager* unit, IUnitPortManager* partner) {
  if (!unit || !partner) return;
  const std::uint32_t a = unit->GetDeviceNumber(), b = partner->GetDeviceNumber();
  // Device numbers 1 and 2 keep the type; 1 and 1, or 0 and 2, close the port. A missing partner
  // has already returned above, so an uncabled interlink still offers its own type.
  if (a == 0 || b == 0 || a == b) type = HWIF_PORT_TYPE_NONE;
}

// Part keys compared by the two network rules, each a 72xxx key against one of the three-digit
// ones.
constexpr std::uint32_t kKeyNet72222 = 72222;
constexpr std::uint32_t kKeyNet72220 = 72220;
constexpr std::uint32_t kKey345 = 345;
constexpr std::uint32_t kKey634 = 634;

}  // namespace

void TSIR_ConsoleQ7CWPort::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                   IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  // Closing is tested before renaming: a CONSOLEQ7CWSLOT4 at parameter 0 gives "$NONE" even if
  // something is cabled at parameter 1. Only an open port becomes CONSOLEQ7CWPORT2, and there any
  // cable will do, whatever its type.
  if (CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CWSLOT4" ||
      MountedApart(unit, partner, L"RESOURCE.CWMounted", L"RESOURCE.CAMounted"))
    type = HWIF_PORT_TYPE_NONE;
  else if (IsCabled(unit, RuleParam(interface, 1)))
    type = L"CONSOLEQ7CWPORT2";
}

void TSIR_ConsoleQ7CWPort2::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                    IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  // The same two closing tests as in TSIR_ConsoleQ7CWPort; a change to one probably belongs in
  // both. Parameter 1 is not read here.
  if (CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CWSLOT4" ||
      MountedApart(unit, partner, L"RESOURCE.CWMounted", L"RESOURCE.CAMounted"))
    type = HWIF_PORT_TYPE_NONE;
}

void TSIR_ConsoleQ7CDPort::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                   IUnitPortManager* unit, IUnitPortManager*) {
  type = GetName();
  // With parameters 4 and 6, a CONSOLEQ7CDSLOT2 at 4 gives "$NONE" whatever is at 6; otherwise any
  // cable at 6 gives CONSOLEQ7CDPORT1.
  if (CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CDSLOT2") type = HWIF_PORT_TYPE_NONE;
  else if (IsCabled(unit, RuleParam(interface, 1))) type = L"CONSOLEQ7CDPORT1";
}

void TSIR_ConsoleQ7CDOBPort::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                     IUnitPortManager* unit, IUnitPortManager*) {
  type = GetName();
  // Same order of tests as the CD port, but the match is on the whole text, so a CONSOLEQ7CDSLOT2
  // does not close this port.
  if (CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CDOBSLOT2")
    type = HWIF_PORT_TYPE_NONE;
  else if (IsCabled(unit, RuleParam(interface, 1)))
    type = L"CONSOLEQ7CDOBPORT1";
}

void TSIR_ConsoleQ7CDPort1::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                    IUnitPortManager* unit, IUnitPortManager*) {
  // Only the closing test remains for this type; a cable at parameter 1 makes no difference.
  type = CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CDSLOT2"
             ? std::wstring(HWIF_PORT_TYPE_NONE)
             : GetName();
}

void TSIR_ConsoleQ7CDOBPort1::Resolve(std::wstring& type, std::uint32_t, IHWInterface* interface,
                                      IUnitPortManager* unit, IUnitPortManager*) {
  // As for CONSOLEQ7CDPORT1, with the slot type of the DOB ports.
  type = CabledAt(unit, RuleParam(interface, 0)) == L"CONSOLEQ7CDOBSLOT2"
             ? std::wstring(HWIF_PORT_TYPE_NONE)
             : GetName();
}

void TSIR_TFTAdapterPort::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                  IHWInterface* interface, IUnitPortManager* unit,
                                  IUnitPortManager*) {
  type = GetName();
  const std::wstring here = CabledAt(unit, interfaceID);
  // A neighbouring TFTTABLESTAND8 closes the port only on a unit without gaps. With gaps the later
  // tests decide, so a port that itself holds a TFTTABLESTAND8 becomes TFTADAPTERPORT8, unless a
  // neighbour holds a TFTTABLESTAND7, which is tested earlier and gives TFTADAPTERPORT7.
  if (unit && !unit->HasGaps() && CabledEither(unit, interface, L"TFTTABLESTAND8"))
    type = HWIF_PORT_TYPE_NONE;
  else if (CabledEither(unit, interface, L"TFTTABLESTAND7") || here == L"TFTTABLESTAND7")
    type = L"TFTADAPTERPORT7";
  else if (here == L"TFTTABLESTAND8")
    type = L"TFTADAPTERPORT8";
}

void TSIR_TFTMountPort::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                IHWInterface* interface, IUnitPortManager* unit,
                                IUnitPortManager*) {
  type = GetName();
  const std::wstring here = CabledAt(unit, interfaceID);
  // The port's own cable is tested before the neighbours. Otherwise a port already holding a
  // TFTMOUNT7 would turn to "$NONE" as soon as a TFTMOUNT8 was cabled beside it. For an empty port
  // a neighbouring TFTMOUNT8 outranks a neighbouring TFTMOUNT7.
  if (here == L"TFTMOUNT7") type = L"TFTMOUNTPORT7";
  else if (here == L"TFTMOUNT7A") type = L"TFTMOUNTPORT7A";
  else if (here == L"TFTMOUNT8") type = L"TFTMOUNTPORT8";
  else if (CabledEither(unit, interface, L"TFTMOUNT8")) type = HWIF_PORT_TYPE_NONE;
  else if (CabledEither(unit, interface, L"TFTMOUNT7")) type = L"TFTMOUNTPORT7";
}

void TSIR_TFTMountPortPlus::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                    IHWInterface* interface, IUnitPortManager* unit,
                                    IUnitPortManager*) {
  type = GetName();
  const std::wstring first = CabledAt(unit, RuleParam(interface, 0));
  const std::wstring here = CabledAt(unit, interfaceID);
  // Here the neighbour at parameter 0 comes first and the result is crosswise: a TFTMOUNT8 there
  // makes this port a TFTMOUNTPORT7, and a TFTMOUNT7 there makes it a TFTMOUNTPORT8. The port's
  // own cable counts only when that neighbour holds neither.
  if (first == L"TFTMOUNT8") type = L"TFTMOUNTPORT7";
  else if (first == L"TFTMOUNT7") type = L"TFTMOUNTPORT8";
  else if (here == L"TFTMOUNT7") type = L"TFTMOUNTPORT7";
  else if (here == L"TFTMOUNT8") type = L"TFTMOUNTPORT8";
}

void TSIR_TFTUniPort::Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface*,
                              IUnitPortManager* unit, IUnitPortManager*) {
  type = GetName();
  const std::wstring here = CabledAt(unit, interfaceID);
  // Only the port's own cable matters; with nothing or another type cabled, the general TFTUNIPORT
  // stays.
  if (here == L"TFTMOUNT7") type = L"TFTUNIPORT7";
  else if (here == L"TFTMOUNT8") type = L"TFTUNIPORT8";
  else if (here == L"TFTMOUNT10") type = L"TFTUNIPORT10";
}

void TSIR_ExtensionSlot9832::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                     IHWInterface*, IUnitPortManager* unit, IUnitPortManager*) {
  // The slot takes the special type only while a KPANELPORT is cabled to it, and is an ordinary
  // extension slot otherwise.
  type = CabledAt(unit, interfaceID) == L"KPANELPORT" ? std::wstring(L"KPANELSLOT9832") : GetName();
}

void TSIR_RJ45UnitNet::Resolve(std::wstring& type, std::uint32_t, IHWInterface*,
                               IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  // Without both units there is no pair to judge, so the port stays open under its own name.
  if (!unit || !partner) return;
  // Any nonzero link value closes the port. The base GetLinkValue ignores the default passed here
  // and returns 0, so for units that do not override it the part keys alone decide.
  if (PartKeysAre(unit, partner, kKeyNet72222, kKey345) ||
      unit->GetLinkValue(partner, L"RESOURCE.CONTROLLER_CONNECT", 0x7FFFFFFE) != 0)
    type = HWIF_PORT_TYPE_NONE;
}

void TSIR_RJ45UnitNetGA::Resolve(std::wstring& type, std::uint32_t, IHWInterface*,
                                 IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  if (!unit || !partner) return;
  // Key 72220 is refused against both 345 and 634, in either direction.
  if (PartKeysAre(unit, partner, kKeyNet72220, kKey345) ||
      PartKeysAre(unit, partner, kKeyNet72220, kKey634))
    type = HWIF_PORT_TYPE_NONE;
}

void TSIR_CAGEDOWN::Resolve(std::wstring& type, std::uint32_t interfaceID,
                            IHWInterface* interface, IUnitPortManager* unit, IUnitPortManager*) {
  type = GetName();
  // The name must be set before this call, since the helper writes the type only when the mode bit
  // is set.
  ResolveCagePort(type, interfaceID, interface, unit);
}

void TSIR_MADICAGEHOST::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                IHWInterface* interface, IUnitPortManager* unit,
                                IUnitPortManager*) {
  type = GetName();
  // Same mode bit test as CAGEDOWN, so both cage types can end as CAGEINTERNAL.
  ResolveCagePort(type, interfaceID, interface, unit);
}

void TSIR_GA_Interlink::Resolve(std::wstring& type, std::uint32_t, IHWInterface*,
                                IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  // The three interlink rules share this test and differ only in the name they start from.
  ResolveInterlink(type, unit, partner);
}

void TSIR_APC_Interlink::Resolve(std::wstring& type, std::uint32_t, IHWInterface*,
                                 IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  ResolveInterlink(type, unit, partner);
}

void TSIR_MADI_Interlink::Resolve(std::wstring& type, std::uint32_t, IHWInterface*,
                                  IUnitPortManager* unit, IUnitPortManager* partner) {
  type = GetName();
  ResolveInterlink(type, unit, partner);
}

void TSIR_ConsoleCA2CW2Slot::Resolve(std::wstring& type, std::uint32_t interfaceID,
                                     IHWInterface*, IUnitPortManager* unit,
                                     IUnitPortManager* partner) {
  type = GetName();
  if (!unit || !partner) return;
  // The unit's own check is asked only when the modules are not mounted apart, and an answer of
  // false closes the port. It is given the partner and this port's ID.
  if (MountedApart(unit, partner, L"RESOURCE.CW2Mounted", L"RESOURCE.CA2Mounted") ||
      !unit->CheckInterfaceRule(L"IFRULE_CA2_CW2_NOMIX_ONMIXER", partner, interfaceID))
    type = HWIF_PORT_TYPE_NONE;
}

const std::vector<THWInterfaceRule*>& StandardInterfaceRules() {
  // Function-local statics keep the addresses valid for the rule map, which stores plain pointers
  // and does not own them.
  static TSIR_ConsoleQ7CWPort consoleQ7CWPort;
  static TSIR_ConsoleQ7CWPort2 consoleQ7CWPort2;
  static TSIR_ConsoleQ7CDPort consoleQ7CDPort;
  static TSIR_ConsoleQ7CDOBPort consoleQ7CDOBPort;
  static TSIR_ConsoleQ7CDPort1 consoleQ7CDPort1;
  static TSIR_ConsoleQ7CDOBPort1 consoleQ7CDOBPort1;
  static TSIR_TFTAdapterPort tftAdapterPort;
  static TSIR_TFTMountPort tftMountPort;
  static TSIR_TFTMountPortPlus tftMountPortPlus;
  static TSIR_TFTUniPort tftUniPort;
  static TSIR_ExtensionSlot9832 extensionSlot9832;
  static TSIR_RJ45UnitNet rj45UnitNet;
  static TSIR_RJ45UnitNetGA rj45UnitNetGA;
  static TSIR_CAGEDOWN cageDown;
  static TSIR_MADICAGEHOST madiCageHost;
  static TSIR_GA_Interlink gaInterlink;
  static TSIR_APC_Interlink apcInterlink;
  static TSIR_MADI_Interlink madiInterlink;
  static TSIR_ConsoleCA2CW2Slot consoleCA2CW2Slot;
  // A rule object missing from this list is not entered by RegisterStandardInterfaceRules, even if
  // its static exists above.
  static const std::vector<THWInterfaceRule*> rules{
      &consoleQ7CWPort,  &consoleQ7CWPort2, &consoleQ7CDPort,   &consoleQ7CDOBPort,
      &consoleQ7CDPort1, &consoleQ7CDOBPort1, &tftAdapterPort,  &tftMountPort,
      &tftMountPortPlus, &tftUniPort,       &extensionSlot9832, &rj45UnitNet,
      &rj45UnitNetGA,    &cageDown,         &madiCageHost,      &gaInterlink,
      &apcInterlink,     &madiInterlink,    &consoleCA2CW2Slot};
  return rules;
}

}  // namespace Hwinfo_ns
