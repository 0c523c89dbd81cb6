// The controller's life cycle: construction, container and visualizer, options, the
// diagnostic name, edit modes, sleep and wake-up, and destruction.
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <typeinfo>

#include "Components/Controls/QRBObjectEditor/AutoSelectFirst.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

std::string DemangledClassName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = (status == 0 && name) ? name : type.name();
  std::free(name);
  return result;
}

}  // namespace

const wchar_t* GetEditModeName(std::uint8_t mode) {
  switch (mode) {
    case cmEdit: return L"cmEdit";
    case cmOff: return L"cmOff";
    case cmRestore: return L"cmRestore";
    case cmHibernate: return L"cmHibernate";
    case cmSleep: return L"cmSleep";
    case cmWakeUp: return L"cmWakeUp";
    default: return L"INVALID";
  }
}

namespace EC_ns {

TQRBECBaseData::TQRBECBaseData()
    : Bo_ns::TBVarString2(std::wstring(), 1024, 0),
      dummyList(nullptr, L"ECBaseDummy"),
      contextListObject(L"EC Context Reference") {}

}  // namespace EC_ns

// In QRBEditControllerRollback.cpp: the watcher of undo rollbacks that tells every controller.
void EnterRollbackWatch(TQRBEditControllerBase* controller);
void LeaveRollbackWatch(TQRBEditControllerBase* controller);

TQRBEditControllerBase::TQRBEditControllerBase(IQRBEC_Container* container,
                                               TQRBEditCtrlBaseInit* init)
    : data_(std::make_unique<EC_ns::TQRBECBaseData>()) {
  data_->selectedList.SetName(L"SelObjs");
  data_->selectedList.SetOwner(this);
  data_->reselectList.SetName(L"ReSelObjs");
  data_->reselectList.SetOwner(this);
  SetContainer(container);
  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return HandleECMsg(message, wParam, lParam);
      });
  InitRootLOInfo();
  labelEdit_ = std::make_unique<TECLabelEditGUIProvider>(this);
  if (init) {
    editClipboard_ = container_ ? container_->GetEditClipboard() : nullptr;
    SetVisualControl(init->control, false);
  }
  data_->SetText(std::wstring());
  EnterRollbackWatch(this);
}

TQRBEditControllerBase::~TQRBEditControllerBase() {
  LeaveRollbackWatch(this);
  WatchContext(false);
  // Queued messages for this window never run once it has gone.
  Platform::Dispatcher::Instance().RemoveOwned(this);
  // The bound label edit gets its own handling back before the controller goes.
  labelEdit_.reset();
  actionList_.reset();
  if (master_) ReleaseMaster();
  auto masters = std::move(data_->masters);
  data_->masters.clear();
  for (auto& entry : masters) entry.first->RemoveSlave(this);
  const TECPtrSet slaves = data_->slaves;
  for (IQRBEditControllerSlave* slave : slaves)
    if (data_->slaves.count(slave)) slave->RemoveFromMaster(this);
  // Parameter objects bound to this controller forget it; its own pool goes with it.
  for (TQRBEditCtrlDragObject* params : usedParams_) params->DetachController();
  for (auto& params : paramPool_) params->DetachController();
  usedParams_.clear();
  freeParams_.clear();
  paramPool_.clear();
  FOnMultiSelect = nullptr;
  OnBeforeGUIUpdate = nullptr;
  OnContextResolved = nullptr;
  if (visualizer_) {
    visualizer_->ReleaseController();
    delete visualizer_;
    visualizer_ = nullptr;
  }
  window_.reset();
  data_->selectedList.SetOwner(nullptr);
  data_->reselectList.SetOwner(nullptr);
  SetAutoSelect(nullptr);
  // A controller that dies inside its container leaves it; the container holds no freed one.
  if (container_) {
    IQRBEC_Container* container = container_;
    container_ = nullptr;
    container->RemoveController(this);
  }
}

Bo_ns::TBVarString2* TQRBEditControllerBase::GetLabel() {
  GetDiagName();
  return data_.get();
}

std::wstring TQRBEditControllerBase::GetDiagName() {
  std::wstring name = data_->GetText();
  if (!name.empty()) return name;
  const std::string className = DemangledClassName(typeid(*this));
  const std::wstring owner = container_ ? container_->GetName() : std::wstring(L"<NO ECC-Owner>");
  name = Platform::FormatW(L"%S(0x%08x)/%s", className.c_str(),
                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)),
                           owner.c_str());
  data_->SetText(name);
  return data_->GetText();
}

void TQRBEditControllerBase::InitRootLOInfo() {
  data_->rootListObject = Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(this));
  data_->rootLOInfo = TListObjectInfo();
  data_->rootLOInfo.listObject = &data_->rootListObject;
  data_->rootLOInfo.editObject = this;
}

void TQRBEditControllerBase::Initialize() {
  initialized_ = true;
  data_->SetText(std::wstring());
  if (!visualizer_) return;
  DoSetVisualizer(visualizer_, false);
  TECStateScope call(states_, ecs_VisualizerCall);
  visualizer_->UpdateView(this);
}

bool TQRBEditControllerBase::SetVisualControl(void* control, bool flag) {
  if (visualizer_ && visualizer_->GetControl() != control) {
    visualizer_->ReleaseController();
    delete visualizer_;
    visualizer_ = nullptr;
  }
  if (!visualizer_ && control) {
    visualizer_ = CreateVisualizer(this, control);
    if (visualizer_) {
      DoSetVisualizer(visualizer_, flag);
      if (initialized_) {
        TECStateScope call(states_, ecs_VisualizerCall);
        visualizer_->UpdateView(this);
      }
    }
  }
  return control ? visualizer_ != nullptr : visualizer_ == nullptr;
}

void TQRBEditControllerBase::SetContainer(IQRBEC_Container* container) {
  IQRBEC_Container* old = container_;
  if (container) container->AddController(this);
  container_ = container;
  // Also when set to none: a container keeps no controller that no longer names it.
  if (old && old != container) old->RemoveController(this);
  if (old != container) data_->SetText(std::wstring());
  if (old && !container) {
    ClearObjectLists();
    DoDetachContainer();
    data_->rootListObject.ReleaseObject();
    data_->contextListObject.ReleaseObject();
  }
}

void TQRBEditControllerBase::SetOptions(const TECOptions& options) {
  if (options == options_) return;
  const bool topLevel = options.Contains(eco_TopLevel);
  options_ = options;
  if (options_.Contains(eco_NeverTopLevel)) options_.Exclude(eco_TopLevel);
  else if (TakesReasons(nullptr, surContextFMS, false)) {
    if (topLevel) options_.Include(eco_TopLevel);
    else options_.Exclude(eco_TopLevel);
  } else
    options_.Include(eco_TopLevel);
}

void TQRBEditControllerBase::DeriveTopLevelOption() {
  if (TakesReasons(nullptr, kNotTopLevelReasons, false)) options_.Exclude(eco_TopLevel);
  else if (!options_.Contains(eco_NeverTopLevel)) options_.Include(eco_TopLevel);
}

void TQRBEditControllerBase::UpdateCaption() {
  SetCaption(context_ ? GetCaption() : std::wstring());
}

IAutoSelectBase* TQRBEditControllerBase::GetAutoSelect() {
  if (!autoSelect_) {
    autoSelect_ = new TAutoSelectFirst();
    states_ |= ecs_OwnAutoSelect;
  }
  return autoSelect_;
}

bool TQRBEditControllerBase::SetAutoSelect(IAutoSelectBase* selector) {
  if (selector && selector == autoSelect_) return false;
  if (autoSelect_ && (states_ & ecs_OwnAutoSelect)) delete autoSelect_;
  states_ &= ~ecs_OwnAutoSelect;
  autoSelect_ = selector;
  return true;
}

std::uintptr_t TQRBEditControllerBase::GetWindowHandle() const {
  return window_ ? window_->Handle() : 0;
}

bool TQRBEditControllerBase::SetState(std::uint32_t bits, bool on) {
  if (on) {
    if (states_ & bits) return false;
    states_ |= bits;
    return true;
  }
  if (!(states_ & bits)) return false;
  states_ &= ~bits;
  return true;
}

bool TQRBEditControllerBase::SetStates(std::uint32_t bits, bool on) {
  const std::uint32_t old = states_;
  if (on) states_ |= bits;
  else states_ &= ~bits;
  return old != states_;
}

std::wstring TQRBEditControllerBase::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case 1: return L"Add";
    case 2: return L"Insert";
    case 4: return L"Copy/Paste";
    case 6: return L"Replace";
    case 7: return L"Delete";
    case 8: return L"Rename";
    case 58:
    case 59: return L"Change Property";
    default:
      return Platform::FormatW(L"Unkown ActionType(%i) from %s", static_cast<int>(actionID),
                               GetDiagName().c_str());
  }
}

// ---- edit modes

bool TQRBEditControllerBase::SetEditMode(std::uint8_t mode) {
  if ((states_ & ecs_ChangingMode) || mode == editMode_) return false;
  const std::wstring profileName =
      Platform::FormatW(L"%s - %s", L"TQRBEditControllerBase::SetEditMode", GetDiagName().c_str());
  Qrbinfo_ns::TFunctionProf profile(profileName.c_str(), this, 0, true);
  if (IsSleepingMode(editMode_)) {
    const bool accepted = mode == cmSleep || mode == cmWakeUp ||
                          (editMode_ == cmWakeUp && mode == savedEditMode_) ||
                          (editMode_ == cmSleep && mode == cmOff);
    if (!accepted) return false;
  }
  TECStateScope changing(states_, ecs_ChangingMode);
  const std::uint8_t old = editMode_;
  if (mode == cmHibernate) savedEditMode_ = old;
  if (old == cmWakeUp || (old == cmSleep && mode == cmOff)) savedEditMode_ = kNoSavedEditMode;
  if (old == cmOff && mode == cmEdit) {
    editMode_ = cmRestore;
    if (Bo_ns::IBlockObject* context = GetContextFor(ecSelect_)) SetContext(context, true, ecSelect_);
  }
  std::uint8_t newMode = mode;
  DoEditModeChange(newMode, old);
  editMode_ = newMode;
  if (OnEditModeChanged) OnEditModeChanged(this);
  if (editMode_ == cmOff || editMode_ == cmHibernate) {
    if (context_) {
      context_->GetUIDAsTUID(&data_->contextUID);
      GetAutoSelect()->SaveSelectionInfos(this);
    }
    SetContext(nullptr, true, nullptr);
  }
  if (visualizer_) {
    const std::uint32_t view = visualizer_->GetViewOptions();
    visualizer_->SetViewOptions(editMode_ == cmOff ? (view & ~kViewShown) : (view | kViewShown));
  }
  UpdateSlaves(surModeChangeFMM);
  return true;
}

void TQRBEditControllerBase::Hibernate() {
  if (editMode_ == cmSleep) return;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::Hibernate");
  TECStateScope hibernating(states_, ecs_Hibernating);
  TECGUILockScope lock(*this);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20005, L"%s hibernate from %s", GetDiagName().c_str(),
                                           GetEditModeName(editMode_));
  SetEditMode(cmHibernate);
  DoHibernate();
  SetEditMode(cmSleep);
}

void TQRBEditControllerBase::DoHibernate() {
  const TECPtrSet slaves = data_->slaves;
  for (IQRBEditControllerSlave* slave : slaves) {
    auto* controller = dynamic_cast<TQRBEditControllerBase*>(slave);
    if (!controller || !data_->slaves.count(slave)) continue;
    if (!controller->TakesReasons(this, surModeChangeFMM, true)) continue;
    ECFaultGuard(L"SlaveController->Hibernate()", [&] { controller->Hibernate(); });
  }
}

void TQRBEditControllerBase::WakeUp(TQRBEditControllerBase* remote) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::WakeUp");
  TECGUILockScope lock(*this);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20005, L"%s wakeup from %s", GetDiagName().c_str(),
                                           GetEditModeName(editMode_));
  if (editMode_ != cmSleep) return;
  SetEditMode(cmWakeUp);
  DoWakeUp(remote);
  if (context_ && GetSelectedCount() == 0) {
    std::uint32_t action = 0;
    GetAutoSelect()->PerformSelect(this, nullptr, action);
  }
  SetEditMode(savedEditMode_);
}

bool TQRBEditControllerBase::DoWakeUp(TQRBEditControllerBase* remote) {
  SetContext(Bo_ns::IBlockObject::GetObjectByUID(&data_->contextUID), false, remote);
  const TECPtrSet slaves = data_->slaves;
  for (IQRBEditControllerSlave* slave : slaves) {
    if (!data_->slaves.count(slave)) continue;
    auto* controller = dynamic_cast<TQRBEditControllerBase*>(slave);
    if (!controller || controller->GetEditMode() != cmSleep) continue;
    if (!controller->TakesReasons(this, surModeChangeFMM, true)) continue;
    ECFaultGuard(L"SlaveController->WakeUp(SlaveController->ECSelect == this ? this : NULL)",
                 [&] { controller->WakeUp(controller->ecSelect_ == this ? this : nullptr); });
  }
  return true;
}

void TQRBEditControllerBase::SetHibernation(std::uint32_t kind) {
  if (kind == 3 || kind == 4) {
    if (!IsSleepingMode(editMode_)) Hibernate();
  } else if (kind == 5 || kind == 6) {
    if (editMode_ == cmSleep) WakeUp(nullptr);
  }
}

void TQRBEditControllerBase::HibernateOnActionState(std::uint32_t actionID, std::uint32_t state,
                                                    TQRBEditControllerBase* actionController) {
  if (!actionController) return;
  bool decision = false;
  if (actionID == 7) {
    if (state == eatActionEnter) {
      const Platform::Guid classID = actionController->GetSelectedClassID();
      decision = classID == GetSelectedClassID() && classID != Platform::Guid{};
    } else if (state == eatActionDone)
      decision = editMode_ == cmSleep;
  } else
    decision = HibernatesOnActionState(actionID, state, actionController);
  if (!decision) return;
  if (editMode_ == cmSleep) WakeUp(nullptr);
  else Hibernate();
}

TQRBEditControllerBase* TQRBEditControllerBase::FindActionSlave(std::uint32_t typeID) {
  if (GetControllerTypeID() == typeID) return this;
  std::set<TQRBEditControllerBase*> visited{this};
  std::deque<TQRBEditControllerBase*> pending{this};
  while (!pending.empty()) {
    TQRBEditControllerBase* current = pending.front();
    pending.pop_front();
    TECPtrSet collected;
    current->CollectSlaves(collected, surExecActions, nullptr, 0);
    for (IQRBEditControllerSlave* slave : collected) {
      auto* controller = dynamic_cast<TQRBEditControllerBase*>(slave);
      if (!controller || !visited.insert(controller).second) continue;
      if (controller->GetControllerTypeID() == typeID) return controller;
      pending.push_back(controller);
    }
  }
  return nullptr;
}

TQRBEditControllerBase* EC_Util_FindEC(IQRBEC_Container* container, std::uint32_t typeID) {
  if (!container) return nullptr;
  Bo_ns::TObjectsList list(nullptr, L"EC_Util_FindEC");
  container->GetControllers(&list);
  for (auto it = list.BeginConst(); it != list.EndConst(); ++it)
    if (auto* controller = dynamic_cast<TQRBEditControllerBase*>(it->TryGetEditObject()))
      if (controller->GetControllerTypeID() == typeID) return controller;
  return nullptr;
}

}  // namespace Qrbobjedit
