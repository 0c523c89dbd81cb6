/*
 * Checks the OPM_ functions, which pass progress reports on to one installed monitor, and
 * TOPMRunable, which keeps the state of a single task on top of them. A monitor has to be
 * installed and then shown before reports get through; until then, and after hiding or removing
 * it, the calls return false. The fixture's recording monitor writes each call it receives as a
 * line of text, so the tests compare whole lists. Those lists also prove which calls did not
 * arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/ProgressMonitor.h"
#include "support/RecordingMonitor.h"

using namespace Qrbinfo_ns;
using QrbTest::RecordingMonitor;

namespace {

// One forwarding function with fixed arguments, and the line the monitor must record when the call
// gets through.
struct ForwardCase {
  const char* name;
  std::function<bool()> call;
  const wchar_t* reaches;
};

const std::vector<ForwardCase>& ForwardCases() {
  static const std::vector<ForwardCase> cases = {
      {"StartTask", [] { return OPM_StartTask(L"Open", 40); }, L"StartTask Open 40"},
      {"SetMax", [] { return OPM_SetMax(80); }, L"SetMax 80"},
      {"SetPosition", [] { return OPM_SetPosition(12); }, L"SetPosition 12"},
      {"SetTaskText", [] { return OPM_SetTaskText(L"Devices"); }, L"SetTaskText Devices"},
      {"SetInfoText", [] { return OPM_SetInfoText(L"note"); }, L"SetInfoText note"},
      {"EndTask", [] { return OPM_EndTask(true); }, L"EndTask 1"},
      {"SetTaskTextPos", [] { return OPM_SetTaskTextPos(L"Units", 3); }, L"SetTaskTextPos Units 3"},
      {"AddInfo", [] { return OPM_AddInfo(L"fine"); }, L"AddInfo fine"},
      {"AddError", [] { return OPM_AddError(L"broken"); }, L"AddError broken"},
  };
  return cases;
}

using ProgressMonitorTest = QrbTest::MonitorFixture;

TEST_F(ProgressMonitorTest, WithoutMonitorEveryCallReportsFalse) {
  for (const ForwardCase& c : ForwardCases()) EXPECT_FALSE(c.call()) << c.name;
  EXPECT_FALSE(OPM_Show());
  EXPECT_FALSE(OPM_Hide());
  EXPECT_FALSE(OPM_IsAvailable());
  // These two report nothing back; the point is that they can be called without a monitor.
  OPM_Suspend();
  OPM_Resume();

  TOPMRunable task;
  // Starting without a shown monitor leaves the task idle, so the steps and positions that follow
  // change nothing and LastPosition stays 0.
  task.Start(L"Save", 10);
  EXPECT_FALSE(task.IsRunning());
  task.Step(3);
  EXPECT_EQ(task.LastPosition(), 0);
  EXPECT_FALSE(task.SetPosition(4));
  task.Finish(true);
  EXPECT_FALSE(task.IsRunning());
}

TEST_F(ProgressMonitorTest, InstalledMonitorTakesTasksOnlyWhileShown) {
  ASSERT_TRUE(OPM_SetMonitor(&monitor));
  for (const ForwardCase& c : ForwardCases()) EXPECT_FALSE(c.call()) << "before Show: " << c.name;
  EXPECT_FALSE(OPM_IsAvailable());
  EXPECT_TRUE(monitor.calls.empty());

  ASSERT_TRUE(OPM_Show());
  EXPECT_TRUE(OPM_IsAvailable());
  for (const ForwardCase& c : ForwardCases()) {
    // Clearing first lets the comparison prove that the call reached the monitor exactly once.
    monitor.calls.clear();
    EXPECT_TRUE(c.call()) << c.name;
    EXPECT_EQ(monitor.calls, std::vector<std::wstring>{c.reaches}) << c.name;
  }

  monitor.calls.clear();
  ASSERT_TRUE(OPM_Hide());
  EXPECT_EQ(monitor.calls, std::vector<std::wstring>{L"Hide"});
  for (const ForwardCase& c : ForwardCases()) EXPECT_FALSE(c.call()) << "after Hide: " << c.name;
  // The one entry is the Hide from above, so none of the refused calls got through.
  EXPECT_EQ(monitor.calls.size(), 1u);
}

TEST_F(ProgressMonitorTest, InstallingAgainDeactivatesAndRemovingStopsReports) {
  OPM_SetMonitor(&monitor);
  OPM_Show();
  ASSERT_TRUE(OPM_StartTask(L"a", 1));

  // Installing even the same monitor again takes it out of the shown state, without a Hide being
  // sent, so a new Show is needed.
  OPM_SetMonitor(&monitor);
  EXPECT_FALSE(OPM_StartTask(L"b", 1));
  EXPECT_TRUE(OPM_Show());
  EXPECT_TRUE(OPM_StartTask(L"c", 1));

  OPM_SetMonitor(nullptr);
  EXPECT_FALSE(OPM_StartTask(L"d", 1));
  EXPECT_FALSE(OPM_Show());
  EXPECT_FALSE(OPM_IsAvailable());
  EXPECT_EQ(monitor.calls,
            (std::vector<std::wstring>{L"Show", L"StartTask a 1", L"Show", L"StartTask c 1"}));
}

// A position is passed on only when it lies beyond the last one: after 7, both 5 and 7 are
// refused. Step adds to the last position, so 7 and a step of 3 send 10, while steps of 0 and -2
// send nothing.
TEST_F(ProgressMonitorTest, RunableKeepsPositionsMovingForward) {
  OPM_SetMonitor(&monitor);
  OPM_Show();
  monitor.calls.clear();

  TOPMRunable task;
  task.Start(L"Fit", 20);
  ASSERT_TRUE(task.IsRunning());
  EXPECT_TRUE(task.SetPosition(7));
  EXPECT_FALSE(task.SetPosition(5));  // backwards
  EXPECT_FALSE(task.SetPosition(7));  // standing still
  task.Step(3);
  EXPECT_EQ(task.LastPosition(), 10);
  task.Step(0);
  task.Step(-2);
  task.Finish(true);
  EXPECT_FALSE(task.IsRunning());
  task.Finish(false);  // finished tasks stay quiet

  EXPECT_EQ(monitor.calls, (std::vector<std::wstring>{L"StartTask Fit 20", L"SetPosition 7",
                                                      L"SetPosition 10", L"EndTask 1"}));
}

TEST_F(ProgressMonitorTest, RunableStopsWhenTheMonitorIsHiddenMeanwhile) {
  OPM_SetMonitor(&monitor);
  OPM_Show();
  TOPMRunable task;
  task.Start(L"Import", 5);
  ASSERT_TRUE(task.SetPosition(1));

  OPM_Hide();
  // The refused report is also the moment the task learns that the monitor is gone, and it ends
  // for good.
  EXPECT_FALSE(task.SetPosition(2));
  EXPECT_FALSE(task.IsRunning());
  OPM_Show();  // shown again: the task does not pick up again
  task.Step(1);
  task.Finish(false);
  EXPECT_EQ(monitor.calls, (std::vector<std::wstring>{L"Show", L"StartTask Import 5",
                                                      L"SetPosition 1", L"Hide", L"Show"}));
}

TEST_F(ProgressMonitorTest, WorkerThreadSeesNoMonitorAndCannotSuspendIt) {
  OPM_SetMonitor(&monitor);
  OPM_Show();
  monitor.calls.clear();

  // A plain bool is enough, since join below orders the worker's write before the read.
  bool availableOnWorker = true;
  std::thread worker([&] {
    availableOnWorker = OPM_IsAvailable();
    OPM_Suspend();
    OPM_Resume();
  });
  worker.join();
  EXPECT_FALSE(availableOnWorker);
  EXPECT_TRUE(monitor.calls.empty());

  EXPECT_TRUE(OPM_IsAvailable());
  OPM_Suspend();
  OPM_Resume();
  EXPECT_EQ(monitor.calls, (std::vector<std::wstring>{L"Suspend", L"Resume"}));

  // Suspend and Resume go only to a shown monitor.
  OPM_Hide();
  monitor.calls.clear();
  OPM_Suspend();
  OPM_Resume();
  EXPECT_TRUE(monitor.calls.empty());
}

}  // namespace
