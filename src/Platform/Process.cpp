#include "Platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}

std::filesystem::path& RootPath() {
  static std::filesystem::path root = "/proc";
  return root;
}

bool IsNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int PidfdOpen(std::uint32_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// Without process descriptors: a process has ended when it is gone or a zombie.
bool EndedByProc(std::uint32_t pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

std::filesystem::path ProcRoot() {
  std::lock_guard lock(RootMutex());
  return RootPath();
}

void SetProcRoot(const std::filesystem::path& root) {
  std::lock_guard lock(RootMutex());
  RootPath() = root.empty() ? std::filesystem::path("/proc") : root;
}

std::vector<std::uint32_t> ListProcessIds(bool* ok) {
  std::vector<std::uint32_t> ids;
  std::error_code ec;
  std::filesystem::directory_iterator it(ProcRoot(), ec), end;
  if (ok) *ok = !ec;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!IsNumber(name) || name.size() > 9) continue;
    ids.push_back(static_cast<std::uint32_t>(std::stoul(name)));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::filesystem::path ProcessImagePath(std::uint32_t pid) {
  std::error_code ec;
  auto target = std::filesystem::read_symlink(ProcRoot() / std::to_string(pid) / "exe", ec);
  return ec ? std::filesystem::path() : target;
}

std::vector<std::filesystem::path> ProcessMappedFiles(std::uint32_t pid) {
  std::vector<std::filesystem::path> files;
  std::set<std::string> seen;
  std::ifstream maps(ProcRoot() / std::to_string(pid) / "maps");
  std::string line;
  while (std::getline(maps, line)) {
    // address perms offset dev inode path
    std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (seen.insert(path).second) files.emplace_back(path);
  }
  return files;
}

namespace {

// Starts the program with the arguments as its argument vector (no shell), default signal
// handling and an empty signal mask, whatever the calling thread has set up. A detached child
// gets a session of its own and /dev/null for its standard streams.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, bool detached,
          int* error) {
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (detached)
    for (int fd = 0; fd <= 2; ++fd)
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                       0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                      (detached ? POSIX_SPAWN_SETSID : 0));
  pid_t pid = -1;
  const int rc = program.find('/') == std::string::npos
                     ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                     : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (error) *error = rc;
  return rc == 0 ? pid : -1;
}

}  // namespace

int SpawnProcess(const std::string& program, const std::vector<std::string>& arguments,
                 int* error) {
  return Spawn(program, arguments, false, error);
}

int SpawnDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                         int* error) {
  return Spawn(program, arguments, true, error);
}

int ExitCodeOfStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

ProcessWatch::ProcessWatch(std::uint32_t pid) : pid_(pid) {
  if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX)) {
    error_ = ESRCH;
    return;
  }
  fd_ = PidfdOpen(pid);
  if (fd_ >= 0) {
    open_ = true;
    return;
  }
  error_ = errno;
  if (error_ == ENOSYS && ::kill(static_cast<pid_t>(pid), 0) == 0) {
    open_ = true;
    error_ = 0;
  }
}

ProcessWatch::~ProcessWatch() {
  if (fd_ >= 0) ::close(fd_);
}

WaitResult ProcessWatch::Wait(std::uint32_t timeoutMs) {
  if (!open_) return WaitResult::Failed;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool forever = timeoutMs == UINT32_MAX;
  while (true) {
    int stepMs = 0;
    if (!forever) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now())
                      .count();
      stepMs = left > 0 ? static_cast<int>(std::min<long long>(left, 1000)) : 0;
    } else {
      stepMs = 1000;
    }
    if (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      int rc = ::poll(&p, 1, stepMs);
      if (rc > 0) return WaitResult::Ended;
      if (rc < 0 && errno != EINTR) {
        error_ = errno;
        return WaitResult::Failed;
      }
    } else {
      if (EndedByProc(pid_)) return WaitResult::Ended;
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(stepMs, 10)));
    }
    if (!forever && std::chrono::steady_clock::now() >= deadline) {
      if (fd_ < 0 && EndedByProc(pid_)) return WaitResult::Ended;
      return WaitResult::TimedOut;
    }
  }
}

bool ProcessWatch::Signal(int signal) {
  if (!open_) return false;
  int rc;
#ifdef SYS_pidfd_send_signal
  if (fd_ >= 0) rc = static_cast<int>(::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0));
  else rc = ::kill(static_cast<pid_t>(pid_), signal);
#else
  rc = ::kill(static_cast<pid_t>(pid_), signal);
#endif
  if (rc != 0) error_ = errno;
  return rc == 0;
}

WaitResult WaitChild(int pid, std::uint32_t timeoutMs, int* exitCode) {
  if (pid <= 0) return WaitResult::Failed;
  int status = 0;
  pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r < 0) return WaitResult::Failed;
  if (r == 0) {
    ProcessWatch watch(static_cast<std::uint32_t>(pid));
    WaitResult w = watch.Wait(timeoutMs);
    if (w != WaitResult::Ended) return w;
    do {
      r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return WaitResult::Failed;
  }
  if (exitCode) *exitCode = ExitCodeOfStatus(status);
  return WaitResult::Ended;
}

void ReapInBackground(int pid) {
  if (pid <= 0) return;
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace Platform
