#include "main/ThreadWatch.h"

#include <dlfcn.h>
#include <pthread.h>
#include <spawn.h>

#include <atomic>

#include "QRBUtil/Sanitizers.h"

#if defined(QRB_ASAN) || defined(QRB_TSAN)
#define QRB_THREAD_WATCH 0
#else
#define QRB_THREAD_WATCH 1
#endif

namespace {
std::atomic<unsigned long> started{0};
}  // namespace

namespace QrbTest {

bool ThreadWatchActive() { return QRB_THREAD_WATCH != 0; }

unsigned long ThreadsAndProcessesStarted() { return started.load(); }

}  // namespace QrbTest

#if QRB_THREAD_WATCH
// The program's own definitions come first in the symbol look-up, so the C library's and every
// shared library's calls (libstdc++'s std::thread, Qt's threads) reach these, which count and
// pass the call on to the next definition.
extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                   void* argument) {
  using Fn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pthread_create"));
  started.fetch_add(1);
  return next(thread, attr, start, argument);
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  using Fn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                     const posix_spawnattr_t*, char* const[], char* const[]);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "posix_spawn"));
  started.fetch_add(1);
  return next(pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  using Fn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                     const posix_spawnattr_t*, char* const[], char* const[]);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "posix_spawnp"));
  started.fetch_add(1);
  return next(pid, file, actions, attributes, argv, envp);
}

}  // extern "C"
#endif
