#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/DebugSink.h"

using namespace Platform;

TEST(DebugSink, CaptureSeesEveryTextAlsoWhileDisabled) {
  std::vector<std::wstring> seen;
  SetDebugOutputEnabled(false);
  EXPECT_FALSE(IsDebugOutputEnabled());
  DebugCapture previous = SetDebugOutputCapture([&](const std::wstring& t) { seen.push_back(t); });
  EXPECT_FALSE(previous);
  DebugOutput(L"one \u20AC");
  DebugOutput(L"");
  DebugCapture mine = SetDebugOutputCapture(nullptr);
  EXPECT_TRUE(mine);
  DebugOutput(L"not seen");
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"one \u20AC", L""}));
}

TEST(DebugSink, EnabledOutputGoesToStandardErrorAsUtf8Lines) {
  SetDebugOutputEnabled(true);
  EXPECT_TRUE(IsDebugOutputEnabled());
  testing::internal::CaptureStderr();
  DebugOutput(L"gr\u00FC\u00DF");
  DebugOutput(L"ends with newline\n");
  const std::string err = testing::internal::GetCapturedStderr();
  SetDebugOutputEnabled(false);
  EXPECT_EQ(err, "gr\xC3\xBC\xC3\x9F\nends with newline\n");

  testing::internal::CaptureStderr();
  DebugOutput(L"quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DebugSink, HandlerMayWriteAndReplaceItselfWithoutDeadlock) {
  std::vector<std::wstring> seen;
  SetDebugOutputCapture([&](const std::wstring& t) {
    seen.push_back(t);
    if (t == L"outer") {
      DebugOutput(L"inner");
      SetDebugOutputCapture([&](const std::wstring& u) { seen.push_back(L"new:" + u); });
    }
  });
  DebugOutput(L"outer");
  DebugOutput(L"after");
  SetDebugOutputCapture(nullptr);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"outer", L"inner", L"new:after"}));
}

TEST(DebugSink, ConcurrentWritersAreSerialised) {
  std::vector<std::wstring> seen;  // unguarded: the sink must serialise the handler
  SetDebugOutputCapture([&](const std::wstring& t) { seen.push_back(t); });
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([] {
      for (int k = 0; k < 200; ++k) DebugOutput(L"line");
    });
  }
  for (auto& t : threads) t.join();
  SetDebugOutputCapture(nullptr);
  EXPECT_EQ(seen.size(), 800u);
}

TEST(DebugSink, NoDebuggerUnderTheTestRunner) {
  // The tests are not run under a tracer; a debugging developer may see this one fail.
  EXPECT_FALSE(IsDebuggerAttached());
}
