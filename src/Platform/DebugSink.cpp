#include "Platform/DebugSink.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Platform/Text.h"

namespace Platform {

namespace {
std::atomic<bool> g_enabled{false};
// Recursive, so that a capture handler may itself write debug output.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex m;
  return m;
}
DebugCapture& Capture() {
  static DebugCapture handler;
  return handler;
}
}  // namespace

void DebugOutput(std::wstring_view text) {
  std::lock_guard lock(SinkMutex());
  // A copy, so that a handler that replaces itself is not destroyed while it runs.
  if (DebugCapture handler = Capture()) handler(std::wstring(text));
  if (g_enabled.load(std::memory_order_relaxed)) {
    std::string bytes = ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    if (bytes.empty() || bytes.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
  }
}

void SetDebugOutputEnabled(bool enabled) { g_enabled.store(enabled); }
bool IsDebugOutputEnabled() { return g_enabled.load(); }

DebugCapture SetDebugOutputCapture(DebugCapture handler) {
  std::lock_guard lock(SinkMutex());
  DebugCapture previous = std::move(Capture());
  Capture() = std::move(handler);
  return previous;
}

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      try {
        return std::stol(line.substr(10)) != 0;
      } catch (const std::exception&) {
        return false;
      }
    }
  }
  return false;
}

}  // namespace Platform
