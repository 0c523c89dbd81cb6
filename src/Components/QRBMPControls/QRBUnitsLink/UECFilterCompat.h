#pragma once
// TUECFilterCompat ("AT_UEC_FCP"): the unit edit controller's compatible-parts filter. Its
// begin step (main thread) copies the parts-browse view's listed parts, the selected unit, its
// device and the item status mask; its loop (an executor thread, or the caller's for a
// synchronous run) keeps the parts that the unit's device can connect to the unit, or without a
// unit the parts that can be mounted; its end step (main thread) hands the result to the view.
#include <atomic>
#include <cstdint>
#include <string>

#include "Components/Controls/QRBAsynch/QRBAsynch.h"

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/QRBMPControls/QRBUnitsLink/PartsBrowseViewIntf.h"

namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
}  // namespace Mpd_ns

namespace Unitslink_ns {

class TQRBUnitEditController;

// A task of the unit edit controller.
class TUECAsyncTaskBase : public TQRBAsyncTaskBase {
 public:
  TUECAsyncTaskBase(TQRBUnitEditController* owner, const std::wstring& name)
      : TQRBAsyncTaskBase(1, nullptr, name), owner_(owner) {}
  TQRBUnitEditController* GetOwner() const { return owner_; }

 protected:
  TQRBUnitEditController* owner_;
};

// Lends the one executor a controller was given to its filter task, and takes it back from the
// task without stopping it for good: the executor belongs to whoever gave it.
class TUECExecutorLender final : public IQRBAsyncService {
 public:
  explicit TUECExecutorLender(IQRBAsyncExec* executor) : executor_(executor) {}
  IQRBAsyncExec* AcquireExecutor(std::int32_t kind) override { return kind == 1 ? executor_ : nullptr; }
  void ReleaseExecutor(IQRBAsyncExec* executor) override;

 private:
  IQRBAsyncExec* executor_;
};

class TUECFilterCompat final : public TUECAsyncTaskBase {
 public:
  explicit TUECFilterCompat(TQRBUnitEditController* owner);

  // The task hooks: Prepare is the begin step, Execute the loop, ProcessResult the end step.
  void Prepare() override { DoBeginTask(); }
  void Execute() override { TaskRunLoop(); }
  void ProcessResult() override { DoEndTask(); }
  void OnCancel() override { DoCancelTask(); }
  // Canceled by the executor or by CancelRun.
  bool IsStopped() override;

  // Marks the present run canceled: the loop stops before its next candidate. The next begin
  // step clears the mark.
  void CancelRun() { canceled_.store(true); }
  // Loads the candidates of a synchronous run that has no parts-browse view.
  void SetCandidates(const TPartIDModeIDList& parts) { candidates_ = parts; }
  const TPartIDModeIDList& GetCandidates() const { return candidates_; }
  const TPartIDModeIDList& GetResult() const { return result_; }
  Mpd_ns::IIOUnit* GetFilterIOUnit() const { return FFilterIOUnit; }
  std::uint32_t GetItemStatusFilter() const { return FItemStatusFilter; }

  void DoBeginTask();
  void TaskRunLoop();
  void DoEndTask();
  void DoCancelTask() {}

 private:
  Mpd_ns::IIOUnit* FFilterIOUnit = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  TPartIDModeIDList candidates_;
  TPartIDModeIDList result_;
  std::uint32_t FItemStatusFilter = 0;
  std::atomic<bool> canceled_{false};
};

}  // namespace Unitslink_ns
