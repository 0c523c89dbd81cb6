// Interface compatibility between the units of a device: whether a unit can be joined to a part
// or unit, which ports of a unit exist and which are connected, and which units offer a port
// that fits a given port or a resource of a part; connecting the interfaces of two units, and
// inserting units by the names the hardware database's defines give.
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCabling.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Null when the list entry carries no hardware info or one that is not an interface.
Hwinfo_ns::IHWInterface* ListedIF(const TObjectsList& list, std::uint32_t index) {
  return dynamic_cast<Hwinfo_ns::IHWInterface*>(
      list.GetItemConst(index).GetHWInfo<Hwinfo_ns::IHWInfo>());
}

// The value of a listed entry is its port number on the unit; the same index given to ListedIF
// yields the interface at that port.
std::uint32_t PortAt(const TObjectsList& list, std::uint32_t index) {
  return static_cast<std::uint32_t>(list.GetItemConst(index).GetValue());
}

// The interfaces of a unit's part under its mode, those that carry the filter's resource when
// the filter is not empty.
void ListUnitInterfaces(TIOUnit* unit, const std::wstring& filter, TObjectsList& list) {
  // Without unit, database or part the list stays as it was, so callers simply find nothing to
  // loop over.
  Hwinfo_ns::IHWInfoDB* database = unit ? unit->GetHWInfoDB() : nullptr;
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!database || !part) return;
  if (filter.empty()) database->ListInterfaces(part, unit->GetModeBits(), list, unit);
  else database->ListInterfaces(part, unit->GetModeBits(), filter.c_str(), list, unit);
}

// The unit that holds a port of the unit (the unit or one of its sub-units) and its record
// there; the port becomes the holder's port.
TIOUnitPortConnect* ConnectionOf(TIOUnit* unit, std::uint32_t& port, TIOUnit** holder) {
  // The unit's own record has to be looked up before MapPortToUnit, which rewrites the port to the
  // number used by the holding unit. Callers that still need the unit's own number must pass a
  // copy.
  TIOUnitPortConnect* own = unit->GetConnection(port);
  TIOUnit* provider = unit->MapPortToUnit(port);
  if (holder) *holder = provider;
  // The holder and port are already set for the caller when the unit's own record is returned. The
  // holder can be null, which callers test before using it.
  if (own) return own;
  return provider ? provider->GetConnection(port) : nullptr;
}

// Only such units are offered as partners; sub-units are reached through the ports of their
// parent. A null unit gives false, so the result of a failed cast can be passed in directly.
bool StandsAlone(TIOUnit* unit) { return unit && unit->IsTopLevel() && !unit->HasReservedID(); }

std::wstring InterfaceName(Hwinfo_ns::IHWInterface* interface) {
  Hwinfo_ns::IHWInfo* info = interface ? interface->GetInfo() : nullptr;
  return info ? info->GetPropertyManager()->GetPropertyValueText(L"Name", 0, L"") : std::wstring();
}

void AddCompatible(TObjectsList* list, TIOUnit* unit, std::uint32_t port,
                   Hwinfo_ns::IHWInterface* interface) {
  if (!list) return;
  const std::wstring caption =
      unit->GetName() + Platform::FormatW(L".%s", InterfaceName(interface).c_str());
  // Unit ID and port are narrowed to 16 bits each, so both must stay at or below 65535 for the
  // entry to point back at the right port. The caption reads "unit name.interface name".
  const TUnitItemIdent ident(0, static_cast<std::uint16_t>(unit->GetID()),
                             static_cast<std::uint16_t>(port));
  list->Add(TListObject(static_cast<std::int32_t>(ident.GetWord()), caption));
}

// A sub-unit connects within its own unit only: two sub-units share their parent.
bool SiblingsOrStandAlone(TIOUnit* a, TIOUnit* b) {
  // A parent of 0 means the unit has none. Parents 5 and 5 pass, 5 and 7 fail, and 5 and 0 pass
  // here, which leaves the check of a sub-unit against its own parent to the caller.
  const std::uint32_t parentA = a->GetHWConfigUnitID();
  const std::uint32_t parentB = b->GetHWConfigUnitID();
  return parentA == 0 || parentB == 0 || parentA == parentB;
}

}  // namespace

// Tests a placed unit against a part from the database that need not be in the device yet. Every
// free port of the unit is tried against every interface of the part, and the first accepted pair
// ends the search.
bool TBaseDevice::IsConnectable(IIOUnit* unitA, std::uint32_t partB, const std::wstring& filter,
                                TObjectsList* interfacesA) {
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  if (!StandsAlone(a)) return false;
  Hwinfo_ns::IHWInfoDB* database = a->GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(partB) : nullptr;
  if (!part) return false;
  TObjectsList ownList;
  // A caller that tests one unit against many parts can pass its interfaces once. A filled list is
  // used as it is, so the filter then narrows only the part's side; an empty or null one is
  // replaced by a local list, and the caller's stays empty.
  TObjectsList& own = interfacesA && interfacesA->Count() ? *interfacesA : ownList;
  if (&own == &ownList) ListUnitInterfaces(a, filter, own);
  TObjectsList others;
  // The part has no placed unit behind it, so its default mode and its own port manager stand in
  // for the unit's.
  if (filter.empty())
    database->ListInterfaces(part, part->GetDefaultModeBits(), others, part->GetUnitPortManager());
  else
    database->ListInterfaces(part, part->GetDefaultModeBits(), filter.c_str(), others,
                             part->GetUnitPortManager());
  for (std::uint32_t i = 0; i < own.Count(); ++i) {
    std::uint32_t port = PortAt(own, i);
    TIOUnit* holder = nullptr;
    // Ports already connected, on the unit or on the sub-unit that holds them, are taken and
    // skipped, as are ports no unit holds.
    if (ConnectionOf(a, port, &holder) || !holder) continue;
    // The port is the holder's number by now, so the interface must be asked of the holder and not
    // of the unit.
    const TCablingSide side = CablingEffectiveSide(holder->GetInterfaceAtPort(port), holder);
    for (std::uint32_t j = 0; j < others.Count(); ++j)
      if (CablingAccepts(side, {ListedIF(others, j), part->GetUnitPortManager()})) return true;
  }
  return false;
}

// Only the type of the second unit counts: its current mode and the ports it has in use are not
// looked at.
bool TBaseDevice::IsConnectableToUnit(IIOUnit* unitA, IIOUnit* unitB, const std::wstring& filter,
                                      TObjectsList* interfacesA) {
  return unitB && IsConnectable(unitA, unitB->GetTypeID(), filter, interfacesA);
}

// Mode bit 1 asks for connected ports, bit 2 for free ones. With 3 both are listed along with the
// ident of the remote port; with neither bit all are listed without looking up connections, and
// the remote ident stays 0. Returns the number of matches even when the list is null.
std::uint32_t TBaseDevice::GetUnitPortsIFList(std::uint32_t mode, IIOUnit* unit,
                                              const std::wstring& filter, TObjectsList* list) {
  auto* u = dynamic_cast<TIOUnit*>(unit);
  if (!u) return 0;
  TObjectsList interfaces;
  ListUnitInterfaces(u, filter, interfaces);
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const std::uint32_t port = PortAt(interfaces, i);
    std::uint32_t peer = 0;
    if (mode & 3) {
      // A copy, since the lookup may turn it into a sub-unit's port number while the list must
      // show the unit's own.
      std::uint32_t held = port;
      TIOUnitPortConnect* record = ConnectionOf(u, held, nullptr);
      // With mode 1 a free port has state 2, and 2 & 1 is 0, so it is skipped; with mode 3 either
      // state passes.
      const std::uint32_t state = record ? 1 : 2;
      if (!(state & mode)) continue;
      if (record) peer = record->GetRemoteIdent().GetWord();
    }
    if (list)
      list->Add(TListObject(static_cast<std::int32_t>(port), L"", static_cast<std::int32_t>(peer)));
    ++count;
  }
  return count;
}

std::uint32_t TBaseDevice::ListConnectedPorts(IIOUnit* unit, const std::wstring& filter,
                                              TObjectsList* list) {
  return GetUnitPortsIFList(1, unit, filter, list);
}

// Adds to the list the free ports of other stand-alone units that fit the source's port. The list
// is not cleared here, and the unnamed flag has no effect.
void TBaseDevice::ListCompatibleUnits(std::uint32_t interfaceID, IIOUnit* source,
                                      TObjectsList* list, bool) {
  auto* s = dynamic_cast<TIOUnit*>(source);
  Hwinfo_ns::IHWInterface* wanted = s ? s->GetInterfaceAtPort(interfaceID) : nullptr;
  if (!wanted) return;
  const TCablingSide target = CablingEffectiveSide(wanted, s);
  TMPObjectVec& units = ioUnits_;
  // Held until the method returns, so the index walk and the unit pointers taken from the vector
  // are used under the lock.
  Qrbutil_ns::TBAutoLock lock(units.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::ListCompatibleUnits"));
  for (std::uint32_t i = 0; i < units.Size(); ++i) {
    auto* u = dynamic_cast<TIOUnit*>(units.GetByIndex(i));
    if (u == s || !StandsAlone(u)) continue;
    TObjectsList interfaces;
    ListUnitInterfaces(u, std::wstring(), interfaces);
    for (std::uint32_t j = 0; j < interfaces.Count(); ++j) {
      // Changed by the lookup below when a sub-unit holds the port, which is why the number for
      // the result is read from the list again.
      std::uint32_t port = PortAt(interfaces, j);
      TIOUnit* holder = nullptr;
      if (ConnectionOf(u, port, &holder) || !holder) continue;
      // The placed unit's side goes first and the wanted side second, the same order as in the
      // other searches here.
      if (CablingAccepts(CablingEffectiveSide(holder->GetInterfaceAtPort(port), holder), target))
        AddCompatible(list, u, PortAt(interfaces, j), ListedIF(interfaces, j));
    }
  }
}

// The ident holds the unit ID in the upper 16 bits and the port in the lower: 0x0003000C is port
// 12 of unit 3. When only free ports are wanted and this one is connected, the remote ident is
// returned and the list stays empty. Otherwise the result is 0, also for an unknown unit.
std::uint32_t TBaseDevice::ListCompatibleUnitsForPort(std::uint32_t portIdent, TObjectsList* list,
                                                      bool onlyIfFree, bool useSourcePart) {
  if (list) list->Clear();
  auto* unit = dynamic_cast<TIOUnit*>(ioUnits_.GetByID(portIdent >> 16));
  if (!unit) return 0;
  const std::uint32_t port = portIdent & 0xFFFF;
  if (onlyIfFree) {
    std::uint32_t held = port;
    if (TIOUnitPortConnect* record = ConnectionOf(unit, held, nullptr))
      return record->GetRemoteIdent().GetWord();
  }
  ListCompatibleUnits(port, unit, list, useSourcePart);
  return 0;
}

// Starts from a part and a resource instead of a placed port. An empty resource, an unknown part
// or a part without such an interface leaves the list untouched.
void TBaseDevice::ListCompatibleUnits(std::uint32_t partNumber, const std::wstring& resource,
                                      IIOUnit* excluded, TObjectsList* list) {
  if (resource.empty()) return;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(partNumber) : nullptr;
  if (!part) return;
  // The resource is put in upper case, so "dsp" and "DSP" both ask for "RESOURCE.DSP".
  const std::wstring key = Platform::FormatW(L"RESOURCE.%s", Platform::ToUpper(resource).c_str());
  TObjectsList offered;
  // All mode bits are set here, whereas IsConnectable asks for the part's default mode.
  database->ListInterfaces(part, 0xFFFFFFFF, key.c_str(), offered, part->GetUnitPortManager());
  if (offered.Count() == 0) return;
  TMPObjectVec& units = ioUnits_;
  Qrbutil_ns::TBAutoLock lock(units.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::ListCompatibleUnits"));
  // The offered interfaces form the outer loop, so results are grouped by them, and a unit's port
  // that fits two of them is handed to AddCompatible twice.
  for (std::uint32_t x = 0; x < offered.Count(); ++x) {
    const TCablingSide side{ListedIF(offered, x), part->GetUnitPortManager()};
    for (std::uint32_t i = 0; i < units.Size(); ++i) {
      auto* u = dynamic_cast<TIOUnit*>(units.GetByIndex(i));
      // A null exclusion matches no unit, because StandsAlone has already ruled out null.
      if (!StandsAlone(u) || static_cast<IIOUnit*>(u) == excluded) continue;
      TObjectsList interfaces;
      ListUnitInterfaces(u, std::wstring(), interfaces);
      for (std::uint32_t j = 0; j < interfaces.Count(); ++j) {
        std::uint32_t port = PortAt(interfaces, j);
        TIOUnit* holder = nullptr;
        if (ConnectionOf(u, port, &holder) || !holder) continue;
        if (CablingAccepts(CablingEffectiveSide(holder->GetInterfaceAtPort(port), holder), side))
          AddCompatible(list, u, PortAt(interfaces, j), ListedIF(interfaces, j));
      }
    }
  }
}

// ---- connecting interfaces

std::int32_t TBaseDevice::ConnectPartsInterfaces(IIOUnit* unitA, IIOUnit* unitB,
                                                 const std::wstring& resource, bool automatic) {
  // Connects the first free interface of A for which B has a compatible free port, and returns 1
  // on success. Null units and sub-units of different parents give 0.
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  auto* b = dynamic_cast<TIOUnit*>(unitB);
  if (!a || !b || !SiblingsOrStandAlone(a, b)) return 0;
  // A sub-unit joins a unit without parent only when that unit is its own parent.
  const std::uint32_t parentA = a->GetHWConfigUnitID();
  if (parentA != 0 && b->GetHWConfigUnitID() == 0 && parentA != b->GetID()) return 0;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = a->GetPartInfo();
  if (!database || !part) return 0;
  TObjectsList interfaces;
  if (!resource.empty())
    database->ListInterfaces(part, a->GetModeBits(), resource.c_str(), interfaces, a);
  else database->ListInterfaces(part, a->GetModeBits(), interfaces, a);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto interface = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    if (a->GetConnection(interface)) continue;
    // Port 0 means B has nothing that fits, and the search goes on. The first port found decides
    // the result: if ConnectPart then fails, the remaining interfaces are not tried.
    if (const std::uint32_t port = b->FindCompatibleFreePort(a->GetID(), interface))
      return a->ConnectPart(interface, b, port, automatic) ? 1 : 0;
  }
  return 0;
}

// Here the port of B is given and only the interface of A is searched. All interfaces of A's
// current mode are candidates, without a resource filter.
std::int32_t TBaseDevice::ConnectPartToInterface(IIOUnit* unitA, IIOUnit* unitB,
                                                 std::uint32_t interfaceB, bool automatic) {
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  auto* b = dynamic_cast<TIOUnit*>(unitB);
  if (!a || !b || !SiblingsOrStandAlone(a, b)) return 0;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = a->GetPartInfo();
  if (!database || !part) return 0;
  TObjectsList interfaces;
  database->ListInterfaces(part, a->GetModeBits(), interfaces, a);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto interface = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    // CanConnectPort is asked before connecting, so an interface that doesn't fit is passed over
    // instead of ending the search with a failure.
    if (a->GetConnection(interface) || !a->CanConnectPort(interface, b, interfaceB)) continue;
    return a->ConnectPart(interface, b, interfaceB, automatic) ? 1 : 0;
  }
  return 0;
}

void TBaseDevice::NotifyPortIdentChange(std::uint32_t value, const TUnitItemIdent& first,
                                        const TUnitItemIdent& second) {
  // Changed port idents can alter what the fitter sees, so a finished or failed fitting is dropped
  // before the units are told; a running one stays.
  ResetFittingState();
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (IBlockObject* object = ioUnits_.GetByIndex(i);
        object && IBlockObject::IsBlockObject(object, "TBaseDevice::NotifyPortIdentChange"))
      if (auto* unit = dynamic_cast<TIOUnit*>(object)) unit->PortIdentsChanged(value, first, second);
}

// ---- inserting units by name

IIOUnit* TBaseDevice::InsertIOUnitByName(const std::wstring& partName,
                                         const std::wstring& defineGroup,
                                         const std::wstring& label) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return nullptr;
  // A missing or undefined define gives 0, which the code below takes as "no type" or "no
  // requested ID".
  auto defineValue = [database](const std::wstring& name) -> std::uint32_t {
    const Hwinfo_ns::TConstValue value = database->GetDefineByName(name);
    return value.HasValue() && value.Value != Hwinfo_ns::HWI_UNDEFINED
               ? static_cast<std::uint32_t>(value.Value)
               : 0;
  };
  // "PREFIX_REST": a rest without a further "_" names the type with the whole name; otherwise
  // the name without its last "_" segment does.
  const std::size_t first = partName.find(L'_');
  const std::wstring rest =
      first == std::wstring::npos ? std::wstring() : partName.substr(first + 1);
  std::wstring typeName = partName;
  // "IO_DSP" has the rest "DSP" and is itself the type name. "IO_DSP_2" has the rest "DSP_2", so
  // its last segment is cut and the type is "IO_DSP". A name without "_" is used whole.
  if (rest.find(L'_') != std::wstring::npos) typeName = partName.substr(0, partName.rfind(L'_'));
  const std::uint32_t type = defineValue(typeName);
  // Built from the full name, not the shortened type name, so "IO_DSP_1" and "IO_DSP_2" share a
  // type but can each have their own ID define in the group.
  const std::uint32_t requested = defineValue(defineGroup + L"." + partName + L"_ID");
  // The unit starts in its part's default mode, as without mode arguments.
  Hwinfo_ns::IHWPartInfo* part = type != 0 ? database->GetPartInfo(type) : nullptr;
  const std::uint32_t bits = part ? part->GetDefaultModeBits() : 0;
  IIOUnit* unit = InsertIOUnit(type, requested, bits, 0xFFFFFFFF, 0, 0, 0);
  // An empty label leaves the one the unit got on insertion.
  if (unit && !label.empty()) unit->AsMPO()->AsEO()->SetLabel(label);
  return unit;
}

// Inserts the unit by name and connects it to the existing unit at the port given by the group's
// "_Port" define, or port 0 when there is none. The unit is returned whether or not the connection
// came about.
IIOUnit* TBaseDevice::InsertAndConnectIOUnit(IIOUnit* existing, const std::wstring& partName,
                                             const std::wstring& defineGroup) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return nullptr;
  const Hwinfo_ns::TConstValue port =
      database->GetDefineByName(defineGroup + L"." + partName + L"_Port");
  IIOUnit* unit = InsertIOUnitByName(partName, defineGroup, L"");
  if (unit)
    ConnectPartToInterface(unit, existing,
                           port.HasValue() ? static_cast<std::uint32_t>(port.Value) : 0, false);
  return unit;
}

}  // namespace Mpd_ns
