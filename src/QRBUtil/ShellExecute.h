#pragma once
// Starts a program (or opens a document) on a worker thread, optionally waits for it and reads
// its exit code, while the calling main thread keeps pumping the dispatcher and bounds its own
// wait by a time-out. Programs start with an argument vector, never through a shell, so the
// parameters cannot change what runs.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Qrbutil_ns {

// Splits a parameter text into arguments by the usual command-line rules: blanks separate,
// double quotes group, 2n backslashes before a quote give n backslashes, 2n+1 give n and a
// literal quote; other backslashes stand for themselves.
std::vector<std::wstring> SplitParameters(const std::wstring& parameters);

class TQrbShellExecute {
 public:
  // The owner window has no meaning here and is kept for the callers' sake.
  TQrbShellExecute(std::uintptr_t ownerWindow, const std::wstring& verb,
                   const std::wstring& fileName, const std::wstring& parameters);
  // Waits for a worker that still waits for its program (at most its own time-out).
  virtual ~TQrbShellExecute();
  TQrbShellExecute(const TQrbShellExecute&) = delete;
  TQrbShellExecute& operator=(const TQrbShellExecute&) = delete;

  // Starts the worker and waits for it, at most TimeOut milliseconds; returns Success.
  bool Call();
  // True once the worker has finished its run.
  bool Finished() const { return finished_.load(); }

  // ---- set before Call
  std::wstring Verb;        // "open" (or empty) runs or opens; "runas" is not supported
  std::wstring FileName;    // program (searched on PATH without '/') or document
  std::wstring Parameters;  // empty: no arguments
  std::uintptr_t OwnerWindow = 0;
  bool UseShellExecuteEx = false;  // false: start and forget; true: wait as set below
  bool CloseProcessHandle = true;  // false: hand the process ID to the caller, no wait
  bool PumpMessages = false;       // wait in rounds of TimeOut, as the original did
  std::uintptr_t PumpWindow = 0;
  std::uint32_t TimeOut = 1000;  // milliseconds; 0xFFFFFFFF waits without end
  std::wstring ConsoleText;
  bool ConsoleOutput = false;  // label and progress dots on standard output (a terminal)
  std::int32_t ShowCommand = 0;
  std::uint32_t ExecuteMask = 0x40;

  // ---- results, safe to read at any time (the worker may still write them after a time-out)
  std::atomic<bool> Success{false};
  std::atomic<std::uint32_t> ExitCode{0};
  std::atomic<std::int64_t> ExecutionTime{-1};
  // With CloseProcessHandle false: the started process's ID; the caller reaps it
  // (Platform::WaitChild or Platform::ReapInBackground).
  std::atomic<int> ProcessHandle{0};

 protected:
  // The worker's body.
  virtual void Execute();

 private:
  std::wstring Description() const;
  void RunAndWait();

  std::thread thread_;
  std::atomic<bool> finished_{false};
};

}  // namespace Qrbutil_ns
