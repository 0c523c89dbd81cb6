// The progress monitor and the progress dialog with a clock the test moves: nested tasks and
// the current task, the 1 % rule and the one-second throttle, maximum 0, the show delay, the
// turning indicator, the report of one run, and the time-left forecast.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "Mixplan/ProgressDialog.h"
#include "Mixplan/ProgressMonTreeFrame.h"
#include "Platform/Dispatcher.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ProtocolLog.h"

namespace {

using Mixplan::TOpmTreeTask;
using Mixplan::TProgressMonTreeFrm;

// The flush comes before the read, so that text the formatter still holds is in the capture. The
// lines are joined without a separator, which lets a search run over the whole log as one string.
std::wstring Logged(QrbTest::LogCapture& log) {
  Qrbinfo_ns::InfoFormatter().Flush();
  std::wstring text;
  for (const std::wstring& line : log.Texts()) text += line;
  return text;
}

// Time stands still until a test moves it. Advance moves both readings: from 5.250000 s, 1500 ms
// give second 6 and microsecond 750000, while 999 ms overflow to 1249000 microseconds, which carry
// one second and leave 249000. Seconds are not carried into minutes, so the sum of a test's steps
// must keep the second below 60.
struct TestClock : Mixplan::IProgressClock {
  std::uint32_t ticks = 50000;
  Platform::LocalDateTime now{2026, 12, 17, 23, 10, 5, 250000, 4};
  std::uint32_t Ticks() override { return ticks; }
  Platform::LocalDateTime Now() override { return now; }
  void Advance(std::uint32_t ms) {
    ticks += ms;
    now.second += static_cast<int>(ms / 1000);
    now.microsecond += static_cast<int>(ms % 1000) * 1000;
    if (now.microsecond >= 1000000) now.microsecond -= 1000000, ++now.second;
  }
};

class ProgressMonitorFrame : public ::testing::Test {
 protected:
  // The body runs after both members are built. The calling thread becomes the main thread and the
  // frame gets the movable clock before a test shows it, so no start time comes from the real
  // clock.
  ProgressMonitorFrame() {
    Platform::Dispatcher::Instance().SetMainThread();
    frame.SetClock(&clock);
  }
  // Declared before the frame, which keeps its address: the clock is built first and destroyed
  // last.
  TestClock clock;
  TProgressMonTreeFrm frame;
};

TEST_F(ProgressMonitorFrame, NestedTasksFindTheCurrentTaskFromTheEndUpTheParents) {
  Qrbinfo_ns::IOPMProgressMonitor& monitor = *frame.Monitor();
  monitor.Show();
  EXPECT_EQ(frame.CurrentTask(), nullptr);
  monitor.StartTask(L"Save", 10);
  monitor.StartTask(L"Devices", 3);
  monitor.StartTask(L"Device 1", 0);
  monitor.EndTask(true);
  // The last task ended: its parent is current again, and a new task becomes its child.
  ASSERT_NE(frame.CurrentTask(), nullptr);
  EXPECT_EQ(frame.CurrentTask()->text, L"Devices");
  monitor.StartTask(L"Device 2", 0);
  monitor.EndTask(false);
  monitor.EndTask(true);
  // The last entry is now "Device 2", which has ended, and so has its parent "Devices". The search
  // goes on up the parents to "Save", the nearest one still running.
  EXPECT_EQ(frame.CurrentTask()->text, L"Save");
  monitor.EndTask(true);
  EXPECT_EQ(frame.CurrentTask(), nullptr);
  // An end without a running task changes nothing but still rebuilds the view.
  const std::uint32_t rebuilds = frame.RebuildCount();
  monitor.EndTask(false);
  EXPECT_EQ(frame.RebuildCount(), rebuilds + 1);

  const auto& tasks = frame.Tasks();
  // The size is asserted before the table below takes the addresses of elements 0 and 1.
  ASSERT_EQ(tasks.size(), 4u);
  EXPECT_EQ(frame.TopLevelCount(), 1);
  // The rows stand in the order the tasks were started. State 2 follows EndTask(true) and state 4
  // EndTask(false). childCount keeps counting ended children, so "Devices" stays at 2, while
  // openChildCount has fallen back to 0. Parents are compared by address, as entries of the same
  // list.
  const struct {
    std::int32_t state, childCount, openChildCount;
    const TOpmTreeTask* parent;
  } expected[] = {{2, 1, 0, nullptr}, {2, 2, 0, &tasks[0]}, {2, 0, 0, &tasks[1]}, {4, 0, 0, &tasks[1]}};
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tasks[i].state, expected[i].state);
    EXPECT_EQ(tasks[i].childCount, expected[i].childCount);
    EXPECT_EQ(tasks[i].openChildCount, expected[i].openChildCount);
    EXPECT_EQ(tasks[i].parent, expected[i].parent);
  }
  // A new show starts an empty list.
  monitor.Hide();
  monitor.Show();
  EXPECT_TRUE(frame.Tasks().empty());
  EXPECT_EQ(frame.TopLevelCount(), 0);
}

TEST_F(ProgressMonitorFrame, PositionsForceAViewOnlyPastOnePercentElseOncePerSecond) {
  frame.ShowMonitor();
  frame.StartTask(L"Write", 1000);
  // The percent rule measures from the last shown position, not the last set one. With 5 shown of
  // 1000, 15 is exactly 10 further and stays hidden, and 16 is 11 further and shows. That view
  // restarts the second: 17 shows 1000 ms later by the throttle alone, 18 only 999 ms after that
  // does not, and 1000 is far past the percent rule without any time passing.
  const struct {
    const char* name;
    std::uint32_t advanceMs;
    std::int32_t position;
    bool rebuilt;
    int bar;
  } steps[] = {
      {"the first position always shows", 0, 5, true, 1},
      {"0.5 % later within the second: nothing", 10, 10, false, 1},
      {"exactly 1 % after the shown one: nothing", 10, 15, false, 1},
      {"past 1 % after the shown one", 10, 16, true, 2},
      {"small steps show again after a second", 1000, 17, true, 2},
      {"and not again before the next second", 999, 18, false, 2},
      {"the end", 0, 1000, true, 100},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    clock.Advance(step.advanceMs);
    const std::uint32_t before = frame.RebuildCount();
    frame.SetPosition(step.position);
    EXPECT_EQ(frame.RebuildCount() != before, step.rebuilt);
    EXPECT_EQ(frame.Bar()->value(), step.bar);
  }

  // With maximum 0 no position forces a view and the bar stays at 0.
  frame.HideMonitor();
  frame.ShowMonitor();
  frame.StartTask(L"Count", 0);
  clock.Advance(1000);
  frame.SetPosition(1);  // a second after the start: the throttle lets it through
  // The clock stands still in this loop, so the throttle stays closed and only the percent rule
  // could force a view. The position itself is still stored, as the last check shows.
  for (std::int32_t position : {2, 500, 100000}) {
    const std::uint32_t before = frame.RebuildCount();
    frame.SetPosition(position);
    EXPECT_EQ(frame.RebuildCount(), before) << position;
  }
  EXPECT_EQ(frame.Bar()->value(), 0);
  EXPECT_EQ(frame.CurrentTask()->position, 100000);
}

TEST_F(ProgressMonitorFrame, TheIndicatorTurnsOnEachRebuildAndTheTreeShowsTasksAndMessages) {
  frame.ShowMonitor();
  EXPECT_EQ(frame.TurnLabel()->text(), QStringLiteral("-"));  // Show rebuilt once (view mode 0)
  // The clock is not moved between the texts, so the one-second throttle of positions does not
  // hold these rebuilds back. The signs repeat after four turns, with "-" standing twice in the
  // cycle.
  std::vector<QString> turns;
  for (int i = 0; i < 4; ++i) {
    frame.SetTaskText(L"step");
    turns.push_back(frame.TurnLabel()->text());
  }
  EXPECT_EQ(turns, (std::vector<QString>{QStringLiteral("\\"), QStringLiteral("-"),
                                         QStringLiteral("/"), QStringLiteral("-")}));

  frame.StartTask(L"Open", 2);
  frame.SetTaskText(L"reading");
  frame.StartTask(L"Devices", 1);
  // The message goes to the current task, "Devices", and its type becomes that task's user state.
  frame.AddMessage(L"device 3 skipped", Mixplan::opm_WarnMsg);
  // Without message view one root node whose text names the current task.
  ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(frame.Tree()->topLevelItem(0)->text(0), QStringLiteral("Open : Devices"));
  EXPECT_EQ(frame.Tree()->topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(frame.Tasks()[1].userState, Mixplan::opm_WarnMsg);

  frame.SetMessageView(true);
  frame.SetViewMode(0);
  // These item pointers belong to the tree as built for view mode 0, so they are read before the
  // mode changes. Mode 0 nests the message under "Devices" and "Devices" under "Open".
  QTreeWidgetItem* open = frame.Tree()->topLevelItem(0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(0), QStringLiteral("Open"));
  ASSERT_EQ(open->childCount(), 1);
  QTreeWidgetItem* devices = open->child(0);
  EXPECT_EQ(devices->text(0), QStringLiteral("Devices"));
  ASSERT_EQ(devices->childCount(), 1);
  EXPECT_EQ(devices->child(0)->text(0), QStringLiteral("device 3 skipped"));
  EXPECT_TRUE(open->isExpanded());
  frame.SetViewMode(1);
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 2);
}

TEST_F(ProgressMonitorFrame, TheReportOfOneRunListsTasksAndMessagesWithTheirTimes) {
  frame.ShowMonitor();
  frame.StartTask(L"Save project", 3);
  clock.Advance(1500);
  frame.AddMessage(L"written", Mixplan::opm_InfoMsg);
  frame.StartTask(L"Export", 0);
  frame.AddMessage(L"no room", Mixplan::opm_ErrorMsg);
  clock.Advance(20);
  frame.EndTask(false);
  frame.EndTask(true);
  // The run starts at 05.250. The first message and the start of "Export" come 1500 ms later at
  // 06.750, and "Save project" ends 20 ms after that at 06.770. The failed task has an empty stop
  // time, but its line keeps the tab before it. Each message line follows the line of its task.
  const std::wstring expected =
      L"TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\tTaskStopTime\r\n"
      L"MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n"
      L"Task\tSave project\topmTaskDoneOK\topm_InfoMsg\t2026-12-17 23:10:05.250\t2026-12-17 23:10:06.770\r\n"
      L"TaskMessage\t\t\topm_InfoMsg\twritten\t2026-12-17 23:10:06.750\r\n"
      L"Task\tExport\topmTaskDoneFailed\topm_ErrorMsg\t2026-12-17 23:10:06.750\t\r\n"
      L"TaskMessage\t\t\topm_ErrorMsg\tno room\t2026-12-17 23:10:06.750\r\n";
  EXPECT_EQ(frame.BuildReport(false), expected);
  const std::wstring withInfo = frame.BuildReport(true);
  // rfind from position 0 can match only at the start, so 0 means that the text begins with the
  // application info.
  EXPECT_EQ(withInfo.rfind(L"Application info\r\nTitle\t", 0), 0u);
  EXPECT_NE(withInfo.find(L"\r\nVersion\t"), std::wstring::npos);
  EXPECT_NE(withInfo.find(L"\r\nProductName\tQRB Mixplan 9\r\n"), std::wstring::npos);
  EXPECT_EQ(withInfo.substr(withInfo.size() - expected.size()), expected);

  // Numbers without a name of their own give a fixed text, compared letter for letter as it is
  // spelled here.
  EXPECT_EQ(TProgressMonTreeFrm::StateName(3), L"taskstate UNKONWN");
  EXPECT_EQ(TProgressMonTreeFrm::TypeName(7), L"task/message type UNKONWN");
}

TEST(ProgressDialog, TheFormShowsOnlyAfterTheDelayWithTheDelayedLine) {
  Platform::Dispatcher::Instance().SetMainThread();
  TestClock clock;
  Mixplan::TProgressDlg dialog;
  dialog.SetClock(&clock);
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  // An operation shorter than the delay never shows the form.
  dialog.StartProgress(L"Save", true, false, false, 1000);
  // Nine rounds of 100 ms make 900 ms, below the delay of 1000. Updates arrive in each round, so
  // it is the elapsed time and not their number that keeps the form hidden.
  for (int i = 1; i <= 9; ++i) {
    clock.Advance(100);
    Qrbinfo_ns::OPM_StartTask(L"step", 10);
    dialog.SetProgress(100, i * 10);
    Qrbinfo_ns::OPM_EndTask(true);
  }
  EXPECT_FALSE(dialog.Form()->isVisible());
  dialog.StopProgress();
  EXPECT_FALSE(dialog.Form()->isVisible());
  EXPECT_EQ(Logged(log).find(L"Show delayed"), std::wstring::npos);

  // A longer one shows it at the first update past the delay, once with the delayed line.
  dialog.StartProgress(L"Save", true, false, false, 1000);
  // The delay counts from this second start. At 999 ms an update leaves the form hidden, and at
  // exactly 1000 ms the next one shows it. The global OPM_ calls reach the dialog while its
  // progress runs.
  clock.Advance(999);
  Qrbinfo_ns::OPM_SetTaskText(L"still early");
  EXPECT_FALSE(dialog.Form()->isVisible());
  clock.Advance(1);
  Qrbinfo_ns::OPM_SetTaskText(L"now");
  EXPECT_TRUE(dialog.Form()->isVisible());
  Qrbinfo_ns::OPM_SetTaskText(L"again");
  const std::wstring text = Logged(log);
  const std::size_t at = text.find(L"TProgressMonTreeFrm::UpdateView - > Show delayed (1000 ms) progress dialog, "
                                   L"possible long term (1000 ms) running task");
  EXPECT_NE(at, std::wstring::npos);
  // "Show delayed" begins 36 characters into the found line and ends at 48, so a search from 60 on
  // finds only a second such line. The update "again" above would have written it.
  EXPECT_EQ(text.find(L"Show delayed", at + 60), std::wstring::npos);
  dialog.StopProgress();
  EXPECT_FALSE(dialog.Form()->isVisible());

  // Without delay the form is there at once.
  dialog.StartProgress(L"Send", true, false, false, 0);
  EXPECT_TRUE(dialog.Form()->isVisible());
  dialog.StopProgress();
}

TEST(ProgressDialog, TimeLeftIsForecastFromFiveSecondsOnAtMostOnceASecond) {
  // A limit belongs to the smaller text: 120000 ms still reads 1 minute and 60000 ms still reads
  // 60 seconds. Seconds are cut and not rounded, so 999 ms give 0.
  const struct {
    std::uint32_t remaining;
    const wchar_t* text;
  } texts[] = {{120001, L"Time left: 2 minutes"}, {120000, L"Time left: 1 minute"},
               {60001, L"Time left: 1 minute"},   {60000, L"Time left: 60 seconds"},
               {999, L"Time left: 0 seconds"}};
  for (const auto& c : texts) EXPECT_EQ(Mixplan::TimeLeftText(c.remaining), c.text) << c.remaining;

  Platform::Dispatcher::Instance().SetMainThread();
  TestClock clock;
  Mixplan::TProgressDlg dialog;
  dialog.SetClock(&clock);
  dialog.StartProgress(L"Wizard", true, false, true, 0);
  const struct {
    std::uint32_t atMs;
    std::int32_t position;
    const wchar_t* text;
  } steps[] = {
      {1000, 10, L""},
      {5000, 20, L""},                         // not later than 1 s past the first forecast tick
      {5001, 25, L"Time left: 15 seconds"},    // 5001 ms for 25 %: 15003 ms left
      {5500, 30, L"Time left: 15 seconds"},    // within the second: unchanged
      {6502, 50, L"Time left: 6 seconds"},
      {7503, 100, L"Time left: 0 seconds"},
      {8504, 120, L"Time left: 0 seconds"},    // past the end nothing is left
  };
  std::uint32_t start = clock.ticks;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.atMs);
    // The ticks are set from the start and not advanced, so atMs is the whole elapsed time. The
    // local time stands still here, and the forecast must rest on the ticks alone. At 6502 ms half
    // is done, so another 6502 ms are left and the text says 6 seconds.
    clock.ticks = start + step.atMs;
    dialog.SetProgress(100, step.position);
    EXPECT_EQ(dialog.Form()->TimeLeft()->text().toStdWString(), step.text);
  }
  // The last value is kept as it was given, beyond the maximum of 100, and stopping sets it to -1.
  EXPECT_EQ(dialog.GetLastProgressValue(), 120);
  dialog.StopProgress();
  EXPECT_EQ(dialog.GetLastProgressValue(), -1);
}

}  // namespace
