#pragma once
// TQRBConsoleEditCtrlr: the unit edit controller of one console unit, a console chassis whose
// mount interfaces (interfaces carrying "RESOURCE.MOUNT") take console modules. It keeps the
// console, its identifier (the sub number is the selected mount port) and its mount interfaces,
// the console types it may be changed into, the automatic console type switching of a console
// that started as the placeholder type, and two background tasks: the compatible-parts filter
// "AT_CEC_FCP" and the interchangeable-console filter "AT_CEC_FIC". Main thread only; no GUI.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/Qrbconsoleeditctrlrtypes.h"
#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "QRBData/ObjectsList.h"

namespace Bo_ns {
class IUndoManager;
}

namespace Qrbconsoleeditctrlr_ns {

class TQRBConsoleEditCtrlr;

// Answers a task's cancellation as an executor's stop query, for the interchange filtering.
class TCECTaskCancelSource final : public TQRBAsyncExecDummy {
 public:
  explicit TCECTaskCancelSource(TQRBAsyncTaskBase* task) : task_(task) {}
  bool IsStopped() override { return task_->IsStopped(); }

 private:
  TQRBAsyncTaskBase* task_;
};

// The console's compatible-parts task "AT_CEC_FCP": of the parts the parts-browse view lists, it
// keeps those of kinds 1, 2, 10 and 14 whose item status passes and that the console's mount
// interfaces can take (every such part while the automatic prefilter is active). Its begin and
// end steps run on the main thread, its loop on an executor thread on its own copies.
class TCECFilterCompat final : public Unitslink_ns::TUECAsyncTaskBase {
 public:
  explicit TCECFilterCompat(TQRBConsoleEditCtrlr* owner);
  ~TCECFilterCompat() override;
  // The controller lends its one executor to both tasks: a start binds it to this task.
  bool Start(bool synchronous) override;
  void Prepare() override { DoBeginTask(); }
  void Execute() override { TaskRunLoop(); }
  void ProcessResult() override { DoEndTask(); }
  void OnCancel() override { DoCancelTask(); }
  bool IsStopped() override;

  void DoBeginTask();
  void TaskRunLoop();
  void DoEndTask();
  void DoCancelTask() {}
  // Marks the present run canceled; the next begin step clears the mark.
  void CancelRun() { canceled_.store(true); }

  const Unitslink_ns::TPartIDModeIDList& GetInput() const { return input_; }
  const Unitslink_ns::TPartIDModeIDList& GetResult() const { return result_; }
  void SetInput(const Unitslink_ns::TPartIDModeIDList& parts) { input_ = parts; }
  void SetAutoPrefilter(bool on) { autoPrefilter_ = on; }
  Bo_ns::TObjectsList& GetMountInterfaces() { return mountIFs_; }

 private:
  TQRBConsoleEditCtrlr* console_;
  Mpd_ns::IIOUnit* unit_ = nullptr;
  Unitslink_ns::TPartIDModeIDList input_;
  Unitslink_ns::TPartIDModeIDList result_;
  bool autoPrefilter_ = false;
  Bo_ns::TObjectsList mountIFs_;
  std::uint32_t itemStatusMask_ = 0;
  std::atomic<bool> canceled_{false};
};

// The interchangeable-console task "AT_CEC_FIC": group by group of "CONSOLE_GROUPS", the console
// types that keep every module mounted on the console now, and the group that holds the
// console's present type. Begin and end run on the main thread, the loop on an executor thread.
class TCECFilterIntchgCons final : public Unitslink_ns::TUECAsyncTaskBase {
 public:
  explicit TCECFilterIntchgCons(TQRBConsoleEditCtrlr* owner);
  ~TCECFilterIntchgCons() override;
  // The controller lends its one executor to both tasks: a start binds it to this task.
  bool Start(bool synchronous) override;
  void Prepare() override { DoBeginTask(); }
  void Execute() override { TaskRunLoop(); }
  void ProcessResult() override { DoEndTask(); }
  void OnCancel() override { DoCancelTask(); }
  bool IsStopped() override;

  void DoBeginTask();
  void TaskRunLoop();
  void DoEndTask();
  void DoCancelTask();
  void CancelRun() { canceled_.store(true); }
  std::uint32_t GetRunCount() const { return runs_; }
  const TConsoleGroups& GetGroups() const { return groups_; }
  const std::wstring& GetGroupKey() const { return groupKey_; }

 private:
  TQRBConsoleEditCtrlr* console_;
  Bo_ns::TObjectsList mountIFs_;
  Mpd_ns::IIOUnit* unit_ = nullptr;
  TConsoleGroups groups_;
  std::wstring groupKey_;
  std::uint32_t itemStatusMask_ = 0;
  std::atomic<bool> canceled_{false};
  TCECTaskCancelSource cancelSource_;
  std::uint32_t runs_ = 0;
};

class TQRBConsoleEditCtrlr : public Unitslink_ns::TQRBUnitEditController {
 public:
  using TConsoleGroupsEvent = std::function<void(void* sender, const TConsoleGroups& groups)>;
  using TChangeConsoleTypeEvent =
      std::function<bool(void* sender, Mpd_ns::IIOUnit* unit, std::int32_t partType, std::uint32_t* mode)>;

  explicit TQRBConsoleEditCtrlr(const std::wstring& name = L"Console");
  ~TQRBConsoleEditCtrlr() override;

  // ---- console data
  void SetConsoleUnit(Mpd_ns::IIOUnit* unit);
  Mpd_ns::IIOUnit* GetConsoleUnit() const { return FConsoleUnit; }
  const Mpd_ns::TBUnitItemIdent& GetConsoleIdent() const { return *FConsoleIdent; }
  void ResetConsoleData();
  void ResetDeviceData();
  // Fills the list with the unit's interfaces that carry "RESOURCE.MOUNT"; empties it first.
  static void UpdateMountInterfaces(Mpd_ns::IIOUnit* unit, Bo_ns::TObjectsList& list);
  void SetACTSEnabled(bool enabled);
  bool GetACTSEnabled() const { return FACTSEnabled; }
  bool IsAutoPrefilterActive() const;
  // Restarts the interchangeable-console task; never run on the caller's thread unless asked, or
  // unless the controller has no executor and runs its tasks inline.
  void UpdateAvailableConsoles(bool synchronous);
  // Without an executor the tasks run on the caller's thread instead of not at all.
  void SetRunTasksInline(bool on) { FRunInline = on; }
  Bo_ns::IUndoManager* GetUndoManager();
  std::int32_t GetSPDummy() const { return FSPDummy; }
  bool GetNeedsPartsUpdate() const { return FNeedsPartsUpdate; }
  bool GetIntchgBusy() const { return FIntchgBusy; }
  const Bo_ns::TObjectsList& GetMountInterfaces() const { return FConsMntIFs; }
  const Bo_ns::TObjectsList& GetPrefilter() const { return FPrefilter; }
  const Bo_ns::TObjectsList& GetAutoPrefilter() const { return FAutoPrefilter; }
  const Bo_ns::TObjectsList& GetInterchangeTypes() const { return InterchangeTypes; }
  const TConsoleGroups& GetConsoleGroups() const { return FConsoleGroups; }
  const std::wstring& GetPrefilterName() const { return FPrefilterName; }
  const Bo_ns::TListObject& GetPendingType() const { return FPendingType; }
  void SetIntchgBusy(bool busy) { FIntchgBusy = busy; }
  // After the interchangeable-console task delivered: a compatible-parts run put off meanwhile.
  void RunDeferredCompatibleParts();

  // ---- criteria, interchange types and the console type
  static bool BuildCriterionList(Mpd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* newPart,
                                 TConsoleCriterionList& criteria, const Bo_ns::TObjectsList& mountIFs);
  static bool FilterInterchangeTypes(Mpd_ns::IIOUnit* unit, const TConsoleCriterionList& criteria,
                                     Bo_ns::TObjectsList& result, std::uint32_t itemStatusMask,
                                     bool returnFirst, IQRBAsyncExec* cancelSource,
                                     const Bo_ns::TObjectsList& prefilter);
  Bo_ns::TListObject SelectInterchangeType(bool anyType);
  bool SetConsoleType(const Bo_ns::TListObject& type, bool updateViews);
  bool SwitchConsolePartType(Hwinfo_ns::IHWPartInfo* newPart);
  bool SwitchConsoleGroupType();
  bool SetPrefilter(const std::wstring& groupKey, bool noSwitch);

  // ---- console groups
  // Takes a result of the interchangeable-console task (main thread).
  void UpdateAvailableConsolesEnd(const std::wstring& groupKey, const TConsoleGroups& groups);

  // ---- compatible parts, console modes and controller ports
  void DoListCompatibleParts(const Unitslink_ns::TPartIDModeIDList& parts,
                             Unitslink_ns::TPartIDModeIDList& compatible) override;
  void GetCompatibleUnitsOfPart(std::uint32_t partType, std::uint32_t modeBits,
                                const std::wstring& resource, Unitslink_ns::TUnitItemIdentList& list) override;
  bool FilterConsoleModes(Mpd_ns::IIOUnit* unit, Bo_ns::TObjectsList& modes);
  std::uint32_t GetSelectedUnitNetSlotPort();
  void CopyMountInterfaces(Bo_ns::TObjectsList& target) const;
  std::uint32_t GetConsoleModuleControllerPorts(Bo_ns::TObjectsList& offers);
  std::uint32_t GetConsoleModuleValidControllerPorts(std::deque<Mpd_ns::TUnitItemIdent>& ports);
  bool AssignControllerPort(std::uint32_t controllerUnit, std::uint32_t port);
  bool ChangeControllerPort(std::uint32_t currentPort, std::uint32_t controllerUnit, std::uint32_t port);
  bool UnassignControllerPort(std::uint32_t currentPort);
  bool CheckControllerPort(bool onlyWhenStandard, bool assign);
  std::uint32_t GetInvalidControllerModules(Bo_ns::TObjectsList& unserved, Bo_ns::TObjectsList* wronglyServed);

  TCECFilterCompat& GetFilterCompatTask() { return *FFilterCompat; }
  TCECFilterIntchgCons* GetFilterIntchgTask() { return FFilterIntchgCons.get(); }

  // ---- overrides of the unit edit controller
  void SetPartsBrowseView(Unitslink_ns::TQRBPartsBrowseViewInterf* view) override;
  void Shutdown() override;
  std::int32_t DeleteUnit(Mpd_ns::IIOUnit* unit) override;
  bool SetUnitMode(Mpd_ns::IIOUnit* unit, std::uint32_t mode, std::uint32_t mask) override;
  bool IsTopLevelUnit(std::uint32_t unitID) override;
  void HandlePartDragBegin(Hwinfo_ns::IHWPartInfo* part, bool* updateViews, bool* handled) override;
  void HandlePartDragDropped(Hwinfo_ns::IHWPartInfo* part, bool* updateViews, bool* handled) override;
  void HandlePartDragCanceled(Hwinfo_ns::IHWPartInfo* part, bool* updateViews, bool* handled) override;
  void SetDevice(Mpd_ns::IBaseDevice* device) override;
  void SetSelectedIdent(const Mpd_ns::TBUnitItemIdent& ident, bool flag) override;
  void UpdateCompatibleParts(bool inBackground) override;
  void BeforeEditCB(Bo_ns::IQRBEditObject* edit, bool* updateViews, bool* handled) override;
  void HandleOnAfterEditCB(Bo_ns::IQRBEditObject* edit, bool* updateViews, bool handled) override;
  void DoChangeAsyncManager() override;
  void OnItemStatusMaskChanged() override;

  TConsoleGroupsEvent OnConsoleGroupsChanged;
  TChangeConsoleTypeEvent OnChangeConsoleType;
  TNotifyEvent OnACTSEnabledChanged;
  TNotifyEvent OnSelectedUnitModeChanged;
  TNotifyEvent OnConsoleUnitChanged;

 private:
  void CancelTasks();
  // Starts the compatible-parts task in the background (synchronously without executor); while
  // the interchangeable-console task runs, once that task has delivered.
  void StartCompatibleParts();
  // Sets the parts-browse view's tree root to the caption of the prefilter's first
  // "HWTREE_ROOT_" key term; false without view, database or such a term.
  bool ApplyPrefilterTreeRoot();
  // The standard controller port of a console mount port, resolved to its unit and port.
  bool StandardControllerPort(std::uint32_t mountPort, Mpd_ns::IIOUnit*& unit, std::uint32_t& port);
  bool ConnectModuleNetSlot(std::uint32_t sourcePort, std::uint32_t controllerUnit, std::uint32_t port);
  bool DisconnectModulePort(std::uint32_t currentPort);
  std::uint16_t MountPortOf(const Mpd_ns::TBUnitItemIdent& ident);
  static bool IsDeviceUnitOf(Mpd_ns::IBaseDevice* device, Mpd_ns::IIOUnit* unit);

  Mpd_ns::IIOUnit* FConsoleUnit = nullptr;
  std::unique_ptr<Mpd_ns::TBUnitItemIdent> FConsoleIdent;
  bool FNeedsPartsUpdate = false;
  std::int32_t FSPDummy = 0;
  Bo_ns::TListObject FPendingType;
  Bo_ns::TObjectsList FPrefilter;
  Bo_ns::TObjectsList FAutoPrefilter;
  TConsoleGroups FConsoleGroups;
  Bo_ns::TObjectsList InterchangeTypes;
  Bo_ns::TObjectsList FConsMntIFs;
  std::wstring FPrefilterName;
  TQRBAsyncTaskPtr<TCECFilterCompat> FFilterCompat;
  TQRBAsyncTaskPtr<TCECFilterIntchgCons> FFilterIntchgCons;
  bool FChangingType = false;
  bool FUpdatesSuspended = false;
  IQRBAsyncExec* FCancelSource = nullptr;
  bool FACTSEnabled = true;
  bool FIntchgBusy = false;
  bool FCompatDeferred = false;
  bool FRunInline = false;
  // Lends the controller's executor to the two tasks.
  std::unique_ptr<IQRBAsyncService> FTaskLender;
};

}  // namespace Qrbconsoleeditctrlr_ns
