#pragma once
// Internal: the report of a fault signal. A signal handler may run while the faulting code
// holds any lock (the allocator's, the loader's, the protocol's), so everything the report
// needs is prepared beforehand and the handler itself only formats into fixed buffers and
// writes with write(2).
#include <atomic>
#include <string>

#include "QRBUtil/Assert.h"

namespace Qrbutil_ns {

// Reports written straight to the report file, by faults and by the assertion handler
// while a report folder is set; at most kMaxDirectReports per process.
inline constexpr int kMaxDirectReports = 16;
extern std::atomic<int> g_directReportWrites;

// Normal context: takes the table of loaded modules and their symbols, the time zone offset
// and the report file's folder and name. Called when the handlers are installed and again
// whenever the report folder changes.
void PrepareFaultReport(const std::string& reportFolder, const std::string& programName);

// Signal context: writes the report of the fault against the guard to the report file (and
// to standard error while the debug output is on). Allocates nothing and takes no lock.
void WriteFaultReport(const TQRBExceptionStruct& guard, const TQRBExceptionRecord& record,
                      const TQRBContext& context);

// The fixed description of an exception code without parameters, or null.
const char* FixedExceptionText(std::uint32_t code);

}  // namespace Qrbutil_ns
