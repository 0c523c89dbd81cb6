#include "Platform/ThreadName.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {
thread_local std::string t_threadName;
}

void SetCurrentThreadName(std::string_view name) {
  t_threadName.assign(name);
  // The kernel keeps 15 bytes and a terminator; cut before a UTF-8 sequence that would not fit.
  std::size_t length = name.size() < 15 ? name.size() : 15;
  if (length < name.size()) {
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  }
  std::string shortName(name.substr(0, length));
  pthread_setname_np(pthread_self(), shortName.c_str());
}

std::string CurrentThreadName() {
  if (!t_threadName.empty()) return t_threadName;
  char buffer[16] = {};
  if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) == 0) return buffer;
  return {};
}

// The call trace and the executors ask for it at every traced call: a system call each time is
// kept once per thread. A forked child's thread is a new one, so the child forgets it.
namespace {
thread_local std::uint32_t t_threadId = 0;
void ForgetThreadIdInChild() { t_threadId = 0; }
const int g_forkHandler = ::pthread_atfork(nullptr, nullptr, &ForgetThreadIdInChild);
}  // namespace

std::uint32_t CurrentThreadId() {
  (void)g_forkHandler;
  if (t_threadId == 0) t_threadId = static_cast<std::uint32_t>(::syscall(SYS_gettid));
  return t_threadId;
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace Platform
