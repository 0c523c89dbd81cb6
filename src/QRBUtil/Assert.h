#pragma once
// Consistency and crash reporting: the assertion handler, guarded blocks that report a fault
// or an exception with a call stack before it goes on, and the stack dump of the calling
// thread. Reports go to the debug output, the log and the report file ("<program>-<pid>.DMP"
// beside the program, or in the folder set with QRBDebug_SetReportFolder).
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Qrbutil_ns {

// The general exception of the system, with a wide message.
class Exception : public std::exception {
 public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const { return message_; }
  const char* what() const noexcept override { return narrow_.c_str(); }

 private:
  std::wstring message_;
  std::string narrow_;
};

// ---- assertions

// kind 0 (and 3-255): report only; 1: break into an attached debugger, else throw Exception;
// 2: with the stack; shown on the main thread, thrown as Exception on any other.
void QRBDebug_AssertFailed(const char* file, const char* function, std::int32_t line,
                           const wchar_t* condition, const wchar_t* message, std::uint8_t kind);

// ---- exception reports

// Codes of the faults and exceptions a report describes.
enum : std::uint32_t {
  kExcAccessViolation = 0xC0000005,
  kExcDatatypeMisalignment = 0x80000002,
  kExcInPageError = 0xC0000006,
  kExcIllegalInstruction = 0xC000001D,
  kExcArrayBoundsExceeded = 0xC000008C,
  kExcFltDenormalOperand = 0xC000008D,
  kExcFltDivideByZero = 0xC000008E,
  kExcFltInexactResult = 0xC000008F,
  kExcFltInvalidOperation = 0xC0000090,
  kExcFltOverflow = 0xC0000091,
  kExcFltUnderflow = 0xC0000093,
  kExcIntDivideByZero = 0xC0000094,
  kExcIntOverflow = 0xC0000095,
  kExcPrivInstruction = 0xC0000096,
  kExcStackOverflow = 0xC00000FD,
  kExcLanguage = 0x0EEDFADE,  // a language exception; parameter 1 points to its message
  kExcLanguageAlt = 0x0EEDFACE,
};

struct TQRBExceptionRecord {
  std::uint32_t ExceptionCode = 0;
  std::uint32_t ExceptionFlags = 0;
  std::uintptr_t ExceptionAddress = 0;
  std::uint32_t NumberParameters = 0;
  // Access violations: [0] operation (0 read, 1 write, 8 execute), [1] the address accessed.
  // Language exceptions: [0] raise address, [1] a const std::wstring* message or 0.
  std::uintptr_t ExceptionInformation[15] = {};
};

// The registers a report needs.
struct TQRBContext {
  std::uintptr_t pc = 0;
  std::uintptr_t sp = 0;
  std::uintptr_t fp = 0;
};

struct TQRBExceptionPointers {
  TQRBExceptionRecord* ExceptionRecord = nullptr;
  TQRBContext* ContextRecord = nullptr;
};

// One per guarded block, on the stack. While it lives it is the calling thread's innermost
// guard, which a fault signal reports against.
class TQRBExceptionStruct {
 public:
  TQRBExceptionStruct(const char* file, const char* function, std::int32_t line,
                      const wchar_t* condition);
  ~TQRBExceptionStruct();
  TQRBExceptionStruct(const TQRBExceptionStruct&) = delete;
  TQRBExceptionStruct& operator=(const TQRBExceptionStruct&) = delete;

  TQRBContext context;
  TQRBExceptionRecord exceptionRecord;
  const char* function;
  const char* file;
  std::int32_t line;
  std::wstring condition;
  std::wstring text;  // the report, filled by the filter

 private:
  TQRBExceptionStruct* outer_;
};

// Writes the report of the exception into the guard's text and to the report places; always
// returns 0: the exception goes on to the next handler.
std::int32_t QRBDebug_ExceptionFilter(TQRBExceptionPointers* pointers, TQRBExceptionStruct* report);
// The description of the report's exception code, cut to size - 1 characters and terminated;
// returns the number of characters written.
std::int32_t QRBDebug_FormatExceptionCode(TQRBExceptionStruct* report, wchar_t* buffer,
                                          std::int32_t size);
// The exception code that stands for a fault signal and its si_code.
std::uint32_t QRBDebug_SignalExceptionCode(int signal, int siCode);
// Reports the exception being handled (call inside a catch block) against the guard.
void QRBDebug_ReportCurrentException(TQRBExceptionStruct* report);

// Runs body inside a guard: a C++ exception is reported and rethrown; a fault signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL) is reported and then ends the process with that signal.
template <class F>
decltype(auto) QRBDebug_Guarded(const char* file, const char* function, std::int32_t line,
                                const wchar_t* condition, F&& body) {
  TQRBExceptionStruct report(file, function, line, condition);
  try {
    return std::forward<F>(body)();
  } catch (...) {
    QRBDebug_ReportCurrentException(&report);
    throw;
  }
}

// ---- stack dumps

// The call stack of the calling thread (thread ID 0 or its own ID); another thread's stack
// cannot be read here and gives the failure text.
void QRBDebug_GetStackDump(std::wstring& result, std::uint32_t threadId, bool withTimeStamp);
// Appends one line per frame, frames 0 to lastFrame; false when there are no frames.
bool GetStackWalk(void* const* frames, int count, std::uint32_t lastFrame, std::wstring& text);

// ---- set-up

// Installs the fault-signal handlers (once per process) and an alternate signal stack for the
// calling thread. Guards do this themselves.
void QRBDebug_InstallFaultHandlers();
// The folder of the report file; empty (the default) means the program's folder, through the
// runtime protocol's report file.
void QRBDebug_SetReportFolder(const std::wstring& folder);
// The report file written on a fault.
std::wstring QRBDebug_ReportFilePath();

}  // namespace Qrbutil_ns

#define QRB_ASSERT_WSTR2(x) L##x
#define QRB_ASSERT_WSTR(x) QRB_ASSERT_WSTR2(#x)

// Checks a condition and reports it by the kind when it does not hold.
#define QRB_ASSERT(cond, message, kind)                                                        \
  do {                                                                                         \
    if (!(cond))                                                                               \
      ::Qrbutil_ns::QRBDebug_AssertFailed(__FILE__, __func__, __LINE__, QRB_ASSERT_WSTR(cond), \
                                          message, static_cast<std::uint8_t>(kind));           \
  } while (0)

// Runs a callable inside a guarded block named by condition (a wide literal).
#define QRB_GUARDED(condition, body) \
  ::Qrbutil_ns::QRBDebug_Guarded(__FILE__, __func__, __LINE__, condition, body)
