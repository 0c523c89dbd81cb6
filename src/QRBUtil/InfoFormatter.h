#pragma once
// The runtime protocol: the one log of the process. Every subsystem logs through
// Qrbinfo_ns::InfoFormatter().PrintMessage(level, L"Class::Method - text %s", ...), with the
// Windows printf convention (%s is a wide string). A message that fails the mask test costs
// one test and no formatting.
//
// Level word: bits 0-3 severity (0 COMMON, 1 CRIT, 2 ERROR, 3 WARN, 4 INFO, 5-7 DEBUG; a higher
// number is less serious), bits 4-7 zero, bits 8-31 categories (0x100 common, 0x200 call
// trace, 0x10000 threads, 0x20000 GUI, 0x400000 profiling, ...). The mask has the same layout:
// its bits 0-3 are the highest severity shown, its bits 8-31 the categories enabled.
#include <cstdint>
#include <memory>
#include <string>

namespace Qrbinfo_ns {

struct InfoFormatterSettings;
struct ProtocolConfigSource;
struct MessageTableEntry;

// Build constants of the program, shown in the start banner; the product name is also the
// application name under which the settings store keeps the protocol's values.
inline constexpr const wchar_t* kQRBProductName = L"QRB Mixplan 9";
inline constexpr const wchar_t* kQRBProductVersion = L"9.2.1.0";
// Characters allowed in a log base name: no dot and no path separator, so a configured name
// can only name a file in the log folder.
inline constexpr const wchar_t* kLogBaseNameChars =
    L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-#~$!";
// Environment variable that switches the protocol to module-identification mode.
inline constexpr const wchar_t* kUseRegistryEnvVar = L"QRB_INFOFMTR_USEREG";

// Replaces every character of a log base name that is not in kLogBaseNameChars by '_'.
std::wstring FilterLogBaseName(const std::wstring& name);

// Message numbers the protocol's window procedure understands.
inline constexpr std::uint32_t kWmGetText = 0x000D;
inline constexpr std::uint32_t kWmTimeChange = 0x001E;

class TQRBInfoFormatter {
 public:
  // Mask 0, no log file, no writer thread: logs nothing.
  TQRBInfoFormatter();
  // Applies the settings as the construction does (mask, log base name, folder, call depth,
  // module prefix, encoding, clock, writer thread) and logs the start banner when the mask
  // is not 0.
  explicit TQRBInfoFormatter(const InfoFormatterSettings& settings);
  // Logs the stop line, writes the pending lines and stops the writer thread.
  ~TQRBInfoFormatter();
  TQRBInfoFormatter(const TQRBInfoFormatter&) = delete;
  TQRBInfoFormatter& operator=(const TQRBInfoFormatter&) = delete;

  // ---- logging
  void PrintMessage(std::uint32_t level, const wchar_t* format, ...);
  // Writes an already formatted text (no format pass).
  void OutputMessage(std::uint32_t level, const wchar_t* text);
  std::uint32_t* GetMessageMask() { return &messageMask_; }
  std::uint32_t GetMessageLevel() const { return messageMask_ & 0xF; }
  bool Passes(std::uint32_t level) const {
    return (level & messageMask_ & 0xFFFFFFF0u) != 0 && (level & 0xFu) <= (messageMask_ & 0xFu);
  }
  // "<tid> LEVEL " plus, when the thread has open calls, their count in copies of ch and a blank.
  std::wstring GetThreadPrefix(wchar_t ch, const wchar_t* levelText);

  // ---- time base
  std::int64_t GetTimeMs();
  std::int64_t GetTimeUs();
  // "yyyy-mm-dd hh:nn:ss." plus six (microseconds) or three digits; counter 0 means now.
  std::wstring GetTimeStamp(std::int64_t counter, bool microseconds);
  void InitTimeBase();
  // The protocol's window procedure: kWmTimeChange re-reads the time base; kWmGetText
  // (wParam = buffer size in characters, lParam = wchar_t buffer) stores the object's name.
  std::intptr_t WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  // ---- system error texts (errno values)
  std::wstring GetWin32ErrorText(std::uint32_t code);
  void PrintWin32Error(std::uint32_t level, const wchar_t* text, std::uint32_t code);
  void PrintWin32ErrorText(std::uint32_t level, std::uint32_t code);

  // ---- log file
  // Makes sure the pending lines reach the file soon (at once without a writer thread).
  void Flush();
  // Writes the pending lines now; the writer thread's callback.
  void SaveStrings();
  // Full path of the file to write now, or empty when none is usable.
  std::wstring GetCurrentLogFile();
  // "<base>-<yyyy-mm-dd>-<nnnn>-<pid & 0xFFFF>.log"
  std::wstring GetLogFileName(int number);
  // Size of the file in bytes, or -1 when it cannot be read.
  static std::int64_t GetLogFileSize(const std::wstring& path);
  // Appends a time-stamped text to the report file beside the program (at most 16 times).
  void WriteDumpFile(const std::wstring& text);

  // ---- call stacks
  void EnterFunction(const wchar_t* name);
  void LeaveFunction();
  void PrintThreadStates();

  // ---- message tables and boxes
  bool RegisterMessages(const MessageTableEntry* table, int count);
  // Shows the registered text of the code, formatted with the further arguments; returns the
  // answer (1 OK, 2 Cancel, 3 Abort, 4 Retry, 6 Yes, 7 No, 0 none).
  int ShowMessageID(std::uint32_t code, const wchar_t* letters, ...);
  int ShowMessageBox(std::uint32_t code, const std::wstring& text, const std::wstring& letters);
  int AutoAnswerMessage(std::uint32_t code, const std::wstring& text, const std::wstring& letters);
  void SetInteractive(bool interactive);
  // The code always answered without a box (or no longer, with false).
  void SetAutoAnswer(std::uint32_t code, bool automatic);
  // "XXXXXXXX: " plus the registered text formatted with the arguments.
  std::wstring GetMessageText(std::uint32_t code, ...);

  // ---- configuration as applied
  bool IsQuiet() const;
  const std::wstring& GetLogBaseName() const;
  const std::wstring& GetModulePrefix() const;
  std::wstring GetLogFolder() const;
  std::int32_t GetMaxCallDepth() const;
  bool HasWriterThread() const;

  // ---- protocol configuration (run by the construction when the settings carry a source)
  // "-debug:", "-debughelp" (ends the process), "-csdepth:", "-file:", in argument order.
  void ParseCommandLine();
  // Mask and log base name from the application's key of the settings store.
  void InitByRegistry(const std::wstring& applicationName);
  // The "version" switch: the version listing on the console (the caller ends the process).
  void PrintVersionInfos();
  void PrintQRBArtifactInfos();
  // Whether the process has a console output: standard output, or standard error when
  // standard output is closed.
  bool WriteLn();
  void InitStdHandles();
  // Without a console: false and nothing written.
  bool SendChar(wchar_t character, bool keyDown);
  void CloseConsole();
  bool HasConsole() const { return consoleOutput_ >= 0; }

  struct State;

 private:
  void ApplyModeAndRegistry(bool startWriterThread);
  // A program folder nobody may write to leaves the log and report files to the user's
  // state folder ($XDG_STATE_HOME/qrb, else ~/.local/state/qrb), with one line saying where.
  void MoveLogFolderWhenUnwritable();
  void ApplyConsoleSwitches();
  // The executable's version listing on the console output.
  void PrintVersionListing();
  // The argument after "-" or "/" equals the name, in any case.
  bool FindCmdLineSwitch(const wchar_t* name) const;
  std::wstring ExecutablePath() const;
  [[noreturn]] void EndProcess();

  friend void ShutdownProcessFormatter();
  // Stop line, flush, message table cleared, writer thread stopped. Lines logged afterwards
  // are written at once.
  void Stop();
  void AddLine(std::int64_t counter, const std::wstring& line);
  std::int64_t Counter() const;
  void RegisterOwnTables();

  std::uint32_t messageMask_ = 0;
  std::unique_ptr<State> state_;
  std::unique_ptr<ProtocolConfigSource> config_;
  int consoleOutput_ = -1;  // descriptor of the console's output, or -1
};

// The process-wide instance, built on first use (usable from any thread and from the
// destructors of static objects).
TQRBInfoFormatter& InfoFormatter();
// True from the end of the construction of the process-wide instance until it has logged
// its stop line at process exit. Read as InfoFormatterActive() or tested as a flag
// (if (InfoFormatterActive)): both forms give the same answer, so neither can be mistaken
// for a test of a function's address.
struct InfoFormatterActiveFlag {
  bool operator()() const;
  explicit operator bool() const { return (*this)(); }
};
inline constexpr InfoFormatterActiveFlag InfoFormatterActive{};

}  // namespace Qrbinfo_ns
