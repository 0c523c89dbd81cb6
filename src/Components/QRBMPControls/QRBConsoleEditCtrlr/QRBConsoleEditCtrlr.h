#pragma once
// TQRBConsoleEditCtrlr: the unit edit controller of one console unit, a console chassis whose
// mount interfaces (interfaces carrying "RESOURCE.MOUNT") take console modules. It keeps the
// console, its identifier (the sub number is the selected mount port) and its mount interfaces,
// the console types it may be changed into, the automatic console type switching of a console
// that started as the placeholder type, and two background tasks: the compatible-parts filter
// "AT_CEC_FCP" and the interchangeable-console filter "AT_CEC_FIC". Main thread only; no GUI.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Components/QRBMPControls/QRBConsoleEditCtrlr/Qrbconsoleeditctrlrtypes.h"
#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "QRBData/ObjectsList.h"

namespace Bo_ns {
class IUndoManager;
}

namespace Qrbconsoleeditctrlr_ns {

class TQRBConsoleEditCtrlr;

// The console's own compatible-parts task: the list it delivers is the unit edit controller's
// filter result, which the base class's filter task computes.
class TCECFilterCompat final : public Unitslink_ns::TUECAsyncTaskBase {
 public:
  explicit TCECFilterCompat(TQRBConsoleEditCtrlr* owner);
  ~TCECFilterCompat() override;
};

// The interchangeable-console task: prepared on the main thread, it hands the console groups it
// found back to the controller on the main thread. The sample database names no candidate
// console types for a group, so a run delivers no groups.
class TCECFilterIntchgCons final : public Unitslink_ns::TUECAsyncTaskBase {
 public:
  explicit TCECFilterIntchgCons(TQRBConsoleEditCtrlr* owner);
  ~TCECFilterIntchgCons() override;
  void Prepare() override;
  void Execute() override {}
  void ProcessResult() override;
  void OnCancel() override;
  std::uint32_t GetRunCount() const { return runs_; }

 private:
  TQRBConsoleEditCtrlr* console_;
  TConsoleGroups found_;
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
  // Restarts the interchangeable-console task; never run on the caller's thread unless asked.
  void UpdateAvailableConsoles(bool synchronous);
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
  // The console groups of a finished interchangeable-console run.
  void ReplaceConsoleGroups(const TConsoleGroups& groups);
  void SetIntchgBusy(bool busy) { FIntchgBusy = busy; }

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
  // Lends the controller's executor to the two tasks.
  std::unique_ptr<IQRBAsyncService> FTaskLender;
};

}  // namespace Qrbconsoleeditctrlr_ns
