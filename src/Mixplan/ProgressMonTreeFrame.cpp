/*
 * Keeps the tasks and messages of a long operation and draws them as a percent bar, a turning mark
 * and a tree. Callers work through the adapter, whose calls land on the innermost running task and
 * then in UpdateView, which redraws and, once the show delay has passed, makes the window visible.
 * ShowMonitor begins a new period by emptying the task list, so it has to come before the first
 * StartTask. HideMonitor leaves the records in place, so a report can still be built after it.
 * Ticks and times come from a replaceable clock.
 */
#include "Mixplan/ProgressMonTreeFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

// Node kinds of the tree, kept in the item's data with the index.
constexpr int kNodeTask = 1;
constexpr int kNodeMessage = 2;
constexpr int kNodeChildTask = 4;
constexpr int kRoleKind = Qt::UserRole;
// What the index points into depends on the kind: for the two task kinds it is a place in tasks_,
// for a message a place in the messages of the task above it.
constexpr int kRoleIndex = Qt::UserRole + 1;
constexpr int kMessageViewHeight = 250;
constexpr std::uint32_t kMonitorLogDebug = 0x105;
// The product series, shown after the title in the report.
constexpr const wchar_t* kProductSeries = L"Mixplan 9";

class SystemClock : public IProgressClock {
 public:
  std::uint32_t Ticks() override { return Platform::TickCountMs(); }
  Platform::LocalDateTime Now() override { return Platform::NowLocal(); }
};

// The clock delivers microseconds and the text carries milliseconds, so 123456 becomes 123.
std::wstring DateTimeText(const Platform::LocalDateTime& time) {
  return Platform::FormatW(L"%04d-%02d-%02d %02d:%02d:%02d.%hu", time.year, time.month, time.day,
                           time.hour, time.minute, time.second,
                           static_cast<unsigned short>(time.microsecond / 1000));
}

}  // namespace

std::wstring ProgressAppTitle() {
  const QString name = QApplication::applicationName();
  return name.isEmpty() ? std::wstring(Qrbinfo_ns::kQRBProductName) : name.toStdWString();
}

// The function-local static is built on first use and lasts until the process ends, so frames may
// keep its address without owning it.
IProgressClock& SystemProgressClock() {
  static SystemClock clock;
  return clock;
}

// ---- the adapter

void TOPMTreeMonAdapter::StartTask(const std::wstring& text, std::int32_t maximum) {
  frame_.StartTask(text, maximum);
}
void TOPMTreeMonAdapter::SetMax(std::int32_t maximum) { frame_.SetMax(maximum); }
void TOPMTreeMonAdapter::SetPosition(std::int32_t position) { frame_.SetPosition(position); }
void TOPMTreeMonAdapter::SetTaskText(const std::wstring& text) { frame_.SetTaskText(text); }
void TOPMTreeMonAdapter::EndTask(bool success) { frame_.EndTask(success); }
void TOPMTreeMonAdapter::Hide() { frame_.HideMonitor(); }
void TOPMTreeMonAdapter::Show() { frame_.ShowMonitor(); }
void TOPMTreeMonAdapter::SetTaskTextPos(const std::wstring& text, std::int32_t step) {
  frame_.SetTaskTextPos(text, step);
}
// The message type doubles as a severity: information is 0, a warning 2 and an error 3, and
// AddMessage compares these numbers.
void TOPMTreeMonAdapter::AddInfo(const std::wstring& text) { frame_.AddMessage(text, opm_InfoMsg); }
void TOPMTreeMonAdapter::AddWarning(const std::wstring& text) {
  frame_.AddMessage(text, opm_WarnMsg);
}
void TOPMTreeMonAdapter::AddError(const std::wstring& text) {
  frame_.AddMessage(text, opm_ErrorMsg);
}
void TOPMTreeMonAdapter::Suspend() { frame_.SuspendDisplay(); }
void TOPMTreeMonAdapter::Resume() { frame_.ResumeDisplay(); }

// ---- the frame

TProgressMonTreeFrm::TProgressMonTreeFrm(QWidget* owner)
    : QWidget(owner), adapter_(*this), clock_(&SystemProgressClock()) {
  // The child widgets created below get a Qt parent, which deletes them, so the raw pointers in
  // the members need no cleanup.
  setObjectName(QStringLiteral("ProgressMonTreeFrm"));
  setAutoFillBackground(true);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, QColor(0x5C, 0x63, 0x67));
  dark.setColor(QPalette::Base, QColor(0x5C, 0x63, 0x67));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Text, Qt::white);
  setPalette(dark);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  panel1_ = new QWidget(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* top = new QHBoxLayout(panel1_);
  top->setContentsMargins(0, 0, 0, 0);
  bar_ = new QProgressBar(panel1_);
  bar_->setObjectName(QStringLiteral("Bar"));
  // The bar counts whole percent, not task positions; UpdateView converts before it sets a value.
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  QPalette green = bar_->palette();
  green.setColor(QPalette::Highlight, QColor(0x80, 0xFF, 0x80));
  green.setColor(QPalette::Base, QColor(0x5C, 0x63, 0x67));
  bar_->setPalette(green);
  turn_ = new QLabel(QStringLiteral("X"), panel1_);
  turn_->setObjectName(QStringLiteral("PrgsMsgTurn"));
  turn_->setFixedWidth(14);
  turn_->setAlignment(Qt::AlignCenter);
  top->addWidget(bar_, 1);
  top->addWidget(turn_);
  layout->addWidget(panel1_);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("FVST"));
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Info"), QStringLiteral("State")});
  tree_->setHeaderHidden(true);
  tree_->header()->resizeSection(0, 516);
  tree_->header()->resizeSection(1, 45);
  tree_->setPalette(dark);
  layout->addWidget(tree_, 1);
  // The compact height leaves room for the bar and little more; SetMessageView switches to
  // kMessageViewHeight when messages are to be read.
  setFixedHeight(designedHeight_);
}

TProgressMonTreeFrm::~TProgressMonTreeFrm() = default;

// The frame does not own the clock, so a replacement has to outlive its use here or be reset with
// null.
void TProgressMonTreeFrm::SetClock(IProgressClock* clock) {
  clock_ = clock ? clock : &SystemProgressClock();
}

// Walks from the newest task up through its parents to the first one still running. With A running
// and its child B ended, the walk starts at B and returns A. This finds the innermost running task
// because StartTask hangs each new task under the one found here, so the running tasks form one
// chain above the newest. Null means that nothing runs.
TOpmTreeTask* TProgressMonTreeFrm::CurrentTask() {
  if (tasks_.empty()) return nullptr;
  for (TOpmTreeTask* task = &tasks_.back(); task; task = task->parent)
    if (task->state == opmTaskRunning) return task;
  return nullptr;
}

void TProgressMonTreeFrm::StartTask(const std::wstring& text, std::int32_t maximum) {
  // The parent has to be looked up before the new task is added, or the task would find itself.
  TOpmTreeTask* parent = CurrentTask();
  TOpmTreeTask task;
  task.text = text;
  task.maximum = maximum;
  task.state = opmTaskRunning;
  task.parent = parent;
  task.startTick = clock_->Ticks();
  task.lastChangeTick = task.startTick;
  task.startTime = clock_->Now();
  // A deque keeps its elements in place when one is appended at the end, so the parent pointers
  // stay valid. With a vector, growth would leave them dangling.
  tasks_.push_back(std::move(task));
  if (parent) {
    ++parent->childCount;
    ++parent->openChildCount;
  } else {
    ++topLevelCount_;
  }
  UpdateView(true, nullptr);
}

// An unchanged maximum returns early, which spares a forced rebuild of the tree.
void TProgressMonTreeFrm::SetMax(std::int32_t maximum) {
  TOpmTreeTask* task = CurrentTask();
  if (!task || task->maximum == maximum) return;
  task->maximum = maximum;
  UpdateView(true, task);
}

// The first position of a task, and any advance of more than one percent since the last drawn
// position, redraws at once. With a maximum of 1000 and 100 last drawn, 110 is exactly one percent
// and waits for the refresh interval, while 111 forces the redraw. Steps backwards, or a task
// without a positive maximum, are not forced.
void TProgressMonTreeFrm::SetPosition(std::int32_t position) {
  TOpmTreeTask* task = CurrentTask();
  if (!task) return;
  // Widened, so that far-apart positions cannot overflow the difference.
  const bool forced =
      task->maximum > 0 &&
      (task->position == -1 ||
       static_cast<double>(static_cast<std::int64_t>(position) - task->lastShownPosition) /
               task->maximum >
           0.01);
  task->position = position;
  task->lastChangeTick = clock_->Ticks();
  UpdateView(forced, task);
}

void TProgressMonTreeFrm::SetTaskText(const std::wstring& text) {
  TOpmTreeTask* task = CurrentTask();
  if (task) {
    task->subText = text;
    task->lastChangeTick = clock_->Ticks();
  }
  UpdateView(true, task);
}

// The new text alone forces no redraw; SetPosition decides that. A task starts at position -1, so
// a first step of 1 leads to position 0.
void TProgressMonTreeFrm::SetTaskTextPos(const std::wstring& text, std::int32_t step) {
  TOpmTreeTask* task = CurrentTask();
  if (!task) return;
  task->subText = text;
  SetPosition(task->position + step);
}

// Ends the innermost running task, so nested tasks have to be ended from the inside out. If none
// is running, the call only redraws.
void TProgressMonTreeFrm::EndTask(bool ok) {
  if (TOpmTreeTask* task = CurrentTask()) {
    task->state = ok ? opmTaskDoneOK : opmTaskDoneFailed;
    task->lastChangeTick = clock_->Ticks();
    task->endTime = clock_->Now();
    if (task->parent) --task->parent->openChildCount;
  }
  UpdateView(true, nullptr);
}

// A message belongs to the task running at that moment and is dropped when there is none.
void TProgressMonTreeFrm::AddMessage(const std::wstring& text, std::int32_t type) {
  if (TOpmTreeTask* task = CurrentTask()) {
    task->messages.push_back({text, type, clock_->Now()});
    // The user state only rises: a warning (2) after an error (3) leaves the task marked as an
    // error.
    if (type > task->userState) task->userState = type;
  }
  UpdateView(true, nullptr);
}

void TProgressMonTreeFrm::Notify(std::int32_t event) {
  if (callback_) callback_(callbackData_, &adapter_, event, 1000);
}

// A repeated call while shown changes nothing, so the tasks already collected survive it.
void TProgressMonTreeFrm::ShowMonitor() {
  if (shown_) return;
  shown_ = true;
  firstUpdate_ = true;
  bar_->setValue(0);
  tasks_.clear();
  topLevelCount_ = 0;
  lastUpdateTick_ = 0;
  // Lets the first update of the new period through even when it is not forced.
  updatedOnce_ = false;
  // The show delay counts from this tick, so it has to be set before SetViewMode below, which
  // already runs an update.
  showTick_ = clock_->Ticks();
  turnIndex_ = 0;
  turn_->setText(QStringLiteral("/"));
  setFixedHeight(messageView_ ? kMessageViewHeight : designedHeight_);
  if (viewMode_ == -1) SetViewMode(0);
  Notify(3);
}

// Only the flag changes and the callback is told; hiding the window itself is left to others.
void TProgressMonTreeFrm::HideMonitor() {
  if (!shown_) return;
  shown_ = false;
  Notify(4);
}

// Function objects cannot be compared, so only replacing an empty callback by an empty one with
// the same data counts as no change.
bool TProgressMonTreeFrm::SetCancelCallback(TOPMNotifyCallback code, void* data) {
  const bool same = !code && !callback_ && data == callbackData_;
  if (same) return false;
  // The outgoing callback is told with its own data pointer, which is why this comes before both
  // members are overwritten.
  if (callback_) callback_(callbackData_, &adapter_, 2, 1000);
  callback_ = std::move(code);
  callbackData_ = data;
  if (callback_) callback_(callbackData_, &adapter_, 1, 1000);
  return true;
}

// Tasks and tree keep being updated while suspended; UpdateView just does not bring the window
// back.
void TProgressMonTreeFrm::SuspendDisplay() {
  suspended_ = true;
  if (QWidget* form = window()) form->hide();
}

// The forced update shows the window again, provided the monitor is still shown and its delay is
// over.
void TProgressMonTreeFrm::ResumeDisplay() {
  suspended_ = false;
  UpdateView(true, nullptr);
}

void TProgressMonTreeFrm::SetMessageView(bool on) {
  if (on == messageView_) return;
  messageView_ = on;
  setFixedHeight(on ? kMessageViewHeight : designedHeight_);
}

void TProgressMonTreeFrm::SetViewMode(std::int32_t mode) {
  viewMode_ = mode;
  UpdateView(true, nullptr);
}

// Redraws tree, turning mark and bar, and decides whether the window may appear. A non-null task
// gets its current position recorded as drawn, which is the base for the one percent rule in
// SetPosition.
void TProgressMonTreeFrm::UpdateView(bool force, TOpmTreeTask* task) {
  const std::uint32_t now = clock_->Ticks();
  if (!force && updatedOnce_) {
    if (showTick_ == 0) return;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it gives 512 ms, which is below the interval of 1000.
    if (now - lastUpdateTick_ < refreshInterval_) return;
  }
  // Until a view mode is set, by the first ShowMonitor or by SetViewMode, nothing is drawn and no
  // update time is noted.
  if (viewMode_ == -1) return;
  lastUpdateTick_ = now;
  updatedOnce_ = true;
  RebuildTree();

  turnIndex_ = (turnIndex_ + 1) % 4;
  static const wchar_t* const kTurn[4] = {L"/", L"-", L"\\", L"-"};
  turn_->setText(QString::fromWCharArray(kTurn[turnIndex_]));

  int percent = 0;
  // The bar follows the newest top-level task; child tasks do not move it. Position 50 of 200
  // gives 25 percent, and an unknown position or maximum gives 0.
  for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it) {
    if (it->parent) continue;
    if (it->position > 0 && it->maximum > 0)
      percent = static_cast<int>(std::lround(100.0 * it->position / it->maximum));
    break;
  }
  // A position beyond the maximum would otherwise be outside the bar's range.
  bar_->setValue(std::min(percent, 100));
  if (task) task->lastShownPosition = task->position;

  // No timer is involved: the window appears with the first update that comes after the delay.
  // With a delay of 2000 and a show tick of 5000, an update at 6500 keeps it hidden and one at
  // 7000 shows it.
  if (shown_ && !suspended_ && lastUpdateTick_ - showTick_ >= showDelay_) {
    setVisible(true);
    update();
    if (QWidget* form = window(); form && form != this) {
      form->setVisible(true);
      form->update();
      form->raise();
    }
    // Logged at most once in each shown period, and only for a delayed window; the stack dump
    // shows which code was running when the delay ended.
    if (firstUpdate_) {
      firstUpdate_ = false;
      if (showDelay_ != 0) {
        std::wstring dump;
        Qrbutil_ns::QRBDebug_GetStackDump(dump, 0, false);
        Qrbinfo_ns::InfoFormatter().PrintMessage(
            kMonitorLogDebug,
            L"TProgressMonTreeFrm::UpdateView - > Show delayed (%u ms) progress dialog, possible "
            L"long term (%i ms) running task\n%s",
            showDelay_, static_cast<std::int32_t>(now - showTick_), dump.c_str());
      }
    }
  }
}

// Without the message view the single line also has to tell what goes on inside: "Calc" with the
// running child "Load" reads "Calc : Load". The innermost task itself, or any task when nothing
// runs, shows its own sub-text instead.
std::wstring TProgressMonTreeFrm::TaskNodeText(const TOpmTreeTask& task) {
  if (messageView_) return task.text;
  const TOpmTreeTask* current = CurrentTask();
  if (current && current != &task)
    return Platform::FormatW(L"%s : %s", task.text.c_str(), current->text.c_str());
  return Platform::FormatW(L"%s : %s", task.text.c_str(), task.subText.c_str());
}

void TProgressMonTreeFrm::AddTaskNode(QTreeWidgetItem* parentItem, std::size_t index,
                                      bool withChildTasks) {
  const TOpmTreeTask& task = tasks_[index];
  auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree_);
  item->setData(0, kRoleKind, parentItem ? kNodeChildTask : kNodeTask);
  item->setData(0, kRoleIndex, static_cast<int>(index));
  item->setText(0, QString::fromStdWString(TaskNodeText(task)));
  if (task.state == opmTaskDoneOK) item->setText(1, QStringLiteral("OK"));
  else if (task.state == opmTaskDoneFailed) item->setText(1, QStringLiteral("Failed"));
  // The compact view ends here, so the node gets neither messages nor children.
  if (!messageView_) return;
  for (std::size_t m = 0; m < task.messages.size(); ++m) {
    auto* message = new QTreeWidgetItem(item);
    message->setData(0, kRoleKind, kNodeMessage);
    message->setData(0, kRoleIndex, static_cast<int>(m));
    message->setText(0, QString::fromStdWString(task.messages[m].text));
    static const char* const kTypeMarks[4] = {"", "OK", "Warning", "Error"};
    const std::int32_t type = task.messages[m].type;
    // Types outside 0 to 3, such as opm_MsgNotInit, are kept out of the table and leave the column
    // empty.
    if (type >= 0 && type <= 3) message->setText(1, QString::fromLatin1(kTypeMarks[type]));
  }
  // Children are always appended after their parent, so the search can start behind the parent's
  // own index. The comparison by address relies on the deque not moving its elements.
  if (withChildTasks)
    for (std::size_t c = index + 1; c < tasks_.size(); ++c)
      if (tasks_[c].parent == &task) AddTaskNode(item, c, true);
  // Finished tasks fold up, which keeps the running branch in view.
  item->setExpanded(task.state == opmTaskRunning);
}

// Builds the tree anew from tasks_. Mode 0 nests children under their parents, mode 1 lists each
// task at the top level without nesting; in both, the compact view stops after one node.
void TProgressMonTreeFrm::RebuildTree() {
  ++rebuilds_;
  tree_->clear();
  if (tasks_.empty() || topLevelCount_ == 0) return;
  if (viewMode_ == 0) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
      if (tasks_[i].parent) continue;
      AddTaskNode(nullptr, i, true);
      if (!messageView_) break;
    }
  } else if (viewMode_ == 1) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
      AddTaskNode(nullptr, i, false);
      if (!messageView_) break;
    }
  }
  tree_->header()->setSectionsMovable(viewMode_ == 1);
}

// The values are matched whole, not as bit flags, although they are powers of two.
std::wstring TProgressMonTreeFrm::StateName(std::int32_t state) {
  switch (state) {
    case opmUndefinedState: return L"opmUndefinedState";
    case opmTaskRunning: return L"opmTaskRunning";
    case opmTaskDoneOK: return L"opmTaskDoneOK";
    case opmTaskDoneFailed: return L"opmTaskDoneFailed";
    case opmTaskNoEndErr: return L"opmTaskNoEndErr";
    default: return L"taskstate UNKONWN";
  }
}

std::wstring TProgressMonTreeFrm::TypeName(std::int32_t type) {
  switch (type) {
    case opm_MsgNotInit: return L"opm_MsgNotInit";
    case opm_InfoMsg: return L"opm_InfoMsg";
    case opm_SuccessMsg: return L"opm_SuccessMsg";
    case opm_WarnMsg: return L"opm_WarnMsg";
    case opm_ErrorMsg: return L"opm_ErrorMsg";
    default: return L"task/message type UNKONWN";
  }
}

// Builds tab-separated lines ending in CR LF. Two format lines name the columns, then each task is
// followed by its own messages, in the order the tasks were started.
std::wstring TProgressMonTreeFrm::BuildReport(bool withAppInfo) const {
  std::wstring report;
  if (withAppInfo) {
    report += L"Application info\r\nTitle\t" + ProgressAppTitle() + L", " + kProductSeries + L"\r\n";
    // On Linux this path leads to the running executable, whatever the current directory is.
    Qrbutil_ns::TFileInfoProvider program(L"/proc/self/exe");
    std::uint8_t version[4] = {};
    program.GetFixedFileVersion(version);
    report += Platform::FormatW(L"Version\t%d.%d.%d\r\n", version[0], version[1], version[2]);
    static const wchar_t* const kNames[12] = {
        L"Comments",     L"CompanyName",    L"FileDescription", L"FileVersion",
        L"InternalName", L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename",
        L"PrivateBuild", L"ProductName",    L"ProductVersion",  L"SpecialBuild"};
    for (const wchar_t* name : kNames) {
      std::vector<std::wstring> lines;
      program.GetVersionValues(&lines, name, true);
      for (const std::wstring& line : lines) {
        // The value is the part behind the first semicolon: "x;1.2" gives "1.2", and a line
        // without a semicolon gives an empty value.
        const std::size_t semi = line.find(L';');
        const std::wstring value = semi == std::wstring::npos ? L"" : line.substr(semi + 1);
        report += Platform::FormatW(L"%s\t%s\r\n", name, value.c_str());
      }
    }
  }
  report +=
      L"TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\t"
      L"TaskStopTime\r\n";
  report += L"MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n";
  for (const TOpmTreeTask& task : tasks_) {
    report += L"Task\t";
    // The stop time is filled only for a task that ended OK; for other states the last column is
    // empty, but its tab is still written.
    report += task.text + L"\t" + StateName(task.state) + L"\t" + TypeName(task.userState) + L"\t" +
              DateTimeText(task.startTime) + L"\t" +
              (task.state == opmTaskDoneOK ? DateTimeText(task.endTime) : std::wstring());
    report += L"\r\n";
    for (const TOpmTaskMsg& message : task.messages) {
      // The extra tabs leave the name and state columns empty, so the message type stands under
      // the task's user state.
      report += L"TaskMessage\t\t\t";
      report += TypeName(message.type) + L"\t" + message.text + L"\t" + DateTimeText(message.logTime);
      report += L"\r\n";
    }
  }
  return report;
}

void TProgressMonTreeFrm::CopyReport(bool withAppInfo) {
  if (QClipboard* clipboard = QApplication::clipboard())
    clipboard->setText(QString::fromStdWString(BuildReport(withAppInfo)));
}

}  // namespace Mixplan
