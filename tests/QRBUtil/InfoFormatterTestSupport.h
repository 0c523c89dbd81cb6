#pragma once
// Helpers for the runtime protocol's tests: a formatter with injected settings, a clock the
// test moves and a scratch folder (the debug output is captured by support/LogCapture.h).
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InfoFormatterSettings.h"

namespace qrbtest {

// A counter of 1 MHz that only moves when the test says so, and a fixed wall clock.
struct FakeClock {
  std::atomic<std::int64_t> counter{1000000};
  Platform::LocalDateTime now{2021, 3, 4, 10, 15, 2, 123456, 4};

  void AdvanceUs(std::int64_t us) { counter += us; }
  Qrbinfo_ns::InfoFormatterClock Clock() {
    Qrbinfo_ns::InfoFormatterClock clock;
    clock.counter = [this] { return counter.load(); };
    clock.frequency = [] { return std::int64_t{1000000}; };
    clock.now = [this] { return now; };
    return clock;
  }
};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrblog-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::wstring WPath() const { return Platform::FromUtf8(path_.string()); }
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) files.push_back(entry.path());
    return files;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Qrbinfo_ns::InfoFormatterSettings Settings(std::uint32_t mask, FakeClock* clock = nullptr) {
  Qrbinfo_ns::InfoFormatterSettings settings;
  settings.messageMask = mask;
  if (clock) settings.clock = clock->Clock();
  return settings;
}

}  // namespace qrbtest
