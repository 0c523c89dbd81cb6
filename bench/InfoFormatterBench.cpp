// Cost of the runtime protocol's PrintMessage: a message the mask filters out, and one that
// is formatted and appended to the pending lines of a log file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/Text.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InfoFormatterSettings.h"

using namespace Qrbinfo_ns;

namespace {

// Times the formatter on a message that is dropped, on one that goes to a log file, and on a call
// trace object that is made and destroyed while tracing is off. Each benchmark builds its own
// formatter from local settings, so no state passes between them. LogFolder supplies a temporary
// directory for the log and deletes it with its contents at the end of the scope.
struct LogFolder {
  LogFolder() {
    // A modifiable string is needed because mkdtemp replaces the six X characters in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "qrbbench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~LogFolder() {
    std::error_code ec;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void BM_PrintMessageFilteredOut(benchmark::State& state) {
  InfoFormatterSettings settings;
  settings.messageMask = 0x104;
  TQRBInfoFormatter formatter(settings);
  int i = 0;
  for (auto _ : state) {
    formatter.PrintMessage(0x2005, L"TBench::Run - value %d of %s", ++i, L"text");
  }
}
BENCHMARK(BM_PrintMessageFilteredOut);

void BM_PrintMessageWrittenToLogFile(benchmark::State& state) {
  // Declared before the formatter and so destroyed after it: the folder still exists while the
  // formatter shuts down. With four threads each one has its own folder and formatter.
  LogFolder folder;
  InfoFormatterSettings settings;
  settings.messageMask = 0x104;
  settings.logBaseName = L"bench";
  settings.logFolder = Platform::FromUtf8(folder.path.string());
  settings.startWriterThread = true;
  TQRBInfoFormatter formatter(settings);
  int i = 0;
  for (auto _ : state) {
    formatter.PrintMessage(0x104, L"TBench::Run - value %d of %s", ++i, L"text");
  }
}
BENCHMARK(BM_PrintMessageWrittenToLogFile)->Threads(1)->Threads(4);

void BM_CallTraceOff(benchmark::State& state) {
  InfoFormatterSettings settings;
  settings.messageMask = 0x104;
  TQRBInfoFormatter formatter(settings);
  for (auto _ : state) {
    TQRBFI trace(formatter, L"TBench::Traced");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CallTraceOff);

}  // namespace
