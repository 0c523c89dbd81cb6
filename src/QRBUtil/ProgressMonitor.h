#pragma once
// Progress of long operations. Code anywhere reports through the OPM functions to the one
// installed monitor without knowing which window shows it; the GUI installs, shows and hides
// the monitor. Every OPM function answers false while no monitor is installed and shown, and
// callers then simply go on without a progress display.
#include <cstdint>
#include <functional>
#include <string>

namespace Qrbinfo_ns {

// Asked by the monitor whether its owner wants the running operation cancelled.
using TOPMCancelCallback = std::function<bool()>;

class IOPMProgressMonitor {
 public:
  virtual void StartTask(const std::wstring& text, std::int32_t maximum) = 0;
  virtual void SetMax(std::int32_t maximum) = 0;
  virtual void SetPosition(std::int32_t position) = 0;
  virtual void SetTaskText(const std::wstring& text) = 0;
  virtual void SetInfoText(const std::wstring& text) = 0;
  virtual void EndTask(bool success) = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void SetCancelCallback(TOPMCancelCallback callback) = 0;
  virtual void SetTaskTextPos(const std::wstring& text, std::int32_t position) = 0;
  virtual void AddInfo(const std::wstring& text) = 0;
  virtual void AddWarning(const std::wstring& text) = 0;
  virtual void AddError(const std::wstring& text) = 0;
  // Hide the monitor's window while a modal message box is up, and show it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual ~IOPMProgressMonitor() = default;
};

// The application is told of a new monitor with this message (wParam the new monitor,
// lParam the previous one).
constexpr std::uint32_t kOPMMonitorChangedMessage = 0x0400 + 9;

// Installs the monitor (null removes it) and leaves it inactive until OPM_Show; returns true.
bool OPM_SetMonitor(IOPMProgressMonitor* monitor);
bool OPM_Show();
bool OPM_Hide();
// True only on the main thread while a monitor is installed and shown. The forwarding
// functions do not check the thread: code that may run elsewhere asks this first.
bool OPM_IsAvailable();
void OPM_Suspend();
void OPM_Resume();

bool OPM_StartTask(const std::wstring& text, std::int32_t maximum);
bool OPM_SetMax(std::int32_t maximum);
bool OPM_SetPosition(std::int32_t position);
bool OPM_SetTaskText(const std::wstring& text);
bool OPM_SetInfoText(const std::wstring& text);
bool OPM_EndTask(bool success);
bool OPM_SetTaskTextPos(const std::wstring& text, std::int32_t position);
bool OPM_AddInfo(const std::wstring& text);
bool OPM_AddError(const std::wstring& text);

// One task on the caller's stack: positions only move forward, and once a report fails
// (the monitor was hidden or removed) the task stops reporting.
class TOPMRunable {
 public:
  void Start(const std::wstring& text, std::int32_t maximum);
  bool SetPosition(std::int32_t position);
  // A new maximum keeps the position reached.
  bool SetMax(std::int32_t maximum);
  void Step(std::int32_t delta);
  void Finish(bool success);
  bool IsRunning() const { return running_; }
  std::int32_t LastPosition() const { return lastPosition_; }

 private:
  bool running_ = false;
  std::int32_t lastPosition_ = 0;
};

}  // namespace Qrbinfo_ns
