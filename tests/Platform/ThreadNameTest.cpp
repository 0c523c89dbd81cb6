#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "Platform/ThreadName.h"

using namespace Platform;

namespace {
std::string KernelName() {
  char buffer[16] = {};
  pthread_getname_np(pthread_self(), buffer, sizeof buffer);
  return buffer;
}
}  // namespace

TEST(ThreadName, KeepsTheFullNameAndGivesTheKernelAtMostFifteenBytes) {
  struct Case {
    std::string name, kernel;
  };
  const Case cases[] = {
      {"Logger", "Logger"},
      {"QRBInfoFormatterWriter", "QRBInfoFormatte"},
      // A two-byte character across the 15-byte limit is left out, not cut in half.
      {"12345678901234\xC3\xBC", "12345678901234"},
  };
  for (const auto& c : cases) {
    std::thread t([&] {
      SetCurrentThreadName(c.name);
      EXPECT_EQ(CurrentThreadName(), c.name);
      EXPECT_EQ(KernelName(), c.kernel);
    });
    t.join();
  }
}

TEST(ThreadName, IdsAreThoseOfTheKernel) {
  EXPECT_EQ(CurrentProcessId(), static_cast<std::uint32_t>(::getpid()));
  // The main thread's ID equals the process ID.
  EXPECT_EQ(CurrentThreadId(), CurrentProcessId());
  std::uint32_t other = 0;
  std::thread t([&] { other = CurrentThreadId(); });
  t.join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, CurrentThreadId());
}

// The ID is kept per thread; a forked child, whose one thread is new, gets its own.
TEST(ThreadName, AForkedChildAnswersItsOwnId) {
  const std::uint32_t parent = CurrentThreadId();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool own = CurrentThreadId() == static_cast<std::uint32_t>(::getpid()) &&
                     CurrentThreadId() != parent;
    ::_exit(own ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(CurrentThreadId(), parent);
}
