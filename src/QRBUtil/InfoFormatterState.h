#pragma once
// Internal: the state of a TQRBInfoFormatter, shared by the units that implement it.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InfoFormatterSettings.h"
#include "QRBUtil/InfoWatchDog.h"

namespace Qrbinfo_ns {

struct TQRBInfoFormatter::State {
  InfoFormatterClock clock;  // all four filled in
  std::uint32_t processId = 0;

  std::atomic<bool> quiet{false};
  // Guarded by the main lock.
  std::map<std::uint32_t, const wchar_t*> messageTable;
  std::set<std::uint32_t> automaticCodes;
  std::map<std::uint32_t, TQRBThreadStack> threadStacks;

  std::atomic<std::int64_t> ticksPerMs{0};
  std::atomic<std::int64_t> ticksPerUs{0};
  std::atomic<std::int64_t> baseCounter{0};
  std::atomic<std::uint32_t> baseMicroseconds{0};
  std::int32_t maxCallDepth = 50;

  LogTextEncoding encoding = LogTextEncoding::kUtf8;
  bool convert = true;
  // Guarded by the file lock.
  std::wstring pendingLines;
  // Characters at the front of pendingLines kept from a write that failed.
  std::size_t retainedChars = 0;
  bool writeFailureReported = false;

  std::wstring modulePrefix;
  std::wstring programFolder;  // with trailing separator
  std::wstring logBaseName;

  std::recursive_mutex mainLock;
  std::recursive_mutex fileLock;
  std::unique_ptr<TQRBInfoWatchDog> watchdog;

  // Only the one writer at a time touches these (the writer thread or the holder of the
  // file lock).
  std::int32_t fileNumber = 0;
  std::int32_t dumpCount = 0;

  std::atomic<bool> stopped{false};
};

// Lines kept after failed writes are bounded so a lost disk cannot eat the memory.
inline constexpr std::size_t kMaxRetainedLogChars = 1u << 20;
inline constexpr std::size_t kEarlyFlushChars = 65520;

}  // namespace Qrbinfo_ns
