#include <gtest/gtest.h>
#include <pthread.h>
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
