#pragma once
// TProgressMonTreeFrm: the progress monitor the program installs. It keeps the tasks and
// messages of one shown period, shows a bar, a turning indicator and a tree of tasks and
// messages, makes its window visible only after the show delay, and copies a tab-separated
// report. Its clock can be replaced, so that tests decide when time passes.
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Clock.h"
#include "QRBUtil/ProgressMonitor.h"

class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mixplan {

// Task states and message types as the monitor keeps them.
enum : std::int32_t {
  opmUndefinedState = 0,
  opmTaskRunning = 1,
  opmTaskDoneOK = 2,
  opmTaskDoneFailed = 4,
  opmTaskNoEndErr = 8,
};
enum : std::int32_t {
  opm_MsgNotInit = -1,
  opm_InfoMsg = 0,
  opm_SuccessMsg = 1,
  opm_WarnMsg = 2,
  opm_ErrorMsg = 3,
};

struct TOpmTaskMsg {
  std::wstring text;
  std::int32_t type = opm_MsgNotInit;
  Platform::LocalDateTime logTime;
};

struct TOpmTreeTask {
  std::int32_t state = opmUndefinedState;
  std::int32_t userState = opm_MsgNotInit;
  std::int32_t maximum = -1;
  std::int32_t position = -1;
  std::int32_t lastShownPosition = -1;
  std::int32_t childCount = 0;
  std::int32_t openChildCount = 0;
  TOpmTreeTask* parent = nullptr;
  std::wstring text;
  std::wstring subText;
  std::uint32_t startTick = 0;
  std::uint32_t lastChangeTick = 0;
  std::vector<TOpmTaskMsg> messages;
  Platform::LocalDateTime startTime;
  Platform::LocalDateTime endTime;
};

// Where the monitor and the progress dialog take their time from.
class IProgressClock {
 public:
  virtual ~IProgressClock() = default;
  virtual std::uint32_t Ticks() = 0;  // milliseconds of a monotonic clock
  virtual Platform::LocalDateTime Now() = 0;
};
// The system's clocks.
IProgressClock& SystemProgressClock();
// The application title the dialog's caption and the report show.
std::wstring ProgressAppTitle();

// Told of the monitor's show (3), hide (4), and of being installed (1) or replaced (2).
using TOPMNotifyCallback = std::function<void(void* data, Qrbinfo_ns::IOPMProgressMonitor* monitor,
                                              std::int32_t event, std::int32_t interval)>;

class TProgressMonTreeFrm;

// The monitor interface over the frame.
class TOPMTreeMonAdapter : public Qrbinfo_ns::IOPMProgressMonitor {
 public:
  explicit TOPMTreeMonAdapter(TProgressMonTreeFrm& frame) : frame_(frame) {}
  void StartTask(const std::wstring& text, std::int32_t maximum) override;
  void SetMax(std::int32_t maximum) override;
  void SetPosition(std::int32_t position) override;
  void SetTaskText(const std::wstring& text) override;
  void SetInfoText(const std::wstring&) override {}
  void EndTask(bool success) override;
  void Hide() override;
  void Show() override;
  // The dialog's Cancel button and abort flag decide a cancel; the query is not kept.
  void SetCancelCallback(Qrbinfo_ns::TOPMCancelCallback) override {}
  void SetTaskTextPos(const std::wstring& text, std::int32_t step) override;
  void AddInfo(const std::wstring& text) override;
  void AddWarning(const std::wstring& text) override;
  void AddError(const std::wstring& text) override;
  void Suspend() override;
  void Resume() override;

 private:
  TProgressMonTreeFrm& frame_;
};

class TProgressMonTreeFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TProgressMonTreeFrm(QWidget* owner = nullptr);
  ~TProgressMonTreeFrm() override;

  Qrbinfo_ns::IOPMProgressMonitor* Monitor() { return &adapter_; }
  // Null goes back to the system's clocks.
  void SetClock(IProgressClock* clock);

  // ---- what the adapter forwards
  void StartTask(const std::wstring& text, std::int32_t maximum);
  void SetMax(std::int32_t maximum);
  void SetPosition(std::int32_t position);
  void SetTaskText(const std::wstring& text);
  void SetTaskTextPos(const std::wstring& text, std::int32_t step);
  void EndTask(bool ok);
  void AddMessage(const std::wstring& text, std::int32_t type);
  void ShowMonitor();
  void HideMonitor();
  // False when the same callback is set already.
  bool SetCancelCallback(TOPMNotifyCallback code, void* data);
  void SuspendDisplay();
  void ResumeDisplay();

  void UpdateView(bool force, TOpmTreeTask* task);
  void SetMessageView(bool on);
  bool GetMessageView() const { return messageView_; }
  void SetViewMode(std::int32_t mode);
  std::int32_t GetViewMode() const { return viewMode_; }
  void SetShowDelay(std::uint32_t ms) { showDelay_ = ms; }
  std::uint32_t GetShowDelay() const { return showDelay_; }
  // The report; with application info it begins with the program's title and version data.
  std::wstring BuildReport(bool withAppInfo) const;
  void CopyReport(bool withAppInfo);

  // ---- state, for the dialog and for tests
  TOpmTreeTask* CurrentTask();
  const std::deque<TOpmTreeTask>& Tasks() const { return tasks_; }
  std::int32_t TopLevelCount() const { return topLevelCount_; }
  bool IsShown() const { return shown_; }
  bool IsSuspended() const { return suspended_; }
  // How many times the tree was rebuilt.
  std::uint32_t RebuildCount() const { return rebuilds_; }
  std::uint32_t LastUpdateTick() const { return lastUpdateTick_; }
  QProgressBar* Bar() const { return bar_; }
  QLabel* TurnLabel() const { return turn_; }
  QTreeWidget* Tree() const { return tree_; }
  int DesignedHeight() const { return designedHeight_; }

  static std::wstring StateName(std::int32_t state);
  static std::wstring TypeName(std::int32_t type);

 private:
  void RebuildTree();
  void AddTaskNode(QTreeWidgetItem* parentItem, std::size_t index, bool withChildTasks);
  std::wstring TaskNodeText(const TOpmTreeTask& task);
  void Notify(std::int32_t event);

  TOPMTreeMonAdapter adapter_;
  IProgressClock* clock_;
  std::deque<TOpmTreeTask> tasks_;
  std::int32_t topLevelCount_ = 0;
  bool shown_ = false;
  bool suspended_ = false;
  bool messageView_ = false;
  std::int32_t viewMode_ = -1;
  std::uint32_t refreshInterval_ = 1000;
  std::uint32_t showDelay_ = 0;
  std::uint32_t showTick_ = 0;
  std::uint32_t lastUpdateTick_ = 0;
  bool updatedOnce_ = false;
  int designedHeight_ = 37;
  bool firstUpdate_ = false;
  int turnIndex_ = 0;
  std::uint32_t rebuilds_ = 0;
  TOPMNotifyCallback callback_;
  void* callbackData_ = nullptr;

  QWidget* panel1_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* turn_ = nullptr;
  QTreeWidget* tree_ = nullptr;
};

}  // namespace Mixplan
