// The ports of a unit: following a port to the unit that provides it, the connection records
// at a port, compatibility of two ports, connecting and disconnecting (by hand and along the
// part's auto-connect lists), and the unit hierarchy that the port lookups use.
#include <vector>

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCabling.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitPorts.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kConcentratorType = 390;
// The fitting notification's phase after a fitting has ended.
constexpr std::int32_t kFittingEndedPhase = 4;
// A constant with this value is treated like 0, as not set.
constexpr std::int32_t kPortConstUndefined = 0x7FFFFFFA;
// The SRC state of a channel group whose channels all convert.
constexpr std::uint8_t kSRCAllOn = 1;
// The bit behind the AutoConnected property of TIOUnitPortConnect; both have to name the same
// position.
constexpr std::uint32_t kAutoConnectedBit = 1u << 29;

bool HasMountResource(Hwinfo_ns::IHWInterface* interface) {
  return interface && interface->HasResourceName(L"RESOURCE.MOUNT");
}

}  // namespace

// ---- shared helpers of the cabling code

std::uint16_t CablingInterfaceValue(Hwinfo_ns::IHWInterface* interface, const wchar_t* name) {
  // A missing interface, info, manager or property all read as 0, so callers can take 0 as no
  // mapping without checking each step.
  Hwinfo_ns::IHWInfo* info = interface ? interface->GetInfo() : nullptr;
  TQRBPropertyManager* pm = info ? info->GetPropertyManager() : nullptr;
  return pm && pm->HasProperty(name, false) ? pm->GetPropertyUInt16(name) : 0;
}

std::uint32_t CablingInterfaceID(Hwinfo_ns::IHWInterface* interface) {
  Hwinfo_ns::IHWInfo* info = interface ? interface->GetInfo() : nullptr;
  IBlockObject* object = info ? info->GetBlockObject() : nullptr;
  return object ? object->GetID() : 0;
}

TCablingSide CablingEffectiveSide(Hwinfo_ns::IHWInterface* interface,
                                  Hwinfo_ns::IUnitPortManager* ports) {
  if (!interface) return {};
  Hwinfo_ns::IHWInterface* effective = interface->GetMappedInterface();
  // A mapped interface belongs to another part: the unit's ports say nothing about it.
  return {effective, effective == interface ? ports : nullptr};
}

bool CablingAccepts(const TCablingSide& a, const TCablingSide& b) {
  // A side without an interface connects to nothing. This also covers ports that have none, since
  // CablingEffectiveSide returns an empty side for them.
  if (!a.interface || !b.interface) return false;
  // Each side's type is evaluated in its own unit with the other unit as its partner; the
  // relation may list the pair either way.
  const std::wstring typeA = a.interface->GetPortType(a.ports, b.ports);
  const std::wstring typeB = b.interface->GetPortType(b.ports, a.ports);
  return a.interface->AcceptsPortType(typeB, a.ports, b.ports) ||
         b.interface->AcceptsPortType(typeA, b.ports, a.ports);
}

// ---- following ports

Hwinfo_ns::IHWInterface* TIOUnit::GetInterfaceAtPort(std::uint32_t port) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  // Port 0 means no port and is never looked up.
  return database && part && port != 0 ? database->GetInterface(part, port, modeBits_) : nullptr;
}

// Follows one mapping step and rewrites port for the unit returned. If port 3 has MapUnit 2 and
// MapPort 7, the caller gets sub-unit or component 2 and port 7. Unless both values are set, the
// unit itself is returned and port stays as it was.
TIOUnit* TIOUnit::MapPortToUnit(std::uint32_t& port) {
  Hwinfo_ns::IHWInterface* interface = GetInterfaceAtPort(port);
  const std::uint16_t unit = CablingInterfaceValue(interface, L"MapUnit");
  const std::uint16_t mapped = CablingInterfaceValue(interface, L"MapPort");
  if (unit == 0 || mapped == 0) return this;
  // port is changed before the lookup, so it is already the mapped number even if the unit is not
  // found and null comes back. Callers that still need the given port have to copy it first.
  port = mapped;
  return FindSubUnitOrComponent(unit);
}

// The way back from MapPortToUnit: the holder's interfaces are searched for the one that maps to
// this unit and port. With the holder's port 3 mapped to child 2, port 7, the child turns 7 into 3
// and returns the holder. If nothing matches, the unit and its port are returned unchanged.
TIOUnit* TIOUnit::MapPortFromChild(std::uint32_t& port) {
  if (GetHWConfigUnitID() == 0 && GetPackageUnitID() == 0) return this;
  // The child number goes before the component number; 0 means there is none.
  const std::uint16_t number = childId_ != 0 ? childId_ : componentID_;
  IIOUnit* holder = GetParentUnit();
  if (!holder) holder = GetPackageUnit();
  auto* parent = dynamic_cast<TIOUnit*>(holder);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!parent || !database || !parent->GetPartInfo()) return this;
  TObjectsList interfaces;
  database->ListInterfaces(parent->GetPartInfo(), parent->GetModeBits(), interfaces, nullptr);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    auto* interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(
        interfaces.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    if (CablingInterfaceValue(interface, L"MapUnit") == number &&
        CablingInterfaceValue(interface, L"MapPort") == port) {
      port = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
      return parent;
    }
  }
  return this;
}

Hwinfo_ns::IHWInterface* TIOUnit::GetMappedInterface(Hwinfo_ns::IHWInterface* interface) {
  if (!interface || (GetHWConfigUnitID() == 0 && GetPackageUnitID() == 0)) return interface;
  const std::uint32_t number = childId_ != 0 ? childId_ : componentID_;
  IIOUnit* holder = GetParentUnit();
  if (!holder) holder = GetPackageUnit();
  auto* parent = dynamic_cast<TIOUnit*>(holder);
  if (!parent) return interface;
  // The key joins the child's number and the interface ID: child 2 and interface 7 give 2 * 65536
  // + 7 = 131079. An interface without an entry stands for itself.
  Hwinfo_ns::IHWInterface* found =
      parent->GetMappedInterfaceByKey(CablingInterfaceID(interface) + number * 65536u);
  return found ? found : interface;
}

// ---- queries

TIOUnitPortConnect* TIOUnit::GetConnection(std::uint32_t port) {
  return ports_->GetConnection(port);
}

// port is passed by value, so following the mapping does not show in the caller's port. Records of
// a mapped port are kept by the unit that provides it, not by the one that was asked.
TIOUnitPortConnect* TIOUnit::GetMappedConnection(std::uint32_t port) {
  TIOUnit* unit = MapPortToUnit(port);
  return unit ? unit->GetConnection(port) : nullptr;
}

// Returns the unit named in the record. ConnectPart records the providing unit, so this can be a
// sub-unit or component of the unit that was originally given.
TIOUnit* TIOUnit::GetUnitAtPort(std::uint32_t port) {
  TIOUnitPortConnect* record = GetMappedConnection(port);
  return record ? FindUnitByID(record->GetRemoteUnit()) : nullptr;
}

TIOUnit* TIOUnit::GetPeerAtPort(std::uint32_t port, std::uint32_t& peerPort) {
  TIOUnitPortConnect* record = GetMappedConnection(port);
  TIOUnit* peer = record ? FindUnitByID(record->GetRemoteUnit()) : nullptr;
  if (!peer) return nullptr;
  // The recorded remote port is followed once more on the peer's side. peerPort is written only on
  // success, so a caller that reads it regardless has to initialise it.
  std::uint32_t followed = record->GetRemoteIdent().port;
  TIOUnit* unit = peer->MapPortToUnit(followed);
  if (unit) peerPort = followed;
  return unit;
}

TIOUnit* TIOUnit::GetAutoConnectedUnitAtPort(std::uint32_t port) {
  TIOUnitPortConnect* record = GetMappedConnection(port);
  // A connection made by hand answers null here, which is how DoAutoDisconnect leaves it alone.
  if (!record || !(record->GetOptionsWord() & kAutoConnectedBit)) return nullptr;
  return FindUnitByID(record->GetRemoteUnit());
}

Hwinfo_ns::IUnitPortManager* TIOUnit::GetPortManagerAtPort(std::uint32_t port) {
  TIOUnit* unit = GetUnitAtPort(port);
  return unit ? static_cast<Hwinfo_ns::IUnitPortManager*>(unit) : nullptr;
}

// Gives the first port that leads to the unit, or 0. The unit's own records are tried first; the
// second pass is needed for mapped ports, whose records lie with a sub-unit or component.
std::uint32_t TIOUnit::GetPortOf(IIOUnit* unit) {
  if (!unit) return 0;
  const std::uint32_t id = unit->AsMPO()->AsBO()->GetID();
  {
    Qrbutil_ns::TBAutoLock lock(ports_->GetConnects().GetSyncObject(), false,
                                QRB_LOCK_SITE("TIOUnit::GetPortOf"));
    for (std::uint32_t i = 0; i < ports_->GetConnects().Size(); ++i) {
      auto* record = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByIndex(i));
      if (record && record->GetRemoteUnit() == id) return record->GetID();
    }
  }
  // The lock is left before other units are asked: their lists take their own locks.
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || !GetPartInfo()) return 0;
  TObjectsList interfaces;
  database->ListInterfaces(GetPartInfo(), modeBits_, interfaces, this);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto port = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    // MapPortToUnit overwrites its argument, while the result has to be this unit's own port
    // number.
    std::uint32_t mapped = port;
    TIOUnit* provider = MapPortToUnit(mapped);
    TIOUnit* peer = provider ? provider->GetUnitAtPort(mapped) : nullptr;
    // A peer whose parent is the wanted unit counts as well, so a wire into one of its sub-units
    // is found when the holder is asked for.
    if (peer && (peer == unit || peer->GetParentUnit() == unit)) return port;
  }
  return 0;
}

std::uint32_t TIOUnit::CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* interface) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!interface || !database || !GetPartInfo()) return 0;
  TObjectsList interfaces;
  database->ListInterfaces(GetPartInfo(), modeBits_, interfaces, this);
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    auto* own = dynamic_cast<Hwinfo_ns::IHWInterface*>(
        interfaces.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    // The given interface comes without a port manager, so its type is evaluated with no unit
    // behind it. Occupied ports are counted too.
    if (CablingAccepts(CablingEffectiveSide(own, this), {interface, nullptr})) ++count;
  }
  return count;
}

std::uint32_t TIOUnit::FindCompatibleFreePort(std::uint32_t peerUnitID, std::uint32_t peerPort) {
  TIOUnit* peer = FindUnitByID(peerUnitID);
  if (!peer) return 0;
  // The peer's port is resolved once, before the loop, as it stays the same for each port tried.
  const TCablingSide other = CablingEffectiveSide(peer->GetInterfaceAtPort(peerPort), peer);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!other.interface || !database || !GetPartInfo()) return 0;
  TObjectsList interfaces;
  database->ListInterfaces(GetPartInfo(), modeBits_, interfaces, this);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto port = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    // A port counts as taken only if a unit is found at its far end. A record whose unit has gone
    // does not block it here.
    if (GetUnitAtPort(port)) continue;
    if (CablingAccepts(CablingEffectiveSide(GetInterfaceAtPort(port), this), other)) return port;
  }
  return 0;
}

std::uint32_t TIOUnit::GetFirstAutoConnectPort(std::uint32_t port) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || !GetPartInfo()) return 0;
  TObjectsList list;
  database->ListAutoConnects(GetPartInfo(), modeBits_, port, list);
  return list.Count() ? static_cast<std::uint32_t>(list.GetItem(0).GetValue()) : 0;
}

bool TIOUnit::GetNetSlotPeer(IIOUnit*& unit, std::uint32_t& port) {
  TObjectsList slots;
  // Without a slot both output arguments stay untouched; with a slot but no peer they become null
  // and 0. Only the first slot listed is asked.
  if (ListInterfacesOfType(L"CDNetSlot*", slots, 0) == 0) return false;
  std::uint32_t peerPort = 0;
  TIOUnit* peer = GetPeerAtPort(static_cast<std::uint32_t>(slots.GetItem(0).GetValue()), peerPort);
  unit = peer;
  port = peerPort;
  return peer != nullptr;
}

std::uint32_t TIOUnit::ListConnectedUnits(TIOUnit* unit, TObjectsList& list,
                                          const TObjectsList* excluded) {
  // Entries are appended, so the count returned includes what the list held before.
  if (!unit) return list.Count();
  for (std::uint32_t port : unit->ports_->ListConnectedPorts()) {
    if (excluded && excluded->Count() != 0) {
      // Exclusion goes by the port's type text, which must equal a caption in the list exactly. A
      // null or empty list excludes nothing.
      const std::wstring type = unit->GetPortTypeText(port);
      bool skip = false;
      for (std::uint32_t j = 0; j < excluded->Count() && !skip; ++j)
        skip = type == excluded->GetItemConst(j).GetCaption();
      if (skip) continue;
    }
    TIOUnit* peer = unit->GetUnitAtPort(port);
    if (!peer) continue;
    // The entry carries this side's port as its value and the peer's type ID as its sub-value.
    TListObject entry(static_cast<IQRBEditObject*>(peer));
    entry.SetValue(static_cast<std::int32_t>(port));
    entry.SetCaption(peer->GetName().c_str());
    entry.SetSubValue(static_cast<std::int32_t>(peer->GetTypeID()));
    list.Add(entry);
  }
  return list.Count();
}

// ---- compatibility

bool TIOUnit::CanConnectPort(std::uint32_t port, IIOUnit* other, std::uint32_t otherPort) {
  // Compares the interfaces only; whether one of the ports is already taken is left to
  // ConnectPart.
  auto* peer = dynamic_cast<TIOUnit*>(other);
  if (!peer) return false;
  return CablingAccepts(CablingEffectiveSide(GetInterfaceAtPort(port), this),
                        CablingEffectiveSide(peer->GetInterfaceAtPort(otherPort), peer));
}

bool TIOUnit::CanConnectToPartType(std::uint32_t port, std::uint32_t partType,
                                   const std::wstring& resource) {
  const TCablingSide own = CablingEffectiveSide(GetInterfaceAtPort(port), this);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(partType) : nullptr;
  if (!own.interface || !part) return false;
  TObjectsList interfaces;
  // No unit of this type has to exist: the part's interfaces are listed with all mode bits set,
  // and its own port manager takes the place of a unit's.
  database->ListInterfaces(part, 0xFFFFFFFF, interfaces, part->GetUnitPortManager());
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    auto* interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(
        interfaces.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    if (!interface) continue;
    // An empty resource name sets no condition.
    if (!resource.empty() && !interface->HasResourceName(resource.c_str())) continue;
    if (CablingAccepts(own, {interface, part->GetUnitPortManager()})) return true;
  }
  return false;
}

// ---- edits

bool TIOUnit::ConnectPart(std::uint32_t port, IIOUnit* other, std::uint32_t otherPort,
                          bool automatic) {
  auto* peer = dynamic_cast<TIOUnit*>(other);
  if (!peer || peer == this) return false;
  // The mapping below overwrites both ports, but the records also keep the numbers as they were
  // given.
  const std::uint32_t givenPort = port;
  const std::uint32_t givenOtherPort = otherPort;
  TIOUnit* a = MapPortToUnit(port);
  TIOUnit* b = peer->MapPortToUnit(otherPort);
  // A port that maps to a missing sub-unit or component connects nothing.
  if (!a || !b || port > 0xFFFF || otherPort > 0xFFFF) return false;
  // Ends the recursion between the two units. To connect A.1 with B.2, A inserts its record and
  // calls B, B inserts its own and calls A again, and this third call finds A's record and returns
  // true. A port wired to a different end is refused, so it must be disconnected first.
  if (TIOUnitPortConnect* record = a->GetConnection(port)) {
    const TUnitItemIdent remote = record->GetRemoteIdent();
    if (remote.unit != b->GetID() || remote.port != otherPort) return false;
    // Already connected: mounted units follow the mixer of the unit they are mounted on.
    if (HasMountResource(a->GetInterfaceAtPort(port)) &&
        HasMountResource(b->GetInterfaceAtPort(otherPort))) {
      // The confirming third call of a new connection passes here too, so a fresh mount is
      // assigned as soon as both records exist.
      if (IBaseDevice* device = GetDevice()) {
        if (IVirtualMixer* mixer = device->GetVirtualMixer(GetMixerNumber()))
          mixer->AssignMountedUnits(this, nullptr);
        if (IVirtualMixer* mixer = device->GetVirtualMixer(b->GetMixerNumber()))
          mixer->AssignMountedUnits(b, nullptr);
      }
    }
    return true;
  }
  if (!a->CanConnectPort(port, b, otherPort)) return false;
  // Saved before the insert, so that the undo step holds the list without the new record.
  if (IQRBUndoRecorder* undo = a->GetUndoManager())
    undo->SaveObject(&a->ports_->GetConnects(), L"Connect Part", L"", L"");
  auto* record = dynamic_cast<TIOUnitPortConnect*>(a->ports_->GetConnects().InsertNewObject(-1));
  if (!record) return false;
  // Both ports were checked against 0xFFFF above, so the casts keep their values. The record has
  // to be complete before the peer is called, because the peer's call back compares the remote
  // unit and port.
  record->SetConnection(static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(b->GetID()),
                        static_cast<std::uint16_t>(otherPort));
  record->SetPropertyUInt16(L"MappedPort", static_cast<std::uint16_t>(givenPort));
  record->SetPropertyUInt8(L"AutoConnected", automatic ? 1 : 0);
  // The peer adds its half. If it refuses, the half made here is removed, so that no wiring known
  // to one side remains.
  if (!b->ConnectPart(otherPort, a, port, automatic)) {
    a->ports_->GetConnects().DeleteObject(record);
    return false;
  }
  // The peer was called with the mapped port and stored that as MappedPort. If the caller's port 3
  // was mapped to 7, the peer's record says 7 until it is set to 3 here.
  if (otherPort != givenOtherPort)
    if (TIOUnitPortConnect* back = b->GetConnection(otherPort))
      back->SetPropertyUInt16(L"MappedPort", static_cast<std::uint16_t>(givenOtherPort));
  DoAutoConnect(port, b);
  return true;
}

bool TIOUnit::DisconnectPort(std::uint32_t port) {
  TIOUnit* a = MapPortToUnit(port);
  TIOUnitPortConnect* record = a ? a->GetConnection(port) : nullptr;
  if (!record) return false;
  if (IQRBUndoRecorder* undo = a->GetUndoManager())
    undo->SaveObject(&a->ports_->GetConnects(), L"Disconnect Port", L"", L"");
  // Copied because the record is deleted before the peer is looked up.
  const TUnitItemIdent remote = record->GetRemoteIdent();
  // Deleting before calling the peer is what stops the recursion: the peer disconnects its own end
  // and calls back, and that call finds no record here and returns false.
  a->ports_->GetConnects().DeleteObject(record);
  // A record whose peer has gone is removed alone.
  if (TIOUnit* peer = a->FindUnitByID(remote.unit)) peer->DisconnectPort(remote.port);
  DoAutoDisconnect(port);
  // The device's fitter still holds the cable: its state and messages are stale.
  if (IBaseDevice* device = GetDevice()) device->ResetFittingState();
  return true;
}

bool TIOUnit::DisconnectUnit(IIOUnit* unit) {
  // Only the first port GetPortOf finds is disconnected, along with the automatic connections that
  // depend on it.
  const std::uint32_t port = GetPortOf(unit);
  if (port == 0) return false;
  DisconnectPort(port);
  return true;
}

bool TIOUnit::DoAutoConnect(std::uint32_t port, IIOUnit* other) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!other || !database || !GetPartInfo()) return false;
  TObjectsList entries;
  database->ListAutoConnects(GetPartInfo(), modeBits_, port, entries);
  // At most one connection is made per call. Longer chains come about because ConnectPart calls
  // this method again for the port it has just connected.
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    const auto entry = static_cast<std::uint32_t>(entries.GetItem(i).GetValue());
    const std::uint32_t free = other->FindCompatibleFreePort(GetID(), entry);
    // FindCompatibleFreePort passes over a port only if a unit is found there, so the record is
    // checked as well. If the port has one, the next entry of the list is tried.
    if (free != 0 && !other->GetConnection(free)) return ConnectPart(entry, other, free, true);
  }
  return false;
}

bool TIOUnit::DoAutoDisconnect(std::uint32_t port) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || !GetPartInfo()) return false;
  TObjectsList entries;
  database->ListAutoConnects(GetPartInfo(), modeBits_, port, entries);
  bool any = false;
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    const auto entry = static_cast<std::uint32_t>(entries.GetItem(i).GetValue());
    // The flag is tested first, so connections made by hand survive. DisconnectPort comes back
    // here for the entry's own list, and this ends because each record is deleted before its
    // followers are looked up.
    if (GetAutoConnectedUnitAtPort(entry) && DisconnectPort(entry)) any = true;
  }
  return any;
}

void TIOUnit::ApplyConcentratorRule(std::int32_t phase, std::int32_t) {
  if (phase != kFittingEndedPhase || typeID_ != kConcentratorType) return;
  // The constant decides whether the rule applies: 0 and the undefined value both leave the
  // converters as they are.
  const std::int32_t cascade = GetConst(L"RESOURCE.CASCADE0633");
  if (cascade == 0 || cascade == kPortConstUndefined) return;
  // A unit without channels has no group whose converters could be switched on.
  if (ListAllChannels().empty() || GetChGroupSRCState(0) == kSRCAllOn) return;
  SetChGroupSRC(0, kSRCAllOn);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2004, L"Module %s forced all SRCs due to connection with concentrator",
      GetDescriptionText(true).c_str());
}

// ---- unit hierarchy

namespace {
// Head of a chain of indexes for the current thread; other threads do not see them and scan the
// list instead.
thread_local THWConfigUnitIndex* activeConfigUnitIndex = nullptr;
}  // namespace

// Turns the sub-unit lists round once: if unit 4 lists 7 and 8, both lead to 4. The result is a
// snapshot, so sub-unit lists must not change while the index is active, or GetHWConfigUnitID
// answers from the old state.
THWConfigUnitIndex::THWConfigUnitIndex(IBOBaseVector* units)
    : units_(units), outer_(activeConfigUnitIndex) {
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    TBVVector<std::uint32_t>& ids = unit->GetSubUnitList();
    for (std::uint32_t j = 0; j < ids.Size(); ++j) {
      std::vector<TIOUnit*>& list = holders_[ids.GetValueAt(j)];
      // A unit that lists the same ID twice is entered once; comparing with the last entry is
      // enough because units are handled one after another.
      if (list.empty() || list.back() != unit) list.push_back(unit);
    }
  }
  activeConfigUnitIndex = this;
}

// Makes the enclosing index current again. Indexes therefore have to be destroyed in reverse order
// of creation and on the thread that created them.
THWConfigUnitIndex::~THWConfigUnitIndex() { activeConfigUnitIndex = outer_; }

THWConfigUnitIndex* THWConfigUnitIndex::Active(IBOBaseVector* units) {
  // Searches from the innermost index outwards and compares the list itself, so an index built for
  // another list is never used for this one.
  for (THWConfigUnitIndex* index = activeConfigUnitIndex; index; index = index->outer_)
    if (index->units_ == units) return index;
  return nullptr;
}

std::uint32_t THWConfigUnitIndex::HolderOf(TIOUnit* unit) const {
  const auto found = holders_.find(unit->GetID());
  if (found == holders_.end()) return 0;
  // A unit that lists itself is no holder of its own. Holders are kept in list order, so the first
  // other one matches what the scan in GetHWConfigUnitID would find.
  for (TIOUnit* holder : found->second)
    if (holder != unit) return holder->GetID();
  return 0;
}

std::uint32_t TIOUnit::GetHWConfigUnitID() {
  auto* vector = dynamic_cast<IBOBaseVector*>(GetParent());
  if (!vector) return 0;
  // An active index replaces the scan below, and its 0 is final. Without one, each call goes
  // through the sub-unit lists of the units until a match turns up, which adds up when it is asked
  // for many units.
  if (const THWConfigUnitIndex* index = THWConfigUnitIndex::Active(vector))
    return index->HolderOf(this);
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(vector->GetByIndex(i));
    if (!unit || unit == this) continue;
    TBVVector<std::uint32_t>& ids = unit->GetSubUnitList();
    for (std::uint32_t j = 0; j < ids.Size(); ++j)
      if (ids.GetValueAt(j) == GetID()) return unit->GetID();
  }
  return 0;
}

}  // namespace Mpd_ns
