#include "QRBMPData/Device/DeviceUnits.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/FunctionBlockChecker.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& UnitsLog() { return Qrbinfo_ns::InfoFormatter(); }

// A unit found by its ID is checked as a live object before it is used; the cast is learnt once
// per class.
TIOUnit* LiveUnit(IBlockObject* object, const char* site) {
  return object && IBlockObject::IsBlockObject(object, site)
             ? Qrbutil_ns::InterfaceCast<TIOUnit>(object)
             : nullptr;
}

}  // namespace

template <typename Visit>
void TDeviceUnits::ForEachUnit(Visit&& visit) {
  // One pass under the list's lock: the list's elements stay while it is held, so none is
  // looked up in the register of live objects, and the walk of a device's every unit for each
  // new unit costs a read per unit.
  Qrbutil_ns::TBAutoLock lock(units_.GetSyncObject(), false,
                              QRB_LOCK_SITE("TDeviceUnits::ForEachUnit"));
  // The exact class is told by its type alone, a learnt cast only for the others.
  for (TBOIterator it = units_.Begin(); it != units_.End(); ++it)
    if (IBlockObject* element = *it) {
      if (typeid(*element) == typeid(TIOUnit)) visit(static_cast<TIOUnit&>(*element));
      else if (TIOUnit* unit = Qrbutil_ns::InterfaceCast<TIOUnit>(element)) visit(*unit);
    }
}

std::uint32_t TDeviceUnits::LowestFreeID() {
  Qrbutil_ns::TBAutoLock lock(units_.GetSyncObject(), false,
                              QRB_LOCK_SITE("TDeviceUnits::LowestFreeID"));
  // The list's ID index keeps its lowest free ID as units come and go.
  if (const std::uint32_t id = units_.LowestFreeIndexedID()) return id;
  // Among n units one of the IDs 1 to n + 1 is free: only those are marked, in one allocation
  // rather than a tree node for every unit of the device.
  const auto count = static_cast<std::uint32_t>(units_.End() - units_.Begin());
  std::vector<bool> used(static_cast<std::size_t>(count) + 2, false);
  for (TBOIterator it = units_.Begin(); it != units_.End(); ++it)
    if (*it)
      if (const std::uint32_t id = (*it)->GetID(); id <= count + 1) used[id] = true;
  std::uint32_t id = 1;
  while (used[id]) ++id;
  return id;
}

IIOUnit* TDeviceUnits::InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID,
                                    std::uint32_t modeBits, std::uint32_t modeMask,
                                    std::uint32_t componentID, std::uint32_t childID,
                                    std::uint32_t packageID) {
  // Unit IDs are unique within the device: a requested ID that a unit already has is refused
  // rather than taken, since callers address the new unit by that ID afterwards.
  if (requestedID != 0 && static_cast<IBOBaseVector&>(units_).GetByID(requestedID)) {
    UnitsLog().PrintMessage(0x2003, L"Insert Unit (%u) of type %u refused: the ID is in use",
                            requestedID, partType);
    return nullptr;
  }
  if (IQRBUndoRecorder* undo = units_.GetUndoManager())
    undo->SaveObject(&units_, L"Insert IOUnit", L"", L"");
  const std::uint32_t id = requestedID != 0 ? requestedID : LowestFreeID();
  auto* unit = dynamic_cast<TIOUnit*>(units_.InsertNewObject(-1));
  if (!unit) return nullptr;
  unit->SetID(id, 0);
  if (packageID != 0 && (componentID != 0 || childID != 0)) {
    unit->SetPropertyUInt16(L"PackageID", static_cast<std::uint16_t>(packageID));
    auto* package = dynamic_cast<TIOUnit*>(static_cast<IBOBaseVector&>(units_).GetByID(packageID));
    if (package && package != unit) {
      if (componentID != 0) {
        unit->SetPropertyUInt16(L"ComponentID", static_cast<std::uint16_t>(componentID));
        package->AddComponentID(id);
      } else {
        unit->SetPropertyUInt16(L"ChildId", static_cast<std::uint16_t>(childID));
        package->AddSubUnitID(id);
      }
    }
  }
  // Mode bits 0 name no mode: the unit takes its part's default mode.
  if (unit->SetTypeID(partType, nullptr, modeBits != 0 ? &modeBits : nullptr, &modeMask))
    return unit;
  UnitsLog().PrintMessage(0x2004, L"Deleting Unit (%u) Ptr(%p) Name(%s) due to failed SetTypeID()",
                          id, static_cast<void*>(unit), unit->GetName().c_str());
  units_.DeleteObject(unit);
  return nullptr;
}

bool TDeviceUnits::DeleteIOUnit(std::uint32_t id) {
  if (IQRBUndoRecorder* undo = units_.GetUndoManager())
    undo->SaveObject(&units_, L"Delete IOUnit", L"", L"");
  TIOUnit* unit =
      LiveUnit(static_cast<IBOBaseVector&>(units_).GetByID(id), "TDeviceUnits::DeleteIOUnit");
  UnitsLog().PrintMessage(0x2004, L"Delete Unit (%u) Ptr(%p) Name(%s)", id,
                          static_cast<void*>(unit), unit ? unit->GetName().c_str() : L"");
  if (!unit) return false;
  units_.DeleteObject(unit);
  return true;
}

IIOUnit* TDeviceUnits::GetIOUnit(std::uint32_t id) {
  return LiveUnit(static_cast<IBOBaseVector&>(units_).GetByID(id), "TDeviceUnits::GetIOUnit");
}

std::uint32_t TDeviceUnits::CountUnitsOfType(std::uint16_t partType, std::uint8_t mixer) {
  std::uint32_t count = 0;
  ForEachUnit([&](TIOUnit& unit) {
    count += static_cast<std::uint16_t>(unit.GetTypeID()) == partType &&
             (mixer == MIXER_NONE || unit.GetMixerNumber() == mixer);
  });
  return count;
}

std::uint32_t TDeviceUnits::GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer,
                                           std::uint32_t& count) {
  count = 0;
  if (!unit) return 0;
  const std::uint32_t part = static_cast<std::uint16_t>(unit->GetTypeID());
  const std::uint32_t own = unit->AsMPO()->AsBO()->GetID();
  std::uint32_t ordinal = 0;
  ForEachUnit([&](TIOUnit& other) {
    if (other.HasReservedID() || static_cast<std::uint16_t>(other.GetTypeID()) != part) return;
    if (mixer != MIXER_NONE && other.GetMixerNumber() != mixer) return;
    ++count;
    ordinal += other.GetID() <= own;
  });
  return ordinal;
}

bool TDeviceUnits::SortIOUnits(IBlockObject* a, IBlockObject* b) {
  const bool firstLive = a && IBlockObject::IsBlockObject(a, "TDeviceUnits::SortIOUnits");
  const bool secondLive = b && IBlockObject::IsBlockObject(b, "TDeviceUnits::SortIOUnits");
  if (!firstLive)
    UnitsLog().PrintMessage(0x2002, L"SortIOUnits: Invalid Ptr: BO1(%p)", static_cast<void*>(a));
  if (!secondLive)
    UnitsLog().PrintMessage(0x2002, L"SortIOUnits: Invalid Ptr: BO2(%p)", static_cast<void*>(b));
  auto* first = firstLive ? dynamic_cast<TIOUnit*>(a) : nullptr;
  auto* second = secondLive ? dynamic_cast<TIOUnit*>(b) : nullptr;
  if (!first || !second) return false;
  // Ordinal: code unit by code unit, upper case before lower case.
  return first->GetName() < second->GetName();
}

bool TDeviceUnits::OrderByList(const std::vector<std::uint32_t>& ids, IBlockObject* a,
                               IBlockObject* b) {
  auto index = [&ids](IBlockObject* object) -> long {
    if (!object) return -1;
    const auto it = std::find(ids.begin(), ids.end(), object->GetID());
    return it == ids.end() ? -1 : static_cast<long>(it - ids.begin());
  };
  return index(a) < index(b);
}

std::uint32_t TDeviceUnits::SumUnitValues(std::uint32_t selector, TObjectsList* list) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < units_.Size(); ++i)
    if (auto* checker = dynamic_cast<IFunctionBlockChecker*>(units_.GetByIndex(i)))
      sum += checker->ListFunctionBlockChecks(static_cast<std::int32_t>(selector),
                                              FBCHECK_DEVICE_SUM_B, FBCHECK_DEVICE_SUM_C, list);
  return sum;
}

void ListDeviceUnits(IBaseDevice* device, TObjectsList* list) {
  if (!device || !list) return;
  TMPObjectVec* units = device->GetIOUnits();
  if (!units) return;
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    IMPObject* object = unit->AsMPO();
    std::uint32_t part = 0;
    std::uint32_t modeBits = 0;
    unit->GetHWPartNumbers(part, modeBits);
    TListObject item(object->AsEO());
    item.SetValue(static_cast<std::int32_t>(object->AsBO()->GetID()));
    item.SetCaption(unit->GetUnitName().c_str());
    item.SetSubValue(static_cast<std::int32_t>(part));
    list->Add(item);
  }
}

}  // namespace Mpd_ns
