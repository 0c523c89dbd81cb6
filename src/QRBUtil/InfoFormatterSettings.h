#pragma once
// What the construction of a formatter applies: the protocol configuration (command line,
// environment, settings store) fills this in for the process-wide instance; tests build
// formatters of their own from it, independent of the machine they run on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Clock.h"
#include "QRBUtil/LogFile.h"

namespace Qrbinfo_ns {

// Time sources; an empty function means the platform's own.
struct InfoFormatterClock {
  std::function<std::int64_t()> counter;         // monotonic counter
  std::function<std::int64_t()> frequency;       // its ticks per second (>= 1 MHz)
  std::function<Platform::LocalDateTime()> now;  // local wall clock
  std::function<std::uint32_t()> tickCountMs;    // millisecond ticks (search deadline)
};

// Where the protocol configuration reads from: the process-wide instance passes the real
// command line and environment; tests pass their own.
struct ProtocolConfigSource {
  // Argument 0 is the program.
  std::vector<std::wstring> arguments;
  // Look-up of an environment variable (nullopt: not defined); empty means the process's
  // own environment.
  std::function<std::optional<std::wstring>(const std::wstring&)> environment;
  // Path of the executable module; empty means this process's executable.
  std::wstring modulePath;
  // Only the process-wide instance honours "console" (and may be reached through
  // InfoFormatter() while it is being built).
  bool processInstance = false;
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
  // When set, the construction configures itself from it after applying the fields above:
  // command line, module-identification mode and settings store, then "version"/"console".
  std::shared_ptr<const ProtocolConfigSource> configuration;
};

}  // namespace Qrbinfo_ns
