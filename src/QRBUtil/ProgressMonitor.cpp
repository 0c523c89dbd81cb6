#include "QRBUtil/ProgressMonitor.h"

#include <atomic>

#include "Platform/Dispatcher.h"
#include "QRBUtil/QRBAppBase.h"

namespace Qrbinfo_ns {

namespace {

// Reported from other threads as well (after OPM_IsAvailable); atomics keep those reads sound
// without a lock, which the monitor calls must not wait for.
std::atomic<IOPMProgressMonitor*> progressMonitor{nullptr};
std::atomic<bool> progressMonitorActive{false};

IOPMProgressMonitor* ActiveMonitor() {
  return progressMonitorActive.load() ? progressMonitor.load() : nullptr;
}

// The application's receivers learn of the change before OPM_SetMonitor returns.
void NotifyMonitorChanged(IOPMProgressMonitor* monitor, IOPMProgressMonitor* previous) {
  IQRBApp* app = GetProcessQRBApp();
  if (app == nullptr) return;
  app->GetDispatcher().SendMessage(kOPMMonitorChangedMessage,
                                   reinterpret_cast<Platform::WParam>(monitor),
                                   reinterpret_cast<Platform::LParam>(previous));
}

}  // namespace

bool OPM_SetMonitor(IOPMProgressMonitor* monitor) {
  IOPMProgressMonitor* previous = progressMonitor.load();
  if (monitor != previous) {
    progressMonitor.store(monitor);
    NotifyMonitorChanged(monitor, previous);
  }
  progressMonitorActive.store(false);
  return true;
}

bool OPM_Show() {
  IOPMProgressMonitor* monitor = progressMonitor.load();
  if (!monitor) {
    progressMonitorActive.store(false);
    return false;
  }
  progressMonitorActive.store(true);
  monitor->Show();
  return true;
}

bool OPM_Hide() {
  progressMonitorActive.store(false);
  IOPMProgressMonitor* monitor = progressMonitor.load();
  if (!monitor) return false;
  monitor->Hide();
  return true;
}

bool OPM_IsAvailable() {
  return Platform::Dispatcher::Instance().IsMainThread() && ActiveMonitor() != nullptr;
}

void OPM_Suspend() {
  if (OPM_IsAvailable()) progressMonitor.load()->Suspend();
}

void OPM_Resume() {
  if (OPM_IsAvailable()) progressMonitor.load()->Resume();
}

bool OPM_StartTask(const std::wstring& text, std::int32_t maximum) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->StartTask(text, maximum);
  return true;
}

bool OPM_SetMax(std::int32_t maximum) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->SetMax(maximum);
  return true;
}

bool OPM_SetPosition(std::int32_t position) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->SetPosition(position);
  return true;
}

bool OPM_SetTaskText(const std::wstring& text) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->SetTaskText(text);
  return true;
}

bool OPM_SetInfoText(const std::wstring& text) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->SetInfoText(text);
  return true;
}

bool OPM_EndTask(bool success) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->EndTask(success);
  return true;
}

bool OPM_SetTaskTextPos(const std::wstring& text, std::int32_t position) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->SetTaskTextPos(text, position);
  return true;
}

bool OPM_AddInfo(const std::wstring& text) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->AddInfo(text);
  return true;
}

bool OPM_AddError(const std::wstring& text) {
  IOPMProgressMonitor* monitor = ActiveMonitor();
  if (!monitor) return false;
  monitor->AddError(text);
  return true;
}

void TOPMRunable::Start(const std::wstring& text, std::int32_t maximum) {
  running_ = OPM_StartTask(text, maximum);
  lastPosition_ = 0;
}

bool TOPMRunable::SetPosition(std::int32_t position) {
  if (!running_ || position <= lastPosition_) return false;
  lastPosition_ = position;
  running_ = OPM_SetPosition(position);
  return running_;
}

bool TOPMRunable::SetMax(std::int32_t maximum) {
  if (!running_) return false;
  running_ = OPM_SetMax(maximum);
  return running_;
}

void TOPMRunable::Step(std::int32_t delta) {
  if (running_) SetPosition(lastPosition_ + delta);
}

void TOPMRunable::Finish(bool success) {
  if (!running_) return;
  OPM_EndTask(success);
  running_ = false;
}

}  // namespace Qrbinfo_ns
