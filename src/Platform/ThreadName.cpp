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

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace Platform
