/*
 * Starts a program, or opens a document with the desktop's viewer, on a worker thread while the
 * calling thread keeps handling its pending events. Call starts the worker and polls finished_
 * until it is set or TimeOut has passed; Execute wraps RunAndWait, which starts the child and,
 * depending on the option members, waits for it. Results come back through members such as Success
 * and ExitCode, and they are complete only once finished_ is set. A worker that outlasts its Call
 * is joined by the next Call or by the destructor, so either of them can block.
 */
#include "QRBUtil/ShellExecute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Process.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbutil_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

// Read from the steady clock, so setting the system time does not disturb the measured durations.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ConsoleWrite(const std::wstring& text) {
  // Progress text goes to a terminal only, so redirected output stays free of dots.
  if (!::isatty(STDOUT_FILENO)) return;
  std::string bytes = Platform::ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // The dots carry no line end, so without the flush a line-buffered terminal would hold them
  // back.
  std::fflush(stdout);
}

// A file that exists but cannot be run is a document: it opens with the desktop's viewer.
bool IsDocument(const std::string& file) {
  struct stat st {};
  // A bare command name is never taken for a document. A missing file or a directory is none
  // either, so the attempt to start it goes ahead and any error is logged there.
  if (file.find('/') == std::string::npos) return false;
  if (::stat(file.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) != 0;
}

}  // namespace

// Splits by the quoting rules of Windows command lines. Blanks separate arguments only outside
// quotes, and a quote left open runs to the end of the text.
std::vector<std::wstring> SplitParameters(const std::wstring& parameters) {
  std::vector<std::wstring> args;
  std::wstring current;
  bool inArgument = false, quoted = false;
  std::size_t i = 0;
  while (i < parameters.size()) {
    wchar_t ch = parameters[i];
    if (!quoted && (ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r')) {
      if (inArgument) args.push_back(std::move(current));
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    // Kept apart from current being empty, so that "" yields an empty argument instead of none.
    inArgument = true;
    if (ch == L'\\') {
      std::size_t n = 0;
      while (i < parameters.size() && parameters[i] == L'\\') {
        ++n;
        ++i;
      }
      // Backslashes are special only in front of a quote, where each pair gives one. With three
      // before a quote, one backslash and a literal quote come out; with two, one comes out and
      // the quote is left for the next round to open or close quoting. In C:\dir\file they stay as
      // written.
      if (i < parameters.size() && parameters[i] == L'"') {
        current.append(n / 2, L'\\');
        if (n % 2) {
          current.push_back(L'"');
          ++i;
        }
      } else {
        current.append(n, L'\\');
      }
      continue;
    }
    if (ch == L'"') {
      // A doubled quote inside quotes stands for one quote.
      if (quoted && i + 1 < parameters.size() && parameters[i + 1] == L'"') {
        // Quoting stays on after the pair: "a""b" gives the single argument a"b.
        current.push_back(L'"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current.push_back(ch);
    ++i;
  }
  if (inArgument) args.push_back(std::move(current));
  return args;
}

TQrbShellExecute::TQrbShellExecute(std::uintptr_t ownerWindow, const std::wstring& verb,
                                   const std::wstring& fileName, const std::wstring& parameters)
    : Verb(verb), FileName(fileName), Parameters(parameters), OwnerWindow(ownerWindow) {}

TQrbShellExecute::~TQrbShellExecute() {
  // The worker uses this object's members, so it must end before they are destroyed. Destroying a
  // joinable std::thread would also terminate the program.
  if (thread_.joinable()) thread_.join();
}

std::wstring TQrbShellExecute::Description() const {
  return Platform::FormatW(L"\"%s\" \"%s\"; verb(%s)", FileName.c_str(), Parameters.c_str(),
                           Verb.c_str());
}

bool TQrbShellExecute::Call() {
  // The earlier worker must be gone before finished_ is cleared, or its late finish would end this
  // call's wait. Assigning to a joinable std::thread would terminate the program.
  if (thread_.joinable()) thread_.join();
  finished_ = false;
  // Copied once, so the deadline and the log line use the same value. 0xFFFFFFFF makes the loop
  // wait until the worker finishes.
  const std::uint32_t limit = TimeOut;
  const std::int64_t start = NowMs();
  // Whole-millisecond readings could end the wait up to 1 ms early; the time point cannot.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
  std::int64_t lastDot = start;
  if (ConsoleOutput) ConsoleWrite(L"\n" + ConsoleText + L" : ");
  thread_ = std::thread([this] { Execute(); });
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::int64_t now = NowMs();
    if (ConsoleOutput && now - lastDot > 500) {
      ConsoleWrite(L".");
      lastDot = now;
    }
    // An exception from an event handler is logged and the wait goes on.
    try {
      Platform::Dispatcher::Instance().ProcessPending();
      std::this_thread::yield();
    } catch (...) {
      InfoFormatter().PrintMessage(0x4002,
                                   L"Exception caught while Application->ProcessMessages()!");
    }
    if (finished_) break;
    if (limit != 0xFFFFFFFFu && std::chrono::steady_clock::now() >= deadline) break;
  }
  ExecutionTime = NowMs() - start;
  std::int64_t took = ExecutionTime;
  // A call that ends on its own time-out has no result yet: the worker may still be waiting
  // with Success set from the start of the program, and that must not read as success.
  const bool result = finished_ && Success;
  // The time-out column compares times and does not tell which break ended the loop: with a limit
  // of 5000 ms, 5010 ms shows YES even if the worker had finished. An endless limit is printed as
  // -1.
  InfoFormatter().PrintMessage(0x8004,
                               L"TQrbShellExecute::Call -> done. Success(%s) execution time(%Li "
                               L"ms) to-time(%i ms) did-to(%s)",
                               result ? L"TRUE" : L"FALSE", static_cast<long long>(took),
                               static_cast<int>(limit),
                               static_cast<std::int64_t>(limit) > took ? L"NO" : L"YES");
  return result;
}

void TQrbShellExecute::Execute() {
  InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute ENTER");
  // Cleared first, so a path that returns early or throws before the child starts reports failure.
  Success = false;
  try {
    Platform::SetCurrentThreadName("SHELLEXEC");
    RunAndWait();
  } catch (...) {
    // The worker never lets an exception out; its caller only sees Success.
  }
  InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute LEAVE");
  // Set last, because Call reads Success as soon as it sees this flag.
  finished_ = true;
}

void TQrbShellExecute::RunAndWait() {
  const std::wstring description = Description();
  // An empty verb counts as "open"; case does not matter.
  if (!Verb.empty() && Platform::CompareNoCase(Verb, L"open") != 0) {
    // Elevation and the other shell verbs have no counterpart here.
    InfoFormatter().PrintMessage(
        0x8002, L"TQrbShellExecute::Execute - verb not supported, call of %s", description.c_str());
    return;
  }
  std::string program = Platform::ToUtf8(FileName);
  std::vector<std::string> arguments;
  if (IsDocument(program)) {
    // The document's path becomes the viewer's only argument; Parameters is not used for
    // documents.
    arguments.push_back(program);
    program = "xdg-open";
  } else {
    for (const auto& arg : SplitParameters(Parameters)) arguments.push_back(Platform::ToUtf8(arg));
  }

  // Start and forget: Success only means that the child was started, and ExitCode and
  // ProcessHandle are not touched.
  if (!UseShellExecuteEx) {
    int error = 0;
    int pid = Platform::SpawnProcess(program, arguments, &error);
    Success = pid > 0;
    if (pid > 0) Platform::ReapInBackground(pid);
    else
      InfoFormatter().PrintWin32Error(
          0x8002,
          Platform::FormatW(L"TQrbShellExecute::Execute - error on call of %s", description.c_str())
              .c_str(),
          static_cast<std::uint32_t>(error));
    return;
  }

  InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute START - call of %s",
                               description.c_str());
  int error = 0;
  int pid = Platform::SpawnProcess(program, arguments, &error);
  if (pid <= 0) {
    InfoFormatter().PrintWin32Error(
        0x8002,
        Platform::FormatW(L"TQrbShellExecute::Execute - error on call of %s", description.c_str())
            .c_str(),
        static_cast<std::uint32_t>(error));
    Success = false;
    InfoFormatter().PrintMessage(0x8003, L"TQrbShellExecute::Execute got NO handle after call %s)",
                                 description.c_str());
    InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute END - call of %s",
                                 description.c_str());
    return;
  }
  // So far this means started; a wait that times out or fails below takes it back.
  Success = true;
  InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute call done OK %s",
                               description.c_str());

  // True once nobody else has to reap the child, because the caller got its process id or the wait
  // has already collected it.
  bool handedOver = false;
  if (!CloseProcessHandle) {
    ProcessHandle = pid;
    handedOver = true;
  } else if (!PumpMessages) {
    int code = 0;
    // A time-out only gives up waiting; the child runs on and is reaped in the background.
    Platform::WaitResult w = Platform::WaitChild(pid, TimeOut, &code);
    if (w == Platform::WaitResult::TimedOut) {
      InfoFormatter().PrintMessage(
          0x8002,
          L"TQrbShellExecute::Execute - failed to stop process call %s, TIMEOUT, error = 0x%08X ",
          description.c_str(), 0u);
      Success = false;
    } else if (w == Platform::WaitResult::Failed) {
      InfoFormatter().PrintWin32Error(
          0x8002,
          Platform::FormatW(L"TQrbShellExecute::Execute - error on stop process call %s",
                            description.c_str())
              .c_str(),
          static_cast<std::uint32_t>(errno));
      Success = false;
    } else {
      InfoFormatter().PrintMessage(
          0x8004, L"TQrbShellExecute::Execute wait for signal handle after call %s done OK",
          description.c_str());
      // A non-zero exit code does not clear Success, so callers interested in the program's own
      // result must look at ExitCode.
      ExitCode = static_cast<std::uint32_t>(code);
      InfoFormatter().PrintMessage(
          0x8004, L"TQrbShellExecute::Execute -> request exitcode done ok. code(%u)",
          static_cast<unsigned>(code));
      handedOver = true;  // reaped
    }
  } else {
    // Each round waits the whole time-out, so the wait may last up to about twice as long.
    const std::int64_t begin = NowMs();
    // Runs on the worker like the plain wait; pending events are handled in Call in both cases.
    while (true) {
      int code = 0;
      Platform::WaitResult w = Platform::WaitChild(pid, TimeOut, &code);
      if (w == Platform::WaitResult::Ended) {
        InfoFormatter().PrintMessage(
            0x8004,
            L"TQrbShellExecute::Execute/PumpMsgs wait for signal handle after call %s done OK",
            description.c_str());
        ExitCode = static_cast<std::uint32_t>(code);
        InfoFormatter().PrintMessage(
            0x8004, L"TQrbShellExecute::Execute -> request exitcode done ok. code(%u)",
            static_cast<unsigned>(code));
        handedOver = true;
        break;
      }
      if (w == Platform::WaitResult::TimedOut) {
        InfoFormatter().PrintMessage(0x8002,
                                     L"TQrbShellExecute::Execute/PumpMsgs - failed to stop process "
                                     L"call %s, TIMEOUT, error = 0x%08X ",
                                     description.c_str(), 0u);
      } else {
        InfoFormatter().PrintWin32Error(
            0x8002,
            Platform::FormatW(L"TQrbShellExecute::Execute/PumpMsgs - error on stop process call %s",
                              description.c_str())
                .c_str(),
            static_cast<std::uint32_t>(errno));
        Success = false;
        break;  // not a child we can wait for
      }
      Success = false;
      if (TimeOut == 0xFFFFFFFFu) continue;
      // With a time-out of 1000 ms, a first round ending at exactly 1000 leaves 0 and starts
      // another; one ending at 1001 leaves -1 and stops.
      if (static_cast<std::int64_t>(TimeOut) - (NowMs() - begin) < 0) break;
    }
  }
  // A child that is still running is reaped whenever it ends.
  if (!handedOver) Platform::ReapInBackground(pid);
  InfoFormatter().PrintMessage(0x8004, L"TQrbShellExecute::Execute END - call of %s",
                               description.c_str());
}

}  // namespace Qrbutil_ns
