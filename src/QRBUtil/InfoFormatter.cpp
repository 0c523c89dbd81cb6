#include "QRBUtil/InfoFormatter.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/DebugSink.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatterState.h"

namespace Qrbinfo_ns {

void ShutdownProcessFormatter();

namespace {

const wchar_t* const kLevelTexts[8] = {L"COMMON", L"CRIT  ", L"ERROR ", L"WARN  ",
                                       L"INFO  ", L"DEBUG ", L"DEBUG ", L"DEBUG "};

std::wstring ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return L"./";
  return Platform::FromUtf8(exe.parent_path().string()) + L"/";
}

std::wstring WithTrailingSeparator(std::wstring folder) {
  if (folder.empty() || folder.back() != L'/') folder += L'/';
  return folder;
}

// The process-wide instance while its own construction runs: what it calls may log through
// InfoFormatter() (the settings store does), which must reach the object being built rather
// than wait for its own initialisation.
std::atomic<TQRBInfoFormatter*> g_underConstruction{nullptr};
thread_local bool t_buildingProcessFormatter = false;

class ConstructionMark {
 public:
  ConstructionMark(TQRBInfoFormatter* formatter, bool active) : active_(active) {
    if (!active_) return;
    g_underConstruction.store(formatter);
    t_buildingProcessFormatter = true;
  }
  ~ConstructionMark() {
    if (!active_) return;
    t_buildingProcessFormatter = false;
    g_underConstruction.store(nullptr);
  }
  ConstructionMark(const ConstructionMark&) = delete;
  ConstructionMark& operator=(const ConstructionMark&) = delete;

 private:
  bool active_;
};

void AppendHex4(std::wstring& out, std::uint32_t value) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::wstring FilterLogBaseName(const std::wstring& name) {
  std::wstring result = name;
  for (wchar_t& ch : result) {
    if (ch == 0 || std::wcschr(kLogBaseNameChars, ch) == nullptr) ch = L'_';
  }
  return result;
}

// ---------------------------------------------------------------- construction

TQRBInfoFormatter::TQRBInfoFormatter() : TQRBInfoFormatter(InfoFormatterSettings{}) {}

TQRBInfoFormatter::TQRBInfoFormatter(const InfoFormatterSettings& settings)
    : state_(std::make_unique<State>()) {
  State& st = *state_;
  const ConstructionMark mark(this,
                              settings.configuration && settings.configuration->processInstance);
  st.clock = settings.clock;
  if (!st.clock.counter) st.clock.counter = &Platform::PerformanceCounter;
  if (!st.clock.frequency) st.clock.frequency = &Platform::PerformanceFrequency;
  if (!st.clock.now) st.clock.now = &Platform::NowLocal;
  if (!st.clock.tickCountMs) st.clock.tickCountMs = &Platform::TickCountMs;
  st.processId = settings.processId ? settings.processId : Platform::CurrentProcessId();

  InitTimeBase();
  RegisterOwnTables();

  messageMask_ = settings.messageMask;
  st.logBaseName = FilterLogBaseName(settings.logBaseName);
  st.maxCallDepth = settings.maxCallDepth;
  st.modulePrefix = settings.modulePrefix;
  st.programFolder =
      settings.logFolder.empty() ? ProgramFolder() : WithTrailingSeparator(settings.logFolder);
  if (settings.configuration) {
    config_ = std::make_unique<ProtocolConfigSource>(*settings.configuration);
    ParseCommandLine();
    ApplyModeAndRegistry(settings.startWriterThread);
  } else if (settings.startWriterThread) {
    st.watchdog = std::make_unique<TQRBInfoWatchDog>(&st.fileLock, [this] { SaveStrings(); });
  }

  st.encoding = settings.encoding;
  std::string_view preamble = LogEncodingPreamble(st.encoding);
  st.convert = preamble != std::string_view("\xFF\xFE", 2);
  st.maxCallDepth &= 0xFF;

  if (messageMask_ != 0) {
    PrintMessage(0x100, L"RUNTIME PROTOCOL STARTET");
    PrintMessage(0x100, L"PROGRAM = %s, VERSION = %s, Is-Elevated = %s", kQRBProductName,
                 kQRBProductVersion, ::geteuid() == 0 ? L"YES" : L"NO");
    PrintMessage(0x100, L"MessageLevel = <%08X>", messageMask_);
    // No window here: the object itself answers the time change and its name.
    PrintMessage(0x100, L"QRBInfo timechanged-wnd(0x%08X)",
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    std::error_code ec;
    std::wstring current = Platform::FromUtf8(std::filesystem::current_path(ec).string());
    PrintMessage(0x100, L"Current directory: \"%s\"", current.c_str());
    if (!st.logBaseName.empty())
      PrintMessage(0x100, L"Logging to file: %s", st.logBaseName.c_str());
  }
  if (messageMask_ & 0x200) {
    PrintMessage(0x200, L"Trace calls enabled.");
    const std::int64_t perMs = st.ticksPerMs.load();
    PrintMessage(0x200, L"Timer accuracy = %3.3f \u00b5s",
                 perMs ? 1000.0 / static_cast<double>(perMs) : 0.0);
    PrintMessage(0x200, L"Max. depth: %d", st.maxCallDepth);
  }
  if (config_) ApplyConsoleSwitches();
}

TQRBInfoFormatter::~TQRBInfoFormatter() {
  if (!state_->stopped.load()) Stop();
}

void TQRBInfoFormatter::Stop() {
  State& st = *state_;
  PrintMessage(0x100, L"RUNTIME PROTOCOL STOPPED");
  Flush();
  {
    std::lock_guard lock(st.mainLock);
    st.messageTable.clear();
  }
  std::unique_ptr<TQRBInfoWatchDog> watchdog;
  {
    std::lock_guard lock(st.fileLock);
    watchdog = std::move(st.watchdog);
    st.stopped.store(true);
  }
  // Joins the thread, whose last cycle writes what is still pending; not under the file
  // lock, which that cycle takes.
  watchdog.reset();
  Flush();
  CloseConsole();
}

// ---------------------------------------------------------------- logging

void TQRBInfoFormatter::PrintMessage(std::uint32_t level, const wchar_t* format, ...) {
  if (!Passes(level) || !format) return;
  std::wstring text;
  try {
    va_list args;
    va_start(args, format);
    text = Platform::FormatWNV(4095, format, args);
    va_end(args);
  } catch (...) {
    Platform::DebugOutput(L"InfoFormatter:: Error while formatting the message!");
    return;
  }
  OutputMessage(level, text.c_str());
}

void TQRBInfoFormatter::OutputMessage(std::uint32_t level, const wchar_t* text) {
  if ((level & messageMask_ & 0xFFFFFF00u) == 0 || (level & 0xFFu) > (messageMask_ & 0xFFu)) return;
  if (!text) text = L"";
  const std::int64_t counter = Counter();
  std::lock_guard lock(state_->mainLock);
  try {
    std::wstring line;
    // Call-trace lines bring their own prefix, with '>' or '<' at this place.
    const bool ownPrefix = std::wcslen(text) > 13 && (text[13] == L'<' || text[13] == L'>');
    if (!ownPrefix) line = GetThreadPrefix(L' ', kLevelTexts[level & 7]);
    line += text;
    AddLine(counter, line);
  } catch (...) {
    Platform::DebugOutput(L"InfoFormatter:: Error while formatting the message!");
  }
}

std::wstring TQRBInfoFormatter::GetThreadPrefix(wchar_t ch, const wchar_t* levelText) {
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  const std::uint32_t tid = Platform::CurrentThreadId();
  const std::size_t depth = st.threadStacks[tid].size();
  std::wstring prefix;
  prefix.reserve(16 + depth);
  prefix += L'<';
  AppendHex4(prefix, tid & 0xFFFF);
  prefix += L"> ";
  prefix += levelText ? levelText : L"";
  prefix += L' ';
  if (depth > 0) {
    prefix.append(depth, ch);
    prefix += L' ';
  }
  return prefix;
}

void TQRBInfoFormatter::AddLine(std::int64_t counter, const std::wstring& line) {
  State& st = *state_;
  const std::wstring stamp = GetTimeStamp(counter, true);
  if (st.logBaseName.empty()) {
    Platform::DebugOutput(stamp + L" " + st.modulePrefix + L" " + line);
    return;
  }
  std::lock_guard lock(st.fileLock);
  st.pendingLines.reserve(st.pendingLines.size() + stamp.size() + line.size() + 2);
  st.pendingLines += stamp;
  st.pendingLines += L' ';
  st.pendingLines += line;
  st.pendingLines += L'\n';
  // After the stop there is no writer thread any more: late lines go out at once.
  if (st.pendingLines.size() - st.retainedChars > kEarlyFlushChars || st.stopped.load()) Flush();
}

// ---------------------------------------------------------------- time base

std::int64_t TQRBInfoFormatter::Counter() const { return state_->clock.counter(); }

std::int64_t TQRBInfoFormatter::GetTimeMs() {
  if (state_->ticksPerMs.load() == 0) InitTimeBase();
  const std::int64_t perMs = state_->ticksPerMs.load();
  return perMs ? Counter() / perMs : 0;
}

std::int64_t TQRBInfoFormatter::GetTimeUs() {
  if (state_->ticksPerUs.load() == 0) InitTimeBase();
  const std::int64_t perUs = state_->ticksPerUs.load();
  return perUs ? Counter() / perUs : 0;
}

std::wstring TQRBInfoFormatter::GetTimeStamp(std::int64_t counter, bool microseconds) {
  State& st = *state_;
  if (counter == 0) counter = Counter();
  if (st.ticksPerUs.load() == 0) InitTimeBase();
  const std::int64_t perUs = st.ticksPerUs.load();
  std::int64_t us =
      perUs ? ((counter - st.baseCounter.load()) / perUs + st.baseMicroseconds.load()) % 1000000
            : 0;
  if (us < 0) us += 1000000;
  const Platform::LocalDateTime now = st.clock.now();
  wchar_t buffer[48];
  if (microseconds) {
    std::swprintf(buffer, 48, L"%04d-%02d-%02d %02d:%02d:%02d.%06lld", now.year, now.month, now.day,
                  now.hour, now.minute, now.second, static_cast<long long>(us));
  } else {
    std::swprintf(buffer, 48, L"%04d-%02d-%02d %02d:%02d:%02d.%03lld", now.year, now.month, now.day,
                  now.hour, now.minute, now.second, static_cast<long long>(us / 1000));
  }
  return buffer;
}

void TQRBInfoFormatter::InitTimeBase() {
  State& st = *state_;
  std::lock_guard lock(st.mainLock);
  const std::int64_t frequency = st.clock.frequency();
  st.ticksPerUs.store(frequency / 1000000);
  st.ticksPerMs.store(frequency / 1000);
  const Platform::LocalDateTime now = st.clock.now();
  st.baseCounter.store(st.clock.counter());
  st.baseMicroseconds.store(static_cast<std::uint32_t>(now.microsecond));
}

std::intptr_t TQRBInfoFormatter::WndProc(std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  if (message == kWmTimeChange) {
    InitTimeBase();
    return 0;
  }
  if (message == kWmGetText) {
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    if (!buffer || wParam == 0) return 0;
    const std::wstring text =
        Platform::FormatW(L"TQRBInfoFormatter(0x%08x)",
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    std::wcsncpy(buffer, text.c_str(), wParam);
    buffer[wParam - 1] = L'\0';
    return static_cast<std::intptr_t>(std::min<std::uintptr_t>(text.size(), wParam));
  }
  return 0;
}

// ---------------------------------------------------------------- system error texts

std::wstring TQRBInfoFormatter::GetWin32ErrorText(std::uint32_t code) {
  char buffer[8192];
  const char* message = ::strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  std::wstring text;
  if (message && *message && std::strncmp(message, "Unknown error", 13) != 0) {
    text = Platform::FromUtf8(message);
  } else {
    text = Platform::FormatW(L"Win32 ErrMsg Format Failed. Orig. ErrCode: 0x%08X", code);
  }
  Platform::DebugOutput(text);
  return text;
}

void TQRBInfoFormatter::PrintWin32Error(std::uint32_t level, const wchar_t* text,
                                        std::uint32_t code) {
  const std::wstring system = GetWin32ErrorText(code);
  PrintMessage(level, L"%s : Error(0x%08X): %s, ", text ? text : L"", code, system.c_str());
  Flush();
}

void TQRBInfoFormatter::PrintWin32ErrorText(std::uint32_t level, std::uint32_t code) {
  const std::wstring system = GetWin32ErrorText(code);
  PrintMessage(level, L"%s", system.c_str());
}

// ---------------------------------------------------------------- configuration as applied

bool TQRBInfoFormatter::IsQuiet() const { return state_->quiet.load(); }
const std::wstring& TQRBInfoFormatter::GetLogBaseName() const { return state_->logBaseName; }
const std::wstring& TQRBInfoFormatter::GetModulePrefix() const { return state_->modulePrefix; }
std::wstring TQRBInfoFormatter::GetLogFolder() const { return state_->programFolder; }
std::int32_t TQRBInfoFormatter::GetMaxCallDepth() const { return state_->maxCallDepth; }
bool TQRBInfoFormatter::HasWriterThread() const {
  std::lock_guard lock(state_->fileLock);
  return state_->watchdog != nullptr;
}

// ---------------------------------------------------------------- the process-wide instance

namespace {

// 0: not built yet, 1: built and logging, 2: stopped at process exit.
std::atomic<int> g_processState{0};

std::vector<std::wstring> ProcessArguments() {
  std::vector<std::wstring> arguments;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  while (std::getline(in, argument, '\0')) arguments.push_back(Platform::FromUtf8(argument));
  return arguments;
}

InfoFormatterSettings ProcessSettings() {
  InfoFormatterSettings settings;
  // The construction reads the command line, the environment and the settings store;
  // module-identification mode leaves the writer thread off.
  auto source = std::make_shared<ProtocolConfigSource>();
  source->arguments = ProcessArguments();
  source->processInstance = true;
  settings.configuration = std::move(source);
  settings.startWriterThread = !Platform::IsDebuggerAttached();
  return settings;
}

// Misuse of the dispatcher found before anything else could report it.
void ReportDispatcherError(const std::wstring& text) {
  InfoFormatter().PrintMessage(0x10102, L"%s", text.c_str());
  if (!Platform::IsDebugOutputEnabled()) Platform::DebugOutput(text);
}

TQRBInfoFormatter* CreateProcessFormatter() {
  // The debug sink's own statics must outlive the formatter, which may still write there
  // from the destructors of other static objects.
  Platform::SetDebugOutputCapture(Platform::SetDebugOutputCapture(nullptr));
  // Never destroyed: other units log from their static destructors. The exit handler
  // below logs the stop line and ends the writer thread instead.
  auto* formatter = new TQRBInfoFormatter(ProcessSettings());
  g_processState.store(1);
  std::atexit(&ShutdownProcessFormatter);
  Platform::Dispatcher::SetErrorReporter(&ReportDispatcherError);
  return formatter;
}

}  // namespace

void ShutdownProcessFormatter() {
  int expected = 1;
  if (g_processState.compare_exchange_strong(expected, 2)) InfoFormatter().Stop();
}

TQRBInfoFormatter& InfoFormatter() {
  if (t_buildingProcessFormatter) {
    if (TQRBInfoFormatter* building = g_underConstruction.load()) return *building;
  }
  static TQRBInfoFormatter* const instance = CreateProcessFormatter();
  return *instance;
}

namespace {
// The protocol configures itself while the program starts, as its switches ask (they may
// end the process), not when some thread logs its first line.
[[maybe_unused]] const bool g_builtAtStart = (InfoFormatter(), true);
}  // namespace

bool InfoFormatterActiveFlag::operator()() const {
  if (g_processState.load() == 0) InfoFormatter();
  return g_processState.load() == 1;
}

}  // namespace Qrbinfo_ns
