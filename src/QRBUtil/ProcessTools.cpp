#include "QRBUtil/ProcessTools.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Process.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbutil_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

std::wstring FileNamePart(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void PumpMainThread() {
  try {
    Platform::Dispatcher::Instance().ProcessPending();
    std::this_thread::yield();
  } catch (...) {
    InfoFormatter().PrintMessage(0x4002, L"Exception caught while Application->ProcessMessages()!");
  }
}

// Waits for the end of a watched process and logs the outcome with the round's tag.
bool WaitForEnd(Platform::ProcessWatch& watch, std::uint32_t processId, std::uint32_t timeoutMs,
                const wchar_t* round) {
  Platform::WaitResult w = watch.Wait(timeoutMs);
  if (w == Platform::WaitResult::TimedOut) {
    InfoFormatter().PrintMessage(0x8002, L"TQRBProcessInfo::Close (%s) - TIMEOUT(%i) procid(%u)",
                                 round, static_cast<int>(timeoutMs), processId);
    return false;
  }
  if (w == Platform::WaitResult::Failed) {
    std::wstring text = Platform::FormatW(
        L"TQRBProcessInfo::Close (%s) -  error wait for process-id(%u) end!", round, processId);
    InfoFormatter().PrintWin32Error(0x8002, text.c_str(),
                                    static_cast<std::uint32_t>(watch.Error()));
    return false;
  }
  InfoFormatter().PrintMessage(0x8004, L"TQRBProcessInfo::Close (%s) - wait for proces-id(%u) end",
                               round, processId);
  return true;
}

}  // namespace

std::wstring DevicePathToDosPath(const std::wstring& devicePath) {
  if (devicePath.empty()) return devicePath;
  std::error_code ec;
  std::filesystem::path path(Platform::ToUtf8(devicePath));
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  return Platform::FromUtf8(full.lexically_normal().string());
}

std::int32_t TQRBProcessInfo::CountRunningInstances(const std::wstring& executableName,
                                                    TProcessList* list, bool partial) {
  std::wstring wanted = Platform::ToUpper(executableName);
  InfoFormatter().PrintMessage(0x8004, L"TQRBProcessInfo::CountRunningInstances - proc-name(%s)",
                               executableName.c_str());
  bool ok = false;
  std::vector<std::uint32_t> ids = Platform::ListProcessIds(&ok);
  if (!ok) {
    InfoFormatter().PrintMessage(
        0x8002, L"TQRBProcessInfo::CountRunningInstances - proc-name(%s) - EnumProcesses failed!",
        executableName.c_str());
    return -1;
  }
  InfoFormatter().PrintMessage(0x8005,
                               L"TQRBProcessInfo::CountRunningInstances - proc-name(%s) - search "
                               L"process-name by process-ids(%u)!",
                               executableName.c_str(), static_cast<unsigned>(ids.size()));
  std::int32_t count = 0;
  for (std::uint32_t id : ids) {
    if (id == 0) continue;
    std::wstring image = Platform::FromUtf8(Platform::ProcessImagePath(id).string());
    if (image.empty()) continue;
    std::wstring path = DevicePathToDosPath(image);
    std::wstring candidate = Platform::ToUpper(FileNamePart(path));
    bool match = partial ? candidate.find(wanted) != std::wstring::npos : candidate == wanted;
    if (!match) continue;
    ++count;
    if (list) {
      list->push_back({path, id});
      InfoFormatter().PrintMessage(
          0x8005,
          L"TQRBProcessInfo::CountRunningInstances - proc-name(%s) - process-id(%hu) proc-name(%s) "
          L"orig-devpath(%s) is equal",
          executableName.c_str(), static_cast<unsigned>(id), path.c_str(), image.c_str());
    }
  }
  return count;
}

std::int32_t TQRBProcessInfo::WaitCountRunningInstances(const std::wstring& executableName,
                                                        std::int32_t maximumCount,
                                                        std::uint32_t timeoutMs,
                                                        bool processMessages) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  TProcessList seen;
  auto collect = [&](TProcessList& round) {
    for (auto& item : round) {
      bool known = std::any_of(seen.begin(), seen.end(), [&](const TProcessListItem& s) {
        return s.processId == item.processId && Platform::CompareNoCase(s.path, item.path) == 0;
      });
      if (!known) seen.push_back(std::move(item));
    }
  };
  TProcessList round;
  std::int32_t n = CountRunningInstances(executableName, &round, false);
  collect(round);
  while (n > maximumCount && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (processMessages) PumpMainThread();
    round.clear();
    n = CountRunningInstances(executableName, &round, false);
    collect(round);
  }
  if (n > maximumCount && timeoutMs > 0) {
    std::wstring text;
    for (const auto& item : seen) text += item.path + L"\n";
    InfoFormatter().PrintMessage(0x8003,
                                 L"TQRBProcessInfo::WaitCountRunningInstances - count(%i) more "
                                 L"processes of(%s) still runing! "
                                 L"List(%s)",
                                 n - maximumCount, executableName.c_str(), text.c_str());
  }
  return n;
}

bool TQRBProcessInfo::Close(std::uint32_t processId, std::uint32_t timeoutMs, bool terminate) {
  Platform::ProcessWatch watch(processId);
  if (!watch.IsOpen()) {
    InfoFormatter().PrintMessage(
        0x8002, L"TQRBProcessInfo::Close - failed to get process handle for procid(%u)!",
        processId);
    return false;
  }
  // The polite request to end is SIGTERM, as closing the main window would be.
  InfoFormatter().PrintMessage(
      0x8004, L"TQRBProcessInfo::Close - send SIGTERM for proces-id(%u), with timeout(%i ms)...",
      processId, static_cast<int>(timeoutMs));
  bool asked = watch.Signal(SIGTERM);
  if (asked) {
    InfoFormatter().PrintMessage(
        0x8004, L"TQRBProcessInfo::Close - send SIGTERM for proces-id(%u), succeeded", processId);
  } else {
    std::wstring text = Platform::FormatW(
        L"TQRBProcessInfo::Close -  send SIGTERM for process-id(%u) failed!", processId);
    InfoFormatter().PrintWin32Error(0x8002, text.c_str(),
                                    static_cast<std::uint32_t>(watch.Error()));
  }
  bool terminated = false;
  if (!asked && terminate) {
    InfoFormatter().PrintMessage(0x8004,
                                 L"TQRBProcessInfo::Close - failed to stop process through send "
                                 L"SIGTERM for proces-id(%u), start "
                                 L"terminate ...",
                                 processId);
    watch.Signal(SIGKILL);
    terminated = true;
  }
  bool ended = false;
  if (asked || terminated) {
    InfoFormatter().PrintMessage(
        0x8004, L"TQRBProcessInfo::Close (1) - wait for proces-id(%u), to terminate ...",
        processId);
    ended = WaitForEnd(watch, processId, timeoutMs, L"1");
  }
  if (!ended && terminate && !terminated) {
    InfoFormatter().PrintMessage(0x8004,
                                 L"TQRBProcessInfo::Close - wait to process stopped failed, start "
                                 L"terminate as last chance ...");
    watch.Signal(SIGKILL);
    InfoFormatter().PrintMessage(
        0x8004, L"TQRBProcessInfo::Close (2) - wait for proces-id(%u), to terminate ...",
        processId);
    ended = WaitForEnd(watch, processId, timeoutMs, L"2");
  }
  return ended;
}

bool TQRBProcessInfo::PostMessageToProcess(std::uint32_t processId, const wchar_t* windowClass,
                                           std::uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBProcessInfo::PostMessageToProcess");
  const wchar_t* cls = windowClass ? windowClass : L"";
  // Only this process has a dispatcher that receives messages; another process has no
  // window we could reach.
  if (processId != Platform::CurrentProcessId()) {
    InfoFormatter().PrintMessage(0x8003,
                                 L"TQRBProcessInfo::PostMessageToProcess - Found NO window for "
                                 L"procid(%u) and windowclass(%s), "
                                 L"msg-id(%u)!",
                                 processId, cls, message);
    return false;
  }
  InfoFormatter().PrintMessage(0x8005,
                               L"TQRBProcessInfo::PostMessageToProcess - Found window(0x%08x) for "
                               L"procid(%u) and windowclass(%s)!",
                               0u, processId, cls);
  bool ok =
      PostMessageChecked(message, wParam, lParam, L"TQRBProcessInfo::PostMessageToProcess") == 1;
  if (ok) {
    InfoFormatter().PrintMessage(0x8005,
                                 L"TQRBProcessInfo::PostMessageToProcess - Post message to "
                                 L"window(0x%08x) for procid(%u) and "
                                 L"windowclass(%s), msg-id(%u) succeeded.",
                                 0u, processId, cls, message);
  } else {
    InfoFormatter().PrintMessage(0x100002,
                                 L"TQRBProcessInfo::PostMessageToProcess - Failed to post message "
                                 L"to window(0x%08x) for procid(%u) "
                                 L"and windowclass(%s), msg-id(%u)!",
                                 0u, processId, cls, message);
  }
  return ok;
}

std::int32_t TQRBProcessInfo::CountModuleLoaded(const std::wstring& modulePath,
                                                std::vector<std::wstring>* list) {
  std::wstring path = DevicePathToDosPath(modulePath);
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(Platform::ToUtf8(path), ec)) return 0;
  bool ok = false;
  std::vector<std::uint32_t> ids = Platform::ListProcessIds(&ok);
  if (!ok) return 0;
  std::int32_t count = 0;
  for (std::uint32_t id : ids) {
    for (const auto& file : Platform::ProcessMappedFiles(id)) {
      std::wstring mapped = Platform::FromUtf8(file.string());
      if (Platform::CompareNoCase(mapped, path) != 0) continue;
      ++count;
      InfoFormatter().PrintMessage(
          0x105, L"TQRBProcessInfo::CountModuleLoaded - Found module(%s) loaded in process(%s/%i)",
          path.c_str(), mapped.c_str(), static_cast<int>(id));
      if (list)
        list->push_back(FileNamePart(Platform::FromUtf8(Platform::ProcessImagePath(id).string())));
      break;
    }
  }
  return count;
}

std::intptr_t PostMessageChecked(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 const wchar_t* caller) {
  (void)caller;  // the dispatcher's queue has no quota, so a post cannot be refused
  Platform::Dispatcher::Instance().PostMessage(message, wParam, lParam);
  return 1;
}

std::int32_t TokenIsElevated() {
  if (Platform::CurrentProcessId() == 0) return -1;
  return ::geteuid() == 0 ? 1 : 0;
}

void SetThreadName(const wchar_t* name) {
  if (!name) return;
  Platform::SetCurrentThreadName(Platform::ToUtf8(name));
}

bool EnvironmentVariableExists(const wchar_t* name) {
  if (!name) return false;
  std::string narrow = Platform::ToUtf8(name);
  if (narrow.empty() || narrow.find('=') != std::string::npos) return false;
  return std::getenv(narrow.c_str()) != nullptr;
}

}  // namespace Qrbutil_ns
