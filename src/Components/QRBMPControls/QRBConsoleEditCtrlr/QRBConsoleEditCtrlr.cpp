/*
 * Keeps the console groups that could replace the current console unit, and the parts that fit it,
 * up to date while units are edited. A new console or a successful edit starts
 * TCECFilterIntchgCons; its end step stores the groups and, if it found a group key, starts
 * TCECFilterCompat, which passes its parts to the browse view. Each task takes its input in
 * DoBeginTask, works in TaskRunLoop and publishes in DoEndTask. The loops still read the unit,
 * device and database directly, so edits that change units first stop both tasks through
 * CancelTasks. FIntchgBusy marks a group run in progress and holds the parts task back.
 */
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"

#include <algorithm>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbconsoleeditctrlr_ns {

using Mpd_ns::IBaseDevice;
using Mpd_ns::IIOUnit;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;
using namespace Unitslink_ns;

namespace {

constexpr std::uint32_t kCecLog = 0x105;
constexpr const wchar_t* kCecMount = L"RESOURCE.MOUNT";
constexpr bool kSynchUpdtAvlblCons = false;

// Gives 0 for no unit, which the idents in this code treat as "none". Only the low 16 bits of the
// ID are kept, as the ident field expects.
std::uint16_t CecUnitNumber(IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

std::uint8_t CecDeviceNumber(IBaseDevice* device) {
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

// The edit kinds that change units or connections of the device.
bool CecChangesUnits(std::int32_t kind) {
  // uet_DeleteUnit is not in this list: DeleteUnit stops the tasks itself, and HandleOnAfterEditCB
  // tests for that kind separately.
  return kind == uet_AddConnectPart || kind == uet_AddPart || kind == uet_ConnectUnit || kind == uet_DisconnectUnit ||
         kind == uet_ReConnectUnit || kind == uet_SwapUnits;
}

std::int32_t CecReadDummyType() {
  // Without a database, or without the define, the dummy type is 0.
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (!db) return 0;
  const Hwinfo_ns::TConstValue value = db->GetDefineByName(L"PartType.PT_CONSOLE_DUMMY");
  return value.HasValue() ? value.Value : 0;
}

// Binds the executor the controller lends to both tasks to this one before it starts; the
// executor cancels and waits for a run of the other task first.
bool CecStartTask(TQRBAsyncTaskBase* task, bool synchronous) {
  if (!synchronous)
    if (IQRBAsyncExec* executor = task->GetExecutor(); executor && executor->GetTask() != task)
      executor->SetTask(task);
  // The qualified name bypasses the override. Both tasks' Start functions call this one, and a
  // virtual call would come back here without end.
  return task->TQRBAsyncTaskBase::Start(synchronous);
}

}  // namespace

// ---- the compatible-parts task

TCECFilterCompat::TCECFilterCompat(TQRBConsoleEditCtrlr* owner)
    : TUECAsyncTaskBase(owner, L"AT_CEC_FCP"), console_(owner), mountIFs_(this, L"CECFLTRCMP_MNTIFS") {}

// Detaches in this destructor, while the lists that the loop works on still exist.
TCECFilterCompat::~TCECFilterCompat() { Detach(); }

bool TCECFilterCompat::Start(bool synchronous) { return CecStartTask(this, synchronous); }

// The run's own flag counts besides the state of the base class. DoBeginTask resets it, so a
// cancel holds for one run only.
bool TCECFilterCompat::IsStopped() { return canceled_.load() || TQRBAsyncTaskBase::IsStopped(); }

void TCECFilterCompat::DoBeginTask() {
  canceled_.store(false);
  input_.clear();
  result_.clear();
  mountIFs_.Clear();
  unit_ = nullptr;
  // While the group task is at work, unit_ stays null and the input empty, so the loop tests
  // nothing. The cleared result keeps parts of an earlier run from being published again.
  if (!console_ || console_->GetIntchgBusy()) return;
  unit_ = console_->GetConsoleUnit();
  autoPrefilter_ = console_->IsAutoPrefilterActive();
  itemStatusMask_ = console_->GetItemStatusMask();
  console_->CopyMountInterfaces(mountIFs_);
  if (TQRBPartsBrowseViewInterf* view = console_->GetPartsBrowseView()) input_ = view->GetListedParts();
}

void TCECFilterCompat::TaskRunLoop() {
  Qrbinfo_ns::TQRBFI trace(L"TCECFilterCompat::TaskRunLoop");
  Qrbinfo_ns::TFunctionProf profile(L"TCECFilterCompat::TaskRunLoop", this, 0, true);
  auto& log = Qrbinfo_ns::InfoFormatter();
  IBaseDevice* device = unit_ ? unit_->AsMPO()->GetDevice() : nullptr;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (IsStopped()) {
    log.PrintMessage(0x405, L"%s", L"CECFltrCmpt::Loop canceled before start.");
  } else if (unit_ && device && db) {
    for (const TPartIDModeID& entry : input_) {
      if (IsStopped()) {
        log.PrintMessage(0x2005, L"%s", L"CECFltrCmpt::Loop canceled.");
        break;
      }
      // A part and mode already accepted is not listed twice. Rejected entries are not remembered,
      // so a repeated one is tested again.
      if (std::find(result_.begin(), result_.end(), entry) != result_.end()) continue;
      Hwinfo_ns::IHWPartInfo* part = entry.Part ? entry.Part : db->GetPartInfo(entry.PartTypeID);
      if (!part) continue;
      const std::uint32_t kind = part->GetClass();
      if (kind != 1 && kind != 2 && kind != 10 && kind != 14) continue;
      // A part passes this test if it has no item status or the status is 0x7fffffff. Otherwise
      // the status selects a bit of the mask: status 3 needs bit 3 (value 8), so a mask of 6 drops
      // the part. The remainder keeps the shift within the 32 bits; status 35 therefore tests bit
      // 3 as well.
      const Hwinfo_ns::TConstValue status = db->GetPartConst(entry.PartTypeID, entry.ModeID, L"RESOURCE.ITEMSTATUS");
      if (status.HasValue() && status.Value != 0x7fffffff &&
          (itemStatusMask_ & (1u << (static_cast<std::uint32_t>(status.Value) % 32u))) == 0)
        continue;
      // With the auto prefilter active, each part that got this far is accepted, and the device is
      // not asked whether it can be connected.
      bool taken = autoPrefilter_;
      if (!taken) {
        Bo_ns::TObjectsList interfaces(mountIFs_);
        taken = device->IsConnectable(unit_, entry.PartTypeID, kCecMount, &interfaces);
      }
      if (taken) result_.push_back(entry);
    }
  }
  log.PrintMessage(0x2005, L"CECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u) PMs-count(%u)",
                   static_cast<std::uint32_t>(CecDeviceNumber(device)), CecUnitNumber(unit_),
                   static_cast<std::uint32_t>(input_.size()), static_cast<std::uint32_t>(result_.size()));
}

void TCECFilterCompat::DoEndTask() {
  // Publishes whatever result_ holds, which replaces the view's compatible parts even when the
  // list is empty.
  if (!console_) return;
  if (TQRBPartsBrowseViewInterf* view = console_->GetPartsBrowseView()) view->SetCompatibleParts(result_);
}

// ---- the interchangeable-console task

TCECFilterIntchgCons::TCECFilterIntchgCons(TQRBConsoleEditCtrlr* owner)
    : TUECAsyncTaskBase(owner, L"AT_CEC_FIC"),
      console_(owner),
      mountIFs_(this, L"CECFLTRIC_MNTIFS"),
      cancelSource_(this) {}

TCECFilterIntchgCons::~TCECFilterIntchgCons() { Detach(); }

bool TCECFilterIntchgCons::Start(bool synchronous) { return CecStartTask(this, synchronous); }

bool TCECFilterIntchgCons::IsStopped() { return canceled_.load() || TQRBAsyncTaskBase::IsStopped(); }

void TCECFilterIntchgCons::DoBeginTask() {
  canceled_.store(false);
  mountIFs_.Clear();
  groups_.clear();
  groupKey_.clear();
  unit_ = nullptr;
  if (!console_) return;
  // The flag stays set until DoEndTask, DoCancelTask or CancelTasks clears it. Meanwhile the parts
  // task gets no unit from its begin step.
  console_->SetIntchgBusy(true);
  unit_ = console_->GetConsoleUnit();
  itemStatusMask_ = console_->GetItemStatusMask();
  console_->CopyMountInterfaces(mountIFs_);
  // Publishing empty groups at once removes those of the previous console while the loop runs. The
  // empty key leaves the prefilter alone and starts no parts run.
  console_->UpdateAvailableConsolesEnd(std::wstring(), groups_);
}

void TCECFilterIntchgCons::TaskRunLoop() {
  Qrbinfo_ns::TQRBFI trace(L"TCECFilterIntchgCons::TaskRunLoop");
  auto& log = Qrbinfo_ns::InfoFormatter();
  std::int32_t found = 0;
  // Every run builds its result afresh.
  groups_.clear();
  groupKey_.clear();
  if (IsStopped()) log.PrintMessage(0x2005, L"%s", L"TCECFilterIntchgCons::Loop canceled before start.");
  Hwinfo_ns::IHWInfoDB* db = unit_ ? unit_->AsMPO()->GetHWInfoDB() : nullptr;
  if (!db) db = Mpd_ns::GetModelHWInfoDB();
  if (!IsStopped() && unit_ && db) {
    Bo_ns::TObjectsList terms(this, L"COEC_FLTRICCNS_TPGRPS");
    db->ListKeyTerms(L"CONSOLE_GROUPS", terms, nullptr);
    TConsoleCriterionList criteria;
    // The criteria describe the present console and are built once; the types of each group are
    // then tested against the same list.
    TQRBConsoleEditCtrlr::BuildCriterionList(unit_, nullptr, criteria, mountIFs_);
    bool modules = false;
    // A port criterion of either type sets this flag, and a group of kind 1 then cannot supply the
    // group key below.
    for (const TConsoleCriterion& criterion : criteria)
      if (criterion.Type == cctHasPortType || criterion.Type == cctHasPortIDType) modules = true;
    const auto present = static_cast<std::int32_t>(unit_->GetTypeID());
    for (std::uint32_t g = 0; g < terms.Count() && !IsStopped(); ++g) {
      const Bo_ns::TListObject& term = terms.GetItemConst(g);
      Bo_ns::TObjectsList types(this, L"COEC_FLTRICCNS_SBTPS");
      db->ListKeyTerms(term.GetCaption(), types, nullptr);
      Bo_ns::TObjectsList passed(this, L"COEC_FLTRICCNS_TPSTMP");
      // A group in which no type passes is left out altogether.
      if (!TQRBConsoleEditCtrlr::FilterInterchangeTypes(unit_, criteria, passed, itemStatusMask_, false,
                                                        &cancelSource_, types))
        continue;
      groups_.emplace_back(term.GetValue());
      TConsoleGroup& group = groups_.back();
      for (std::uint32_t i = 0; i < passed.Count() && !IsStopped(); ++i) {
        group.Consoles.Add(passed.GetItemConst(i));
        ++found;
        // The key is the caption of a group that contains the console's present type. If the type
        // is in several groups, the last one wins: found in the second and the fourth, it gives
        // the fourth's caption.
        if (!(group.Kind == 1 && modules) && passed.GetItemConst(i).GetValue() == present)
          groupKey_ = term.GetCaption();
      }
    }
    if (IsStopped()) log.PrintMessage(0x2005, L"%s", L"TCECFilterIntchgCons::Loop canceled.");
    bool hasKindOne = false;
    for (const TConsoleGroup& group : groups_) hasKindOne = hasKindOne || group.Kind == 1;
    // A group of kind 1 is offered even if none of its types passed. It is then filled with all
    // types listed under that term, without the filter; these neither count as found nor set the
    // key. The index is negative when the term list has no such entry.
    const std::int32_t kindOne = terms.IndexOfValue(1);
    if (!hasKindOne && kindOne >= 0) {
      groups_.emplace_back(1);
      Bo_ns::TObjectsList all(this, L"COEC_FLTRICCNS_SBTPS2");
      db->ListKeyTerms(terms.GetItemConst(static_cast<std::uint32_t>(kindOne)).GetCaption(), all, nullptr);
      for (std::uint32_t i = 0; i < all.Count() && !IsStopped(); ++i) groups_.back().Consoles.Add(all.GetItemConst(i));
    }
  }
  log.PrintMessage(0x2005, L"TCECFilterIntchgCons::Loop unit(%hu) found-types(%i) prefilter(%s)", CecUnitNumber(unit_),
                   found, groupKey_.c_str());
}

void TCECFilterIntchgCons::DoEndTask() {
  ++runs_;
  if (!console_) return;
  // The flag has to fall before the results are handed over: UpdateAvailableConsolesEnd may start
  // the parts task, which would be deferred or get no unit while the flag is set. The last call
  // serves a request that was deferred during the run; if the parts task has just been started, it
  // finds nothing to do.
  console_->SetIntchgBusy(false);
  console_->UpdateAvailableConsolesEnd(groupKey_, groups_);
  console_->RunDeferredCompatibleParts();
}

void TCECFilterIntchgCons::DoCancelTask() {
  // Without this a cancelled run would go on holding back the parts task. A deferred request stays
  // marked and is served at the end of the next group run.
  if (console_) console_->SetIntchgBusy(false);
}

// ---- life cycle

TQRBConsoleEditCtrlr::TQRBConsoleEditCtrlr(const std::wstring& name)
    : TQRBUnitEditController(name),
      FConsoleIdent(std::make_unique<TBUnitItemIdent>()),
      FPrefilter(this, L"CEC_PRFLTR"),
      FAutoPrefilter(this, L"CEC_PRFLTR_AUTO"),
      InterchangeTypes(this, L"CEC_ICTPS"),
      FConsMntIFs(this, L"CEC_MNTIFS"),
      FFilterCompat(TQRBAsyncTaskBase::Make<TCECFilterCompat>(this)),
      FFilterIntchgCons(TQRBAsyncTaskBase::Make<TCECFilterIntchgCons>(this)),
      FCancelSource(&AsyncExecDummy()) {
  FSPDummy = CecReadDummyType();
}

TQRBConsoleEditCtrlr::~TQRBConsoleEditCtrlr() {
  // The tasks hold a pointer to this controller, so their runs must be over before its members go.
  CancelTasks();
  FFilterIntchgCons->Detach();
  FFilterCompat->Detach();
}

void TQRBConsoleEditCtrlr::Shutdown() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kCecLog, L"CEC::Shutdown ...");
  FConsoleUnit = nullptr;
  FConsoleIdent->SetIdent(TBUnitItemIdent::TIdent{});
  FPrefilterName.clear();
  FPendingType = Bo_ns::TListObject();
  // Stops both tasks and waits for them before they are detached.
  ResetDeviceData();
  FFilterCompat->Detach();
  FFilterIntchgCons->Detach();
  FChangingType = false;
  TQRBUnitEditController::Shutdown();
}

// Both tasks are told to stop before either is waited for, so the two can wind down at the same
// time. The waits have no time limit: the caller blocks until both loops have noticed the cancel.
void TQRBConsoleEditCtrlr::CancelTasks() {
  FFilterCompat->CancelRun();
  FFilterIntchgCons->CancelRun();
  FFilterCompat->Cancel();
  FFilterIntchgCons->Cancel();
  FFilterCompat->WaitFor(kAsyncWaitInfinite);
  FFilterIntchgCons->WaitFor(kAsyncWaitInfinite);
  // Reset by hand, so that later parts runs are not deferred in favour of a group run that no
  // longer exists.
  FIntchgBusy = false;
}

// ---- console data

void TQRBConsoleEditCtrlr::SetConsoleUnit(IIOUnit* unit) {
  if (unit == FConsoleUnit) return;
  IBaseDevice* device = unit ? unit->AsMPO()->GetDevice() : nullptr;
  // The order matters: switching the device and resetting the console data stop the tasks while
  // the old unit is still set. Only then do the unit and its ident change.
  SetDevice(device);
  ResetConsoleData();
  FConsoleUnit = unit;
  TBUnitItemIdent::TIdent ident;
  ident.index = 0;
  ident.unit = CecUnitNumber(unit);
  ident.device = unit ? CecDeviceNumber(device) : 0;
  ident.type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;
  FConsoleIdent->SetIdent(ident);
  SetSelectedIdent(TBUnitItemIdent(), false);
  FPendingType = Bo_ns::TListObject();
  // The mount interfaces must be in place before the updates below start, because both tasks copy
  // them in their begin step.
  UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
  // Enabled without a console or for one of the dummy type. SetACTSEnabled does nothing when the
  // state stays the same, so the update after it is needed for that case.
  SetACTSEnabled(!unit || static_cast<std::int32_t>(unit->GetTypeID()) == FSPDummy);
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  if (OnConsoleUnitChanged) OnConsoleUnitChanged(this);
}

void TQRBConsoleEditCtrlr::ResetConsoleData() {
  // The number the console was set with: an undo may have deleted the console's unit since.
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kCecLog, L"CEC::ResetConsoleData, console(%u) ...",
      static_cast<unsigned>(FConsoleIdent ? FConsoleIdent->GetUnit() : 0));
  // The tasks are stopped before the lists they fill and copy are emptied.
  CancelTasks();
  FConsMntIFs.Clear();
  FConsoleGroups.clear();
  InterchangeTypes.Clear();
}

void TQRBConsoleEditCtrlr::ResetDeviceData() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kCecLog, L"CEC::ResetDeviceData, device(%u) ...",
                                           static_cast<unsigned>(CecDeviceNumber(GetDevice())));
  ResetConsoleData();
  CancelTasks();
}

void TQRBConsoleEditCtrlr::UpdateMountInterfaces(IIOUnit* unit, Bo_ns::TObjectsList& list) {
  // The list ends up empty when the unit, its part or the database is missing. The result depends
  // on the unit's mode bits, so it has to be rebuilt after a mode change.
  list.Clear();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  if (!part || !db) return;
  db->ListInterfaces(part, unit->GetModeBits(), kCecMount, list, nullptr);
}

void TQRBConsoleEditCtrlr::SetACTSEnabled(bool enabled) {
  if (enabled == FACTSEnabled) return;
  FACTSEnabled = enabled;
  // A change in either direction drops the prefilter name; the group run started next sets one
  // again if it finds a group key.
  FPrefilterName.clear();
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  if (OnACTSEnabledChanged) OnACTSEnabledChanged(this);
}

bool TQRBConsoleEditCtrlr::IsAutoPrefilterActive() const {
  // A single console type does not switch the prefilter on; the parts are then tested against the
  // device one by one.
  return FACTSEnabled && FAutoPrefilter.Count() > 1;
}

void TQRBConsoleEditCtrlr::UpdateAvailableConsoles(bool synchronous) {
  // While updates are suspended the request is dropped, not queued.
  if (FUpdatesSuspended) return;
  FNeedsPartsUpdate = true;
  // If the task cannot start in the background, it runs on the calling thread, provided that
  // FRunInline allows it.
  if (!FFilterIntchgCons->Start(synchronous) && FRunInline) FFilterIntchgCons->Start(true);
}

// Called twice in a full group run: from the begin step with an empty key and no groups, and from
// the end step with the results.
void TQRBConsoleEditCtrlr::UpdateAvailableConsolesEnd(const std::wstring& groupKey, const TConsoleGroups& groups) {
  FConsoleGroups.clear();
  FAutoPrefilter.Clear();
  for (const TConsoleGroup& group : groups) {
    FConsoleGroups.push_back(group);
    // Groups of kind 1 are shown but add nothing to the auto prefilter.
    if (group.Kind == 1) continue;
    for (std::uint32_t i = 0; i < group.Consoles.Count(); ++i) FAutoPrefilter.Add(group.Consoles.GetItemConst(i));
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2005, L"CEC::UpdateAvailableConsolesEnd Auto-prefilter-count = %u, prefilter-consgrps-count = %u",
      FAutoPrefilter.Count(), static_cast<std::uint32_t>(groups.size()));
  if (!groupKey.empty()) {
    SetPrefilter(groupKey, true);
    StartCompatibleParts();
  }
  if (OnConsoleGroupsChanged) OnConsoleGroupsChanged(this, FConsoleGroups);
}

void TQRBConsoleEditCtrlr::StartCompatibleParts() {
  if (!GetPartsBrowseView()) return;
  // On the executor both tasks take turns: the group task's run is not cut short for this one.
  if (FIntchgBusy && FFilterIntchgCons->GetExecutor()) {
    // The request is only noted here; the end step of the group task picks it up through
    // RunDeferredCompatibleParts.
    FCompatDeferred = true;
    return;
  }
  FCompatDeferred = false;
  // If the background start fails, the same run is done on the calling thread.
  if (!FFilterCompat->Start(false)) FFilterCompat->Start(true);
}

void TQRBConsoleEditCtrlr::RunDeferredCompatibleParts() {
  if (FCompatDeferred) StartCompatibleParts();
}

void TQRBConsoleEditCtrlr::CopyMountInterfaces(Bo_ns::TObjectsList& target) const {
  target.Clear();
  for (std::uint32_t i = 0; i < FConsMntIFs.Count(); ++i) target.Add(FConsMntIFs.GetItemConst(i));
}

Bo_ns::IUndoManager* TQRBConsoleEditCtrlr::GetUndoManager() {
  return OnGetUndoManager ? OnGetUndoManager(this) : nullptr;
}

// ---- overrides

void TQRBConsoleEditCtrlr::SetPartsBrowseView(TQRBPartsBrowseViewInterf* view) {
  // The base class takes the view first, because the calls below find it through
  // GetPartsBrowseView.
  TQRBUnitEditController::SetPartsBrowseView(view);
  if (!view) return;
  // A group key taken before the view came gives the view its tree root now.
  ApplyPrefilterTreeRoot();
  // UpdateCompatibleParts returns at once unless this flag is set, and an earlier call without a
  // view may have used it up.
  FNeedsPartsUpdate = true;
  UpdateCompatibleParts(true);
}

void TQRBConsoleEditCtrlr::SetDevice(IBaseDevice* device) {
  // The reset comes before the switch, so the tasks have stopped before the controller moves to
  // the new device.
  if (device != GetDevice()) ResetDeviceData();
  TQRBUnitEditController::SetDevice(device);
}

bool TQRBConsoleEditCtrlr::IsTopLevelUnit(std::uint32_t unitID) {
  IBaseDevice* device = GetDevice();
  IIOUnit* unit = device ? device->GetIOUnit(unitID) : nullptr;
  // The console itself does not count as a top-level unit, and neither does a unit that belongs to
  // a parent.
  if (!unit || unit == FConsoleUnit) return false;
  if (!Bo_ns::IBlockObject::IsBlockObject(unit->AsMPO()->AsBO(), "TQRBConsoleEditCtrlr::IsTopLevelUnit"))
    return false;
  return unit->GetChildId() == 0 && unit->IsTopLevel();
}

// Finds the console port on which the unit of an ident is mounted, or 0 if it is not mounted
// there. An ident of the console itself already names the port. The device must not be null;
// SetSelectedIdent checks that.
std::uint16_t TQRBConsoleEditCtrlr::MountPortOf(const TBUnitItemIdent& ident) {
  IBaseDevice* device = GetDevice();
  if (ident.GetUnit() == FConsoleIdent->GetUnit()) return ident.GetPort();
  IIOUnit* unit = device->GetIOUnit(ident.GetUnit());
  // The mount connection is looked up on the parent for a child unit: with child 12 of unit 7, and
  // unit 7 on console port 3, the result is 3.
  if (unit && unit->GetChildId() != 0 && unit->GetParentUnit()) unit = unit->GetParentUnit();
  if (!unit) return 0;
  Bo_ns::TObjectsList ports(this, L"CEC_MntPorts");
  device->ListConnectedPorts(unit, kCecMount, &ports);
  for (std::uint32_t i = 0; i < ports.Count(); ++i) {
    // The sub-value packs the ident of the unit at the other end into one number; unpacked, it
    // tells whether that unit is the console and at which port.
    const TUnitItemIdent peer(static_cast<std::uint32_t>(ports.GetItemConst(i).GetSubValue()));
    if (peer.unit == FConsoleIdent->GetUnit() && peer.port != 0) return peer.port;
  }
  return 0;
}

void TQRBConsoleEditCtrlr::SetSelectedIdent(const TBUnitItemIdent& ident, bool flag) {
  const TBUnitItemIdent::TIdent now = GetSelectedIdent()->GetIdent();
  const TBUnitItemIdent::TIdent next = ident.GetIdent();
  const bool same = now.device == next.device && now.type == next.type && now.unit == next.unit &&
                    now.index == next.index;
  if (!same && ident.GetUnit() != 0 && FConsoleUnit && GetDevice()) {
    // The port of the console ident follows the selection and so names the slot of the selected
    // unit. The old selection is needed for the comparison above, so the base call that replaces
    // it comes last.
    const std::uint16_t port = MountPortOf(ident);
    if (port != FConsoleIdent->GetPort()) FConsoleIdent->SetPort(port);
  }
  TQRBUnitEditController::SetSelectedIdent(ident, flag);
}

void TQRBConsoleEditCtrlr::UpdateCompatibleParts(bool inBackground) {
  if (!FNeedsPartsUpdate) return;
  // The flag is used up before the remaining tests, so a call without a view or during suspension
  // clears it as well.
  FNeedsPartsUpdate = false;
  if (FUpdatesSuspended) return;
  TQRBPartsBrowseViewInterf* view = GetPartsBrowseView();
  if (!view) return;
  if (inBackground) {
    StartCompatibleParts();
    return;
  }
  TPartIDModeIDList none;
  // The view is emptied first; the run below then fills it from its end step, on the calling
  // thread.
  view->SetCompatibleParts(none);
  DoListCompatibleParts(view->GetListedParts(), none);
}

void TQRBConsoleEditCtrlr::DoListCompatibleParts(const TPartIDModeIDList& parts, TPartIDModeIDList& compatible) {
  Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::DoListCompatibleParts", this, 0, true);
  compatible.clear();
  const TPartIDModeIDList given = parts;
  // A background run works on the same task members, so it has to be over before the three steps
  // are called by hand below.
  FFilterCompat->CancelRun();
  FFilterCompat->Cancel();
  FFilterCompat->WaitFor(kAsyncWaitInfinite);
  // The begin step takes the view's listed parts; without a view the given parts are tested.
  FFilterCompat->SetInput(given);
  FFilterCompat->DoBeginTask();
  // The begin step has emptied the input, so without a view the given parts are set once more.
  // During a group run it also left the unit null, and nothing would be tested anyway.
  if (!GetPartsBrowseView() && !FIntchgBusy) FFilterCompat->SetInput(given);
  FFilterCompat->TaskRunLoop();
  FFilterCompat->DoEndTask();
  compatible = FFilterCompat->GetResult();
}

std::int32_t TQRBConsoleEditCtrlr::DeleteUnit(IIOUnit* unit) {
  // Failure is recorded first and replaced only after a completed deletion, so each path that
  // gives up reports it.
  Record(uet_DeleteUnit, uer_Failed);
  IBaseDevice* owner = unit ? unit->AsMPO()->GetDevice() : nullptr;
  // A console deletes the units of its own device only.
  const bool ownDevice = owner && (!GetDevice() || owner == GetDevice());
  if (unit && ownDevice && IsDeviceUnitOf(owner, unit)) {
    // For a child unit its parent is deleted: choosing child 12 of unit 7 makes 7 the target.
    IIOUnit* target = unit->GetChildId() != 0 && unit->GetParentUnit() ? unit->GetParentUnit() : unit;
    // The number is taken now, because the unit may no longer exist when it is compared after the
    // deletion.
    const std::uint32_t targetID = CecUnitNumber(target);
    CancelTasks();
    NotifyBeginDeleteUnit();
    if (CecDeviceNumber(owner) != 0 && selectedIdent_.GetDevice() != 0 &&
        selectedIdent_.GetUnit() == CecUnitNumber(unit))
      selectedIdent_.ReleaseRefObject();
    bool deleted = false;
    {
      // The removal goes through the device, so that the undo step of the caller records it and
      // the unit's connections go with it.
      TEditStep step(*this, L"Delete selected IOUnit");
      deleted = owner->DeleteIOUnit(targetID);
    }
    // The selected unit is forgotten only when the device no longer knows its number; after a
    // failed deletion it stays.
    if (selectedIdent_.GetUnit() == targetID && !owner->GetIOUnit(targetID)) selectedUnit_ = nullptr;
    if (deleted) {
      UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
      FPendingType = Bo_ns::TListObject();
      // The pending type is emptied before and after the switch, because a value left there would
      // make HandlePartDragCanceled set the console type back.
      if (FACTSEnabled && FConsoleUnit && SwitchConsolePartType(nullptr)) FPendingType = Bo_ns::TListObject();
      Record(uet_DeleteUnit, uer_Success);
    }
    NotifyEndDeleteUnit();
    if (deleted) UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  }
  if (OnEditStop) OnEditStop(this);
  return lastEditResult_;
}

bool TQRBConsoleEditCtrlr::IsDeviceUnitOf(IBaseDevice* device, IIOUnit* unit) {
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units) return false;
  // Both sides are brought to the same interface before the comparison, since pointers to
  // different bases of one object may differ.
  Mpd_ns::IMPObject* object = unit->AsMPO();
  for (std::uint32_t i = 0; i < units->Size(); ++i)
    if (dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(i)) == object) return true;
  return false;
}

bool TQRBConsoleEditCtrlr::SetUnitMode(IIOUnit* unit, std::uint32_t mode, std::uint32_t mask) {
  Record(uet_SetUnitMode, uer_Failed);
  CancelTasks();
  if (!unit) return false;
  bool ok = false;
  {
    // The block ends the edit step before the mounts and views are refreshed.
    TEditStep step(*this, L"Set Unit Mode");
    ok = unit->SetModeBits(mode, mask);
  }
  // The console's mount interfaces are listed by its mode bits, so they are read again before the
  // tasks copy them.
  if (unit == FConsoleUnit) UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
  UpdateViews();
  if (unit == selectedUnit_ && OnSelectedUnitModeChanged) OnSelectedUnitModeChanged(this);
  if (ok) {
    lastEditResult_ = uer_Success;
    if (OnEditStop) OnEditStop(this);
  }
  // Runs whether or not the mode was set, because the tasks were stopped above.
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  return ok;
}

void TQRBConsoleEditCtrlr::HandlePartDragBegin(Hwinfo_ns::IHWPartInfo* part, bool* updateViews,
                                               bool* handled) {
  if (!part) return;
  // A part drag counts as handled even if the console type stays as it is.
  if (handled) *handled = true;
  if (!FACTSEnabled || !FConsoleUnit || !GetDevice()) return;
  Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::HandlePartDragBegin", this, 0, true);
  const bool switched = SwitchConsolePartType(part);
  profile.AddCheckpoint(L"SwitchConsolePartType(part)", false);
  if (!switched) return;
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  if (updateViews) *updateViews = true;
  if (OnEditStop) {
    Record(uet_ChangeConsoleType, uer_Success);
    OnEditStop(this);
  }
}

void TQRBConsoleEditCtrlr::HandlePartDragDropped(Hwinfo_ns::IHWPartInfo*, bool*, bool* handled) {
  // A drop makes the switched console type final: with no pending type, a later cancel has nothing
  // to set back.
  FPendingType = Bo_ns::TListObject();
  if (handled) *handled = true;
}

void TQRBConsoleEditCtrlr::HandlePartDragCanceled(Hwinfo_ns::IHWPartInfo*, bool* updateViews, bool* handled) {
  // A value of 0 means that no type is pending. Otherwise the pending type is set on the console,
  // which takes back the switch made when the drag began.
  if (FPendingType.GetValue() != 0 && FACTSEnabled) {
    const bool set = SetConsoleType(FPendingType, false);
    if (updateViews) *updateViews = set;
  }
  FPendingType = Bo_ns::TListObject();
  if (handled) *handled = true;
}

void TQRBConsoleEditCtrlr::BeforeEditCB(Bo_ns::IQRBEditObject* edit, bool* /*updateViews*/,
                                        bool* handled) {
  auto* drag = edit ? dynamic_cast<TQRBUnitDragCtrlObj*>(edit) : nullptr;
  // Edit objects of other classes pass through untouched.
  if (!drag) return;
  // The tasks read the console's units and connections: an edit of them waits until they stop.
  if (CecChangesUnits(drag->Kind)) CancelTasks();
  switch (drag->Kind) {
    // Adding a part without a slot, and disconnecting a unit, are refused outright.
    case uet_AddPartAccept:
    case uet_DisconnectUnitAccept:
      drag->Result = uer_NotAccepted;
      if (handled) *handled = true;
      break;
    case uet_AddConnectPartAccept: {
      // The answer starts as a refusal and changes only if every condition below holds. With
      // console unit 4, a source of unit 4, port 2, is considered only while port 2 is empty;
      // CanConnectToPartType then decides. A console of the dummy type accepts nothing here.
      drag->Result = uer_NotAccepted;
      if (handled) *handled = true;
      const TUnitItemIdent& source = drag->GetSrcIdent();
      // A slot that holds a module takes no second one: the add would fail after the accept.
      std::uint32_t peerPort = 0;
      const bool taken = FConsoleUnit && source.port != 0 &&
                         FConsoleUnit->GetPeerAtPort(source.port, peerPort) != nullptr;
      if (FConsoleUnit && !taken && static_cast<std::int32_t>(FConsoleUnit->GetTypeID()) != FSPDummy &&
          source.unit != 0 && source.port != 0 && source.unit == FConsoleIdent->GetUnit() &&
          drag->Part &&
          FConsoleUnit->CanConnectToPartType(source.port, drag->Part->GetTypeID(), kCecMount))
        drag->Result = uer_Accepted;
      break;
    }
    case uet_AddPart:
      // Marked as handled while the result is left as it was.
      if (handled) *handled = true;
      break;
    default: break;
  }
}

void TQRBConsoleEditCtrlr::HandleOnAfterEditCB(Bo_ns::IQRBEditObject* edit, bool* updateViews,
                                               bool handled) {
  // The base class finishes its part of the edit first, so the tasks restarted below begin after
  // that.
  TQRBUnitEditController::HandleOnAfterEditCB(edit, updateViews, handled);
  auto* drag = edit ? dynamic_cast<TQRBUnitDragCtrlObj*>(edit) : nullptr;
  if (!drag) return;
  if (!handled || drag->Result != uer_Success) {
    // The tasks stopped for an edit that changed nothing start again.
    if (CecChangesUnits(drag->Kind)) UpdateAvailableConsoles(kSynchUpdtAvlblCons);
    return;
  }
  switch (drag->Kind) {
    case uet_AddConnectPart: {
      Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::HandleOnAfterEditCB", this, 0, true);
      UpdateAvailableConsoles(kSynchUpdtAvlblCons);
      break;
    }
    case uet_ReConnectUnit:
      // The port check goes first, so that the new run starts from the state it leaves behind.
      CheckControllerPort(false, true);
      UpdateAvailableConsoles(kSynchUpdtAvlblCons);
      break;
    default:
      if (drag->Kind == uet_DeleteUnit || CecChangesUnits(drag->Kind)) UpdateAvailableConsoles(kSynchUpdtAvlblCons);
      break;
  }
}

void TQRBConsoleEditCtrlr::DoChangeAsyncManager() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kCecLog, L"CEC::DoChangeAsyncManager ...");
  // Both tasks must let go of the old lender before the reset below destroys it, since they were
  // given a plain pointer to it. The new one is handed out only if there is an executor.
  FFilterIntchgCons->SetService(nullptr);
  FFilterCompat->SetService(nullptr);
  FFilterIntchgCons->Detach();
  FFilterCompat->Detach();
  FTaskLender.reset(GetAsyncExecutor() ? new TUECExecutorLender(GetAsyncExecutor()) : nullptr);
  if (FTaskLender) {
    FFilterIntchgCons->SetService(FTaskLender.get());
    FFilterCompat->SetService(FTaskLender.get());
  }
  TQRBUnitEditController::DoChangeAsyncManager();
}

void TQRBConsoleEditCtrlr::OnItemStatusMaskChanged() {
  // Both loops filter by the status mask. This call also sets FNeedsPartsUpdate, without which the
  // next one would return at once.
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  UpdateCompatibleParts(false);
}

}  // namespace Qrbconsoleeditctrlr_ns
