/*
 * Checks counting, waiting for, closing and messaging processes, and a few small facts about the
 * own one. Counting tests build a fake process tree in a scratch folder and point the platform
 * layer at it, which makes names, numbers and counts predictable. Closing tests start real child
 * processes and collect their exit codes. The process root is global, so the fixture resets it
 * after each test, and it names the main thread beforehand because waiting and messaging work
 * through the Dispatcher.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Process.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/ProcessTools.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using Qrbutil_ns::TProcessList;
using Qrbutil_ns::TQRBProcessInfo;

namespace {

class ProcessToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Dispatcher::Instance().SetMainThread(); }
  // The empty path selects the system's own process list again. Without this reset the test that
  // looks for the running program would search the fake tree of an earlier one.
  void TearDown() override { Platform::SetProcRoot(""); }
  // A fake process tree: one folder per process with its "exe" link and "maps".
  void AddProcess(std::uint32_t pid, const std::string& image, const std::string& maps = "") {
    fs::path dir = scratch_.Path() / "proc" / std::to_string(pid);
    fs::create_directories(dir);
    // A symbolic link may point to a file that does not exist, so the image paths can be invented.
    // An empty image leaves the link out, like a process whose image cannot be read.
    if (!image.empty()) fs::create_symlink(image, dir / "exe");
    std::ofstream(dir / "maps") << maps;
  }
  void UseFakeTree() {
    fs::create_directories(scratch_.Path() / "proc" / "self");
    // Redirecting comes last, when the tree is in place; processes are added before this call.
    Platform::SetProcRoot(scratch_.Path() / "proc");
  }
  // The first element is the program and the rest are its arguments, so args must not be empty. A
  // failed start is reported here, but the caller still gets the bad number and goes on.
  static int Spawn(const std::vector<std::string>& args) {
    int error = 0;
    int pid = Platform::SpawnProcess(args[0], {args.begin() + 1, args.end()}, &error);
    EXPECT_GT(pid, 0) << error;
    return pid;
  }
  QrbTest::ProtocolMask mask_;
  QrbTest::ScratchFolder scratch_;
};

// Without partial the whole file name must match, extension included: "app.exe" finds 101 and 103
// but not MyApp.exe, and "APP" finds nothing. With partial a piece of the name is enough, so "APP"
// finds all three.
TEST_F(ProcessToolsTest, InstancesAreCountedByFileNameWithoutCase) {
  AddProcess(101, "/opt/one/App.EXE");
  AddProcess(102, "/opt/two/MyApp.exe");
  AddProcess(103, "/usr/bin/app.exe");
  AddProcess(104, "");  // no image to read: skipped
  UseFakeTree();
  struct Case {
    const wchar_t* name;
    bool partial;
    int count;
  };
  const Case cases[] = {
      {L"app.exe", false, 2},   {L"APP", true, 3},   {L"APP", false, 0},
      {L"myapp.EXE", false, 1}, {L"other", true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQRBProcessInfo::CountRunningInstances(c.name, nullptr, c.partial), c.count)
        << c.name;
  }
  // The list is optional and is filled in ascending order of process number.
  TProcessList list;
  ASSERT_EQ(TQRBProcessInfo::CountRunningInstances(L"app.exe", &list, false), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, L"/opt/one/App.EXE");
  EXPECT_EQ(list[0].processId, 101u);
  EXPECT_EQ(list[1].path, L"/usr/bin/app.exe");
  EXPECT_EQ(list[1].processId, 103u);

  Platform::SetProcRoot(scratch_.Path() / "absent");
  // A process list that cannot be read gives -1, which callers must keep apart from 0 for no
  // match.
  EXPECT_EQ(TQRBProcessInfo::CountRunningInstances(L"app.exe", nullptr, false), -1);
}

TEST_F(ProcessToolsTest, TheRealProcessListFindsThisProgram) {
  std::wstring self = Platform::FromUtf8(
      Platform::ProcessImagePath(Platform::CurrentProcessId()).filename().string());
  TProcessList list;
  // Other copies of the test program may be running, so only a lower bound can be checked.
  EXPECT_GE(TQRBProcessInfo::CountRunningInstances(self, &list, false), 1);
  bool found = false;
  for (const auto& item : list) found = found || item.processId == Platform::CurrentProcessId();
  EXPECT_TRUE(found);
}

// The second argument is how many processes may keep running, the third the time-out in
// milliseconds. The fake processes never end, so with 2 running and 1 allowed the wait has to use
// up its 400 ms, while 2 allowed returns without waiting.
TEST_F(ProcessToolsTest, WaitingCountsUntilTheTimeOutAndKeepsTheDispatcherRunning) {
  AddProcess(201, "/opt/server/Server.bin");
  AddProcess(202, "/opt/server/Server.bin");
  UseFakeTree();
  {
    QrbTest::LogCapture capture;
    auto start = std::chrono::steady_clock::now();
    // With a time-out of 0 the call only counts: it returns at once and logs no line about
    // waiting.
    EXPECT_EQ(TQRBProcessInfo::WaitCountRunningInstances(L"server.bin", 0, 0, true), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(capture.Contains(L"still runing"));
  }
  QrbTest::LogCapture capture;
  std::atomic<bool> ran{false};
  // The posted work can only run if the wait itself processes the dispatcher, as nothing else here
  // does so before the flag is checked.
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Platform::Dispatcher::Instance().Post([&] { ran = true; });
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(TQRBProcessInfo::WaitCountRunningInstances(L"server.bin", 1, 400, true), 2);
  auto took = std::chrono::steady_clock::now() - start;
  poster.join();
  EXPECT_GE(took, std::chrono::milliseconds(400));
  // The upper bound is wide, so a slow machine does not fail the test.
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(capture.Contains(L"count(1) more processes of(server.bin) still runing!"));
  // Enough processes have ended already: no wait at all.
  EXPECT_EQ(TQRBProcessInfo::WaitCountRunningInstances(L"server.bin", 2, 5000, false), 2);
}

TEST_F(ProcessToolsTest, ClosingEndsAProcessPolitelyOrByForce) {
  // A process that ends on SIGTERM.
  int polite = Spawn({"/bin/sleep", "30"});
  EXPECT_TRUE(TQRBProcessInfo::Close(static_cast<std::uint32_t>(polite), 3000, false));
  int code = 0;
  // The child is collected here. An end by signal is reported as 128 plus its number, so SIGTERM
  // (15) gives 143.
  ASSERT_EQ(Platform::WaitChild(polite, 1000, &code), Platform::WaitResult::Ended);
  EXPECT_EQ(code, 128 + SIGTERM);

  // A process that ignores SIGTERM: without terminate it keeps running and Close says so.
  int stubborn = Spawn({"/bin/sh", "-c", "trap '' TERM; exec /bin/sleep 30"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the trap take effect
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TQRBProcessInfo::Close(static_cast<std::uint32_t>(stubborn), 300, false));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  // A time-out of 0 only looks: TimedOut means the child is still alive.
  EXPECT_EQ(Platform::WaitChild(stubborn, 0, &code), Platform::WaitResult::TimedOut);
  // With terminate it is killed as the last chance, and its end shows a non-zero code.
  QrbTest::LogCapture capture;
  // The polite request comes first here too; killing follows when it had no effect.
  EXPECT_TRUE(TQRBProcessInfo::Close(static_cast<std::uint32_t>(stubborn), 2000, true));
  EXPECT_TRUE(capture.Contains(L"start terminate as last chance"));
  ASSERT_EQ(Platform::WaitChild(stubborn, 1000, &code), Platform::WaitResult::Ended);
  EXPECT_EQ(code, 128 + SIGKILL);

  // A process that is gone cannot be closed.
  int gone = Spawn({"/bin/true"});
  // Collecting the child frees its number, so Close below no longer finds a process there.
  ASSERT_EQ(Platform::WaitChild(gone, 2000, &code), Platform::WaitResult::Ended);
  EXPECT_FALSE(TQRBProcessInfo::Close(static_cast<std::uint32_t>(gone), 100, true));
}

// Posting only queues the message, and the receiver runs in ProcessPending. For another process
// number the call returns false and nothing is queued, so the value stays 42 and does not become
// 43.
TEST_F(ProcessToolsTest, AMessageReachesOnlyTheOwnProcess) {
  std::uintptr_t received = 0;
  auto id = Platform::Dispatcher::Instance().RegisterReceiver(
      Platform::kUserMessageBase + 77, [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
        received = w;
        return Platform::LResult{0};
      });
  EXPECT_TRUE(TQRBProcessInfo::PostMessageToProcess(Platform::CurrentProcessId(), L"TMainForm",
                                                    Platform::kUserMessageBase + 77, 42, 0));
  Platform::Dispatcher::Instance().ProcessPending();
  EXPECT_EQ(received, 42u);
  EXPECT_FALSE(
      TQRBProcessInfo::PostMessageToProcess(1, nullptr, Platform::kUserMessageBase + 77, 43, 0));
  Platform::Dispatcher::Instance().ProcessPending();
  EXPECT_EQ(received, 42u);
  // The receiver holds a reference to a local variable, so it has to go before the test returns.
  Platform::Dispatcher::Instance().UnregisterReceiver(id);
}

TEST_F(ProcessToolsTest, ModulesAreCountedByTheProcessesThatMapThem) {
  fs::path module = scratch_.Path() / "libmixer.so";
  std::ofstream(module) << "x";
  // Laid out like a line of a Linux maps file, with the path of the mapped file as the last field.
  std::string line =
      "7f0000000000-7f0000001000 r-xp 00000000 08:01 1234    " + module.string() + "\n";
  AddProcess(301, "/opt/a/editor", line + line);  // mapped twice, counted once
  AddProcess(302, "/opt/b/server", "7f00-7f01 r--p 00000000 08:01 99  /lib/other.so\n");
  AddProcess(303, "/opt/c/viewer", line);
  UseFakeTree();
  std::vector<std::wstring> names;
  EXPECT_EQ(TQRBProcessInfo::CountModuleLoaded(Platform::FromUtf8(module.string()), &names), 2);
  // The names are the file names of the executables that map the module, not the module's own
  // name.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"editor", L"viewer"}));
  EXPECT_EQ(TQRBProcessInfo::CountModuleLoaded(
                Platform::FromUtf8((scratch_.Path() / "missing.so").string()), nullptr),
            0);
}

TEST_F(ProcessToolsTest, SmallProcessFacts) {
  EXPECT_EQ(Qrbutil_ns::TokenIsElevated(), ::geteuid() == 0 ? 1 : 0);

  ::setenv("QRB_TEST_DEFINED", "1", 1);
  ::setenv("QRB_TEST_EMPTY", "", 1);
  ::unsetenv("QRB_TEST_UNDEFINED");
  EXPECT_FALSE(Qrbutil_ns::EnvironmentVariableExists(nullptr));
  EXPECT_FALSE(Qrbutil_ns::EnvironmentVariableExists(L"QRB_TEST_UNDEFINED"));
  EXPECT_TRUE(Qrbutil_ns::EnvironmentVariableExists(L"QRB_TEST_DEFINED"));
  EXPECT_TRUE(Qrbutil_ns::EnvironmentVariableExists(L"QRB_TEST_EMPTY"));

  // The name is set on a thread of its own, so the thread that runs the tests keeps its name.
  std::thread([] {
    Qrbutil_ns::SetThreadName(L"MAIN_MP5");
    EXPECT_EQ(Platform::CurrentThreadName(), "MAIN_MP5");
  }).join();

  // The path is cleaned up by its text: "." is dropped and "a/.." cancels out.
  EXPECT_EQ(Qrbutil_ns::DevicePathToDosPath(L"/opt/./a/../b/prog"), L"/opt/b/prog");
}

}  // namespace
