/*
 * Turns failed assertions, caught C++ exceptions and processor faults into text reports. Each
 * guard object links itself into a per-thread chain and makes sure the signal handlers are
 * installed. Ordinary failures build their text with normal allocation and go to the protocol or,
 * once a report folder is set, to a file there. A fault signal takes a separate path: it fills a
 * record from the machine context, hands it to a report prepared earlier and then gives the signal
 * back to its previous action.
 */
#include "QRBUtil/Assert.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "Platform/DebugSink.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/FaultReport.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbutil_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

// Head of this thread's chain of guards. FaultHandler looks here for the record to fill, so a
// fault on a thread without a guard goes straight to the previous action, unreported.
thread_local TQRBExceptionStruct* t_innermostGuard = nullptr;

// Serialises reports and stack walks of all threads.
std::recursive_mutex& ReportLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex();  // usable until the very end
  return *lock;
}

// Not recursive: QRBDebug_SetReportFolder has to release it before calling ReportFolder, which
// locks it again.
std::mutex g_folderMutex;
// Empty means that no folder was set. The string is not freed, so reports written during static
// destruction can still read it.
std::wstring* g_reportFolder = new std::wstring();

std::wstring Widen(const char* text) { return text ? Platform::FromUtf8(text) : std::wstring(); }

// When the link cannot be read, "program" stands in, so the report still gets a full name such as
// program-1234.DMP.
std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("program") : exe;
}

// The program's file name without ".EXE".
std::string ReportProgramName() {
  std::string name = ProgramPath().filename().string();
  // The search runs on an upper-case copy of the same length, so the offset found there fits the
  // original: "Mixer.exe" matches at 5 and becomes "Mixer".
  std::string upper = name;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (auto at = upper.find(".EXE"); at != std::string::npos) name.erase(at, 4);
  return name;
}

// The report folder, else the protocol's folder (the program's, or the state folder when
// the program's cannot be written).
std::filesystem::path ReportFolder() {
  {
    std::lock_guard lock(g_folderMutex);
    if (!g_reportFolder->empty()) return std::filesystem::path(Platform::ToUtf8(*g_reportFolder));
  }
  return std::filesystem::path(Platform::ToUtf8(InfoFormatter().GetLogFolder()));
}

// "<program without .EXE>-<pid>.DMP" in the report folder.
std::filesystem::path ReportPath() {
  return ReportFolder() / (ReportProgramName() + "-" + std::to_string(::getpid()) + ".DMP");
}

bool ReportFolderSet() {
  std::lock_guard lock(g_folderMutex);
  return !g_reportFolder->empty();
}

// write may take fewer bytes than asked, so the loop goes on from done. An interrupted call is
// repeated; another error or a zero result drops the rest without telling the caller.
void WriteBytes(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Appends a time-stamped report with plain system calls, so that it works while the process is
// going down (no stream, no protocol lock).
void WriteReportDirect(const std::wstring& text) {
  // fetch_add hands each caller a different number even when threads report at once; a caller
  // whose number has reached kMaxDirectReports writes nothing.
  if (g_directReportWrites.fetch_add(1) >= kMaxDirectReports) return;
  std::filesystem::path path = ReportPath();
  // O_APPEND puts a report behind the earlier ones of this process instead of over them.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Platform::DebugOutput(text);
    return;
  }
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0. The division cuts nanoseconds to milliseconds:
  // 123456789 prints as .123.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                ts.tv_nsec / 1000000);
  WriteBytes(fd, "\n----------------------------------------------------------\n" +
                     std::string(stamp) + "\n" + Platform::ToUtf8(text));
  ::close(fd);
}

void WriteReport(const std::wstring& text) {
  if (ReportFolderSet()) WriteReportDirect(text);
  else InfoFormatter().WriteDumpFile(text);
}

// dladdr knows dynamic symbols only, so a function that is not exported gives an empty name. A
// name that does not demangle, such as a C function's, is used as it is. The demangled buffer
// comes from malloc, hence the free, which accepts null.
std::wstring SymbolName(void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_sname) return {};
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::wstring name = Widen(status == 0 && demangled ? demangled : info.dli_sname);
  std::free(demangled);
  return name;
}

constexpr int kMaxFrames = 96;

// ---- fault signals

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// The actions in force before ours, at the same index as in kFaultSignals; FaultHandler reinstates
// them from here.
struct sigaction g_previous[4];
std::once_flag g_installOnce;
std::atomic<bool> g_installed{false};
// Counts faults met under a guard. Nothing lowers it, so one fault per process is reported and a
// further one that reaches the handler just moves on to the previous action.
std::atomic<int> g_inFault{0};

int SignalIndex(int signal) {
  for (int i = 0; i < 4; ++i) {
    if (kFaultSignals[i] == signal) return i;
  }
  return -1;
}

void FillFromSignal(int signal, const siginfo_t* info, const void* uc, TQRBExceptionRecord& record,
                    TQRBContext& context) {
  const auto* ucontext = static_cast<const ucontext_t*>(uc);
  std::uint64_t errorBits = 0;
#if defined(__x86_64__)
  if (ucontext) {
    context.pc = static_cast<std::uintptr_t>(ucontext->uc_mcontext.gregs[REG_RIP]);
    context.sp = static_cast<std::uintptr_t>(ucontext->uc_mcontext.gregs[REG_RSP]);
    context.fp = static_cast<std::uintptr_t>(ucontext->uc_mcontext.gregs[REG_RBP]);
    errorBits = static_cast<std::uint64_t>(ucontext->uc_mcontext.gregs[REG_ERR]);
  }
#elif defined(__aarch64__)
  if (ucontext) {
    context.pc = static_cast<std::uintptr_t>(ucontext->uc_mcontext.pc);
    context.sp = static_cast<std::uintptr_t>(ucontext->uc_mcontext.sp);
    context.fp = static_cast<std::uintptr_t>(ucontext->uc_mcontext.regs[29]);
  }
#else
  (void)ucontext;
#endif
  record.ExceptionCode = QRBDebug_SignalExceptionCode(signal, info ? info->si_code : 0);
  record.ExceptionAddress = context.pc;
  std::uintptr_t faultAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  // Addresses from 65535 bytes below sp to 4095 above it count as stack overflow: with sp at
  // 0x100000 that is 0xF0001 to 0x100FFF. Other violations get two parameters, the kind of access
  // and the address, which QRBDebug_FormatExceptionCode reads.
  if (record.ExceptionCode == kExcAccessViolation) {
    // A fault just below the stack pointer is the guard page of an exhausted stack.
    if (context.sp && faultAddress + 65536 > context.sp && faultAddress < context.sp + 4096) {
      record.ExceptionCode = kExcStackOverflow;
    } else {
      record.NumberParameters = 2;
      // In the x86 page fault error code 0x10 marks an instruction fetch and 0x2 a write. The
      // fetch is tested first: 0x14 gives 8, 0x6 gives 1 and 0x4 gives 0.
      record.ExceptionInformation[0] = (errorBits & 0x10) ? 8 : (errorBits & 0x2) ? 1 : 0;
      record.ExceptionInformation[1] = faultAddress;
    }
  }
}

// Only async-signal-safe work: the report was prepared beforehand and is written with
// write(2), without allocating and without any lock the faulting code might hold.
void FaultHandler(int signal, siginfo_t* info, void* uc) {
  // The interrupted code may be about to read errno, so the calls below must not leave their own
  // value in it.
  const int savedErrno = errno;
  int index = SignalIndex(signal);
  TQRBExceptionStruct* guard = t_innermostGuard;
  // The guard is tested first, so a fault outside any guard does not use up the single report.
  if (guard && g_inFault.fetch_add(1) == 0) {
    // A report that hangs all the same must not keep the process alive; an alarm the
    // process had set is kept when it comes sooner and is set again afterwards.
    const unsigned previousAlarm = ::alarm(10);
    // alarm returned the seconds left on the earlier alarm, 0 for none. With 3 left the limit goes
    // back to 3; with 30 left it stays 10 during the report and becomes 30 again afterwards.
    if (previousAlarm != 0 && previousAlarm < 10) ::alarm(previousAlarm);
    TQRBExceptionRecord record;
    TQRBContext context;
    FillFromSignal(signal, info, uc, record, context);
    guard->exceptionRecord = record;
    guard->context = context;
    WriteFaultReport(*guard, record, context);
    ::alarm(previousAlarm);
  }
  errno = savedErrno;
  // Go on as the signal would have without us: the previous handler, or the default action.
  if (index >= 0) ::sigaction(signal, &g_previous[index], nullptr);
  else ::signal(signal, SIG_DFL);
  // A code of 0 or below means the signal was sent, for example by kill or raise, so no
  // instruction will repeat it. The signal is blocked while its handler runs, so the raised one
  // waits and meets the previous action on return.
  if (!info || info->si_code <= 0) ::raise(signal);
  // A fault from the processor repeats when the handler returns and meets the previous action.
}

// After a stack overflow the handler has no room on the normal stack. An alternate stack belongs
// to one thread, hence the thread_local object: the first call on a thread registers it and thread
// exit frees it. If that fails, the thread runs on without one.
void EnsureAltStack() {
  thread_local struct AltStack {
    void* memory = nullptr;
    AltStack() {
      std::size_t size = 64 * 1024;
      memory = std::malloc(size);
      if (!memory) return;
      stack_t ss{};
      ss.ss_sp = memory;
      ss.ss_size = size;
      ss.ss_flags = 0;
      if (::sigaltstack(&ss, nullptr) != 0) {
        std::free(memory);
        memory = nullptr;
      }
    }
    ~AltStack() {
      if (!memory) return;
      // Unregister before freeing, or the kernel would keep a pointer to released memory.
      stack_t ss{};
      ss.ss_flags = SS_DISABLE;
      ::sigaltstack(&ss, nullptr);
      std::free(memory);
    }
  } altStack;
  (void)altStack;
}

}  // namespace

// narrow_ is converted from the member message_, since the parameter has been moved from; message_
// must therefore be declared before narrow_ in the class.
Exception::Exception(std::wstring message)
    : message_(std::move(message)), narrow_(Platform::ToUtf8(message_)) {}

// ---- assertions

void QRBDebug_AssertFailed(const char* file, const char* function, std::int32_t line,
                           const wchar_t* condition, const wchar_t* message, std::uint8_t kind) {
  std::wstring text = L"\n\nAssertion failed:\n";
  if (message) text += Platform::FormatW(L"\nMessage: %s\n\n", message);
  std::wstring wideFile = Widen(file), wideFunction = Widen(function);
  text += Platform::FormatW(L"File: %s\n", wideFile.c_str());
  text += Platform::FormatW(L"Function: %s\n", wideFunction.c_str());
  text += Platform::FormatW(L"Line: %d\n", static_cast<int>(line));
  text += Platform::FormatW(L"Condition: %s\n\n", condition ? condition : L"");
  // Each kind passes here, so the failure is on record before the code below traps, throws or
  // shows a box. Kinds other than 1 and 2 then return to the caller.
  Platform::DebugOutput(text);
  WriteReport(text);
  if (kind == 1) {
    if (Platform::IsDebuggerAttached()) {
      ::raise(SIGTRAP);
      return;
    }
    throw Exception(text);
  }
  if (kind == 2) {
    // The stack is added after the report was written, so it reaches the box, the console or the
    // exception, but not that report.
    std::wstring stack;
    QRBDebug_GetStackDump(stack, 0, true);
    text += Platform::FormatW(L"Stack: \n\n%s\n", stack.c_str());
    // The main thread carries on after the box or console output; any other thread leaves by
    // exception.
    if (Platform::Dispatcher::Instance().IsMainThread()) {
      if (Qrbinfo_ns::InfoFormatterActive()) {
        InfoFormatter().ShowMessageBox(0x20000000, text, L"O");
      } else {
        // Before the protocol runs there is nothing to show a box: the console gets it.
        std::string bytes = Platform::ToUtf8(text);
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        std::fflush(stderr);
      }
      return;
    }
    throw Exception(text);
  }
}

// ---- exception reports

TQRBExceptionStruct::TQRBExceptionStruct(const char* fileName, const char* functionName,
                                         std::int32_t lineNumber, const wchar_t* conditionText)
    : function(functionName),
      file(fileName),
      line(lineNumber),
      condition(conditionText ? conditionText : L""),
      outer_(t_innermostGuard) {
  // Handlers and this thread's alternate stack are in place before the guard becomes the innermost
  // one.
  QRBDebug_InstallFaultHandlers();
  t_innermostGuard = this;
}

// Puts the outer guard back, so guards must end in reverse order on the thread that made them, as
// scoped objects do.
TQRBExceptionStruct::~TQRBExceptionStruct() { t_innermostGuard = outer_; }

// The signal alone is too coarse: integer division by zero also arrives as SIGFPE, and siCode
// tells it apart. A signal not listed gives 0.
std::uint32_t QRBDebug_SignalExceptionCode(int signal, int siCode) {
  switch (signal) {
    case SIGSEGV: return kExcAccessViolation;
    case SIGBUS: return siCode == BUS_ADRALN ? kExcDatatypeMisalignment : kExcInPageError;
    case SIGILL:
      return (siCode == ILL_PRVOPC || siCode == ILL_PRVREG) ? kExcPrivInstruction
                                                            : kExcIllegalInstruction;
    case SIGFPE:
      switch (siCode) {
        case FPE_INTDIV: return kExcIntDivideByZero;
        case FPE_INTOVF: return kExcIntOverflow;
        case FPE_FLTDIV: return kExcFltDivideByZero;
        case FPE_FLTOVF: return kExcFltOverflow;
        case FPE_FLTUND: return kExcFltUnderflow;
        case FPE_FLTRES: return kExcFltInexactResult;
        case FPE_FLTINV: return kExcFltInvalidOperation;
        case FPE_FLTSUB: return kExcArrayBoundsExceeded;
        default: return kExcFltInvalidOperation;
      }
    default: return 0;
  }
}

// Writes a terminated description cut to size - 1 characters and returns its length without the
// terminator: a buffer of 512 takes at most 511. A null report gives an empty string.
std::int32_t QRBDebug_FormatExceptionCode(TQRBExceptionStruct* report, wchar_t* buffer,
                                          std::int32_t size) {
  if (!buffer || size <= 0) return 0;
  std::wstring text;
  if (report) {
    const TQRBExceptionRecord& r = report->exceptionRecord;
    switch (r.ExceptionCode) {
      case kExcAccessViolation: {
        const wchar_t* op = L"UNKNOWN operation type on";
        switch (r.ExceptionInformation[0]) {
          case 0: op = L"READ from"; break;
          case 1: op = L"WRITE to"; break;
          case 8: op = L"User mode DEP violation on"; break;
        }
        // Addresses are printed whole: they are 64 bits wide here.
        text = Platform::FormatW(L"Access Violation at 0x%08llx: %s address 0x%08llx",
                                 static_cast<unsigned long long>(r.ExceptionAddress), op,
                                 static_cast<unsigned long long>(r.ExceptionInformation[1]));
        break;
      }
      case kExcLanguage:
      case kExcLanguageAlt: {
        // Here the second parameter is the address of a std::wstring that must still be alive, or
        // 0 when the exception type was unknown; the text then stays empty.
        const auto* message = reinterpret_cast<const std::wstring*>(r.ExceptionInformation[1]);
        if (message) {
          text = Platform::FormatW(L"ExceptionCode 0x%08X at 0x%08llx:\n\n%s", r.ExceptionCode,
                                   static_cast<unsigned long long>(r.ExceptionInformation[0]),
                                   message->c_str());
        }
        break;
      }
      default:
        if (const char* fixed = FixedExceptionText(r.ExceptionCode)) {
          text = Widen(fixed);
        } else {
          text = Platform::FormatW(L"UNKNOWN exception code 0x%08X!", r.ExceptionCode);
        }
    }
  }
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<std::int32_t>(n);
}

std::int32_t QRBDebug_ExceptionFilter(TQRBExceptionPointers* pointers,
                                      TQRBExceptionStruct* report) {
  if (!report) return 0;
  // Taken before anything else, so that the frames below are this thread's own.
  void* frames[kMaxFrames];
  int count = ::backtrace(frames, kMaxFrames);
  std::lock_guard lock(ReportLock());
  // A null pointer or member leaves what the report already holds, and the description is
  // formatted from that.
  if (pointers && pointers->ContextRecord) report->context = *pointers->ContextRecord;
  if (pointers && pointers->ExceptionRecord) report->exceptionRecord = *pointers->ExceptionRecord;
  wchar_t description[512];
  QRBDebug_FormatExceptionCode(report, description, 512);
  std::wstring wideFile = Widen(report->file), wideFunction = Widen(report->function);
  report->text = Platform::FormatW(
      L"An exception occured: %s\nFile:%s\nFunction: %s\nLine: %d\nCondition:%s\nPID = %u, TID = "
      L"%u\n\n",
      description, wideFile.c_str(), wideFunction.c_str(), static_cast<int>(report->line),
      report->condition.c_str(), Platform::CurrentProcessId(), Platform::CurrentThreadId());
  Platform::DebugOutput(report->text);
  InfoFormatter().OutputMessage(0x101, report->text.c_str());
  // From a fault signal, start at the faulting frame; the handler's own frames are noise.
  int first = 1;
  if (report->context.pc) {
    for (int i = 0; i < count; ++i) {
      if (reinterpret_cast<std::uintptr_t>(frames[i]) == report->context.pc) {
        first = i;
        break;
      }
    }
  }
  // The limit is inclusive, so 16 allows 17 lines. If pc matched no frame, first is still 1 and
  // skips just this function.
  GetStackWalk(frames + first, count > first ? count - first : 0, 16, report->text);
  if (report->context.pc) WriteReportDirect(report->text);
  else WriteReport(report->text);
  return 0;
}

// Call it inside a catch handler: the bare throw below recovers the exception's type, and without
// a current exception it ends in std::terminate.
void QRBDebug_ReportCurrentException(TQRBExceptionStruct* report) {
  if (!report) return;
  TQRBExceptionRecord record;
  TQRBContext context;
  record.ExceptionCode = kExcLanguage;
  record.NumberParameters = 2;
  std::wstring message;
  bool known = true;
  try {
    throw;
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = Platform::FromUtf8(e.what());
  } catch (...) {
    known = false;
  }
  // The record carries the address of a local string, so the filter has to format it before this
  // function returns, as it does.
  record.ExceptionInformation[1] = known ? reinterpret_cast<std::uintptr_t>(&message) : 0;
  TQRBExceptionPointers pointers{&record, &context};
  QRBDebug_ExceptionFilter(&pointers, report);
}

// ---- stack dumps

bool GetStackWalk(void* const* frames, int count, std::uint32_t lastFrame, std::wstring& text) {
  if (!frames || count <= 0) {
    text += L"!!! Debughelper not availabel !!!";
    return false;
  }
  for (std::uint32_t i = 0; i <= lastFrame && i < static_cast<std::uint32_t>(count); ++i) {
    auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    // A zero address ends the walk early; the lines added so far stay and the result is still
    // true.
    if (address == 0) break;
    std::wstring name = SymbolName(frames[i]);
    if (!name.empty()) {
      text += Platform::FormatW(L"CallStack %02u: %08llx - %s\n", i,
                                static_cast<unsigned long long>(address), name.c_str());
    } else {
      text += Platform::FormatW(L"CallStack %02u: %08llx\n", i,
                                static_cast<unsigned long long>(address));
    }
  }
  return true;
}

// Thread ID 0 means the calling thread. The frames are taken before the lock, and for another
// thread the result holds just the failure text.
void QRBDebug_GetStackDump(std::wstring& result, std::uint32_t threadId, bool withTimeStamp) {
  result.clear();
  void* frames[kMaxFrames];
  int count = ::backtrace(frames, kMaxFrames);
  std::wstring stamp = withTimeStamp ? InfoFormatter().GetTimeStamp(0, false) : std::wstring();
  std::uint32_t self = Platform::CurrentThreadId();
  std::uint32_t target = threadId ? threadId : self;
  std::lock_guard lock(ReportLock());
  if (target != self) {
    // Another thread cannot be stopped and walked from here.
    result = L"QRBDebug_GetStackDump - OpenThread failed!";
    InfoFormatter().PrintWin32Error(0x102, result.c_str(), ENOTSUP);
    return;
  }
  // The second number is the low 16 bits of the thread ID: 70000 prints as 0x1170.
  result = Platform::FormatW(L"%s Stack trace for thread(%u,0x%04hx)\n", stamp.c_str(), target,
                             static_cast<unsigned>(target & 0xFFFF));
  // Frame 0 is this function.
  GetStackWalk(frames + 1, count - 1, 64, result);
}

// ---- set-up

void QRBDebug_InstallFaultHandlers() {
  // Signal actions belong to the process, so one installation serves all threads; the alternate
  // stack below is per thread and stays outside the call_once.
  std::call_once(g_installOnce, [] {
    // Load the unwinder now: the first backtrace allocates, which a signal handler must not.
    void* warm[2];
    ::backtrace(warm, 2);
    for (int i = 0; i < 4; ++i) {
      struct sigaction action {};
      action.sa_sigaction = FaultHandler;
      // SA_ONSTACK moves the handler to the alternate stack, and SA_SIGINFO supplies the fault
      // address and registers that FillFromSignal reads.
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      ::sigaction(kFaultSignals[i], &action, &g_previous[i]);
    }
    // Building the folder and program name allocates, so they are handed over now and not in the
    // handler.
    PrepareFaultReport(ReportFolder().string(), ReportProgramName());
    g_installed.store(true);
  });
  EnsureAltStack();
}

void QRBDebug_SetReportFolder(const std::wstring& folder) {
  {
    std::lock_guard lock(g_folderMutex);
    *g_reportFolder = folder;
  }
  // The prepared report was made for the earlier folder and has to be renewed. Before installation
  // there is nothing to renew, as the installation reads the folder itself.
  if (g_installed.load()) PrepareFaultReport(ReportFolder().string(), ReportProgramName());
}

std::wstring QRBDebug_ReportFilePath() { return Platform::FromUtf8(ReportPath().string()); }

}  // namespace Qrbutil_ns
