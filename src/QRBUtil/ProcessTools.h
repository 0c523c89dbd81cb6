#pragma once
// Tools around other processes and the own one: counting and waiting for the instances of a
// program, ending a process politely (SIGTERM) or by force (SIGKILL), posting a message to a
// process, counting the processes that have a module loaded, the checked post of a message,
// whether the process runs elevated, thread names and environment tests.
#include <cstdint>
#include <string>
#include <vector>

namespace Qrbutil_ns {

// One line of a process list: the image's full path and the process ID.
struct TProcessListItem {
  std::wstring path;
  std::uint32_t processId = 0;
};
using TProcessList = std::vector<TProcessListItem>;

class TQRBProcessInfo {
 public:
  // Running processes whose image file name matches without case (partial: the name occurs in
  // it); -1 when the process list cannot be read. Matches are added to the list.
  static std::int32_t CountRunningInstances(const std::wstring& executableName, TProcessList* list,
                                            bool partial);
  // Waits until at most maximumCount such processes run or the time-out passes; the last count.
  static std::int32_t WaitCountRunningInstances(const std::wstring& executableName,
                                                std::int32_t maximumCount, std::uint32_t timeoutMs,
                                                bool processMessages);
  // Asks the process to end (SIGTERM) and waits up to the time-out; with terminate it is then
  // killed. True only when the process has really ended.
  static bool Close(std::uint32_t processId, std::uint32_t timeoutMs, bool terminate);
  // Posts a message to the process; only the own process has a dispatcher to receive it.
  static bool PostMessageToProcess(std::uint32_t processId, const wchar_t* windowClass,
                                   std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam);
  // Processes that have the module file mapped; their executable file names go to the list.
  static std::int32_t CountModuleLoaded(const std::wstring& modulePath,
                                        std::vector<std::wstring>* list);
};

// The full, normalised form of a process image path.
std::wstring DevicePathToDosPath(const std::wstring& devicePath);

// Posts a message to the main-thread dispatcher; non-zero when it was queued.
std::intptr_t PostMessageChecked(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 const wchar_t* caller);

// 1 elevated (effective user root), 0 not elevated, -1 unknown.
std::int32_t TokenIsElevated();
// Names the calling thread for debuggers and the process list.
void SetThreadName(const wchar_t* name);
// False for a null name and for an undefined variable.
bool EnvironmentVariableExists(const wchar_t* name);

}  // namespace Qrbutil_ns
