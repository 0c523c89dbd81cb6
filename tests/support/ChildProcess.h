#pragma once
// Runs a helper program as a child process with its standard output and error in files, so
// that a test sees what the program prints when nobody watches a terminal:
//   QrbTest::ChildResult run = QrbTest::RunChild(QRB_HELPER_..., {"-arg"}, scratch.Path());
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace QrbTest {

struct ChildResult {
  int exitCode = -1;  // -1: did not exit normally
  int signal = 0;
  std::string out;
  std::string err;
};

// Environment entries "NAME=value" are added to the test's own (a later entry wins). A user
// ID other than -1 runs the child as that user (the test must run as root for it).
inline ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder,
                            const std::vector<std::string>& environment = {},
                            const std::filesystem::path& workingFolder = {}, int userId = -1) {
  const std::filesystem::path outPath = folder / "child.out";
  const std::filesystem::path errPath = folder / "child.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The C library's getenv takes the first entry of a name: a given entry takes the place of
  // the inherited one, and of an earlier given one.
  std::vector<std::string> envStrings;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  auto add = [&](const std::string& entry) {
    const std::string name = nameOf(entry);
    std::erase_if(envStrings, [&](const std::string& there) { return nameOf(there) == name; });
    envStrings.push_back(entry);
  };
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (const std::string& entry : environment) add(entry);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  ChildResult result;
  pid_t pid = 0;
  bool started = false;
  if (userId >= 0) {
    pid = ::fork();
    if (pid == 0) {
      const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (::setgid(static_cast<gid_t>(userId)) != 0 || ::setuid(static_cast<uid_t>(userId)) != 0)
        ::_exit(126);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    started = pid > 0;
  } else {
    started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  }
  if (started) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  return result;
}

}  // namespace QrbTest
