// The units that a part brings with it: its sub-units, the components of its package and the
// related units beside it. They are rebuilt from the part's combis whenever the unit is
// initialised from its part; the user's own connections to them are collected first and made
// again afterwards.
#include <algorithm>
#include <set>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitPorts.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& ComponentLog() { return Qrbinfo_ns::InfoFormatter(); }

// Units made through combis nest at most this deep (sub-units, components and related units
// together): a part that contains itself, directly or through a related part, stops there.
constexpr int kMaxCombiDepth = 8;
// Counted per thread, because nested rebuilds run inside one another on the same call stack.
// InitDependents and InitRelatedParts share the counter, so a chain that alternates between the
// two is still caught.
thread_local int combiDepth = 0;

// Raises the depth for the lifetime of one rebuild call and lowers it again on every way out,
// including early returns. Copying is forbidden because a copy would lower the counter without
// having raised it.
struct DepthGuard {
  DepthGuard() { ++combiDepth; }
  ~DepthGuard() { --combiDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// One combi of a part as the rebuild reads it.
struct Combi {
  // The combi's number within its part. For sub-units and components it is also the number that
  // the built unit carries.
  std::uint32_t id = 0;
  // Borrowed from the database's info object and not owned here; it may be null.
  TQRBPropertyManager* values = nullptr;
  // A combi without a property manager reads as 0, which the callers take as "not given" for
  // ports: port 0 is never connected.
  std::uint32_t Get(const wchar_t* name) const {
    return values ? values->GetOwnPropertyUInt32(name, 0) : 0;
  }
  // Empty when the combi has no label of its own, in which case the callers leave the unit's label
  // as it is.
  std::wstring Label() const {
    return values && values->HasProperty(L"Label", false)
               ? values->GetPropertyText(L"Label", nullptr, L"")
               : std::wstring();
  }
};

// Entries without an info or a block object are passed over, since a combi can't be matched to a
// unit without its number. The order of the list is kept, and the units are later built in that
// order.
std::vector<Combi> CombisOf(const TObjectsList& list) {
  std::vector<Combi> combis;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = list.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!info || !info->GetBlockObject()) continue;
    combis.push_back(Combi{info->GetBlockObject()->GetID(), info->GetPropertyManager()});
  }
  return combis;
}

// The part mode's active function blocks and bit filter; false when the mode does not exist.
bool CombiModeOf(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWPartInfo* part, std::uint32_t modeID,
                 std::uint32_t& bits, std::uint32_t& filter) {
  // A null database, part, mode or info ends in false with both outputs untouched, so callers must
  // set them beforehand or choose a substitute themselves.
  Hwinfo_ns::IHWPartMode* mode = database && part ? database->GetPartMode(part, modeID) : nullptr;
  Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
  if (!info) return false;
  bits = info->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits");
  filter = info->GetPropertyManager()->GetPropertyUInt32(L"BitFilter");
  return true;
}

// Accepts null on either side and then reports false. Wiring that the part prescribes passes
// automatic as true; restored user connections pass false.
bool ConnectUnits(TIOUnit* unit, std::uint16_t port, TIOUnit* partner, std::uint16_t partnerPort,
                  bool automatic) {
  return unit && partner && unit->ConnectPart(port, partner, partnerPort, automatic);
}

std::uint32_t CombiKindOf(TIOUnit* unit) { return unit ? unit->GetUnitKind() : 0; }

// A unit of the list that can still be deleted: one that is being deleted already (two units
// that name each other as sub-units) is left to the deletion under way.
TIOUnit* DeletableUnitIn(IBOBaseVector* units, std::uint32_t id, TIOUnit* self) {
  // The ID is looked up in the list at the time of the call, so an ID whose unit has meanwhile
  // gone gives null instead of a stale pointer.
  IBlockObject* object = units ? units->GetByID(id) : nullptr;
  auto* unit = object && IBlockObject::IsBlockObject(object, "TIOUnit::DeleteDependents")
                   ? dynamic_cast<TIOUnit*>(object)
                   : nullptr;
  return unit && unit != self && !unit->GetBusy() ? unit : nullptr;
}

// Unlike DeletableUnitIn, this also returns a busy unit or the calling unit itself, so callers
// that must not touch themselves compare the result with this.
TIOUnit* DependentUnitIn(IBOBaseVector* units, std::uint32_t id) {
  IBlockObject* object = units ? units->GetByID(id) : nullptr;
  return object && IBlockObject::IsBlockObject(object, "TIOUnit::InitDependents")
             ? dynamic_cast<TIOUnit*>(object)
             : nullptr;
}

}  // namespace

void TIOUnit::InitComponents(Hwinfo_ns::IHWPartInfo* part) { InitDependents(part, false); }

void TIOUnit::InitSubUnits(Hwinfo_ns::IHWPartInfo* part) { InitDependents(part, true); }

// Rebuilds one kind of dependent unit in three steps: clean up the ID list against the part's
// combis, build or update one unit per combi, then make the user's connections again. It recurses
// through the units it updates, and DepthGuard bounds that recursion.
void TIOUnit::InitDependents(Hwinfo_ns::IHWPartInfo* part, bool subUnits) {
  // A unit with a reserved ID gets no dependents; leaving here also avoids an undo entry.
  if (HasReservedID()) return;
  DepthGuard depth;
  const struct {
    bool subUnits;
    const wchar_t* initLabel;
    const wchar_t* deleteLabel;
  } kind = subUnits ? decltype(kind){true, L"Init Sub-Units", L"Delete Sub-Unit"}
                    : decltype(kind){false, L"Init Components", L"Delete Component-Unit"};
  // A reference, so the clean-up below edits the unit's own list. The undo state is therefore
  // saved first.
  TBVVector<std::uint32_t>& ids = kind.subUnits ? subUnits_ : components_;
  SaveUndo(kind.initLabel, L"", L"", &ids);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  IBaseDevice* device = GetDevice();
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  TObjectsList list;
  // Without a database or part the list stays empty. No combi then matches, and the clean-up
  // removes all dependent units of this kind.
  if (database && part) {
    if (kind.subUnits) database->ListSubParts(part, modeBits_, list);
    else database->ListComponents(part, modeBits_, list);
  }
  const std::vector<Combi> combis = CombisOf(list);
  std::set<std::uint32_t> combiIDs;
  for (const Combi& combi : combis) combiIDs.insert(combi.id);

  // Clean-up: kept units lose their connections, units without a combi go; the user's
  // connections of both are remembered.
  TUserConnectionMap remapped;
  // The two maps have different keys. The first uses a port of this unit, the second the dependent
  // unit's ID together with its port, because such a connection has to find its way back to that
  // unit or to its replacement.
  TUserConnectionMap straight;
  // The index advances only past kept entries. Deleting entry i moves the next one into its place,
  // so stepping on as well would skip it.
  for (std::uint32_t i = 0; i < ids.Size();) {
    const std::uint32_t id = ids.GetValueAt(i);
    TIOUnit* unit = DependentUnitIn(units, id);
    // An ID that finds no unit, or finds this unit itself, is only dropped from the list; nothing
    // is deleted for it.
    if (unit && unit != this) {
      // Must come before RemoveConnects and the deletion, both of which destroy the connections
      // being recorded.
      unit->CollectUserConnections(&remapped, true);
      unit->CollectUserConnections(&straight, false);
      const std::uint16_t number = kind.subUnits ? unit->childId_ : unit->componentID_;
      // A kept unit loses its wiring too, so that the build step can connect it afresh from the
      // combis without leftovers of the former part or mode.
      if (combiIDs.count(number)) {
        unit->RemoveConnects();
        ++i;
        continue;
      }
      if (units) SaveUndo(kind.deleteLabel, L"", L"", dynamic_cast<IBlockObject*>(units));
      // The device does the deletion when there is one; the parent's list is used directly only
      // without it.
      if (device) device->DeleteIOUnit(id);
      else if (units) units->DeleteObject(unit);
    }
    ids.Delete(static_cast<int>(i));
  }

  // Build: one unit per combi, existing ones kept.
  for (const Combi& combi : combis) {
    const std::uint32_t type = combi.Get(L"TypeID");
    Hwinfo_ns::IHWPartInfo* subPart = database ? database->GetPartInfo(type) : nullptr;
    const std::wstring label = combi.Label();
    // Combi 0 stands for this unit itself, so it must name this unit's type. Otherwise the mode
    // and ports of a different type would be written to it.
    if (combi.id == 0 && type != typeID_) {
      ComponentLog().PrintMessage(
          0x2003, L"TIOUnit::InitDependents - unit %u: combi 0 names type %u, the unit is %u",
          GetID(), type, typeID_);
      continue;
    }
    TIOUnit* unit = kind.subUnits ? FindSubUnitOrComponent(static_cast<std::uint16_t>(combi.id))
                                  : FindComponent(static_cast<std::uint16_t>(combi.id));
    if (unit == this) {
      // Combi 0 is the unit itself: only its mode, identity and connections are written.
    } else if (unit) {
      // When SetTypeID returns false, the unit's own components and sub-units are rebuilt from
      // here: for a sub-unit from the part it holds, for a component from the combi's part. The
      // label is written only when SetTypeID returns true.
      if (!unit->SetTypeID(type)) {
        Hwinfo_ns::IHWPartInfo* nested = kind.subUnits ? unit->GetPartInfo() : subPart;
        if (nested) {
          unit->InitComponents(nested);
          unit->InitSubUnits(nested);
        }
      } else if (!label.empty()) {
        unit->SetLabel(label);
      }
    } else {
      // The count includes the current call, so the outermost rebuild has depth 1. Depths 1 to 8
      // may make units and depth 9 may not; units that already exist are still updated there.
      if (combiDepth > kMaxCombiDepth) {
        ComponentLog().PrintMessage(
            0x2002,
            L"TIOUnit::InitDependents - unit %u: combi %u of type %u nests deeper than %d "
            L"levels and is not made",
            GetID(), combi.id, type, kMaxCombiDepth);
        continue;
      }
      // No mode of its own: the new unit starts in its part's default mode.
      const std::uint32_t defaultBits = subPart ? subPart->GetDefaultModeBits() : 0;
      // The combi's number goes in as either component or sub-unit number, with 0 for the other,
      // and this unit's ID is passed as the owner.
      IIOUnit* made = device ? device->InsertIOUnit(type, 0, defaultBits, 0xFFFFFFFF,
                                                    kind.subUnits ? 0 : combi.id,
                                                    kind.subUnits ? combi.id : 0, GetID())
                             : nullptr;
      unit = made ? dynamic_cast<TIOUnit*>(made) : nullptr;
      // Without a device, or when the insertion fails, the rest of this combi is skipped, since
      // everything below needs a unit.
      if (!unit) continue;
      if (!label.empty()) unit->SetLabel(label);
    }

    // The mode is written to new units, kept units and, for combi 0, to this unit alike. A mode
    // that the part doesn't have writes 0 for both values.
    std::uint32_t bits = 0;
    std::uint32_t filter = 0;
    if (CombiModeOf(database, subPart, combi.Get(L"ModeID"), bits, filter))
      unit->SetModeBits(bits, filter);
    else unit->SetModeBits(0, 0);

    // The partner is named by its number within this unit, not by a unit ID. With Unit2ID 2,
    // PortID 5 and Port2ID 1, port 5 of the combi's unit goes to port 1 of the unit numbered 2. A
    // partner that isn't found is passed over without a retry, so the order of the combis matters.
    auto connect = [&](const wchar_t* partnerName, const wchar_t* portName,
                       const wchar_t* port2Name) {
      TIOUnit* partner = FindSubUnitOrComponent(static_cast<std::uint16_t>(combi.Get(partnerName)));
      const auto port = static_cast<std::uint16_t>(combi.Get(portName));
      if (port != 0 && partner)
        ConnectUnits(unit, port, partner, static_cast<std::uint16_t>(combi.Get(port2Name)), true);
    };
    if (kind.subUnits) {
      unit->SetPropertyUInt16(L"ChildId", static_cast<std::uint16_t>(combi.id));
      unit->SetMixer(mixer_);
      // Ties the sub-unit to this unit and gives its key, display and encoder offsets. They are
      // all set before RefreshCachedValues runs.
      unit->metaUnitId_ = static_cast<std::uint16_t>(GetID());
      unit->metaKeyOffset_ = static_cast<std::uint16_t>(combi.Get(L"KeyOffset"));
      unit->metaDisplayOffset_ = static_cast<std::uint16_t>(combi.Get(L"DisplayOffset"));
      unit->metaEncoderOffset_ = static_cast<std::uint16_t>(combi.Get(L"EncoderOffset"));
      unit->RefreshCachedValues();
      // The sub-unit's value is derived from this unit's pFader_, so for combi 0 the unit must not
      // overwrite the base that the others are reckoned from.
      if (unit != this)
        unit->SetPropertyUInt8(L"PFader", GetSubUnitPFader(unit->childId_, pFader_));
      connect(L"Unit2ID", L"PortID", L"Port2ID");
      connect(L"Unit2IDB", L"PortIDB", L"Port2IDB");
    } else {
      // The component number and the package's unit ID together are what FindComponent matches a
      // unit by on the next rebuild.
      unit->SetPropertyUInt16(L"ComponentID", static_cast<std::uint16_t>(combi.id));
      unit->SetPropertyUInt16(L"PackageID", static_cast<std::uint16_t>(GetID()));
      connect(L"Unit2ID", L"PortID", L"Port2ID");
      connect(L"Unit2IDB", L"PortIDB", L"Port2IDB");
      unit->SetPropertyUInt8(L"MixerID", mixer_);
    }
  }
  // Comes last because a user connection may lead to any of the units built above, which must have
  // their types and modes by then.
  RestoreUserConnections(remapped, straight);
}

// Number 0 is the unit itself. Other numbers are searched for among all units of the parent, and a
// match needs both this unit's ID as package and the component number, as different packages may
// use the same numbers. Null when there is none.
TIOUnit* TIOUnit::FindComponent(std::uint16_t componentID) {
  if (componentID == 0) return this;
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (unit && unit != this && unit->packageID_ == GetID() && unit->componentID_ == componentID)
      return unit;
  }
  return nullptr;
}

// ---- user connections

std::uint32_t TIOUnit::CollectUserConnections(TUserConnectionMap* map, bool remapped) {
  std::uint32_t count = 0;
  Qrbutil_ns::TBAutoLock lock(ports_->GetConnects().GetLockObject(), false,
                              QRB_LOCK_SITE("TIOUnit::CollectUserConnections"));
  for (std::uint32_t i = 0; i < ports_->GetConnects().Size(); ++i) {
    auto* connect = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByIndex(i));
    // Connections marked as automatic are left out: they follow from the part's combis and are
    // made again by the build step.
    if (!connect || connect->GetPropertyUInt8(L"AutoConnected") != 0) continue;
    const auto mapped = static_cast<std::uint16_t>(connect->GetPropertyUInt32(L"MappedPort"));
    const auto own = static_cast<std::uint16_t>(connect->GetID());
    const TUnitItemIdent peer = connect->GetRemoteIdent();
    const TBUnitItemIdent peerIdent(peer.unit, peer.port, UNIT_ITEM_UNIT_OR_PORT, nullptr,
                                    peer.device);
    // A connection is straight when its own port and mapped port agree, and remapped when they
    // differ. Each call handles one sort, so a full collection takes two calls; with a null map it
    // only counts.
    if (!remapped && own == mapped) {
      ++count;
      // The unit ID takes the upper 16 bits and the port the lower: unit 5 with port 3 gives
      // 0x50003. RestoreUserConnections splits the key the same way.
      if (map) (*map)[(GetID() << 16) | mapped] = peerIdent;
    } else if (remapped && own != mapped) {
      ++count;
      // Keyed by the mapped port alone, which is restored as a port of the owning unit. If two
      // connections share a mapped port, the later one replaces the earlier in the map, though
      // both are counted.
      if (map) (*map)[mapped] = peerIdent;
    }
  }
  return count;
}

// Remapped connections go back to this unit's own ports, straight ones to the dependent unit they
// came from or to the one that a user option names. Connections whose peer no longer exists are
// dropped.
void TIOUnit::RestoreUserConnections(TUserConnectionMap& remapped, TUserConnectionMap& straight) {
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  for (const auto& [mappedPort, peerIdent] : remapped) {
    TIOUnit* peer = DependentUnitIn(units, peerIdent.GetUnit());
    // The rebuilt unit may no longer have this port, in which case the connection is dropped.
    if (peer && GetInterfaceAtPort(mappedPort) != nullptr)
      ConnectUnits(peer, peerIdent.GetPort(), this, static_cast<std::uint16_t>(mappedPort),
                   false);
  }
  for (const auto& [key, peerIdent] : straight) {
    TIOUnit* peer = DependentUnitIn(units, peerIdent.GetUnit());
    if (!peer) continue;
    // Null when the clean-up deleted the unit; the key still tells which port was used.
    TIOUnit* former = DependentUnitIn(units, key >> 16);
    TIOUnit* chosen = former;
    bool applied = false;
    // An option is a pair of numbers, from and to. The pair {1, 2} moves a connection of the
    // surviving unit numbered 1 to unit 2; {0, 2} gives unit 2 a connection whose former unit is
    // gone.
    for (auto it = GetUserConnectionOptions().begin(); it != GetUserConnectionOptions().end(); ++it) {
      TIOUnit* target = FindSubUnitOrComponent(static_cast<std::uint16_t>(it->second));
      const bool fromFresh = it->first == 0 && target && !former;
      const bool fromFormer =
          former && FindSubUnitOrComponent(static_cast<std::uint16_t>(it->first)) == former;
      if (!fromFresh && !fromFormer) continue;
      chosen = target;
      applied = true;
      // Each option serves one connection.
      GetUserConnectionOptions().erase(it);
      // The erase invalidates the iterator, so the loop has to end here.
      break;
    }
    // Without an option the connection returns to its former unit, if that survived. If an option
    // applied but its target doesn't exist, the connection is dropped.
    if ((applied || former) && chosen)
      ConnectUnits(peer, peerIdent.GetPort(), chosen, static_cast<std::uint16_t>(key & 0xFFFF),
                   false);
  }
}

// Writing the value already there counts as success; false means that there is no such connection
// or that the property was refused. A port that differs from the connection's ID makes it a
// remapped one for CollectUserConnections.
bool TIOUnit::SetMappedPort(std::uint32_t connectionID, std::uint16_t port) {
  auto* connect = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByID(connectionID));
  return connect && connect->SetPropertyUInt16(L"MappedPort", port) >= PROP_SET_UNCHANGED;
}

void TIOUnit::RemoveConnects() {
  SaveUndo(L"Remove Connects", L"", L"", &ports_->GetConnects());
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  // Always takes the first entry until none is left. The size is read again under the lock on each
  // pass, because the lock is free in between and the list may have changed.
  for (;;) {
    TUnitItemIdent peer;
    {
      // The list's lock is let go before the peer's list is touched: two units never hold each
      // other's locks in opposite order.
      Qrbutil_ns::TBAutoLock lock(ports_->GetConnects().GetLockObject(), true,
                                  QRB_LOCK_SITE("TIOUnit::RemoveConnects"));
      if (ports_->GetConnects().Size() == 0) break;
      auto* connect = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByIndex(0));
      // Copied out before the entry is deleted, as the peer is needed after the lock is released.
      if (connect) peer = connect->GetRemoteIdent();
      ports_->GetConnects().Delete(0);
    }
    TIOUnit* peerUnit = DependentUnitIn(units, peer.unit);
    if (!peerUnit || peerUnit == this) continue;
    // The peer's record of this wiring goes with it.
    if (const std::uint32_t peerPort = peerUnit->GetPortOf(this))
      peerUnit->DisconnectPort(peerPort);
  }
}

void TIOUnit::RemoveSubUnits() {
  SaveUndo(L"Remove Unit Sub-Units", L"", L"", &subUnits_);
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  if (units) SaveUndo(L"Remove Sub-Unit", L"", L"", dynamic_cast<IBlockObject*>(units));
  IBaseDevice* device = GetDevice();
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < subUnits_.Size(); ++i) ids.push_back(subUnits_.GetValueAt(i));
  // The IDs are copied and the list emptied before the first deletion, so that nothing a deletion
  // sets off can disturb the loop or find the units still listed here. Each ID is looked up again
  // in its turn, since an earlier deletion may have taken that unit along.
  subUnits_.Clear();
  for (std::uint32_t id : ids)
    if (DeletableUnitIn(units, id, this) && device) device->DeleteIOUnit(id);
}

// Works like RemoveSubUnits on the component list, but saves no undo state itself.
void TIOUnit::DeleteComponents() {
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  IBaseDevice* device = GetDevice();
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < components_.Size(); ++i) ids.push_back(components_.GetValueAt(i));
  components_.Clear();
  for (std::uint32_t id : ids)
    if (DeletableUnitIn(units, id, this) && device) device->DeleteIOUnit(id);
}

// ---- related units

void TIOUnit::InitRelatedParts(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo* previous) {
  if (HasReservedID()) return;
  DepthGuard depth;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  IBaseDevice* device = GetDevice();
  if (!database || !part) return;
  TObjectsList currentList;
  database->ListRelatedParts(part, modeBits_, currentList);
  std::set<std::uint32_t> previousIDs;
  Hwinfo_ns::IHWPartInfo* previousPart =
      previous && previous->typeID != 0 ? database->GetPartInfo(previous->typeID) : nullptr;
  // A previous mode of 0 counts as having had no related parts, so no combi can then be found in
  // both lists.
  if (previousPart && previous->modeBits != 0) {
    TObjectsList previousList;
    database->ListRelatedParts(previousPart, previous->modeBits, previousList);
    for (const Combi& combi : CombisOf(previousList)) previousIDs.insert(combi.id);
  }
  const std::uint32_t ownKind = CombiKindOf(this);
  for (const Combi& combi : CombisOf(currentList)) {
    const std::uint32_t type = combi.Get(L"TypeID");
    Hwinfo_ns::IHWPartInfo* related = database->GetPartInfo(type);
    if (!related) continue;
    const bool bothLists = previousIDs.count(combi.id) != 0;
    const auto port = static_cast<std::uint16_t>(combi.Get(L"PortID"));
    const auto port2 = static_cast<std::uint16_t>(combi.Get(L"Port2ID"));
    if (TIOUnit* connected = GetUnitAtPort(port2)) {
      const std::uint32_t kind = CombiKindOf(connected);
      if (connected->GetTypeID() == type && connected->GetModeBits() == combi.Get(L"ModeID"))
        continue;
      // These partners keep the port even though they differ from the combi: kinds 1, 2 and 14 on
      // a unit of kind 5, and kind 13 on any unit. Others are disconnected, not deleted, to free
      // the port.
      if ((ownKind == 5 && (kind == 2 || kind == 1 || kind == 14)) || kind == 13) continue;
      DisconnectUnit(connected);
    }
    // Adopt a compatible unit before a new one is made.
    TIOUnit* unit = nullptr;
    if (device) {
      TObjectsList candidates;
      device->ListCompatibleUnits(port2, this, &candidates, false);
      // True when this unit's type stayed the same, for instance when only its mode changed.
      const bool previousType = previous && typeID_ == previous->typeID;
      for (std::uint32_t i = 0; i < candidates.Count() && !unit; ++i) {
        // Each entry names a unit and its port as one ident, unit high and port low.
        const TUnitItemIdent ident(
            static_cast<std::uint32_t>(candidates.GetItemConst(i).GetValue()));
        TIOUnit* candidate = DependentUnitIn(dynamic_cast<IBOBaseVector*>(GetParent()), ident.unit);
        if (!candidate || candidate == this) continue;
        const bool sameType = candidate->GetTypeID() == type && ident.port == port;
        // The first match wins. Either the candidate already has the wanted type and port, or this
        // unit kept its type and the combi was in the previous list too; then a candidate of
        // another type is taken as well and converted below.
        if (sameType || (previousType && bothLists)) unit = candidate;
      }
    }
    if (unit) {
      // Bit 0 of the options leaves an adopted unit's type and mode alone: a value of 3 has it
      // set, a value of 2 doesn't.
      if ((combi.Get(L"Options") & 1u) == 0) {
        const std::uint32_t modeID = combi.Get(L"ModeID");
        unit->SetTypeID(type, &modeID);
      }
    } else {
      if (combiDepth > kMaxCombiDepth) {
        ComponentLog().PrintMessage(
            0x2002,
            L"TIOUnit::InitRelatedParts - unit %u: related part %u of type %u nests deeper "
            L"than %d levels and is not made",
            GetID(), combi.id, type, kMaxCombiDepth);
        continue;
      }
      std::uint32_t bits = 0;
      std::uint32_t filter = 0;
      // Without that mode the part's default mode stands in for "no mode".
      if (!CombiModeOf(database, related, combi.Get(L"ModeID"), bits, filter))
        bits = related->GetDefaultModeBits();
      // Unlike a sub-unit or component, a related unit gets no combi number and no owner here. The
      // connections made below tie it to this unit, and RemoveRelatedParts finds it through them.
      IIOUnit* made = device ? device->InsertIOUnit(type, 0, bits, 0xFFFFFFFF) : nullptr;
      unit = made ? dynamic_cast<TIOUnit*>(made) : nullptr;
      if (!unit) continue;
      const std::wstring label = combi.Label();
      if (!label.empty()) unit->SetLabel(label);
    }
    // PortID belongs to the related unit and Port2ID to this one. Both must be given, and the same
    // goes for the second pair.
    if (port != 0 && port2 != 0) ConnectUnits(unit, port, this, port2, true);
    const auto portB = static_cast<std::uint16_t>(combi.Get(L"PortIDB"));
    const auto port2B = static_cast<std::uint16_t>(combi.Get(L"Port2IDB"));
    if (portB != 0 && port2B != 0) ConnectUnits(unit, portB, this, port2B, true);
    const std::uint32_t relatedKind = CombiKindOf(unit);
    if (ownKind == 5 && (relatedKind == 14 || relatedKind == 2 || relatedKind == 1)) {
      unit->SetPropertyUInt8(L"MixerID", mixer_);
      unit->SetPropertyUInt8(L"PFader", GetSubUnitPFader(unit->childId_, pFader_));
    }
  }
}

// Deletes connected units whose type was related to the previous part or mode and has dropped out
// of the present list. With keepCurrent false the present list stays empty, so every former entry
// counts as dropped.
void TIOUnit::RemoveRelatedParts(const TPrevTypeInfo& previous, bool keepCurrent) {
  if (HasReservedID()) return;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* previousPart =
      database && previous.typeID != 0 ? database->GetPartInfo(previous.typeID) : nullptr;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!previousPart || !part) return;
  TObjectsList currentList;
  if (keepCurrent) database->ListRelatedParts(part, modeBits_, currentList);
  TObjectsList oldList;
  if (previous.modeBits != 0) database->ListRelatedParts(previousPart, previous.modeBits, oldList);
  std::set<std::uint32_t> goneTypes;
  for (std::uint32_t i = 0; i < oldList.Count(); ++i) {
    const TListObject& entry = oldList.GetItemConst(i);
    bool listedNow = false;
    // An entry is still listed only if both its value and its sub-value agree.
    for (std::uint32_t j = 0; j < currentList.Count() && !listedNow; ++j)
      listedNow = currentList.GetItemConst(j).GetValue() == entry.GetValue() &&
                  currentList.GetItemConst(j).GetSubValue() == entry.GetSubValue();
    if (listedNow) continue;
    Hwinfo_ns::IHWInfo* info = entry.GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (info) goneTypes.insert(info->GetPropertyManager()->GetPropertyUInt32(L"TypeID"));
  }
  if (goneTypes.empty()) return;
  auto* units = dynamic_cast<IBOBaseVector*>(GetParent());
  // Collected before anything is deleted, because deletions change the connection list being read.
  // The set also holds a unit only once when it is wired through several ports.
  std::set<std::uint32_t> doomed;  // ascending: the lowest ID goes first
  for (std::uint32_t i = 0; i < ports_->GetConnects().Size(); ++i) {
    auto* connect = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByIndex(i));
    TIOUnit* peer = connect ? DependentUnitIn(units, connect->GetRemoteUnit()) : nullptr;
    if (peer && peer != this && !peer->GetBusy() && goneTypes.count(peer->GetTypeID()))
      doomed.insert(peer->GetID());
  }
  IBaseDevice* device = GetDevice();
  for (std::uint32_t id : doomed)
    if (DeletableUnitIn(units, id, this) && device) device->DeleteIOUnit(id);
}

}  // namespace Mpd_ns
