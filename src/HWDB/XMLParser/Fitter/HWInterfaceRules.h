/*
 * Gives each special port type its own class, which hands its name to the base constructor and
 * overrides Resolve. The base keeps that name upper-cased, and it serves both as the key in the
 * rule map and as the type a port offers when nothing special applies. None of the classes
 * overrides GetSpan or GetNeighbourIndex, so they share the default of two neighbouring
 * parameters. Callers reach the objects through base pointers from StandardInterfaceRules, so a
 * new rule needs a class here and an entry in that list.
 */
#pragma once
// The rules of the port types whose effective type depends on their surroundings: console
// ports beside their slots, TFT mounts and adapters, network ports between certain parts,
// cage ports by the unit's mode, interlinks between devices and the module port of the
// mixer's CA2/CW2 modules.
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"

namespace Hwinfo_ns {

// Ends as its own name, CONSOLEQ7CWPORT2 or "$NONE".
class TSIR_ConsoleQ7CWPort : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CWPort() : THWInterfaceRule(L"CONSOLEQ7CWPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Bears the name that TSIR_ConsoleQ7CWPort switches to, so that type can be looked up as a rule
// too.
class TSIR_ConsoleQ7CWPort2 : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CWPort2() : THWInterfaceRule(L"CONSOLEQ7CWPORT2") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Decided by the two neighbours alone; the partner is not consulted.
class TSIR_ConsoleQ7CDPort : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CDPort() : THWInterfaceRule(L"CONSOLEQ7CDPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Runs parallel to TSIR_ConsoleQ7CDPort, with slot and port types of its own.
class TSIR_ConsoleQ7CDOBPort : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CDOBPort() : THWInterfaceRule(L"CONSOLEQ7CDOBPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Bears the name that TSIR_ConsoleQ7CDPort switches to, and can still be closed by the slot.
class TSIR_ConsoleQ7CDPort1 : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CDPort1() : THWInterfaceRule(L"CONSOLEQ7CDPORT1") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// The counterpart for the type that TSIR_ConsoleQ7CDOBPort switches to.
class TSIR_ConsoleQ7CDOBPort1 : public THWInterfaceRule {
 public:
  TSIR_ConsoleQ7CDOBPort1() : THWInterfaceRule(L"CONSOLEQ7CDOBPORT1") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Weighs the port's own cable together with both neighbours and the unit's gaps.
class TSIR_TFTAdapterPort : public THWInterfaceRule {
 public:
  TSIR_TFTAdapterPort() : THWInterfaceRule(L"TFTADAPTERPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Lets the port's own cable decide first, so a mount already in place keeps its type.
class TSIR_TFTMountPort : public THWInterfaceRule {
 public:
  TSIR_TFTMountPort() : THWInterfaceRule(L"TFTMOUNTPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Shares the results TFTMOUNTPORT7 and TFTMOUNTPORT8 with TSIR_TFTMountPort, but has no "$NONE"
// outcome and reads only parameter 0.
class TSIR_TFTMountPortPlus : public THWInterfaceRule {
 public:
  TSIR_TFTMountPortPlus() : THWInterfaceRule(L"TFTMOUNTPORTPLUS") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Needs neither neighbours nor partner, and does not close the port.
class TSIR_TFTUniPort : public THWInterfaceRule {
 public:
  TSIR_TFTUniPort() : THWInterfaceRule(L"TFTUNIPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Switches between two slot types by the port's own cable and has no closed state.
class TSIR_ExtensionSlot9832 : public THWInterfaceRule {
 public:
  TSIR_ExtensionSlot9832() : THWInterfaceRule(L"EXTENSIONSLOT9832") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Judges the pair of units, so its name stands until a partner is known.
class TSIR_RJ45UnitNet : public THWInterfaceRule {
 public:
  TSIR_RJ45UnitNet() : THWInterfaceRule(L"RJ45UNITNET") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Compares part keys only; unlike TSIR_RJ45UnitNet it asks for no link value.
class TSIR_RJ45UnitNetGA : public THWInterfaceRule {
 public:
  TSIR_RJ45UnitNetGA() : THWInterfaceRule(L"RJ45UNITNETGA") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Depends on the interface's parameters and the unit's mode bits, not on any cable.
class TSIR_CAGEDOWN : public THWInterfaceRule {
 public:
  TSIR_CAGEDOWN() : THWInterfaceRule(L"CAGEDOWN") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

class TSIR_MADICAGEHOST : public THWInterfaceRule {
 public:
  // The base upper-cases this, so GetName and the type that Resolve writes read MADICAGEHOST.
  TSIR_MADICAGEHOST() : THWInterfaceRule(L"MADICageHost") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Opens only between two different devices once both units are known.
class TSIR_GA_Interlink : public THWInterfaceRule {
 public:
  TSIR_GA_Interlink() : THWInterfaceRule(L"GA_INTERLINK") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Same condition as TSIR_GA_Interlink under another port type.
class TSIR_APC_Interlink : public THWInterfaceRule {
 public:
  TSIR_APC_Interlink() : THWInterfaceRule(L"APC_INTERLINK") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// Kept as a class of its own because one rule object carries one name.
class TSIR_MADI_Interlink : public THWInterfaceRule {
 public:
  TSIR_MADI_Interlink() : THWInterfaceRule(L"MADI_INTERLINK") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

class TSIR_ConsoleCA2CW2Slot : public THWInterfaceRule {
 public:
  // The registered name differs from the class name, so look-ups must use 8XXXMODULEPORT.
  TSIR_ConsoleCA2CW2Slot() : THWInterfaceRule(L"8XXXMODULEPORT") {}
  void Resolve(std::wstring& type, std::uint32_t interfaceID, IHWInterface* interface,
               IUnitPortManager* unit, IUnitPortManager* partner) override;
};

// One object of each rule class, made at the first call and kept to the end of the program,
// in the order above.
const std::vector<THWInterfaceRule*>& StandardInterfaceRules();

}  // namespace Hwinfo_ns
