// What may be mounted on the console and where: the console mount ports of a part type, the
// modes of the console's type that keep its modules, and the controller ports that serve the
// net slots of its modules.
#include <algorithm>
#include <deque>
#include <vector>
#include <string>

#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbconsoleeditctrlr_ns {

using Mpd_ns::IBaseDevice;
using Mpd_ns::IIOUnit;
using Mpd_ns::TIOUnit;
using Mpd_ns::TUnitItemIdent;
using namespace Unitslink_ns;

namespace {

// The first three keys are matched whole, as interface filters or part constants, while the net
// slot key ends in a wildcard and goes through ListInterfacesOfType.
constexpr const wchar_t* kCecPortMount = L"RESOURCE.MOUNT";
constexpr const wchar_t* kCecPortProvided = L"RESOURCE.ASSIGN_MOD_PROVIDED";
constexpr const wchar_t* kCecPortRequired = L"RESOURCE.ASSIGN_MOD_REQUIRED";
constexpr const wchar_t* kCecPortNetSlot = L"MXNetSlot*";

// Null gives 0, so an ident built from a missing unit carries unit 0. Callers that need to tell
// the two apart test the pointer or a flag first.
std::uint16_t CecPortUnitNumber(IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// Accepts null, so callers fetch the database before they check the unit. The result can still be
// null when the model has none either, which is why they test it as well.
Hwinfo_ns::IHWInfoDB* CecPortDB(IIOUnit* unit) {
  Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  return db ? db : Mpd_ns::GetModelHWInfoDB();
}

// Gives null when the list entry carries some other kind of hardware info. Callers skip such
// entries instead of casting blindly.
Hwinfo_ns::IHWInterface* CecPortInterface(const Bo_ns::TListObject& item) {
  return dynamic_cast<Hwinfo_ns::IHWInterface*>(item.GetHWInfo<Hwinfo_ns::IHWInfo>());
}

// A constant counts as defined only if it has a value and that value is not 0x7fffffff. Both db
// and unit must be non-null here.
bool CecPortDefines(Hwinfo_ns::IHWInfoDB* db, IIOUnit* unit, const wchar_t* resource) {
  const Hwinfo_ns::TConstValue value = db->GetPartConst(unit->GetTypeID(), unit->GetModeBits(), resource);
  return value.HasValue() && value.Value != 0x7fffffff;
}

// The console's sub-units that provide controller ports.
std::vector<TIOUnit*> CecPortControllerSubUnits(IIOUnit* console, Hwinfo_ns::IHWInfoDB* db) {
  // Stays empty when the console is not a TIOUnit or there is no database, so callers can loop
  // over the result without a check of their own.
  std::vector<TIOUnit*> found;
  auto* own = dynamic_cast<TIOUnit*>(console);
  if (!own || !db) return found;
  for (TIOUnit* sub : own->ListSubUnits())
    if (sub && CecPortDefines(db, sub, kCecPortProvided)) found.push_back(sub);
  return found;
}

// The port options "CNTRLR_PORTS_ID%u_P%u" of the target port: the console's, else the target's.
void CecPortOptions(Hwinfo_ns::IHWInfoDB* db, IIOUnit* console, IIOUnit* target, std::uint32_t port,
                    Bo_ns::TObjectsList& options, bool withTargetPart) {
  // The key joins the target's child id and port: child 2 with port 5 gives "CNTRLR_PORTS_ID2_P5".
  // The port must already be the target's own number, not the one its parent uses.
  const std::wstring key = Platform::FormatW(L"CNTRLR_PORTS_ID%u_P%u", static_cast<unsigned>(target->GetChildId()), port);
  db->ListPartOptions(console->GetPartInfo(), console->GetModeBits(), key, options);
  // The fallback runs only if the whole list is empty, not just if the console added nothing.
  // Callers must therefore pass a cleared or new list, or leftovers would suppress it.
  if (options.Count() == 0 && withTargetPart && target->GetPartInfo())
    db->ListPartOptions(target->GetPartInfo(), target->GetModeBits(), key, options);
}

// The console and the units joined to it over mount connections, directly or through other
// units: the device's resource cloud, which a device answers only once it has been fitted;
// else the units found at the mount interfaces, unit by unit.
void CecPortMountCloud(IBaseDevice* device, IIOUnit* console, Hwinfo_ns::IHWInfoDB* db, Bo_ns::TObjectsList& cloud) {
  // The caller may have put entries in the list already, as GetConsoleModuleControllerPorts does
  // with the sub-units. Only growth of the count shows that the device answered.
  const std::uint32_t before = cloud.Count();
  device->GetResourceCloud(CecPortUnitNumber(console), &cloud, kCecPortMount, true);
  if (cloud.Count() != before) return;
  // Walks the mount graph with an explicit stack. The console goes in first, so it is part of the
  // result and callers that want only its modules have to skip it.
  std::vector<IIOUnit*> pending{console};
  std::vector<IIOUnit*> seen;
  while (!pending.empty()) {
    IIOUnit* unit = pending.back();
    pending.pop_back();
    // Mount connections can be seen from both ends, so without the seen list two joined units
    // would push each other forever. The size test also ends the growth: once 257 units are
    // recorded, the rest of the stack is drained unread.
    if (std::find(seen.begin(), seen.end(), unit) != seen.end() || seen.size() > 256) continue;
    seen.push_back(unit);
    cloud.Add(Bo_ns::TListObject(static_cast<std::int32_t>(CecPortUnitNumber(unit)), unit->GetUnitName()));
    // A unit without part info is still listed, but its ports cannot be looked up, so the walk
    // does not go past it.
    if (!unit->GetPartInfo()) continue;
    Bo_ns::TObjectsList mounts(nullptr, L"COEC_MNTCLD_IFS");
    db->ListInterfaces(unit->GetPartInfo(), unit->GetModeBits(), kCecPortMount, mounts, nullptr);
    for (std::uint32_t i = 0; i < mounts.Count(); ++i) {
      IIOUnit* peer = unit->GetUnitAtPort(static_cast<std::uint32_t>(mounts.GetItemConst(i).GetValue()));
      // Peers with a non-zero child id are sub-units and are not followed; only whole units join
      // the cloud.
      if (peer && peer != unit && peer->GetChildId() == 0) pending.push_back(peer);
    }
  }
}

}  // namespace

// ---- compatible units and modes

void TQRBConsoleEditCtrlr::GetCompatibleUnitsOfPart(std::uint32_t partType, std::uint32_t modeBits,
                                                    const std::wstring& /*resource*/, TUnitItemIdentList& list) {
  // The part type need not belong to a mounted unit: its interfaces come from the database for the
  // given mode bits, and each console mount is then tried against them.
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(FConsoleUnit);
  Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(partType) : nullptr;
  if (!FConsoleUnit || !part) return;
  Bo_ns::TObjectsList interfaces(this, L"COEC_GTCNCTBLUPSPT_IFNPT");
  db->ListInterfaces(part, modeBits, kCecPortMount, interfaces, nullptr);
  // As the database types them (see FilterInterchangeTypes).
  Hwinfo_ns::IUnitPortManager* context = nullptr;
  const std::uint8_t device = GetDevice() ? static_cast<std::uint8_t>(GetDevice()->AsMPO()->AsBO()->GetID()) : 0;
  for (std::uint32_t m = 0; m < FConsMntIFs.Count(); ++m) {
    Hwinfo_ns::IHWInterface* mount = CecPortInterface(FConsMntIFs.GetItemConst(m));
    for (std::uint32_t i = 0; mount && i < interfaces.Count(); ++i) {
      Hwinfo_ns::IHWInterface* own = CecPortInterface(interfaces.GetItemConst(i));
      // The candidate's interface asks whether it fits the console mount, and the first fit is
      // enough. The break below then moves on to the next mount, so one mount yields at most one
      // ident however many interfaces match.
      if (!own || !own->CanConnectTo(mount, context, 0)) continue;
      const TUnitItemIdent ident(device, CecPortUnitNumber(FConsoleUnit),
                                 static_cast<std::uint16_t>(FConsMntIFs.GetItemConst(m).GetValue()));
      // The list may hold idents from earlier calls for other part types, so a mount already
      // present is not added twice.
      if (std::find(list.begin(), list.end(), ident) == list.end()) list.push_back(ident);
      break;
    }
  }
}

// Rewrites the list in place: mode entries go in, are turned into the type-and-mode form the
// filter takes, and come back as the modes that passed. If the filter fails, the entries are left
// in that intermediate form.
bool TQRBConsoleEditCtrlr::FilterConsoleModes(IIOUnit* unit, Bo_ns::TObjectsList& modes) {
  if (!unit) return false;
  for (std::uint32_t i = 0; i < modes.Count(); ++i) {
    Bo_ns::TListObject& entry = modes.GetItem(i);
    // The mode bits move to the sub-value before the value is overwritten with the type ID; the
    // reverse order would lose them. An entry with value 4 and sub-value 1 ends with sub-value 5
    // and the unit's type ID as value.
    entry.SetSubValue(entry.GetSubValue() | entry.GetValue());
    entry.SetValue(static_cast<std::int32_t>(unit->GetTypeID()));
  }
  Bo_ns::TObjectsList interfaces(this, L"COEC_FLTMDS_IFS");
  // The mount interfaces must be collected first, because the criteria are built from them.
  UpdateMountInterfaces(unit, interfaces);
  TConsoleCriterionList criteria;
  BuildCriterionList(unit, nullptr, criteria, interfaces);
  Bo_ns::TObjectsList found(this, L"COEC_FLTMDS_RES");
  if (!FilterInterchangeTypes(unit, criteria, found, GetItemStatusMask(), false, &AsyncExecDummy(), modes))
    return false;
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(unit);
  // Cleared only now, since the filter has just read this list as its input.
  modes.Clear();
  for (std::uint32_t i = 0; i < found.Count(); ++i) {
    const Bo_ns::TListObject& entry = found.GetItemConst(i);
    Hwinfo_ns::IHWPartMode* mode =
        db && unit->GetPartInfo() ? db->GetPartMode(unit->GetPartInfo(), static_cast<std::uint32_t>(entry.GetSubValue()))
                                  : nullptr;
    Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
    // The block object's ID identifies the mode where there is one; otherwise the mode bits take
    // its place, so an entry is kept even when the database has no such mode.
    const std::int32_t id =
        info && info->GetBlockObject() ? static_cast<std::int32_t>(info->GetBlockObject()->GetID()) : entry.GetSubValue();
    modes.Add(Bo_ns::TListObject(info, id, entry.GetCaption()));
  }
  return true;
}

// ---- controller ports

std::uint32_t TQRBConsoleEditCtrlr::GetSelectedUnitNetSlotPort() {
  // Port 0 means "no port" here and in the callers, so it also answers for no selection, no
  // database and a module without a net slot. With several net slots, the first one listed is
  // used.
  IIOUnit* unit = GetSelectedUnit();
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(unit);
  if (!unit || !db || !unit->GetPartInfo()) return 0;
  Bo_ns::TObjectsList slots(this, L"COEC_NETSLOT_IFS");
  db->ListInterfacesOfType(unit->GetPartInfo(), unit->GetModeBits(), kCecPortNetSlot, slots);
  return slots.Count() ? static_cast<std::uint32_t>(slots.GetItemConst(0).GetValue()) : 0;
}

// Finds the port that the console would connect automatically for a mount port, expressed as the
// providing unit and that unit's own port number. Use the outputs only on true, or test unit: when
// the mapping fails, port may be non-zero while unit is null.
bool TQRBConsoleEditCtrlr::StandardControllerPort(std::uint32_t mountPort, IIOUnit*& unit, std::uint32_t& port) {
  unit = nullptr;
  port = 0;
  auto* console = dynamic_cast<TIOUnit*>(FConsoleUnit);
  if (!console || mountPort == 0) return false;
  port = console->GetFirstAutoConnectPort(mountPort);
  if (port == 0) return false;
  // MapPortToUnit takes the port by reference and can replace the console's number with the
  // sub-unit's, so port must be read after this call.
  unit = console->MapPortToUnit(port);
  return unit != nullptr;
}

// Collects the ports the selected module could use, including the one it uses now, and returns how
// many were appended to offers. Entries already there are kept and also block duplicates.
std::uint32_t TQRBConsoleEditCtrlr::GetConsoleModuleControllerPorts(Bo_ns::TObjectsList& offers) {
  IBaseDevice* device = GetDevice();
  IIOUnit* module = GetSelectedUnit();
  const std::uint32_t mountPort = FConsoleIdent->GetPort();
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(FConsoleUnit);
  if (!FConsoleUnit || !device || !module || mountPort == 0 || !db) return 0;
  const std::uint32_t before = offers.Count();
  Bo_ns::TObjectsList interfaces(this, L"COEC_GTCONSMDCTLRPTS_IFS");
  Bo_ns::TObjectsList options(this, L"COEC_GTCONSMDCTLRPTS_PTS");
  Bo_ns::TObjectsList subParts(this, L"COEC_GTCONSMDCTLRPTS_SBPTS");
  Bo_ns::TObjectsList controllers(this, L"COEC_GTCONSMDCTLRPTS_CTRLS");
  IIOUnit* standardUnit = nullptr;
  std::uint32_t standardPort = 0;
  // The result can be ignored: without a standard port standardUnit stays null, which no target
  // equals, so no caption gets the suffix.
  StandardControllerPort(mountPort, standardUnit, standardPort);
  const std::uint32_t netSlot = GetSelectedUnitNetSlotPort();
  Hwinfo_ns::IHWInterface* netInterface = netSlot ? module->GetInterfaceAtPort(netSlot) : nullptr;
  // Sub-units of the console come before the mounted units. A port reachable through both routes
  // is offered once, because the duplicate test below compares the mapped unit and port.
  for (TIOUnit* sub : CecPortControllerSubUnits(FConsoleUnit, db))
    controllers.Add(Bo_ns::TListObject(static_cast<std::int32_t>(CecPortUnitNumber(sub)), sub->GetUnitName()));
  CecPortMountCloud(device, FConsoleUnit, db, controllers);
  for (std::uint32_t c = 0; netInterface && c < controllers.Count(); ++c) {
    auto* controller = dynamic_cast<TIOUnit*>(device->GetIOUnit(static_cast<std::uint32_t>(controllers.GetItemConst(c).GetValue())));
    if (!controller || !controller->GetPartInfo()) continue;
    interfaces.Clear();
    db->ListInterfaces(controller->GetPartInfo(), controller->GetModeBits(), interfaces, controller->AsUnitPortManager());
    for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
      std::uint32_t port = static_cast<std::uint32_t>(interfaces.GetItemConst(i).GetValue());
      // A port listed for the controller may belong to one of its sub-units. From here on target
      // and port describe the actual owner, and the ident, the options key and the caption all
      // depend on that pair.
      TIOUnit* target = controller->MapPortToUnit(port);
      if (!target || port == 0) continue;
      // Unit and port packed in one word form the entry's value, so a chosen offer can be turned
      // back into both. The device part is left at 0.
      const auto word = static_cast<std::int32_t>(TUnitItemIdent(0, CecPortUnitNumber(target), static_cast<std::uint16_t>(port)).GetWord());
      if (offers.ContainsValue(word)) continue;
      Hwinfo_ns::IHWInterface* targetInterface = target->GetInterfaceAtPort(port);
      if (!targetInterface || !targetInterface->CanConnectTo(netInterface, target->AsUnitPortManager(), 0)) continue;
      std::uint32_t peerPort = 0;
      IIOUnit* peer = target->GetPeerAtPort(port, peerPort);
      // A port held by another unit is dropped, while a free port or one held by this very module
      // goes on.
      if (peer && peer != module) continue;
      options.Clear();
      CecPortOptions(db, FConsoleUnit, target, port, options, true);
      const bool connected = peer == module;
      // The options name the mount ports this controller port may serve. With mount port 3 and
      // options 1 and 2, the port is skipped, unless the module is connected there already, so
      // that the current connection stays in the list.
      if (!options.ContainsValue(static_cast<std::int32_t>(mountPort)) && !connected) continue;
      Bo_ns::IQRBPropertyManager* properties = target->GetPropertyManager();
      const std::wstring unitID = properties ? properties->GetPropertyValueText(L"UnitID", 0, std::wstring()) : std::wstring();
      std::wstring caption = Platform::FormatW(L"%s (%s), Port %u", target->GetUnitName().c_str(), unitID.c_str(), port);
      if (target == standardUnit && port == standardPort) caption += L" - standard";
      // The sub-value is 1 for the port in use and 0 for a free one.
      offers.Add(Bo_ns::TListObject(target->AsMPO(), word, caption.c_str(), connected ? 1 : 0));
    }
  }
  return offers.Count() - before;
}

// Narrower than GetConsoleModuleControllerPorts: it looks only at the console's own sub-units and
// takes the options from the console's part alone. It does not ask whether a port is occupied, so
// callers must test that themselves.
std::uint32_t TQRBConsoleEditCtrlr::GetConsoleModuleValidControllerPorts(std::deque<TUnitItemIdent>& ports) {
  IIOUnit* module = GetSelectedUnit();
  const std::uint32_t mountPort = FConsoleIdent->GetPort();
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(FConsoleUnit);
  if (!FConsoleUnit || !GetDevice() || !module || mountPort == 0 || !db) return 0;
  const std::uint32_t netSlot = GetSelectedUnitNetSlotPort();
  Hwinfo_ns::IHWInterface* netInterface = netSlot ? module->GetInterfaceAtPort(netSlot) : nullptr;
  if (!netInterface) return 0;
  const std::size_t before = ports.size();
  for (TIOUnit* sub : CecPortControllerSubUnits(FConsoleUnit, db)) {
    Bo_ns::TObjectsList interfaces(this, L"COEC_GTCONSMDVLDCTLRPTS_IFS");
    db->ListInterfaces(sub->GetPartInfo(), sub->GetModeBits(), interfaces, sub->AsUnitPortManager());
    for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
      Hwinfo_ns::IHWInterface* own = CecPortInterface(interfaces.GetItemConst(i));
      const auto port = static_cast<std::uint32_t>(interfaces.GetItemConst(i).GetValue());
      if (!own || !own->CanConnectTo(netInterface, sub->AsUnitPortManager(), 0)) continue;
      Bo_ns::TObjectsList options(this, L"COEC_GTCONSMDVLDCTLRPTS_PTS");
      // A new list for each port keeps the options of one port from validating the next.
      CecPortOptions(db, FConsoleUnit, sub, port, options, false);
      if (options.ContainsValue(static_cast<std::int32_t>(mountPort)))
        ports.push_back(TUnitItemIdent(0, CecPortUnitNumber(sub), static_cast<std::uint16_t>(port)));
    }
  }
  return static_cast<std::uint32_t>(ports.size() - before);
}

bool TQRBConsoleEditCtrlr::ConnectModuleNetSlot(std::uint32_t sourcePort, std::uint32_t controllerUnit,
                                                std::uint32_t port) {
  IBaseDevice* device = GetDevice();
  auto* controller = dynamic_cast<TIOUnit*>(device ? device->GetIOUnit(controllerUnit) : nullptr);
  IIOUnit* module = GetSelectedUnit();
  if (!controller || !module || sourcePort == 0) return false;
  IIOUnit* target = controller;
  std::uint32_t targetPort = port;
  std::uint32_t mapped = port;
  // The mapping works on a copy, so the port as passed in survives if it is not needed. When the
  // controller is a sub-unit of the console, the connection is made on the console with the
  // console's number for that port; otherwise controller and port are used unchanged.
  TIOUnit* parent = controller->MapPortFromChild(mapped);
  if (parent && parent != controller && parent == FConsoleUnit) {
    target = parent;
    targetPort = mapped;
  }
  // Opened after the checks, so a refused request starts no edit step.
  TEditStep step(*this, L"Connect controller port");
  return module->ConnectPart(sourcePort, target, targetPort, false);
}

bool TQRBConsoleEditCtrlr::DisconnectModulePort(std::uint32_t currentPort) {
  IIOUnit* module = GetSelectedUnit();
  if (!module || !IsDeviceUnit(module) || currentPort == 0) return false;
  std::uint32_t peerPort = 0;
  IIOUnit* peer = nullptr;
  // The connection is looked up from the module's side but cut from the peer's, so both the peer
  // and its port number are needed.
  if (!FindConnectedUnit(module, currentPort, false, peerPort, peer) || !peer) return false;
  TEditStep step(*this, L"Disconnect controller port");
  return peer->DisconnectPort(peerPort);
}

bool TQRBConsoleEditCtrlr::AssignControllerPort(std::uint32_t controllerUnit, std::uint32_t port) {
  // Failure is recorded up front, so an early return leaves it as the outcome; success is recorded
  // later only if the edit went through.
  Record(uet_AssignCtrlrPort, uer_Failed);
  if (!GetSelectedUnit() || !GetDevice()) return false;
  // Pending tasks are cancelled before the project is changed, and the available consoles are
  // updated afterwards whether or not the edit succeeded.
  CancelTasks();
  const bool ok = ConnectModuleNetSlot(GetSelectedUnitNetSlotPort(), controllerUnit, port);
  if (ok) {
    Record(uet_AssignCtrlrPort, uer_Success);
    if (OnEditStop) OnEditStop(this);
  }
  UpdateAvailableConsoles(false);
  return ok;
}

bool TQRBConsoleEditCtrlr::UnassignControllerPort(std::uint32_t currentPort) {
  Record(uet_UnassignCtrlrPort, uer_Failed);
  if (!GetSelectedUnit() || !GetDevice()) return false;
  CancelTasks();
  // Takes the module's own port, not the controller's; DisconnectModulePort finds the other end.
  const bool ok = DisconnectModulePort(currentPort);
  if (ok) {
    Record(uet_UnassignCtrlrPort, uer_Success);
    if (OnEditStop) OnEditStop(this);
  }
  UpdateAvailableConsoles(false);
  return ok;
}

bool TQRBConsoleEditCtrlr::ChangeControllerPort(std::uint32_t currentPort, std::uint32_t controllerUnit,
                                                std::uint32_t port) {
  Record(uet_ChangeCtrlrPort, uer_Failed);
  if (!GetSelectedUnit() || !GetDevice()) return false;
  CancelTasks();
  bool ok = false;
  {
    // One undo step: the old connection goes and the new one comes.
    TEditStep step(*this, L"Change controller port");
    // The new connection is tried only after the old one is gone, and it starts from the same
    // module port. The steps opened inside both helpers fall within the one opened here.
    ok = DisconnectModulePort(currentPort) && ConnectModuleNetSlot(currentPort, controllerUnit, port);
  }
  // The edit step's scope has closed by now, so OnEditStop handlers run after the step has ended.
  if (ok) {
    Record(uet_ChangeCtrlrPort, uer_Success);
    if (OnEditStop) OnEditStop(this);
  }
  UpdateAvailableConsoles(false);
  return ok;
}

// Tells whether the selected module is served properly, and with assign set tries to bring that
// about. With onlyWhenStandard only the standard port will do; without it any port from the valid
// list is accepted. When a change is made, the result is that of the edit.
bool TQRBConsoleEditCtrlr::CheckControllerPort(bool onlyWhenStandard, bool assign) {
  IIOUnit* module = GetSelectedUnit();
  const std::uint32_t netSlot = GetSelectedUnitNetSlotPort();
  if (!module || netSlot == 0) return false;
  IIOUnit* standardUnit = nullptr;
  std::uint32_t standardPort = 0;
  const bool hasStandard = StandardControllerPort(FConsoleIdent->GetPort(), standardUnit, standardPort);
  std::uint32_t freePort = 0;
  // hasStandard is tested first because standardUnit may be null without it. The returned peer
  // port is not used; only the absence of a peer matters.
  const bool standardFree = hasStandard && !standardUnit->GetPeerAtPort(standardPort, freePort);
  std::uint32_t peerPort = 0;
  IIOUnit* peer = module->GetPeerAtPort(netSlot, peerPort);
  if (!peer) {
    // An unconnected module can only gain the standard port, and only if nobody holds it;
    // onlyWhenStandard makes no difference here.
    if (assign && standardFree) return AssignControllerPort(CecPortUnitNumber(standardUnit), standardPort);
    return false;
  }
  std::deque<TUnitItemIdent> valid;
  // With no valid port at all, an existing connection is left as it is, even with assign set.
  if (GetConsoleModuleValidControllerPorts(valid) == 0) return false;
  // The connection as the controller's own port: a port of the console is mapped to its sub-unit.
  std::uint32_t resolved = peerPort;
  IIOUnit* served = peer;
  // The valid list holds sub-unit ports, so a connection recorded at the console must be
  // translated before the two can be compared. MapPortToUnit updates resolved along with the unit.
  if (auto* own = dynamic_cast<TIOUnit*>(peer)) served = own->MapPortToUnit(resolved);
  const TUnitItemIdent at(0, CecPortUnitNumber(served), static_cast<std::uint16_t>(resolved));
  // Without a standard port this is unit 0, port 0 or an unmapped port, so each use below is
  // reached only when hasStandard is true.
  const TUnitItemIdent standard(0, CecPortUnitNumber(standardUnit), static_cast<std::uint16_t>(standardPort));
  auto isValid = [&valid](const TUnitItemIdent& ident) {
    for (const TUnitItemIdent& entry : valid)
      if (entry.unit == ident.unit && entry.port == ident.port) return true;
    return false;
  };
  if (!onlyWhenStandard) {
    // Example: valid ports are 1 and 2 of unit 12, and the module is at port 3. That fails here,
    // and with assign set it moves to the standard port 1 if that is free.
    if (isValid(at)) return true;
    if (!assign) return false;
    // With nothing to move to, an invalid connection is removed, and true then means that the
    // removal worked, not that the module is served.
    if (!hasStandard) return UnassignControllerPort(netSlot);
    if (isValid(standard)) {
      if (standardFree) return ChangeControllerPort(netSlot, CecPortUnitNumber(standardUnit), standardPort);
      // The standard port is taken, so the invalid connection is dropped and the answer stays
      // false: the module now has no controller port.
      UnassignControllerPort(netSlot);
      return false;
    }
    return false;
  }
  // Being at the standard port is enough in this mode; it is not looked up in the valid list.
  if (hasStandard && at.unit == standard.unit && at.port == standard.port) return true;
  if (assign && hasStandard && isValid(standard) && standardFree)
    return ChangeControllerPort(netSlot, CecPortUnitNumber(standardUnit), standardPort);
  return false;
}

// Checks every mounted module's required interfaces. Unconnected ones go to unserved, and those
// whose module is not at the console's standard port go to wronglyServed if that list is given.
// The return value counts entries in both, so a module with two such interfaces can count twice.
std::uint32_t TQRBConsoleEditCtrlr::GetInvalidControllerModules(Bo_ns::TObjectsList& unserved,
                                                                Bo_ns::TObjectsList* wronglyServed) {
  IBaseDevice* device = GetDevice();
  auto* console = dynamic_cast<TIOUnit*>(FConsoleUnit);
  Hwinfo_ns::IHWInfoDB* db = CecPortDB(FConsoleUnit);
  if (!console || !device || !db) return 0;
  std::uint32_t added = 0;
  Bo_ns::TObjectsList units(this, L"COEC_GTINVLDCTRLCNCTDMDS_UNTS");
  CecPortMountCloud(device, console, db, units);
  for (std::uint32_t u = 0; u < units.Count(); ++u) {
    auto* module = dynamic_cast<TIOUnit*>(device->GetIOUnit(static_cast<std::uint32_t>(units.GetItemConst(u).GetValue())));
    // The cloud contains the console itself, which is not a module to be checked.
    if (!module || module == console || !module->GetPartInfo()) continue;
    Bo_ns::TObjectsList interfaces(this, L"COEC_GTINVLDCTRLCNCTDMDS_IFS");
    db->ListInterfaces(module->GetPartInfo(), module->GetModeBits(), kCecPortRequired, interfaces, nullptr);
    for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
      const auto interfacePort = static_cast<std::uint32_t>(interfaces.GetItemConst(i).GetValue());
      std::uint32_t peerPort = 0;
      if (!module->GetPeerAtPort(interfacePort, peerPort)) {
        std::uint32_t port = interfacePort;
        TIOUnit* resolved = module->MapPortToUnit(port);
        if (!resolved) continue;
        if (resolved != module) {
          // The interface belongs to a sub-unit, so the entry names that sub-unit and its port
          // towards the module.
          port = resolved->GetPortOf(module);
        } else {
          Bo_ns::TObjectsList pairs(this, L"COEC_GTINVLDCTRLCNCTDMDS_PTS");
          device->ListConnectedPorts(module, kCecPortMount, &pairs);
          port = 0;
          // The module's own mount port is reported only if it has exactly one mount connection
          // and the other end is the console. A module mounted on another module, or joined at two
          // mounts, leaves port at 0 and is skipped.
          if (pairs.Count() == 1 &&
              TUnitItemIdent(static_cast<std::uint32_t>(pairs.GetItemConst(0).GetSubValue())).unit == CecPortUnitNumber(console))
            port = static_cast<std::uint32_t>(pairs.GetItemConst(0).GetValue());
        }
        if (port == 0) continue;
        unserved.Add(Bo_ns::TListObject(resolved->AsMPO(), CecPortUnitNumber(resolved), L"", static_cast<std::int32_t>(port)));
        ++added;
      } else if (wronglyServed) {
        const std::uint32_t consolePort = console->GetPortOf(module);
        const std::uint32_t standardPort = consolePort ? console->GetFirstAutoConnectPort(consolePort) : 0;
        // Without a mount port on the console or a standard port for it, there is nothing to
        // compare against, so the interface is not judged.
        if (standardPort == 0) continue;
        std::uint32_t otherPort = 0;
        IIOUnit* atStandard = console->GetPeerAtPort(standardPort, otherPort);
        // The connection may end at a sub-unit of the module; it is lifted to the parent so that
        // it can be compared with the module itself.
        if (atStandard && atStandard->GetChildId() != 0 && atStandard->GetParentUnit())
          atStandard = atStandard->GetParentUnit();
        // An empty standard port also fails this test: the module is connected, but somewhere
        // else, so it is listed as wrongly served.
        if (atStandard == module) continue;
        std::uint32_t port = interfacePort;
        TIOUnit* resolved = module->MapPortToUnit(port);
        if (resolved && resolved != module) {
          port = resolved->GetPortOf(module);
        } else {
          // If the port cannot be mapped, the module stands in for its owner, so this branch still
          // adds an entry where the unserved branch would skip it.
          resolved = module;
          port = module->GetPortOf(console);
        }
        wronglyServed->Add(Bo_ns::TListObject(resolved->AsMPO(), CecPortUnitNumber(resolved), L"", static_cast<std::int32_t>(port)));
        ++added;
      }
    }
  }
  return added;
}

}  // namespace Qrbconsoleeditctrlr_ns
