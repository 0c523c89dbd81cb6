// The protocol's configuration at construction: command line, module-identification mode,
// settings store, and the console switches "version" and "console".
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
#include "QRBUtil/MessageBoxPresenter.h"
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
std::optional<std::wstring> ExpandEnvironmentStrings(const std::wstring& text,
                                                     const ProtocolConfigSource& source) {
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
    if (!name.empty())
      value = source.environment ? source.environment(name) : ProcessEnvironment(name);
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

// A descriptor the process may write its listings to: a terminal, a file or a pipe.
bool IsWritableDescriptor(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  const int mode = flags & O_ACCMODE;
  return mode == O_WRONLY || mode == O_RDWR;
}

void WriteToDescriptor(int fd, const std::wstring& text) {
  const std::string bytes = Platform::ToUtf8(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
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
    const std::optional<std::wstring> expanded =
        ExpandEnvironmentStrings(arguments[index], *config_);
    if (!expanded) continue;
    const std::wstring& argument = *expanded;
    // A substring test, the value read from just past the switch's length.
    auto valueAfter = [&argument](std::size_t length) {
      return argument.size() > length ? argument.substr(length) : std::wstring();
    };
    if (argument.find(L"-debug:") != std::wstring::npos) {
      messageMask_ = static_cast<std::uint32_t>(StrToIntDef(valueAfter(7), 0));
    } else if (argument.find(L"-debughelp") != std::wstring::npos) {
      // At program start no box can be shown yet: the help goes to the console output.
      if (GetMessageBoxPresenter()) {
        ShowMessageID(0x81000004, L"");
      } else if (WriteLn()) {
        const std::wstring text = GetMessageText(0x81000004);
        WriteToDescriptor(consoleOutput_, text.substr(std::min<std::size_t>(text.size(), 10)));
      }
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
  const bool moduleMode = config_->environment
                              ? config_->environment(kUseRegistryEnvVar).has_value()
                              : Qrbutil_ns::EnvironmentVariableExists(kUseRegistryEnvVar);
  if (moduleMode) {
    st.modulePrefix = FileNameOf(ExecutablePath()) + L":";
    InitByRegistry(WithoutExtension(st.modulePrefix));
  } else if (st.logBaseName.empty()) {
    InitByRegistry(kQRBProductName);
  }
  if (config_->processInstance) {
    // A protocol asked for without a file would go to a debugger nobody has attached: the
    // lines go to standard error instead.
    if (messageMask_ != 0 && st.logBaseName.empty()) Platform::SetDebugOutputEnabled(true);
    MoveLogFolderWhenUnwritable();
  }
  // Started last: the writer thread reads the base name, the mask and the folder from its first
  // cycle on.
  if (!moduleMode && startWriterThread) {
    st.watchdog = std::make_unique<TQRBInfoWatchDog>(&st.fileLock, [this] { SaveStrings(); });
  }
}

void TQRBInfoFormatter::MoveLogFolderWhenUnwritable() {
  State& st = *state_;
  if (::access(Platform::ToUtf8(st.programFolder).c_str(), W_OK) == 0) return;
  std::filesystem::path folder;
  if (const char* stateHome = std::getenv("XDG_STATE_HOME"); stateHome && stateHome[0] == '/') {
    folder = stateHome;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".local" / "state";
  } else {
    return;
  }
  folder /= "qrb";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::wstring programFolder = st.programFolder;
  st.programFolder = Platform::FromUtf8(folder.string()) + L"/";
  const std::wstring line = Platform::FormatW(
      L"TQRBInfoFormatter - the program folder \"%s\" is not writable, log and report files go to "
      L"\"%s\"",
      programFolder.c_str(), st.programFolder.c_str());
  PrintMessage(0x104, L"%s", line.c_str());
  // Whoever asked for a log file must learn where it is, even when the log is all it gets.
  if (!st.logBaseName.empty() && !Platform::IsDebugOutputEnabled())
    WriteToDescriptor(STDERR_FILENO, line + L"\n");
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
    const std::int32_t root =
        Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, kMachineScope) ? kMachineScope : kUserScope;
    if (!Qrbutil_ns::TQRBOptions::IsKnownQRBApp(name, root)) return;
    Qrbutil_ns::TQRBOptions options(root, name, subKey);
    const std::int32_t level = options.GetIntValue(L"debuglevel");
    const std::wstring fileName = options.GetStringValue(L"debugfilename");
    if (level != 0) messageMask_ = static_cast<std::uint32_t>(level);
    // Filtered as the command line's name is, so a stored value cannot point the log, or
    // the removal of old numbered logs, at another folder.
    if (!fileName.empty()) st.logBaseName = FilterLogBaseName(fileName);
  } catch (const std::exception& e) {
    Platform::DebugOutput(Platform::FormatW(L"InitByRegistry - !!! Exception !!!!. MSG(%s)",
                                            Platform::FromUtf8(e.what()).c_str()));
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
  if (config_->processInstance && FindCmdLineSwitch(L"console") && WriteLn()) PrintVersionListing();
}

bool TQRBInfoFormatter::WriteLn() {
  if (consoleOutput_ >= 0) return true;
  // There is no console to attach to or allocate here: standard output serves whatever it
  // is (a terminal, a file, a pipe), and when it is closed the further attempts try
  // standard error.
  bool success = false;
  for (std::uint32_t attempt = 0; attempt < 4 && !success; ++attempt) {
    const int handle = attempt == 0 ? STDOUT_FILENO : STDERR_FILENO;
    success = IsWritableDescriptor(handle);
    if (success) {
      consoleOutput_ = handle;
      InitStdHandles();
      break;
    }
    std::uint32_t error = static_cast<std::uint32_t>(EBADF);
    PrintWin32Error(
        0x102,
        Platform::FormatW(
            L"TQRBInfoFormatter::WriteLn - test default console-handle(0x%08x) stdout after "
            L"init(%u) failed, error(0x%08X)",
            handle, attempt, error)
            .c_str(),
        error);
    consoleOutput_ = -1;
    if (attempt == 0) {
      PrintMessage(
          0x104, L"TQRBInfoFormatter::WriteLn - Try to attached to console of parent process ...");
    } else if (attempt == 1) {
      PrintMessage(
          0x104,
          L"TQRBInfoFormatter::WriteLn - Try to attached to console of this process id(%u) ...",
          static_cast<unsigned>(::getpid()));
    } else if (attempt == 2) {
      PrintMessage(0x104,
                   L"TQRBInfoFormatter::WriteLn - Allocated new Console for this process ...");
    }
    error = ENOTTY;
    PrintWin32Error(
        0x102,
        Platform::FormatW(L"TQRBInfoFormatter::WriteLn - console init(%u) failed, error(0x%08X)",
                          attempt, error)
            .c_str(),
        error);
  }
  return success;
}

void TQRBInfoFormatter::InitStdHandles() {
  // The standard streams already are the console: only the stream objects need to follow
  // the C streams.
  std::ios::sync_with_stdio(true);
}

bool TQRBInfoFormatter::SendChar(wchar_t character, bool keyDown) {
  (void)keyDown;
  if (consoleOutput_ < 0) return false;
  // Pushing keys into a terminal's input would let this process type into the shell that
  // started it; that is not done, so the key is reported as not written.
  const std::uint32_t error = EOPNOTSUPP;
  PrintWin32Error(
      0x102,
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

void TQRBInfoFormatter::PrintVersionListing() {
  WriteToDescriptor(consoleOutput_,
                    L"\n" + Qrbutil_ns::GetVersionInfoText(ExecutablePath(), nullptr) + L"\n");
}

void TQRBInfoFormatter::PrintVersionInfos() {
  if (!WriteLn()) return;
  PrintVersionListing();
  PrintQRBArtifactInfos();
}

void TQRBInfoFormatter::PrintQRBArtifactInfos() {
  void* self = ::dlopen(nullptr, RTLD_LAZY);
  void* entry = self ? ::dlsym(self, "QRBGetArtifactInfo") : nullptr;
  if (self) ::dlclose(self);
  if (entry) return;
  // The program exports no such entry point.
  PrintWin32Error(
      0x102,
      L"TQRBInfoFormatter::ReadArtifactInfos - GetProcAddress for(QRBGetArtifactInfo) failed",
      static_cast<std::uint32_t>(ENOENT));
  PrintMessage(0x104,
               L"TQRBInfoFormatter::PrintQRBArtifactInfos - Got NO \"QRBGetArtifactInfo\" "
               L"proc-address from module.");
}

}  // namespace Qrbinfo_ns
