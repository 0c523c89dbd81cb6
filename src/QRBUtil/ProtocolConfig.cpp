// The protocol's configuration at construction: command line, module-identification mode,
// settings store, and the console switches "version" and "console".
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InfoFormatterState.h"
#include "QRBUtil/ProcessTools.h"
#include "QRBUtil/QRBOptions.h"

namespace Qrbinfo_ns {

namespace {

// Longest expanded argument, terminating zero included; longer ones are not tested at all.
constexpr std::size_t kMaxExpandedChars = 512;
constexpr std::int32_t kMachineScope = 2;
constexpr std::int32_t kUserScope = 1;
constexpr wchar_t kReturnKey = 0x0D;

// The classic conversion with a default for anything that is no number.
std::int32_t StrToIntDef(const std::wstring& text, std::int32_t fallback) {
  std::int32_t value = fallback;
  return Platform::TextToInt32(text, value) ? value : fallback;
}

std::optional<std::wstring> ProcessEnvironment(const std::wstring& name) {
  const char* value = std::getenv(Platform::ToUtf8(name).c_str());
  if (!value) return std::nullopt;
  return Platform::FromUtf8(value);
}

// %NAME% references replaced by their values; unknown names and a lone '%' stay as written.
// nullopt when the result, with its terminating zero, would not fit the buffer.
std::optional<std::wstring> ExpandEnvironmentStrings(const std::wstring& text, const ProtocolConfigSource& source) {
  std::wstring result;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find(L'%', i);
    if (open == std::wstring::npos) {
      result.append(text, i, std::wstring::npos);
      break;
    }
    result.append(text, i, open - i);
    const std::size_t close = text.find(L'%', open + 1);
    if (close == std::wstring::npos) {
      result.append(text, open, std::wstring::npos);
      break;
    }
    const std::wstring name = text.substr(open + 1, close - open - 1);
    std::optional<std::wstring> value;
    if (!name.empty()) value = source.environment ? source.environment(name) : ProcessEnvironment(name);
    if (value) {
      result += *value;
    } else {
      result.append(text, open, close - open + 1);
    }
    i = close + 1;
  }
  if (result.size() + 1 > kMaxExpandedChars) return std::nullopt;
  return result;
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring WithoutExtension(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

std::wstring TQRBInfoFormatter::ExecutablePath() const {
  if (config_ && !config_->modulePath.empty()) return config_->modulePath;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::wstring() : Platform::FromUtf8(exe.string());
}

void TQRBInfoFormatter::EndProcess() {
  // Immediate end: the process-wide instance is still being built, so the exit handlers
  // and static destructors that log through it must not run.
  Flush();
  std::fflush(nullptr);
  std::_Exit(0);
}

// ---------------------------------------------------------------- command line

void TQRBInfoFormatter::ParseCommandLine() {
  if (!config_) return;
  State& st = *state_;
  // The program folder was taken from the executable's full path at construction (unless
  // the settings named one), as argument 0 is not always a full path here.
  const auto& arguments = config_->arguments;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::optional<std::wstring> expanded = ExpandEnvironmentStrings(arguments[index], *config_);
    if (!expanded) continue;
    const std::wstring& argument = *expanded;
    // A substring test, the value read from just past the switch's length.
    auto valueAfter = [&argument](std::size_t length) {
      return argument.size() > length ? argument.substr(length) : std::wstring();
    };
    if (argument.find(L"-debug:") != std::wstring::npos) {
      messageMask_ = static_cast<std::uint32_t>(StrToIntDef(valueAfter(7), 0));
    } else if (argument.find(L"-debughelp") != std::wstring::npos) {
      ShowMessageID(0x81000004, L"");
      EndProcess();
    } else if (argument.find(L"-csdepth:") != std::wstring::npos) {
      st.maxCallDepth = StrToIntDef(valueAfter(9), 0);
    } else if (argument.find(L"-file:") != std::wstring::npos) {
      st.logBaseName = FilterLogBaseName(valueAfter(6));
      messageMask_ |= 0x100;
    }
  }
}

bool TQRBInfoFormatter::FindCmdLineSwitch(const wchar_t* name) const {
  if (!config_ || !name) return false;
  const std::wstring wanted = Platform::ToUpper(name);
  const auto& arguments = config_->arguments;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::wstring& argument = arguments[index];
    if (argument.empty() || (argument[0] != L'-' && argument[0] != L'/')) continue;
    if (Platform::ToUpper(std::wstring_view(argument).substr(1)) == wanted) return true;
  }
  return false;
}

// ---------------------------------------------------------------- mode and settings store

void TQRBInfoFormatter::ApplyModeAndRegistry(bool startWriterThread) {
  State& st = *state_;
  const bool moduleMode = config_->environment ? config_->environment(kUseRegistryEnvVar).has_value()
                                               : Qrbutil_ns::EnvironmentVariableExists(kUseRegistryEnvVar);
  if (moduleMode) {
    st.modulePrefix = FileNameOf(ExecutablePath()) + L":";
    InitByRegistry(WithoutExtension(st.modulePrefix));
    return;
  }
  // Configured first: the writer thread reads the base name and the mask from its first cycle.
  if (st.logBaseName.empty()) InitByRegistry(kQRBProductName);
  if (startWriterThread) {
    st.watchdog = std::make_unique<TQRBInfoWatchDog>(&st.fileLock, [this] { SaveStrings(); });
  }
}

void TQRBInfoFormatter::InitByRegistry(const std::wstring& applicationName) {
  State& st = *state_;
  try {
    std::wstring name = applicationName;
    std::wstring subKey;
    if (!Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, kMachineScope) &&
        !Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, kUserScope)) {
      name = WithoutExtension(FileNameOf(ExecutablePath()));
    }
    if (Platform::ToUpper(name).find(L"SNMP") != std::wstring::npos) {
      name = L"QRBOS";
      subKey = L"SNMP";
    }
    const std::int32_t root = Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, kMachineScope) ? kMachineScope : kUserScope;
    if (!Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, root)) return;
    Qrbutil_ns::TQRBOptions options(root, name, subKey);
    const std::int32_t level = options.GetIntValue(L"debuglevel");
    const std::wstring fileName = options.GetStringValue(L"debugfilename");
    if (level != 0) messageMask_ = static_cast<std::uint32_t>(level);
    // Filtered as the command line's name is, so a stored value cannot point the log, or
    // the removal of old numbered logs, at another folder.
    if (!fileName.empty()) st.logBaseName = FilterLogBaseName(fileName);
  } catch (const std::exception& e) {
    Platform::DebugOutput(
        Platform::FormatW(L"InitByRegistry - !!! Exception !!!!. MSG(%s)", Platform::FromUtf8(e.what()).c_str()));
  } catch (...) {
    Platform::DebugOutput(L"InitByRegistry - !!! UnKnown Exception !!!!.");
  }
}

// ---------------------------------------------------------------- console

void TQRBInfoFormatter::ApplyConsoleSwitches() {
  if (FindCmdLineSwitch(L"version")) {
    PrintVersionInfos();
    EndProcess();
  }
  if (config_->processInstance && FindCmdLineSwitch(L"console") && WriteLn()) {
    Qrbutil_ns::PrintVersionInfoText(ExecutablePath());
  }
}

bool TQRBInfoFormatter::WriteLn() {
  if (consoleOutput_ >= 0) return true;
  // There is no console to attach to or allocate here: standard output serves when it is a
  // terminal, and every further attempt fails as an attach would.
  bool success = false;
  for (std::uint32_t attempt = 0; attempt < 4 && !success; ++attempt) {
    const int handle = STDOUT_FILENO;
    success = ::isatty(handle) == 1;
    if (success) {
      consoleOutput_ = handle;
      InitStdHandles();
      break;
    }
    std::uint32_t error = static_cast<std::uint32_t>(errno);
    PrintWin32Error(0x102,
                    Platform::FormatW(L"TQRBInfoFormatter::WriteLn - test default console-handle(0x%08x) stdout after "
                                      L"init(%u) failed, error(0x%08X)",
                                      handle, attempt, error)
                        .c_str(),
                    error);
    consoleOutput_ = -1;
    if (attempt == 0) {
      PrintMessage(0x104, L"TQRBInfoFormatter::WriteLn - Try to attached to console of parent process ...");
    } else if (attempt == 1) {
      PrintMessage(0x104, L"TQRBInfoFormatter::WriteLn - Try to attached to console of this process id(%u) ...",
                   static_cast<unsigned>(::getpid()));
    } else if (attempt == 2) {
      PrintMessage(0x104, L"TQRBInfoFormatter::WriteLn - Allocated new Console for this process ...");
    }
    error = ENOTTY;
    PrintWin32Error(
        0x102, Platform::FormatW(L"TQRBInfoFormatter::WriteLn - console init(%u) failed, error(0x%08X)", attempt, error).c_str(),
        error);
  }
  return success;
}

void TQRBInfoFormatter::InitStdHandles() {
  // Standard output already is the terminal: only the stream objects need to follow the C
  // streams.
  std::ios::sync_with_stdio(true);
}

bool TQRBInfoFormatter::SendChar(wchar_t character, bool keyDown) {
  (void)keyDown;
  if (consoleOutput_ < 0) return false;
  // Pushing keys into a terminal's input would let this process type into the shell that
  // started it; that is not done, so the key is reported as not written.
  const std::uint32_t error = EOPNOTSUPP;
  PrintWin32Error(0x102,
                  Platform::FormatW(L"TQRBInfoFormatter::SendChar - failed to write character(%lc) to STDIN, "
                                    L"error(0x%08X)",
                                    static_cast<wint_t>(character), error)
                      .c_str(),
                  error);
  return false;
}

void TQRBInfoFormatter::CloseConsole() {
  if (consoleOutput_ < 0) return;
  SendChar(kReturnKey, true);
  std::fflush(stdout);
  consoleOutput_ = -1;
}

void TQRBInfoFormatter::PrintVersionInfos() {
  if (!WriteLn()) return;
  Qrbutil_ns::PrintVersionInfoText(ExecutablePath());
  PrintQRBArtifactInfos();
}

void TQRBInfoFormatter::PrintQRBArtifactInfos() {
  void* self = ::dlopen(nullptr, RTLD_LAZY);
  void* entry = self ? ::dlsym(self, "QRBGetArtifactInfo") : nullptr;
  if (self) ::dlclose(self);
  if (entry) return;
  // The program exports no such entry point.
  PrintWin32Error(0x102, L"TQRBInfoFormatter::ReadArtifactInfos - GetProcAddress for(QRBGetArtifactInfo) failed",
                  static_cast<std::uint32_t>(ENOENT));
  PrintMessage(0x104, L"TQRBInfoFormatter::PrintQRBArtifactInfos - Got NO \"QRBGetArtifactInfo\" proc-address from module.");
}

}  // namespace Qrbinfo_ns
