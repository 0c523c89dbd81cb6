#pragma once
// Processes, in place of the process-status, tool-help and shell functions: the process list
// and images come from /proc (its root can be pointed at a fake tree), programs start through
// posix_spawn with an argument vector (never through a shell), and the end of a process is
// watched through a process descriptor, which also works for processes that are not our
// children and cannot be fooled by a reused process ID.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

// Root of the process file system; SetProcRoot("") goes back to "/proc".
std::filesystem::path ProcRoot();
void SetProcRoot(const std::filesystem::path& root);

// IDs of the processes listed under the root, ascending; empty when it cannot be read.
std::vector<std::uint32_t> ListProcessIds(bool* ok = nullptr);
// The image file of a process (the target of its "exe" link), empty when it cannot be read.
std::filesystem::path ProcessImagePath(std::uint32_t pid);
// The files mapped into a process (its "maps"), each once; empty when they cannot be read.
std::vector<std::filesystem::path> ProcessMappedFiles(std::uint32_t pid);

// Starts a program with the given arguments (argv[0] is the program). A program name without
// '/' is searched on PATH. Returns the process ID, or -1 with errno-style code in *error.
int SpawnProcess(const std::string& program, const std::vector<std::string>& arguments, int* error);
// As SpawnProcess, for a program that outlives its starter: it runs in a session of its own
// (an interrupt at the starter's terminal does not reach it), with standard input, output and
// error on /dev/null. The caller still reaps it while it is its child.
int SpawnDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                         int* error);

// Exit code as the system reports it to a waiter: the status of a normal exit, 128 + the
// signal number for a process ended by a signal.
int ExitCodeOfStatus(int status);

enum class WaitResult { Ended, TimedOut, Failed };

// Watches one process. Open fails (IsOpen false) when the process does not exist.
class ProcessWatch {
 public:
  explicit ProcessWatch(std::uint32_t pid);
  ~ProcessWatch();
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;

  bool IsOpen() const { return open_; }
  int Error() const { return error_; }
  std::uint32_t Pid() const { return pid_; }
  // Waits until the process has ended (a zombie counts as ended); UINT32_MAX waits without end.
  WaitResult Wait(std::uint32_t timeoutMs);
  bool HasEnded() { return Wait(0) == WaitResult::Ended; }
  // Sends a signal through the descriptor; false with Error() set when it could not be sent.
  bool Signal(int signal);

 private:
  std::uint32_t pid_;
  int fd_ = -1;
  bool open_ = false;
  int error_ = 0;
};

// Waits for a child of this process and reaps it. Ended with the exit code, TimedOut (the
// child keeps running and is not reaped), or Failed (not our child).
WaitResult WaitChild(int pid, std::uint32_t timeoutMs, int* exitCode);
// Reaps a child whenever it ends, without blocking the caller.
void ReapInBackground(int pid);

}  // namespace Platform
