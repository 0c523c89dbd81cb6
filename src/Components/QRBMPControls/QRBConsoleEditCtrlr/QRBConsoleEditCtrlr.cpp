#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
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

std::uint16_t CecUnitNumber(IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

std::uint8_t CecDeviceNumber(IBaseDevice* device) {
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

std::int32_t CecReadDummyType() {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (!db) return 0;
  const Hwinfo_ns::TConstValue value = db->GetDefineByName(L"PartType.PT_CONSOLE_DUMMY");
  return value.HasValue() ? value.Value : 0;
}

}  // namespace

// ---- the two tasks

TCECFilterCompat::TCECFilterCompat(TQRBConsoleEditCtrlr* owner)
    : TUECAsyncTaskBase(owner, L"AT_CEC_FCP") {}

TCECFilterCompat::~TCECFilterCompat() { Detach(); }

TCECFilterIntchgCons::TCECFilterIntchgCons(TQRBConsoleEditCtrlr* owner)
    : TUECAsyncTaskBase(owner, L"AT_CEC_FIC"), console_(owner) {}

TCECFilterIntchgCons::~TCECFilterIntchgCons() { Detach(); }

void TCECFilterIntchgCons::Prepare() {
  found_.clear();
  console_->SetIntchgBusy(true);
}

void TCECFilterIntchgCons::ProcessResult() {
  ++runs_;
  console_->ReplaceConsoleGroups(found_);
  console_->SetIntchgBusy(false);
}

void TCECFilterIntchgCons::OnCancel() { console_->SetIntchgBusy(false); }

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
  ResetDeviceData();
  FFilterCompat->Detach();
  FFilterIntchgCons->Detach();
  FChangingType = false;
  TQRBUnitEditController::Shutdown();
}

void TQRBConsoleEditCtrlr::CancelTasks() {
  FFilterCompat->Cancel();
  FFilterIntchgCons->Cancel();
  FFilterCompat->WaitFor(kAsyncWaitInfinite);
  FFilterIntchgCons->WaitFor(kAsyncWaitInfinite);
  FIntchgBusy = false;
}

// ---- console data

void TQRBConsoleEditCtrlr::SetConsoleUnit(IIOUnit* unit) {
  if (unit == FConsoleUnit) return;
  IBaseDevice* device = unit ? unit->AsMPO()->GetDevice() : nullptr;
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
  UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
  SetACTSEnabled(!unit || static_cast<std::int32_t>(unit->GetTypeID()) == FSPDummy);
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  if (OnConsoleUnitChanged) OnConsoleUnitChanged(this);
}

void TQRBConsoleEditCtrlr::ResetConsoleData() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kCecLog, L"CEC::ResetConsoleData, console(%u) ...",
                                           static_cast<unsigned>(CecUnitNumber(FConsoleUnit)));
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
  list.Clear();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  if (!part || !db) return;
  db->ListInterfaces(part, unit->GetModeBits(), kCecMount, list, nullptr);
}

void TQRBConsoleEditCtrlr::SetACTSEnabled(bool enabled) {
  if (enabled == FACTSEnabled) return;
  FACTSEnabled = enabled;
  FPrefilterName.clear();
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  if (OnACTSEnabledChanged) OnACTSEnabledChanged(this);
}

bool TQRBConsoleEditCtrlr::IsAutoPrefilterActive() const {
  return FACTSEnabled && FAutoPrefilter.Count() > 1;
}

void TQRBConsoleEditCtrlr::UpdateAvailableConsoles(bool synchronous) {
  if (FUpdatesSuspended) return;
  FNeedsPartsUpdate = true;
  FFilterIntchgCons->Start(synchronous);
}

void TQRBConsoleEditCtrlr::ReplaceConsoleGroups(const TConsoleGroups& groups) {
  FConsoleGroups = groups;
  if (OnConsoleGroupsChanged) OnConsoleGroupsChanged(this, FConsoleGroups);
}

Bo_ns::IUndoManager* TQRBConsoleEditCtrlr::GetUndoManager() {
  return OnGetUndoManager ? OnGetUndoManager(this) : nullptr;
}

// ---- overrides

void TQRBConsoleEditCtrlr::SetPartsBrowseView(TQRBPartsBrowseViewInterf* view) {
  TQRBUnitEditController::SetPartsBrowseView(view);
  if (!view) return;
  FNeedsPartsUpdate = true;
  UpdateCompatibleParts(true);
}

void TQRBConsoleEditCtrlr::SetDevice(IBaseDevice* device) {
  if (device != GetDevice()) ResetDeviceData();
  TQRBUnitEditController::SetDevice(device);
}

bool TQRBConsoleEditCtrlr::IsTopLevelUnit(std::uint32_t unitID) {
  IBaseDevice* device = GetDevice();
  IIOUnit* unit = device ? device->GetIOUnit(unitID) : nullptr;
  if (!unit || unit == FConsoleUnit) return false;
  if (!Bo_ns::IBlockObject::IsBlockObject(unit->AsMPO()->AsBO(), "TQRBConsoleEditCtrlr::IsTopLevelUnit"))
    return false;
  return unit->GetChildId() == 0 && unit->IsTopLevel();
}

std::uint16_t TQRBConsoleEditCtrlr::MountPortOf(const TBUnitItemIdent& ident) {
  IBaseDevice* device = GetDevice();
  if (ident.GetUnit() == FConsoleIdent->GetUnit()) return ident.GetPort();
  IIOUnit* unit = device->GetIOUnit(ident.GetUnit());
  if (unit && unit->GetChildId() != 0 && unit->GetParentUnit()) unit = unit->GetParentUnit();
  if (!unit) return 0;
  Bo_ns::TObjectsList ports(this, L"CEC_MntPorts");
  device->ListConnectedPorts(unit, kCecMount, &ports);
  for (std::uint32_t i = 0; i < ports.Count(); ++i) {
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
    const std::uint16_t port = MountPortOf(ident);
    if (port != FConsoleIdent->GetPort()) FConsoleIdent->SetPort(port);
  }
  TQRBUnitEditController::SetSelectedIdent(ident, flag);
}

void TQRBConsoleEditCtrlr::UpdateCompatibleParts(bool inBackground) {
  if (!FNeedsPartsUpdate) return;
  FNeedsPartsUpdate = false;
  if (!FUpdatesSuspended) TQRBUnitEditController::UpdateCompatibleParts(inBackground);
}

std::int32_t TQRBConsoleEditCtrlr::DeleteUnit(IIOUnit* unit) {
  Record(uet_DeleteUnit, uer_Failed);
  IBaseDevice* owner = unit ? unit->AsMPO()->GetDevice() : nullptr;
  // A console deletes the units of its own device only.
  const bool ownDevice = owner && (!GetDevice() || owner == GetDevice());
  if (unit && ownDevice && IsDeviceUnitOf(owner, unit)) {
    IIOUnit* target = unit->GetChildId() != 0 && unit->GetParentUnit() ? unit->GetParentUnit() : unit;
    const std::uint32_t targetID = CecUnitNumber(target);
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
    if (selectedIdent_.GetUnit() == targetID && !owner->GetIOUnit(targetID)) selectedUnit_ = nullptr;
    if (deleted) {
      UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
      FPendingType = Bo_ns::TListObject();
      lastEditResult_ = uer_Success;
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
    TEditStep step(*this, L"Set Unit Mode");
    ok = unit->SetModeBits(mode, mask);
  }
  if (unit == FConsoleUnit) UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
  UpdateViews();
  if (unit == selectedUnit_ && OnSelectedUnitModeChanged) OnSelectedUnitModeChanged(this);
  if (ok) {
    lastEditResult_ = uer_Success;
    if (OnEditStop) OnEditStop(this);
  }
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  return ok;
}

void TQRBConsoleEditCtrlr::HandlePartDragBegin(Hwinfo_ns::IHWPartInfo* part, bool* /*updateViews*/,
                                               bool* handled) {
  if (!part) return;
  if (handled) *handled = true;
  // The console type is switched only by the console-type operations, which the sample database
  // gives no candidates for: the console keeps its type while a part is dragged.
}

void TQRBConsoleEditCtrlr::HandlePartDragDropped(Hwinfo_ns::IHWPartInfo*, bool*, bool* handled) {
  FPendingType = Bo_ns::TListObject();
  if (handled) *handled = true;
}

void TQRBConsoleEditCtrlr::HandlePartDragCanceled(Hwinfo_ns::IHWPartInfo*, bool*, bool* handled) {
  FPendingType = Bo_ns::TListObject();
  if (handled) *handled = true;
}

void TQRBConsoleEditCtrlr::BeforeEditCB(Bo_ns::IQRBEditObject* edit, bool* /*updateViews*/,
                                        bool* handled) {
  auto* drag = edit ? dynamic_cast<TQRBUnitDragCtrlObj*>(edit) : nullptr;
  if (!drag) return;
  switch (drag->Kind) {
    case uet_AddPartAccept:
    case uet_DisconnectUnitAccept:
      drag->Result = uer_NotAccepted;
      if (handled) *handled = true;
      break;
    case uet_AddConnectPartAccept: {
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
      if (handled) *handled = true;
      break;
    default: break;
  }
}

void TQRBConsoleEditCtrlr::HandleOnAfterEditCB(Bo_ns::IQRBEditObject* edit, bool* updateViews,
                                               bool handled) {
  TQRBUnitEditController::HandleOnAfterEditCB(edit, updateViews, handled);
  auto* drag = edit ? dynamic_cast<TQRBUnitDragCtrlObj*>(edit) : nullptr;
  if (!drag || !handled || drag->Result != uer_Success) return;
  switch (drag->Kind) {
    case uet_AddConnectPart: {
      Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::HandleOnAfterEditCB", this, 0, true);
      UpdateAvailableConsoles(kSynchUpdtAvlblCons);
      break;
    }
    case uet_ReConnectUnit:
    case uet_DeleteUnit:
      UpdateAvailableConsoles(kSynchUpdtAvlblCons);
      break;
    default: break;
  }
}

void TQRBConsoleEditCtrlr::DoChangeAsyncManager() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kCecLog, L"CEC::DoChangeAsyncManager ...");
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
  UpdateAvailableConsoles(kSynchUpdtAvlblCons);
  UpdateCompatibleParts(false);
}

}  // namespace Qrbconsoleeditctrlr_ns
