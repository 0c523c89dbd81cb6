/*
 * Maps numeric handles to procedures in one table under a mutex and runs a procedure on the main
 * thread. Constructing a window enters it in the table and destroying it takes it out; a send
 * looks the handle up and calls the procedure, through the dispatcher when it comes from another
 * thread. Each thread keeps its own last error.
 */
#include "services/MessageWindow.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace Qrbapp {

namespace {

struct WindowEntry {
  MessageWindow::Procedure procedure;
};

struct WindowTable {
  std::mutex mutex;
  std::map<WindowHandle, std::shared_ptr<WindowEntry>> windows;
  // Spaced like real handles, so that logged handles read as such.
  WindowHandle next = 0x10004;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

thread_local std::uint32_t t_lastError = 0;

// Hands out shared ownership and drops the lock on return, so the procedure runs unlocked, may
// itself create or destroy windows, and outlives its window's removal during a call.
std::shared_ptr<WindowEntry> Find(WindowHandle window) {
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.windows.find(window);
  return found == table.windows.end() ? nullptr : found->second;
}

}  // namespace

MessageWindow::MessageWindow(Procedure procedure) {
  auto entry = std::make_shared<WindowEntry>();
  entry->procedure = std::move(procedure);
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  handle_ = table.next;
  table.next += 4;
  table.windows.emplace(handle_, std::move(entry));
}

MessageWindow::~MessageWindow() {
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.windows.erase(handle_);
}

bool IsLiveWindow(WindowHandle window) { return window != 0 && Find(window) != nullptr; }

Platform::LResult SendWindowMessage(WindowHandle window, std::uint32_t message,
                                    Platform::WParam wParam, Platform::LParam lParam) {
  std::shared_ptr<WindowEntry> entry = Find(window);
  if (!entry || !entry->procedure) {
    // Written only on failure; a send that succeeds leaves the thread's older value.
    t_lastError = EBADF;
    return 0;
  }
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  if (dispatcher.IsMainThread()) return entry->procedure(message, wParam, lParam);
  Platform::LResult result = 0;
  dispatcher.Send([&] {
    // The window may have gone while the call waited for the main thread.
    if (IsLiveWindow(window)) result = entry->procedure(message, wParam, lParam);
  });
  return result;
}

std::uint32_t GetLastWindowError() { return t_lastError; }
void SetLastWindowError(std::uint32_t error) { t_lastError = error; }

}  // namespace Qrbapp
