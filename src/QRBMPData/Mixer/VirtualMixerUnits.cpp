// The mixer's units: the mounted units that follow a unit into the mixer, the units remembered
// while the project updates its hardware information, and the mixer's default units.
#include <cstdint>
#include <set>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kUnitsFirstDefaultID = 0xFF01;
constexpr std::uint32_t kUnitsLastDefaultID = 0xFFFF;

std::uint32_t UnitsIDOf(IIOUnit* unit) {
  IMPObject* object = unit ? unit->AsMPO() : nullptr;
  return object ? object->AsBO()->GetID() : 0;
}

IIOUnit* UnitsByID(IBaseDevice* device, std::uint32_t id) {
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  Bo_ns::IBlockObject* found = units ? static_cast<Bo_ns::IBOBaseVector*>(units)->GetByID(id)
                                     : nullptr;
  return found ? dynamic_cast<IIOUnit*>(found) : nullptr;
}

std::uint8_t UnitsMixerOf(IIOUnit* unit) {
  IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
  return child ? child->GetMixerNumber() : VMIXER_NONE;
}

// The device's unit of that type and mixer with an ID from the top of the default units' range
// down; free: the highest ID of the range no unit takes, 0 for none.
IIOUnit* UnitsDefaultOf(IBaseDevice* device, std::uint32_t type, std::uint8_t mixer,
                        std::uint32_t& free) {
  free = 0;
  for (std::uint32_t n = kUnitsLastDefaultID; n >= kUnitsFirstDefaultID; --n) {
    if (IIOUnit* unit = UnitsByID(device, n)) {
      if (unit->GetTypeID() == type && UnitsMixerOf(unit) == mixer) return unit;
    } else if (free == 0) {
      free = n;
    }
  }
  return nullptr;
}

// The units reached from the unit through connections whose ports both carry
// "RESOURCE.MOUNT", in the order they are met; the unit itself is not listed.
void UnitsListMounted(IBaseDevice* device, IIOUnit* start, Bo_ns::TObjectsList& list) {
  std::set<std::uint32_t> seen{UnitsIDOf(start)};
  std::vector<IIOUnit*> pending{start};
  for (std::size_t at = 0; at < pending.size(); ++at) {
    Bo_ns::TObjectsList ports;
    if (device->ListConnectedPorts(pending[at], L"RESOURCE.MOUNT", &ports) == 0) continue;
    for (std::uint32_t i = 0; i < ports.Count(); ++i) {
      const TUnitItemIdent peer(static_cast<std::uint32_t>(ports.GetItem(i).GetSubValue()));
      if (peer.unit == 0 || !seen.insert(peer.unit).second) continue;
      IIOUnit* unit = UnitsByID(device, peer.unit);
      if (!unit) continue;
      list.Add(Bo_ns::TListObject(unit->AsMPO(), static_cast<std::int32_t>(peer.unit), L""));
      pending.push_back(unit);
    }
  }
}

}  // namespace

bool TVirtualMixer::AssignMountedUnits(IIOUnit* unit, std::set<std::uint32_t>* set) {
  if (!unit) return false;
  IMPProject* project = GetProject();
  if (project && project->IsHWInfoUpdateRunning()) {
    AddUnit(unit);
    return false;
  }
  IBaseDevice* device = GetDevice();
  if (!device) return false;
  Bo_ns::TObjectsList mounted(this, L"VM_USCON_UNTS");
  UnitsListMounted(device, unit, mounted);
  bool changed = false;
  for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
    auto* reached = dynamic_cast<IIOUnit*>(mounted.GetItem(i).GetMPObject<IMPObject>());
    IVirtualMixerVirtualChild* child = reached ? reached->AsVirtualMixerChild() : nullptr;
    if (!child) continue;
    changed = child->SetMixerNumber(GetMixerNumber()) || changed;
    if (set) set->insert(UnitsIDOf(reached));
  }
  return changed;
}

void TVirtualMixer::AddUnit(IIOUnit* unit) {
  if (const std::uint32_t id = UnitsIDOf(unit)) units_.insert(id);
}

void TVirtualMixer::UpdateMountedUnits() {
  IBaseDevice* device = GetDevice();
  if (!device) return;
  // A copy: an assignment made while the update still runs remembers its unit again.
  const std::set<std::uint32_t> remembered = units_;
  std::set<std::uint32_t> done;
  for (const std::uint32_t id : remembered) {
    if (done.count(id) != 0) continue;
    // A unit deleted since it was remembered is not there any more.
    if (IIOUnit* unit = UnitsByID(device, id)) AssignMountedUnits(unit, &done);
  }
}

IIOUnit* TVirtualMixer::GetDefaultUnit(std::uint32_t type, bool create) {
  IBaseDevice* device = GetDevice();
  if (!device) return nullptr;
  const auto own = static_cast<std::uint8_t>(GetID());
  std::uint32_t free = 0;
  if (IIOUnit* found = UnitsDefaultOf(device, type, own, free)) return found;
  if (!create || unitsReading_) return nullptr;
  // A file operation (a save, the checks of an open) reads every property, and some getters ask
  // for their default unit: the file's project is not changed by it.
  IMPProject* project = GetProject();
  if (project && project->GetOperationWord() != 0) return nullptr;
  // The search again and the insertion hold the unit list's lock, so that two threads make one
  // default unit. Not the mixer's own: binding the unit to the mixer reaches the mixer's list,
  // and getters asking for their default unit under the unit list's lock reach the mixer.
  TMPObjectVec* units = device->GetIOUnits();
  Qrbutil_ns::TBAutoLock lock(units ? units->GetSyncObject() : nullptr, true,
                              QRB_LOCK_SITE("TVirtualMixer::GetDefaultUnit"));
  if (IIOUnit* found = UnitsDefaultOf(device, type, own, free)) return found;
  if (free == 0) {
    // The device would pick an ordinary ID that no later search finds.
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2001, L"%s No free ID for a default unit of type %d in mixer %d",
        L"TVirtualMixer::GetDefaultUnit", static_cast<int>(type), static_cast<int>(own));
    return nullptr;
  }
  IIOUnit* made = device->InsertIOUnit(type, free, 0, 0, 0, 0, 0);
  if (!made) return nullptr;
  if (IVirtualMixerVirtualChild* child = made->AsVirtualMixerChild())
    child->SetMixerNumber(own);
  made->AsMPO()->AsPM()->SetPropertyUInt16(L"DefaultUnitId", static_cast<std::uint16_t>(free));
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%s Default Unit %x created for type %d",
                                           L"TVirtualMixer::GetDefaultUnit",
                                           static_cast<unsigned>(free), static_cast<int>(type));
  return made;
}

void TVirtualMixer::DeleteDefaultUnit(IIOUnit* unit) {
  IBaseDevice* device = GetDevice();
  if (!unit || !device || unitsReading_) return;
  // A file operation (a save, the checks and repairs of an open) leaves the stored units as
  // they are, as it makes none.
  IMPProject* project = GetProject();
  if (project && project->GetOperationWord() != 0) return;
  const std::uint32_t type = unit->GetDefaultUnitType();
  IIOUnit* found = GetDefaultUnit(type, false);
  TMPObjectVec* units = device->GetIOUnits();
  if (!found || found == unit || !units) return;
  const std::uint8_t own = GetMixerNumber();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* other = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (!other || other == unit || UnitsMixerOf(other) != own || other->HasReservedID()) continue;
    // Another unit of the mixer still uses the default unit. Compared with the mixer's default
    // unit, not with the unit's own: a unit that uses none (a master module) is its own.
    if (other->GetDefaultUnit(false) == found) return;
  }
  if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(units, L"Delete DefaultUnit", L"", L"");
  units->DeleteObject(found->AsMPO()->AsBO());
}

}  // namespace Mpd_ns
