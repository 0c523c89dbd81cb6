// The program as its own process: started offscreen, it reaches its main loop and ends with
// exit code 0 when it is asked to terminate.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>

#include "MixplanTestSupport.h"

// Spawns the built program with its error output sent to a file, then watches both that file and
// the child's state from the parent. The log text tells when the child has reached its loop and
// may get SIGTERM; the wait status and the same log then tell how it ended. Both waits go through
// one polling helper with a time limit.
extern char** environ;

namespace {

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last check after the limit, so a condition that came true during the final sleep still
  // counts.
  return condition();
}

}  // namespace

TEST(MixplanProcess, SIGTERMEndsTheRunningProgramWithExitCodeZero) {
  QrbTest::ProgramFolders folders;
  const std::filesystem::path errPath = folders.File("mixplan.err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::string program = QRB_MIXPLAN_PROGRAM;
  // The log's information lines on the console (level 0x105), among them the main loop's.
  std::string debug = "-debug:261";
  char* argv[] = {program.data(), debug.data(), nullptr};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  environment.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  // The pointers are taken only after the last emplace_back, since a growing vector would move the
  // strings.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  int status = 0;
  bool exited = false;
  const bool inLoop = WaitFor(
      [&] {
        // A child can be collected by waitpid only once, so the flag remembers it and later polls
        // skip the call.
        if (!exited && ::waitpid(pid, &status, WNOHANG) == pid) exited = true;
        return exited || QrbTest::ReadWholeFile(errPath).find("APP -> Enter Main Loop ...") !=
                             std::string::npos;
      },
      std::chrono::seconds(60));
  ASSERT_FALSE(exited) << QrbTest::ReadWholeFile(errPath);
  ASSERT_TRUE(inLoop);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                      std::chrono::seconds(60)))
      << "still running after SIGTERM";
  // A program killed by the signal itself would fail here, as WIFEXITED is true only for a normal
  // exit.
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string err = QrbTest::ReadWholeFile(errPath);
  EXPECT_NE(err.find("Shutdown component QRBApp"), std::string::npos) << err.substr(0, 4000);
}
