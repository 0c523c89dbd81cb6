// The links between controllers: masters and their slaves, the update reasons a slave takes
// from each master, and a slave controller's reaction to them.
#include <deque>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

const wchar_t* GetUpdateReasonName(std::uint32_t reason) {
  switch (reason) {
    case surComplete: return L"surComplete";
    case surContext: return L"surContext";
    case surSelection: return L"surSelection";
    case surGUIUpdate: return L"surGUIUpdate";
    case surContextFMS: return L"surContextFMS";
    case surExecActions: return L"surExecActions";
    case surModeChangeFMM: return L"surModeChangeFMM";
    case surBeginAction: return L"surBeginAction";
    case surStopedAction: return L"surStopedAction";
    case surDoneAction: return L"surDoneAction";
    case surDoDragOver: return L"surDoDragOver";
    case surGUIUpdateBE: return L"surGUIUpdateBE";
    default: return L"<UNKNOWN UpdtReason>";
  }
}

std::uint32_t GetActionStateReasons(std::uint32_t state) {
  switch (state) {
    case 1:
    case 2: return surBeginAction;
    case 3:
    case 6: return surDoneAction;
    case 4:
    case 5:
    case 7: return surStopedAction;
    default: return 0;
  }
}

const TECPtrSet& TQRBEditControllerBase::GetSlaves() const { return data_->slaves; }

bool TQRBEditControllerBase::AddSlave(IQRBEditControllerSlave* slave) {
  if (!slave || !data_->slaves.insert(slave).second) return false;
  ECFaultGuard(L"SlaveController->OnUpdate(this, surComplete)",
               [&] { slave->OnUpdate(this, surComplete); });
  return true;
}

bool TQRBEditControllerBase::RemoveSlave(IQRBEditControllerSlave* slave) {
  return slave && data_->slaves.erase(slave) > 0;
}

void TQRBEditControllerBase::UpdateSlaves(std::uint32_t reason, const TECPtrSet* slaves,
                                          const TECPtrSet* excluded) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::UpdateSlaves");
  if (OnBeforeUpdateSlaves) OnBeforeUpdateSlaves(this, reason);
  // A copy: a slave may leave (or others may) while the set is visited.
  const TECPtrSet visit = slaves ? *slaves : data_->slaves;
  for (IQRBEditControllerSlave* slave : visit) {
    if (excluded && excluded->count(slave)) continue;
    if (!slaves && !data_->slaves.count(slave)) continue;
    ECFaultGuard(L"SlaveController->OnUpdate(this, Reason)", [&] { slave->OnUpdate(this, reason); });
  }
  if (OnAfterUpdateSlaves) OnAfterUpdateSlaves(this, reason);
}

std::uint32_t TQRBEditControllerBase::CollectSlaves(TECPtrSet& into, std::uint32_t mask,
                                                    IQRBEditControllerSlave* excluded,
                                                    std::uint32_t actionID) {
  for (IQRBEditControllerSlave* slave : data_->slaves) {
    if (slave == excluded) continue;
    if (slave->GetUpdateReasons(this, actionID) & mask) into.insert(slave);
  }
  return static_cast<std::uint32_t>(into.size());
}

std::uint32_t TQRBEditControllerBase::GetUpdateReasons(TQRBEditControllerBase* master,
                                                       std::uint32_t actionID) {
  if (!master) return defaultUpdateReasons_;
  auto it = data_->masters.find(master);
  if (it == data_->masters.end()) return defaultUpdateReasons_;
  const TECUpdateInfo& info = it->second;
  if (actionID != 0 && !info.actionIDs.IsEmpty() && !info.actionIDs.Contains(actionID)) return 0;
  return info.reasons;
}

bool TQRBEditControllerBase::TakesReasons(TQRBEditControllerBase* master, std::uint32_t group,
                                          bool all) const {
  auto qualifies = [&](const TECUpdateInfo& info) {
    return all ? (info.reasons & group) == group : (info.reasons & group) != 0;
  };
  if (master) {
    auto it = data_->masters.find(master);
    return it != data_->masters.end() && qualifies(it->second);
  }
  for (const auto& entry : data_->masters)
    if (qualifies(entry.second)) return true;
  return false;
}

void TQRBEditControllerBase::OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::OnUpdate");
  if (master) DoOnUpdate(master, reason);
}

void TQRBEditControllerBase::DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) {
  if (IsSleepingMode(master->GetEditMode())) return;
  const std::uint32_t reasons = GetUpdateReasons(master, 0);
  if ((reason == surComplete || reason == surModeChangeFMM) && (reasons & surModeChangeFMM))
    SetEditMode(master->GetEditMode());
  if (editMode_ != cmEdit && editMode_ != cmRestore) return;
  const bool complete = reason == surComplete;
  bool done = false;
  if ((complete || reason == surContext) && (reasons & surContext)) {
    SetContext(master->GetContext(), true, this);
    done = complete;
  }
  if (((complete && !done) || reason == surSelection) && (reasons & surContextFMS)) {
    UpdateContext(master);
    if (complete) done = true;
  }
  if (((complete && !done) || reason == surSelection) && (reasons & surSelection) &&
      GetElementCount(nullptr, true, false) > 0) {
    const bool cleared = ClearSelection(false);
    const bool selected = Select(master->GetCurrentSelectionList(), false);
    if (cleared && !selected) DoOnSelectChange();
    if (complete) done = true;
  }
  if (((complete && !done) || reason == surGUIUpdate) && (reasons & surGUIUpdate)) UpdateGUI(true);
}

bool TQRBEditControllerBase::SetMaster(IQRBEditController* master) {
  if (!master) return false;
  options_.Exclude(eco_AutoSelect);
  auto* masterBase = dynamic_cast<TQRBEditControllerBase*>(master);
  if (!masterBase || !master->AddSlave(this)) return false;
  UpdateMasterLink(masterBase, true, kMasterUpdateReasons, TECActionIDs{7});
  master_ = masterBase;
  return true;
}

bool TQRBEditControllerBase::ReleaseMaster() {
  if (!master_ || !master_->RemoveSlave(this)) return false;
  master_ = nullptr;
  return true;
}

void TQRBEditControllerBase::RemoveFromMaster(TQRBEditControllerBase* master) {
  if (!master) return;
  DoRemoveFromMaster(master);
  if (data_->masters.count(master)) {
    TECActionIDs all;
    for (unsigned id = 0; id < 256; ++id) all.Include(id);
    UpdateMasterLink(master, false, kAllUpdateReasons, all);
  } else
    master->RemoveSlave(this);
  if (master == master_) master_ = nullptr;
  if (master == ecSelect_) ecSelect_ = nullptr;
}

void TQRBEditControllerBase::UpdateMasterLink(TQRBEditControllerBase* master, bool set,
                                              std::uint32_t reasons,
                                              const TECActionIDs& actionIDs) {
  if (!master) return;
  auto found = data_->masters.find(master);
  const bool isNew = set && found == data_->masters.end();
  TECUpdateInfo& info = isNew ? data_->masters[master] : (found != data_->masters.end()
                                                              ? found->second
                                                              : data_->masters[master]);
  if (set) {
    info.reasons |= reasons;
    info.actionIDs |= actionIDs;
  } else {
    info.reasons &= ~reasons;
    info.actionIDs -= actionIDs;
  }
  if ((info.reasons & ~surDoDragOver) == 0) {
    data_->masters.erase(master);
    master->RemoveSlave(this);
  } else if (isNew) {
    if (options_.Contains(eco_DragOverReason)) info.reasons |= surDoDragOver;
    master->AddSlave(this);
  }
  DeriveTopLevelOption();
}

void TQRBEditControllerBase::SetContextMaster(TQRBEditControllerBase* controller) {
  if (controller == ecSelect_) return;
  TQRBEditControllerBase* old = ecSelect_;
  if (old) {
    ecSelect_ = nullptr;
    UpdateMasterLink(old, false, kContextMasterUpdateReasons, TECActionIDs{});
  }
  if (controller) {
    ecSelect_ = controller;
    UpdateMasterLink(controller, true, kContextMasterUpdateReasons, TECActionIDs{});
  } else if (old)
    SetContext(nullptr, false, nullptr);
}

bool TQRBEditControllerBase::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                  Bo_ns::IBlockObject*& out) {
  if (!controller || controller != ecSelect_) return false;
  Bo_ns::TObjectsList& selection = controller->GetCurrentSelectionList();
  out = selection.Count() ? controller->GetBO(&selection.GetItem(0)) : nullptr;
  return true;
}

}  // namespace Qrbobjedit
