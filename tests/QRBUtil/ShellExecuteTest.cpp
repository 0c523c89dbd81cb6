#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Process.h"
#include "QRBUtil/ShellExecute.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using Qrbutil_ns::TQrbShellExecute;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

class ShellExecThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Dispatcher::Instance().SetMainThread();
    // A program that exits with the number of arguments it was given.
    script_ = scratch_.Path() / "count-args";
    std::ofstream(script_) << "#!/bin/sh\nexit $#\n";
    fs::permissions(script_, fs::perms::owner_all);
  }
  std::wstring Script() const { return Platform::FromUtf8(script_.string()); }
  QrbTest::ProtocolMask mask_;
  QrbTest::ScratchFolder scratch_;
  fs::path script_;
};

TEST(SplitParametersTest, FollowsTheCommandLineRules) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> args;
  };
  const Case cases[] = {
      {L"", {}},
      {L"   ", {}},
      {L"/S /v", {L"/S", L"/v"}},
      {L"\"C:\\Program Files\\x\" next", {L"C:\\Program Files\\x", L"next"}},
      {L"a\\\\\\\"b", {L"a\\\"b"}},      // 3 backslashes + quote: one backslash, a quote
      {L"\"a\\\\\" b", {L"a\\", L"b"}},  // 2 backslashes + quote: one backslash, quote closes
      {L"a\\b\\\\c", {L"a\\b\\\\c"}},    // backslashes not before a quote stay
      {L"\"\"", {L""}},                  // an empty quoted argument
      {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
      {L"x\"y z\"w", {L"xy zw"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Qrbutil_ns::SplitParameters(c.text), c.args) << c.text;
}

TEST_F(ShellExecThreadTest, AMissingProgramFailsAtOnce) {
  TQrbShellExecute shell(0, L"open", (scratch_.Path() / "no-such-program").wstring(), L"");
  auto start = steady_clock::now();
  EXPECT_FALSE(shell.Call());
  EXPECT_LT(steady_clock::now() - start, milliseconds(500));
  EXPECT_TRUE(shell.Finished());

  TQrbShellExecute waiting(0, L"open", (scratch_.Path() / "no-such-program").wstring(), L"");
  waiting.UseShellExecuteEx = true;
  EXPECT_FALSE(waiting.Call());
}

TEST_F(ShellExecThreadTest, WaitingWithoutEndReadsTheExitCode) {
  TQrbShellExecute shell(0, L"open", L"/bin/sh", L"-c \"sleep 1; exit 3\"");
  shell.UseShellExecuteEx = true;
  shell.TimeOut = 0xFFFFFFFFu;
  QrbTest::LogCapture capture;
  auto start = steady_clock::now();
  EXPECT_TRUE(shell.Call());
  auto took = steady_clock::now() - start;
  EXPECT_GE(took, milliseconds(1000));
  EXPECT_LT(took, milliseconds(3000));
  EXPECT_EQ(shell.ExitCode.load(), 3u);
  EXPECT_GE(shell.ExecutionTime.load(), 1000);
  EXPECT_TRUE(capture.Contains(L"did-to(NO)"));
}

TEST_F(ShellExecThreadTest, ACallPastItsTimeOutReturnsOnTimeWhileTheDispatcherRuns) {
  TQrbShellExecute shell(0, L"open", L"/bin/sleep", L"5");
  shell.UseShellExecuteEx = true;
  shell.TimeOut = 300;
  std::atomic<int> ran{0};
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(milliseconds(20));
      Platform::Dispatcher::Instance().Post([&] { ++ran; });
    }
  });
  QrbTest::LogCapture capture;
  auto start = steady_clock::now();
  EXPECT_FALSE(shell.Call());
  auto took = steady_clock::now() - start;
  poster.join();
  EXPECT_GE(took, milliseconds(300));
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_EQ(ran.load(), 3);
  EXPECT_TRUE(capture.Contains(L"did-to(YES)"));
  // The result fields can be read while the worker may still be finishing; its own time-out
  // then reports the failure too.
  auto waitedFrom = steady_clock::now();
  while (shell.Success.load() && steady_clock::now() - waitedFrom < milliseconds(3000))
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(shell.Success.load());
  EXPECT_EQ(shell.ExitCode.load(), 0u);
}

TEST_F(ShellExecThreadTest, ParametersBecomeArgumentsAndCannotChangeWhatRuns) {
  struct Case {
    const wchar_t* parameters;
    std::uint32_t count;
  };
  const Case cases[] = {
      {L"", 0},
      {L"\"a b\" c", 2},
      {L"$(touch PWNED) ; touch PWNED | x && y `z`", 10},
  };
  for (const auto& c : cases) {
    TQrbShellExecute shell(0, L"open", Script(), c.parameters);
    shell.UseShellExecuteEx = true;
    shell.TimeOut = 5000;
    EXPECT_TRUE(shell.Call()) << c.parameters;
    EXPECT_EQ(shell.ExitCode.load(), c.count) << c.parameters;
  }
  EXPECT_FALSE(fs::exists("PWNED"));
  EXPECT_FALSE(fs::exists(scratch_.Path() / "PWNED"));
}

TEST_F(ShellExecThreadTest, KeepingTheProcessHandsItToTheCaller) {
  TQrbShellExecute shell(0, L"", Script(), L"one two");
  shell.UseShellExecuteEx = true;
  shell.CloseProcessHandle = false;
  EXPECT_TRUE(shell.Call());
  int pid = shell.ProcessHandle.load();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(shell.ExitCode.load(), 0u);
  int code = -1;
  ASSERT_EQ(Platform::WaitChild(pid, 5000, &code), Platform::WaitResult::Ended);
  EXPECT_EQ(code, 2);
}

TEST_F(ShellExecThreadTest, ElevationIsNotSupported) {
  TQrbShellExecute shell(0, L"runas", Script(), L"");
  shell.UseShellExecuteEx = true;
  EXPECT_FALSE(shell.Call());
  EXPECT_TRUE(shell.Finished());
}

}  // namespace
