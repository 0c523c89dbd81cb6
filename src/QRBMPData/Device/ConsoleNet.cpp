/*
 * Keeps a device's consoles in step with its I/O units: a unit of kind 5 has a console, and the
 * console takes its ID, label and mixer from that unit. The device functions at the top forward
 * unit events to the list, which fills itself from the unit vector on first use and is then
 * changed one console at a time. Entry points build first and then search with FindExisting, which
 * does not build, so filling the list cannot start another fill. The unit vector is read before
 * the list's own lock is taken, and new code has to keep that lock order. GetSubMountedUnits walks
 * the mount connections, and DeleteConsole uses its result to delete the mounted units before the
 * console goes.
 */
#include "QRBMPData/Device/ConsoleNet.h"

#include <algorithm>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kConsoleKind = 5;

TIOUnit* AsUnit(IIOUnit* unit) { return dynamic_cast<TIOUnit*>(unit); }

// Null gives 0, which GetSubMountedUnits skips as a peer ID and AddConsole looks up as a unit
// without a place.
std::uint32_t UnitID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }

bool ListHolds(const TObjectsList& list, std::int32_t value) {
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (list.GetItemConst(i).GetValue() == value) return true;
  return false;
}

}  // namespace

IQRBClass* CreateConsoleNet(IBlockObject* parent, TQRBClassInfo*&) {
  return new TConsoleNet(parent);
}

void TIOUnitList::ClearWithoutNotify() {
  // A console keeps its unit's address: one left behind would reach a freed unit, or another
  // object made at its place.
  if (auto* device = dynamic_cast<TBaseDevice*>(TBlockObject::GetParent()))
    if (TConsoleNets* consoles = device->FindConsoleNets()) consoles->DropConsoles();
  TMPObjectVec::ClearWithoutNotify();
}

// The delete needs the complete TConsoleNets type, which is known here; through a mere forward
// declaration its destructor would not run.
void TBaseDevice::TConsoleNetsRelease::operator()(TConsoleNets* nets) const { delete nets; }

TConsoleNets* TBaseDevice::GetConsoleNets() {
  if (!consoleNets_) consoleNets_.reset(new TConsoleNets(this, 26, L"ConsoleNet"));
  return consoleNets_.get();
}

IMPObject* TBaseDevice::FindUnitConsole(IIOUnit* unit) {
  TConsoleNets* consoles = FindConsoleNets();
  IConsoleNet* console = consoles ? consoles->FindConsole(unit) : nullptr;
  return console ? console->AsMPO() : nullptr;
}

// Does nothing while the device has no console list, since the first build picks the unit up from
// the unit vector. A null unit would ask for a build of the whole list.
void TBaseDevice::NoteUnitConsole(IIOUnit* unit) {
  if (TConsoleNets* consoles = FindConsoleNets()) consoles->CreateDeviceConsoles(unit);
}

void TBaseDevice::DeleteUnitConsole(IIOUnit* unit) {
  if (TConsoleNets* consoles = FindConsoleNets()) consoles->DeleteConsole(unit);
}

// Unlike the find, note and delete functions above, this one and UnitKindChanged create the list
// if there is none.
void TBaseDevice::SetUnitConsoleMixer(IIOUnit* unit, std::uint8_t mixer) {
  if (TConsoleNets* consoles = GetConsoleNets()) consoles->SetConsoleMixer(unit, mixer);
}

void TBaseDevice::UnitKindChanged(IIOUnit* unit, std::int32_t newKind, std::int32_t oldKind) {
  if (TConsoleNets* consoles = GetConsoleNets()) consoles->UnitKindChanged(unit, newKind, oldKind);
}

// ---- TConsoleNet

TConsoleNet::TConsoleNet(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TConsoleNet);
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID",
       ttyp(L"MP5_MIXER", static_cast<IBlockObject*>(this),
            static_cast<IQRBPropertyManager*>(this)),
       tstor(&mixer_, 0, 8), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // AddConsole sets the same 255 for a unit that offers no mixer child interface.
  mixer_ = 255;
  RefreshCachedValues();
  InitSubParts();
}

// The properties go while the members still exist, because MixerID is stored through the address
// of mixer_.
TConsoleNet::~TConsoleNet() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IIOUnit* TConsoleNet::GetConsoleUnit() {
  return unitObject_ && IBlockObject::IsBlockObject(unitObject_, "TConsoleNet::GetConsoleUnit")
             ? unit_
             : nullptr;
}

void TConsoleNet::SetConsoleUnit(IIOUnit* unit) {
  unit_ = unit;
  // The block object pointer is fetched now, while the unit is alive: GetConsoleUnit must be able
  // to test it later without calling into a unit that may be gone.
  unitObject_ = unit ? unit->AsMPO()->AsBO() : nullptr;
}

// The label shown is the unit's own label object, so an edit on either side is seen on both. The
// console's own label serves only when no live TIOUnit is behind it, while SetLabel then refuses
// with false.
TBVarString2* TConsoleNet::GetLabel() {
  auto* unit = dynamic_cast<TMPObject*>(AsUnit(GetConsoleUnit()));
  return unit ? unit->GetLabel() : TMPObject::GetLabel();
}

bool TConsoleNet::SetLabel(const std::wstring& text) {
  IIOUnit* unit = GetConsoleUnit();
  return unit ? unit->AsMPO()->AsEO()->SetLabel(text) : false;
}

std::wstring TConsoleNet::GetConsoleText(bool withPath) {
  if (TIOUnit* unit = AsUnit(GetConsoleUnit())) {
    std::wstring text = unit->GetDescriptionText(withPath);
    if (!text.empty()) return text;
  }
  // The number is the unit's ID, since AddConsole gives the console that ID: unit 12 without
  // description text reads "Console 12".
  return Platform::FormatW(L"Console %d", static_cast<int>(GetID()));
}

bool TConsoleNet::HWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  // The list of part types comes from the hardware database, so it is read again before the base
  // class handles the update.
  InitSubParts();
  return TMPObject::HWInfoUpdate(oldVersion, newVersion);
}

bool TConsoleNet::SetMixerNumber(std::uint8_t mixer) {
  // Set through the property and not by writing mixer_, whose storage MixerID uses; a result other
  // than 1 counts as failure.
  return SetPropertyUInt8(L"MixerID", mixer) == 1;
}

IVirtualMixer* TConsoleNet::GetVirtualMixer() {
  IBaseDevice* device = GetDevice();
  return device ? device->GetVirtualMixer(mixer_) : nullptr;
}

void TConsoleNet::InitSubParts() {
  if (!subParts_) subParts_ = std::make_unique<TObjectsList>(this, L"ConNetSubParts");
  // Cleared first because this runs again on each hardware info update and would otherwise pile up
  // the terms. Without a database the list stays empty, and GetSubMountedUnits then treats no part
  // type as configurable.
  subParts_->Clear();
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB())
    database->ListKeyTerms(L"CONSOLESUBPART_CONFIGURABLE", *subParts_, nullptr);
}

// Walks depth first, with the caller's list serving both as result and as record of the units
// already visited, which ends the recursion when mounts form a loop. With unit 20 mounted on
// console unit 10 and unit 21 on 20, the list receives 20, then 21, and the answer is 2: one for
// 20 plus the one its recursive call returns. Entries already in the list on entry are not
// counted, and their mounted units are not walked.
std::uint32_t TConsoleNet::GetSubMountedUnits(IIOUnit* unit, TObjectsList* list,
                                              bool withConfigurable) {
  auto* device = dynamic_cast<TBaseDevice*>(GetDevice());
  if (!unit || !list || !device) return 0;
  TObjectsList ports;
  if (device->ListConnectedPorts(unit, L"RESOURCE.MOUNT", &ports) == 0) return 0;
  list->PrepareFill(list->Count() + ports.Count());
  const std::uint32_t ownUnit = UnitID(GetConsoleUnit());
  const std::uint32_t unitID = UnitID(unit);
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < ports.Count(); ++i) {
    const TUnitItemIdent peer(static_cast<std::uint32_t>(ports.GetItem(i).GetSubValue()));
    const std::uint32_t id = peer.unit;
    // A connection can lead back to the console's own unit, which must not become part of its own
    // net: DeleteConsole deletes what is listed.
    if (id == 0 || id == ownUnit || ListHolds(*list, static_cast<std::int32_t>(id))) continue;
    auto* mounted = dynamic_cast<TIOUnit*>(device->GetIOUnits()->GetByID(id));
    if (!mounted) continue;
    const std::uint32_t kind = mounted->GetUnitKind();
    // A unit whose hardware configuration belongs to the very unit it is mounted on is left out,
    // unless configurable parts are asked for and its type is among the sub-part types.
    if (mounted->GetHWConfigUnitID() == unitID) {
      bool configurable = false;
      if (withConfigurable && subParts_)
        for (std::uint32_t j = 0; j < subParts_->Count() && !configurable; ++j)
          configurable =
              static_cast<std::uint32_t>(subParts_->GetItem(j).GetValue()) == mounted->GetTypeID();
      if (!configurable) continue;
    }
    // Kind 7 passes only with configurable parts. A unit rejected here is not descended into
    // either, so units mounted on it are reached only by another path.
    if (!(kind == 1 || kind == 2 || kind == 14 || (kind == 7 && withConfigurable))) continue;
    // A unit already represented by its package is not listed again: with package unit 30 in the
    // list, a unit whose package is 30 is skipped. This depends on order, as a unit met before its
    // package stays listed.
    if (!withConfigurable && mounted->GetPackageUnitID() != 0 &&
        ListHolds(*list, mounted->GetPackageUnitID()))
      continue;
    // The ID goes in as the value because ListHolds compares values and DeleteConsole reads its
    // IDs from there; the sub-value carries the peer port.
    list->Add(TListObject(static_cast<IMPObject*>(mounted), static_cast<std::int32_t>(id), L"",
                          static_cast<std::int32_t>(peer.port)));
    ++count;
    count += GetSubMountedUnits(mounted, list, withConfigurable);
  }
  return count;
}

// ---- TConsoleNets

TConsoleNets::TConsoleNets(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
    : TMPObjectVec(&CLSID_TConsoleNet, parent, id, elemName, 0) {}

// The nearest enclosing device is cached once found; a search that finds none is repeated on the
// next call.
IBaseDevice* TConsoleNets::GetOwnerDevice() {
  if (device_) return device_;
  for (IBlockObject* object = TBlockObject::GetParent(); object; object = object->GetParent())
    if (auto* device = dynamic_cast<IBaseDevice*>(object)) {
      device_ = device;
      break;
    }
  return device_;
}

TConsoleNet* TConsoleNets::ConsoleAt(std::uint32_t index) {
  return dynamic_cast<TConsoleNet*>(GetByIndex(index));
}

void TConsoleNets::Build() {
  if (!built_) CreateDeviceConsoles(nullptr);
}

TBOIterator TConsoleNets::Begin() {
  // Built before the list's lock is taken: building walks the device's units.
  Build();
  Qrbutil_ns::TBAutoLock lock(GetSyncObject(), false, QRB_LOCK_SITE("TConsoleNets::Begin"));
  return TMPObjectVec::Begin();
}

// Looks only at the consoles present, so it can be used while the list is being filled. A console
// whose unit is gone answers a null unit and matches nothing.
TConsoleNet* TConsoleNets::FindExisting(IIOUnit* unit) {
  if (!unit) return nullptr;
  Qrbutil_ns::TBAutoLock lock(GetSyncObject(), false, QRB_LOCK_SITE("TConsoleNets::FindConsole"));
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (TConsoleNet* console = ConsoleAt(i); console && console->GetConsoleUnit() == unit)
      return console;
  return nullptr;
}

void TConsoleNets::DropConsoles() {
  built_ = 0;
  TMPObjectVec::ClearWithoutNotify();
}

IConsoleNet* TConsoleNets::FindConsole(IIOUnit* unit) {
  if (!unit) return nullptr;
  Build();
  return FindExisting(unit);
}

void TConsoleNets::AddConsole(IIOUnit* unit) {
  // The consoles stand in the order of their units in the device's unit vector, as a build of
  // the whole list gives them: a console unit that an undo puts back takes its console's place.
  // The unit order is read before the list's lock is taken (the unit vector's lock comes first).
  std::vector<std::uint32_t> unitOrder;
  IBaseDevice* device = GetOwnerDevice();
  if (TMPObjectVec* units = device ? device->GetIOUnits() : nullptr) {
    unitOrder.reserve(units->Size());
    for (std::uint32_t i = 0; i < units->Size(); ++i)
      if (IBlockObject* element = units->GetByIndex(i)) unitOrder.push_back(element->GetID());
  }
  // An ID that is not in the unit vector gets the place unitOrder.size(), which the code below
  // reads as "no place".
  auto placeOf = [&unitOrder](std::uint32_t id) {
    return static_cast<std::size_t>(std::find(unitOrder.begin(), unitOrder.end(), id) -
                                    unitOrder.begin());
  };
  const std::size_t own = placeOf(UnitID(unit));
  Qrbutil_ns::TBAutoLock lock(GetSyncObject(), true, QRB_LOCK_SITE("TConsoleNets::AddConsole"));
  // Finds the first console whose unit stands after the new one. With units 4, 7, 9 and consoles
  // for 4 and 9, unit 7 has place 1; console 4 has place 0, console 9 has place 2, so the new
  // console goes in at index 1. It stays -1 when no later console exists or the unit has no place.
  int at = -1;
  for (std::uint32_t i = 0; own < unitOrder.size() && i < Size(); ++i) {
    TConsoleNet* other = ConsoleAt(i);
    const std::size_t place = other ? placeOf(UnitID(other->GetConsoleUnit())) : unitOrder.size();
    if (place < unitOrder.size() && place > own) {
      at = static_cast<int>(i);
      break;
    }
  }
  // The base version is named explicitly: this class's own InsertNew creates a new unit and would
  // lead back here.
  auto* console = dynamic_cast<TConsoleNet*>(TBOBaseVector::InsertNew(at));
  if (!console) return;
  console->SetConsoleUnit(unit);
  console->SetID(UnitID(unit), 0);
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(unit);
  console->SetMixerNumber(child ? child->GetMixerNumber() : 255);
}

void TConsoleNets::CreateDeviceConsoles(IIOUnit* unit) {
  IBaseDevice* device = GetOwnerDevice();
  std::vector<IIOUnit*> candidates;
  if (!unit) {
    // Set before the walk, so that a Build reached while the list is filling returns at once. A
    // later null call walks the units again but adds only the missing consoles.
    built_ = 1;
    TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
    for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
      auto* candidate = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
      if (candidate && candidate->GetUnitKind() == kConsoleKind) candidates.push_back(candidate);
    }
  } else if (unit->GetUnitKind() == kConsoleKind) {
    // This build may already give the unit its console, which is why the loop below tests each
    // candidate with FindExisting.
    Build();
    candidates.push_back(unit);
  }
  // The units are read before the list's lock is taken: a unit's deletion holds the unit
  // vector's lock when it reaches the consoles.
  for (IIOUnit* candidate : candidates)
    if (!FindExisting(candidate)) AddConsole(candidate);
}

// The index is ignored: the new console's position follows from its unit's place in the unit
// vector. If inserting the unit already produced a console, CreateDeviceConsoles adds no second
// one.
IBlockObject* TConsoleNets::InsertNew(int) {
  Build();
  IBaseDevice* device = GetOwnerDevice();
  if (!device) return nullptr;
  const std::int32_t type = device->AsMPO()->GetConst(L"PartType.PT_CONSOLE_DUMMY");
  IIOUnit* unit = device->InsertIOUnit(static_cast<std::uint32_t>(type), 0, 0, 0, 0, 0, 0);
  if (!unit) return nullptr;
  CreateDeviceConsoles(unit);
  TConsoleNet* console = FindExisting(unit);
  return console ? static_cast<IBlockObject*>(console) : nullptr;
}

void TConsoleNets::DoIOObject(TBlockFilter* filter) {
  // Consoles are derived from the units: a stored list is not read, the units rebuild it.
  if (!filter || (filter->GetFlags() & 0x800) || filter->GetDirection() == BF_DIR_READ) return;
  TMPObjectVec::DoIOObject(filter);
}

void TConsoleNets::DeleteConsole(IIOUnit* unit) {
  if (!unit || unit->GetUnitKind() != kConsoleKind) return;
  TConsoleNet* console = static_cast<TConsoleNet*>(FindConsole(unit));
  auto* device = dynamic_cast<TBaseDevice*>(GetOwnerDevice());
  if (!console || !device) return;
  TObjectsList mounted(this, L"SbMntUObjs");
  std::vector<std::uint32_t> ids;
  // Asked without configurable parts, so kind 7 units and units configured by the one they are
  // mounted on are not collected for deletion here.
  if (console->GetSubMountedUnits(unit, &mounted, false) != 0)
    for (std::uint32_t i = 0; i < mounted.Count(); ++i)
      if (dynamic_cast<IIOUnit*>(mounted.GetItem(i).GetMPObject<IMPObject>()))
        ids.push_back(static_cast<std::uint32_t>(mounted.GetItem(i).GetValue()));
  // Deleted by ID: a unit can go with its package before its own turn comes.
  mounted.Clear();
  for (std::uint32_t id : ids)
    if (device->GetIOUnits()->GetByID(id)) device->DeleteIOUnit(id);
  // Comes last because the walk above needs the console, and looks it up again by unit instead of
  // using the pointer found before the deletions.
  RemoveConsole(unit);
}

void TConsoleNets::SetConsoleMixer(IIOUnit* unit, std::uint8_t mixer) {
  if (!unit || unit->GetUnitKind() != kConsoleKind) return;
  if (TConsoleNet* console = static_cast<TConsoleNet*>(FindConsole(unit)))
    console->SetMixerNumber(mixer);
}

// Decides by the kinds passed in: 1 to 5 adds a console, 5 to 2 drops it and leaves the mounted
// units alone, 5 to 5 changes nothing.
void TConsoleNets::UnitKindChanged(IIOUnit* unit, std::int32_t newKind, std::int32_t oldKind) {
  if (!unit) return;
  if (newKind == 5 && oldKind != 5) {
    // Building may have found the unit already: it keeps the one console.
    Build();
    if (!FindExisting(unit)) AddConsole(unit);
  } else if (newKind != 5 && oldKind == 5) {
    RemoveConsole(unit);
  }
}

void TConsoleNets::RemoveConsole(IIOUnit* unit) {
  if (!unit) return;
  // An unbuilt list would have nothing to remove, and a later build would give the unit a console
  // again if it still stood in the vector with kind 5.
  Build();
  if (TConsoleNet* console = FindExisting(unit)) {
    Qrbutil_ns::TBAutoLock lock(GetSyncObject(), true,
                                QRB_LOCK_SITE("TConsoleNets::RemoveConsole"));
    DeleteObject(console);
  }
}

}  // namespace Mpd_ns
