// Interface compatibility between the units of a device: whether a unit can be joined to a part
// or unit, which ports of a unit exist and which are connected, and which units offer a port
// that fits a given port or a resource of a part.
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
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

Hwinfo_ns::IHWInterface* ListedIF(const TObjectsList& list, std::uint32_t index) {
  return dynamic_cast<Hwinfo_ns::IHWInterface*>(
      list.GetItemConst(index).GetHWInfo<Hwinfo_ns::IHWInfo>());
}

std::uint32_t PortAt(const TObjectsList& list, std::uint32_t index) {
  return static_cast<std::uint32_t>(list.GetItemConst(index).GetValue());
}

// The interfaces of a unit's part under its mode, those that carry the filter's resource when
// the filter is not empty.
void ListUnitInterfaces(TIOUnit* unit, const std::wstring& filter, TObjectsList& list) {
  Hwinfo_ns::IHWInfoDB* database = unit ? unit->GetHWInfoDB() : nullptr;
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!database || !part) return;
  if (filter.empty()) database->ListInterfaces(part, unit->GetModeBits(), list, unit);
  else database->ListInterfaces(part, unit->GetModeBits(), filter.c_str(), list, unit);
}

// The unit that holds a port of the unit (the unit or one of its sub-units) and its record
// there; the port becomes the holder's port.
TIOUnitPortConnect* ConnectionOf(TIOUnit* unit, std::uint32_t& port, TIOUnit** holder) {
  TIOUnitPortConnect* own = unit->GetConnection(port);
  TIOUnit* provider = unit->MapPortToUnit(port);
  if (holder) *holder = provider;
  if (own) return own;
  return provider ? provider->GetConnection(port) : nullptr;
}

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
  const TUnitItemIdent ident(0, static_cast<std::uint16_t>(unit->GetID()),
                             static_cast<std::uint16_t>(port));
  list->Add(TListObject(static_cast<std::int32_t>(ident.GetWord()), caption));
}

}  // namespace

bool TBaseDevice::IsConnectable(IIOUnit* unitA, std::uint32_t partB, const std::wstring& filter,
                                TObjectsList* interfacesA) {
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  if (!StandsAlone(a)) return false;
  Hwinfo_ns::IHWInfoDB* database = a->GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(partB) : nullptr;
  if (!part) return false;
  TObjectsList ownList;
  TObjectsList& own = interfacesA && interfacesA->Count() ? *interfacesA : ownList;
  if (&own == &ownList) ListUnitInterfaces(a, filter, own);
  TObjectsList others;
  if (filter.empty())
    database->ListInterfaces(part, part->GetDefaultModeBits(), others, part->GetUnitPortManager());
  else
    database->ListInterfaces(part, part->GetDefaultModeBits(), filter.c_str(), others,
                             part->GetUnitPortManager());
  for (std::uint32_t i = 0; i < own.Count(); ++i) {
    std::uint32_t port = PortAt(own, i);
    TIOUnit* holder = nullptr;
    if (ConnectionOf(a, port, &holder) || !holder) continue;
    const TCablingSide side = CablingEffectiveSide(holder->GetInterfaceAtPort(port), holder);
    for (std::uint32_t j = 0; j < others.Count(); ++j)
      if (CablingAccepts(side, {ListedIF(others, j), part->GetUnitPortManager()})) return true;
  }
  return false;
}

bool TBaseDevice::IsConnectableToUnit(IIOUnit* unitA, IIOUnit* unitB, const std::wstring& filter,
                                      TObjectsList* interfacesA) {
  return unitB && IsConnectable(unitA, unitB->GetTypeID(), filter, interfacesA);
}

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
      std::uint32_t held = port;
      TIOUnitPortConnect* record = ConnectionOf(u, held, nullptr);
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

void TBaseDevice::ListCompatibleUnits(std::uint32_t interfaceID, IIOUnit* source,
                                      TObjectsList* list, bool) {
  auto* s = dynamic_cast<TIOUnit*>(source);
  Hwinfo_ns::IHWInterface* wanted = s ? s->GetInterfaceAtPort(interfaceID) : nullptr;
  if (!wanted) return;
  const TCablingSide target = CablingEffectiveSide(wanted, s);
  TMPObjectVec& units = ioUnits_;
  Qrbutil_ns::TBAutoLock lock(units.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::ListCompatibleUnits"));
  for (std::uint32_t i = 0; i < units.Size(); ++i) {
    auto* u = dynamic_cast<TIOUnit*>(units.GetByIndex(i));
    if (u == s || !StandsAlone(u)) continue;
    TObjectsList interfaces;
    ListUnitInterfaces(u, std::wstring(), interfaces);
    for (std::uint32_t j = 0; j < interfaces.Count(); ++j) {
      std::uint32_t port = PortAt(interfaces, j);
      TIOUnit* holder = nullptr;
      if (ConnectionOf(u, port, &holder) || !holder) continue;
      if (CablingAccepts(CablingEffectiveSide(holder->GetInterfaceAtPort(port), holder), target))
        AddCompatible(list, u, PortAt(interfaces, j), ListedIF(interfaces, j));
    }
  }
}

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

void TBaseDevice::ListCompatibleUnits(std::uint32_t partNumber, const std::wstring& resource,
                                      IIOUnit* excluded, TObjectsList* list) {
  if (resource.empty()) return;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(partNumber) : nullptr;
  if (!part) return;
  const std::wstring key = Platform::FormatW(L"RESOURCE.%s", Platform::ToUpper(resource).c_str());
  TObjectsList offered;
  database->ListInterfaces(part, 0xFFFFFFFF, key.c_str(), offered, part->GetUnitPortManager());
  if (offered.Count() == 0) return;
  TMPObjectVec& units = ioUnits_;
  Qrbutil_ns::TBAutoLock lock(units.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::ListCompatibleUnits"));
  for (std::uint32_t x = 0; x < offered.Count(); ++x) {
    const TCablingSide side{ListedIF(offered, x), part->GetUnitPortManager()};
    for (std::uint32_t i = 0; i < units.Size(); ++i) {
      auto* u = dynamic_cast<TIOUnit*>(units.GetByIndex(i));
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

}  // namespace Mpd_ns
