/*
 * Keeps one device's unit selection in step with the attached views and reruns the
 * compatible-parts filter when the selection or status mask changes or an edit ends. A selection
 * made in a view becomes an ident, is resolved to a unit of the device, and then goes to the
 * views, to OnSelect and to the filter, in that order. The filter reads its input through this
 * controller, so an edit step, a synchronous listing and the destructor each cancel it and wait
 * before they go on. The unit queries answer from the current device and give empty results when
 * there is none.
 */
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"

#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"

#include <algorithm>

#include "Components/QRBMPControls/QRBUnitsLink/UnitsLinkIds.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitslink_ns {

using Mpd_ns::IBaseDevice;
using Mpd_ns::IIOUnit;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;

namespace {

// Each listed value is an ident packed into one word. The idents are added behind what the list
// already holds.
void UecAppendIdents(const Bo_ns::TObjectsList& listed, TUnitItemIdentList& list) {
  for (std::uint32_t i = 0; i < listed.Count(); ++i)
    list.push_back(TUnitItemIdent(static_cast<std::uint32_t>(listed.GetItemConst(i).GetValue())));
}

}  // namespace

// ---- the undo step of one edit

// An edit changes the device that a background filter run reads: the run is canceled and waited
// for first, and started again when the edit has ended.
TQRBUnitEditController::TEditStep::TEditStep(TQRBUnitEditController& owner, const wchar_t* caption)
    : owner_(owner),
      manager_(owner.OnGetUndoManager ? owner.OnGetUndoManager(&owner) : nullptr),
      caption_(caption) {
  // A task without an executor has no run in the background to wait for, so it is left alone and
  // not restarted afterwards.
  if (TUECFilterCompat* task = owner.GetFilterTask(); task && task->GetExecutor()) {
    filterStopped_ = true;
    // The mark comes first so that the loop leaves at its next check; the wait then returns once
    // the run has let go of the device. Opening the undo step earlier would let the edit overlap
    // with the run.
    task->CancelRun();
    task->Cancel();
    task->WaitFor(kAsyncWaitInfinite);
  }
  // Without a manager the edit still takes place, but no undo step is opened or closed.
  if (manager_) manager_->BeginEdit();
}

TQRBUnitEditController::TEditStep::~TEditStep() {
  // The undo step is closed before the filter starts, so the new run sees the finished edit. The
  // caption is kept as a pointer and read only here, so its text must outlive the step.
  if (manager_) manager_->EndEdit(caption_);
  if (filterStopped_) owner_.UpdateCompatibleParts(true);
}

// ---- life cycle

TQRBUnitEditController::TQRBUnitEditController(const std::wstring& name)
    : name_(name), filterTask_(TQRBAsyncTaskBase::Make<TUECFilterCompat>(this)) {
  // The name goes into the middle of the action's name: "Main" gives "actQRBMain_UnitNew", and an
  // empty name gives "actQRB_UnitNew".
  newUnitAction_ =
      actions_.Add(Platform::FormatW(L"actQRB%s_UnitNew", name_.c_str()), L"New unit");
  newUnitAction_->Category = L"QRB_UEC";
}

TQRBUnitEditController::~TQRBUnitEditController() {
  // The task holds a plain pointer to this controller, so its run must be over before any member
  // goes. Detaching comes after the wait, when no run needs the executor any more.
  filterTask_->CancelRun();
  filterTask_->Cancel();
  filterTask_->WaitFor(kAsyncWaitInfinite);
  filterTask_->Detach();
  // Clears the view's callback, which would otherwise point to a destroyed controller. In a
  // destructor the call reaches this class's version, not an override.
  SetPartsBrowseView(nullptr);
}

void TQRBUnitEditController::SetPartsBrowseView(TQRBPartsBrowseViewInterf* view) {
  // Only a view that is being replaced loses its callback. Setting the same view again just
  // registers the controller once more.
  if (partsBrowseView_ && partsBrowseView_ != view) partsBrowseView_->SetCallback(nullptr);
  partsBrowseView_ = view;
  if (view) view->SetCallback(this);
}

void TQRBUnitEditController::Shutdown() {
  // Each view leaves before it is told, so that a view that unbinds itself finds nothing.
  const std::vector<TQRBUnitsEditViewInterf*> views = std::move(views_);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  views_.clear();
  for (TQRBUnitsEditViewInterf* view : views) view->OnEditControllerShutdown();
  if (partsBrowseView_) partsBrowseView_->SetCallback(nullptr);
  partsBrowseView_ = nullptr;
  device_ = nullptr;
  selectedUnit_ = nullptr;
  selectedIdent_ = TBUnitItemIdent();
}

void TQRBUnitEditController::SetAsyncExecutor(IQRBAsyncExec* executor) {
  // Must be stored first, because DoChangeAsyncManager builds the new lender from this member.
  executor_ = executor;
  DoChangeAsyncManager();
}

void TQRBUnitEditController::DoChangeAsyncManager() {
  // The task lets go of the old lender before it goes.
  filterTask_->SetService(nullptr);
  filterTask_->Detach();
  // This destroys the old lender, which is why the task was taken off it above. Without an
  // executor there is no lender, and the task stays without a service.
  executorLender_.reset(executor_ ? new TUECExecutorLender(executor_) : nullptr);
  if (executorLender_) filterTask_->SetService(executorLender_.get());
}

void TQRBUnitEditController::SetItemStatusMask(std::uint32_t mask) {
  // An unchanged mask starts no new filter run.
  if (mask == itemStatusMask_) return;
  itemStatusMask_ = mask;
  OnItemStatusMaskChanged();
}

void TQRBUnitEditController::SetDevice(IBaseDevice* device) {
  if (device == device_) return;
  // The selected unit and ident belong to the old device and must not outlast the change. Neither
  // the views nor OnSelect are told here.
  selectedUnit_ = nullptr;
  selectedIdent_ = TBUnitItemIdent();
  device_ = device;
}

// ---- views and selection

void TQRBUnitEditController::SetSelectedIdent(const TBUnitItemIdent& ident, bool /*flag*/) {
  // Selecting the same item again ends here, so a view that reports the selection back while being
  // told of it does not start an endless exchange.
  const TBUnitItemIdent::TIdent now = selectedIdent_.GetIdent();
  const TBUnitItemIdent::TIdent next = ident.GetIdent();
  if (now.device == next.device && now.type == next.type && now.unit == next.unit &&
      now.index == next.index)
    return;
  selectedIdent_ = ident;
  // Unit 0 stands for no unit. The ident is kept even if the device does not find the unit, so
  // selectedUnit_ can be null while selectedIdent_ names one. Both are set before anyone is told,
  // so a view that asks back gets the new selection.
  selectedUnit_ = device_ && next.unit != 0 ? device_->GetIOUnit(next.unit) : nullptr;
  const std::wstring unitName = selectedUnit_ ? selectedUnit_->GetUnitName() : std::wstring(L"-");
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x804, L"Selected Unit Ident(%u.%u) Ptr(%p) Name(%s)",
                                           static_cast<unsigned>(next.unit),
                                           static_cast<unsigned>(next.index),
                                           static_cast<void*>(selectedUnit_), unitName.c_str());
  const TUnitItemIdent portIdent(next.device, next.unit, next.index);
  // A copy: a view may leave the list while it is told.
  const std::vector<TQRBUnitsEditViewInterf*> views = views_;
  for (TQRBUnitsEditViewInterf* view : views) view->OnSelectedItemChanged(portIdent, next.type);
  if (OnSelect) {
    // The handler's answer is not used; the selection stands whatever it returns.
    bool result = false;
    OnSelect(this, selectedIdent_, result);
  }
  // Comes last because the filter's begin step reads the selected unit from this controller.
  UpdateCompatibleParts(true);
}

void TQRBUnitEditController::OnViewSelectionChanged(TQRBUnitsEditViewInterf* view) {
  if (!view) return;
  std::uint16_t unit = 0, port = 0;
  view->GetSelectedIdent(unit, port);
  const auto type = static_cast<std::uint16_t>(view->GetSelectedType());
  // The painter gives unit and port; the device byte is the edited device's.
  const auto device = static_cast<std::uint8_t>(UecDeviceID(device_));
  SetSelectedIdent(TBUnitItemIdent(unit, port, type, nullptr, device), false);
}

bool TQRBUnitEditController::AddView(TQRBUnitsEditViewInterf* view) {
  if (!view) return false;
  // The view is in the list before it is updated, so it already counts as attached if it calls
  // back. Nothing checks for duplicates: a view added twice is told twice and has to be removed
  // twice.
  views_.push_back(view);
  view->UpdateView();
  return true;
}

void TQRBUnitEditController::RemoveView(TQRBUnitsEditViewInterf* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it != views_.end()) views_.erase(it);
}

void TQRBUnitEditController::UpdateViews() {
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"UEC::UpdateViews - begin ...");
  // The loop runs over a copy, so a view may add or remove views during its update without
  // upsetting the iteration. OnViewUpdate follows once every view in the copy has been updated.
  const std::vector<TQRBUnitsEditViewInterf*> views = views_;
  for (TQRBUnitsEditViewInterf* view : views) view->UpdateView();
  if (OnViewUpdate) OnViewUpdate(this);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"UEC::UpdateViews - end ...");
}

void TQRBUnitEditController::NotifyBeginDeleteUnit() {
  const std::vector<TQRBUnitsEditViewInterf*> views = views_;
  for (TQRBUnitsEditViewInterf* view : views) view->BeginDeleteUnit();
}

void TQRBUnitEditController::NotifyEndDeleteUnit() {
  const std::vector<TQRBUnitsEditViewInterf*> views = views_;
  for (TQRBUnitsEditViewInterf* view : views) view->EndDeleteUnit();
}

// ---- queries

bool TQRBUnitEditController::IsDeviceUnit(IIOUnit* unit) {
  // Both sides are compared as IMPObject pointers, since pointers to different base classes of one
  // object can differ. The search runs through the whole unit list, so its cost grows with the
  // number of units.
  Mpd_ns::TMPObjectVec* units = device_ && unit ? device_->GetIOUnits() : nullptr;
  if (!units) return false;
  Mpd_ns::IMPObject* object = unit->AsMPO();
  for (std::uint32_t i = 0; i < units->Size(); ++i)
    if (dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(i)) == object) return true;
  return false;
}

std::uint32_t TQRBUnitEditController::GetUnitCount() {
  Mpd_ns::TMPObjectVec* units = device_ ? device_->GetIOUnits() : nullptr;
  return units ? units->Size() : 0;
}

IIOUnit* TQRBUnitEditController::GetUnit(std::uint32_t index) {
  Mpd_ns::TMPObjectVec* units = device_ ? device_->GetIOUnits() : nullptr;
  // The index is a position in the device's list, not a unit ID; GetUnitByID takes the ID.
  if (!units || index >= units->Size()) return nullptr;
  return dynamic_cast<IIOUnit*>(units->GetByIndex(index));
}

IIOUnit* TQRBUnitEditController::GetUnitByID(std::uint32_t id) {
  return device_ ? device_->GetIOUnit(id) : nullptr;
}

bool TQRBUnitEditController::FindConnectedUnit(IIOUnit* unit, std::uint32_t port, bool toParent,
                                               std::uint32_t& outPort, IIOUnit*& outUnit) {
  // The outputs are cleared first, so a caller that gets false finds port 0 and no unit instead of
  // old values.
  outPort = 0;
  outUnit = nullptr;
  if (!IsDeviceUnit(unit)) return false;
  std::uint32_t peerPort = 0;
  IIOUnit* peer = unit->GetPeerAtPort(port, peerPort);
  if (!peer) return false;
  if (toParent) {
    if (auto* concrete = dynamic_cast<Mpd_ns::TIOUnit*>(peer)) {
      // The mapping works on a copy of the port. If the peer has no parent for it, the peer and
      // its own port are returned unchanged.
      std::uint32_t mapped = peerPort;
      if (Mpd_ns::TIOUnit* parent = concrete->MapPortFromChild(mapped)) {
        peer = parent;
        peerPort = mapped;
      }
    }
  }
  outPort = peerPort;
  outUnit = peer;
  return true;
}

bool TQRBUnitEditController::FindAutoConnectUnit(IIOUnit* unit, std::uint32_t interfaceID,
                                                 std::uint32_t& outPort, IIOUnit*& outUnit) {
  outPort = 0;
  outUnit = nullptr;
  if (!IsDeviceUnit(unit)) return false;
  std::uint32_t port = unit->GetFirstAutoConnectPort(interfaceID);
  // Port 0 means that the unit has no port for this interface that connects by itself.
  if (port == 0) return false;
  auto* concrete = dynamic_cast<Mpd_ns::TIOUnit*>(unit);
  Mpd_ns::TIOUnit* mapped = concrete ? concrete->MapPortToUnit(port) : nullptr;
  outPort = port;
  // If the port does not map to another unit, the unit that was asked about is itself the answer.
  outUnit = mapped ? static_cast<IIOUnit*>(mapped) : unit;
  return true;
}

TUnitItemIdent TQRBUnitEditController::GetConnectedIdent(bool toParent) {
  TUnitItemIdent result;
  // The selected type must have bit 0x40 or bit 0x01 set: 0x41 and 0x01 pass, 0x02 does not.
  // Otherwise, and when nothing is connected, the caller gets a default ident.
  if (!selectedUnit_ || selectedIdent_.GetPort() == 0 || (selectedIdent_.GetType() & 0x41) == 0)
    return result;
  std::uint32_t port = 0;
  IIOUnit* unit = nullptr;
  if (FindConnectedUnit(selectedUnit_, selectedIdent_.GetPort(), toParent, port, unit)) {
    result.unit = static_cast<std::uint16_t>(UecUnitID(unit));
    result.port = static_cast<std::uint16_t>(port);
    // The device byte comes from the connected unit's own device, not from device_.
    result.device = static_cast<std::uint8_t>(UecDeviceID(unit->AsMPO()->GetDevice()));
  }
  return result;
}

std::uint32_t TQRBUnitEditController::GetSelectedItemType() { return selectedIdent_.GetType(); }

bool TQRBUnitEditController::IsUnitPortConnected(std::uint32_t port) {
  if (!selectedUnit_ || port == 0) return false;
  std::uint32_t peerPort = 0;
  return selectedUnit_->GetPeerAtPort(port, peerPort) != nullptr;
}

bool TQRBUnitEditController::IsSelectedPortConnected() {
  return selectedUnit_ && IsUnitPortConnected(selectedIdent_.GetPort());
}

void TQRBUnitEditController::GetConnectableUnits(const TUnitItemIdent& ident,
                                                 TUnitItemIdentList& list, bool checkPort) {
  // Without a device the caller's list stays as it was; it is not cleared.
  if (!device_) return;
  Bo_ns::TObjectsList listed(this, L"CNUP_CmptUnts");
  device_->ListCompatibleUnitsForPort(ident.GetWord(), &listed, checkPort, false);
  UecAppendIdents(listed, list);
}

std::uint32_t TQRBUnitEditController::ListConnectableUnits(const TUnitItemIdent& ident,
                                                           Bo_ns::TObjectsList* list,
                                                           bool checkPort) {
  return device_ ? device_->ListCompatibleUnitsForPort(ident.GetWord(), list, checkPort, false)
                 : 0;
}

void TQRBUnitEditController::GetCompatibleUnits(std::uint32_t partType, std::uint32_t modeBits,
                                                const std::wstring& resource,
                                                TUnitItemIdentList& list) {
  // Goes through the virtual method, so a derived controller can change the answer in one place.
  // The version here does not use the mode bits.
  GetCompatibleUnitsOfPart(partType, modeBits, resource, list);
}

void TQRBUnitEditController::GetCompatibleUnitsOfPart(std::uint32_t partType,
                                                      std::uint32_t /*modeBits*/,
                                                      const std::wstring& resource,
                                                      TUnitItemIdentList& list) {
  if (!device_) return;
  Bo_ns::TObjectsList listed(this, L"CNUP4P_CmptUnts");
  device_->ListCompatibleUnits(partType, resource, nullptr, &listed);
  UecAppendIdents(listed, list);
}

bool TQRBUnitEditController::IsTopLevelUnit(std::uint32_t unitID) {
  IIOUnit* unit = device_ ? device_->GetIOUnit(unitID) : nullptr;
  // A unit that is being deleted no longer counts as top level, although the device still finds it
  // by its ID.
  if (!unit || unit->IsBeingDeleted()) return false;
  return !unit->GetParentUnit() && !unit->GetPackageUnit();
}

std::int32_t TQRBUnitEditController::AcceptEditCB(Bo_ns::IQRBEditObject*, std::uint32_t,
                                                  std::uint32_t, std::uint32_t) {
  // The arguments are not used. The base DoAcceptEdit answers uer_NotAccepted, so a derived
  // controller has to override it to accept an edit.
  return DoAcceptEdit();
}

// ---- the parts browser

void TQRBUnitEditController::RequestCompatibleParts(const TPartIDModeIDList&,
                                                    TPartIDModeIDList& compatible) {
  // The output stays empty: the parts found reach the view through the task's end step. The given
  // list is not used either, since the begin step fetches the view's listed parts itself.
  compatible.clear();
  UpdateCompatibleParts(true);
}

void TQRBUnitEditController::UpdateCompatibleParts(bool inBackground) {
  if (!partsBrowseView_) return;
  if (inBackground) {
    // If the background start is refused, the same task runs synchronously, so the view still gets
    // a result.
    if (!filterTask_->Start(false)) filterTask_->Start(true);
    return;
  }
  // The view shows an empty list before the run delivers, also when the run is synchronous.
  TPartIDModeIDList none;
  partsBrowseView_->SetCompatibleParts(none);
  // The version here comes back with inBackground set to true and so ends in the start above. An
  // override that asked for the foreground again would never return.
  RequestCompatibleParts(partsBrowseView_->GetListedParts(), none);
}

void TQRBUnitEditController::DoListCompatibleParts(const TPartIDModeIDList& parts,
                                                   TPartIDModeIDList& compatible) {
  // The output is emptied before the parts are read, so the two arguments must be different lists.
  compatible.clear();
  // The loop walks through the task's candidates and fills its result, so the old run has to be
  // over before either is touched. The cancel mark does no harm to the new run, whose begin step
  // clears it.
  filterTask_->CancelRun();
  filterTask_->Cancel();
  filterTask_->WaitFor(kAsyncWaitInfinite);
  filterTask_->SetCandidates(parts);
  filterTask_->Start(true);
  // Read straight after the synchronous start, which has filled the result by then.
  compatible = filterTask_->GetResult();
}

void TQRBUnitEditController::OnPartsBrowseViewShutdown(TQRBPartsBrowseViewInterf* view) {
  // A view that is no longer the bound one is ignored, so a late shutdown call cannot unbind its
  // successor.
  if (view && view == partsBrowseView_) SetPartsBrowseView(nullptr);
}

void TQRBUnitEditController::OnPartDragBegin(Hwinfo_ns::IHWPartInfo* part) {
  // Both flags start as false and the base handler leaves them so; the views are updated only if
  // an override asks for it. The handled flag is not read here, nor in the two methods below.
  bool update = false, handled = false;
  HandlePartDragBegin(part, &update, &handled);
  if (update) UpdateViews();
}

void TQRBUnitEditController::OnPartDragDropped(Hwinfo_ns::IHWPartInfo* part) {
  bool update = false, handled = false;
  HandlePartDragDropped(part, &update, &handled);
  if (update) UpdateViews();
}

void TQRBUnitEditController::OnPartDragCanceled(Hwinfo_ns::IHWPartInfo* part) {
  bool update = false, handled = false;
  HandlePartDragCanceled(part, &update, &handled);
  if (update) UpdateViews();
}

bool TQRBUnitEditController::DeletePartUnit(std::uint32_t unitID) {
  IIOUnit* unit = device_ ? device_->GetIOUnit(unitID) : nullptr;
  if (!unit) return false;
  // DeleteUnit is virtual and returns a result code; any code other than uer_Success is reported
  // as false, just like an unknown ID.
  return DeleteUnit(unit) == uer_Success;
}

}  // namespace Unitslink_ns
