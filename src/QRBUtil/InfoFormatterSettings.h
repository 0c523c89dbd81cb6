#pragma once
// What the construction of a formatter applies: the protocol configuration (command line,
// environment, settings store) fills this in for the process-wide instance; tests build
// formatters of their own from it, independent of the machine they run on.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Clock.h"
#include "QRBUtil/LogFile.h"

namespace Qrbinfo_ns {

// Time sources; an empty function means the platform's own.
struct InfoFormatterClock {
  std::function<std::int64_t()> counter;             // monotonic counter
  std::function<std::int64_t()> frequency;           // its ticks per second (>= 1 MHz)
  std::function<Platform::LocalDateTime()> now;      // local wall clock
  std::function<std::uint32_t()> tickCountMs;        // millisecond ticks (search deadline)
};

struct InfoFormatterSettings {
  std::uint32_t messageMask = 0;
  // Empty: no log file, lines go to the debug output. Filtered through FilterLogBaseName.
  std::wstring logBaseName;
  // Folder of the log files and the report file; empty means the program's folder.
  std::wstring logFolder;
  // Open calls recorded per thread; kept to its low byte.
  std::int32_t maxCallDepth = 50;
  // Empty, or "<module file name>:" in module-identification mode.
  std::wstring modulePrefix;
  LogTextEncoding encoding = LogTextEncoding::kUtf8;
  InfoFormatterClock clock;
  // Process ID used in file names; 0 means this process.
  std::uint32_t processId = 0;
  // Start the log writer thread (the process-wide instance does unless a debugger is attached
  // or it runs in module-identification mode).
  bool startWriterThread = false;
};

}  // namespace Qrbinfo_ns
