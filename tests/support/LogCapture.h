#pragma once
// The one capture of what the program logs, for every test program (it needs only Platform):
// while a LogCapture lives, every text sent to the debug output (the sink the runtime protocol
// writes to) is kept. Use it as
//   QrbTest::LogCapture log;
//   ... the action ...
//   EXPECT_TRUE(log.Contains(L"part of the line"));
// Tests above the protocol open its categories with support/ProtocolLog.h (CaptureLog).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DebugSink.h"

namespace QrbTest {

inline bool AnyContains(const std::vector<std::wstring>& lines, const std::wstring& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::wstring::npos) return true;
  return false;
}

class LogCapture {
 public:
  LogCapture() {
    previous_ = Platform::SetDebugOutputCapture([this](const std::wstring& text) {
      std::lock_guard lock(mutex_);
      texts_.push_back(text);
    });
  }
  ~LogCapture() { Stop(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Ends the capture early and puts back the handler that was there before; what was kept stays.
  void Stop() {
    if (!capturing_) return;
    capturing_ = false;
    Platform::SetDebugOutputCapture(std::move(previous_));
  }
  // Every text so far, in the order written (writers may be other threads).
  std::vector<std::wstring> Texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  bool Contains(const std::wstring& part) { return AnyContains(Texts(), part); }
  void Clear() {
    std::lock_guard lock(mutex_);
    texts_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::wstring> texts_;
  Platform::DebugCapture previous_;
  bool capturing_ = true;
};

}  // namespace QrbTest
