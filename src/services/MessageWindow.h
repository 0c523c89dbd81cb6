#pragma once
// In place of hidden windows: a message window is a handle with a procedure that runs on the
// main thread. Handles are numbers that are never reused, so a stale handle is recognised as
// invalid instead of reaching a window that has gone.
#include <cstdint>
#include <functional>

#include "Platform/Dispatcher.h"
#include "QRBUtil/WindowHandle.h"

namespace Qrbapp {

class MessageWindow {
 public:
  using Procedure =
      std::function<Platform::LResult(std::uint32_t message, Platform::WParam, Platform::LParam)>;

  explicit MessageWindow(Procedure procedure);
  // The handle turns invalid; a call already under way finishes.
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  WindowHandle Handle() const { return handle_; }

 private:
  WindowHandle handle_;
};

// Whether the handle names a window that still exists.
bool IsLiveWindow(WindowHandle window);
// Runs the window's procedure on the main thread and waits for its answer (a direct call on
// the main thread). An invalid handle answers 0 and sets the thread's last window error.
// Exceptions of the procedure reach the caller.
Platform::LResult SendWindowMessage(WindowHandle window, std::uint32_t message,
                                    Platform::WParam wParam, Platform::LParam lParam);
// The calling thread's last window error (an errno value; 0 none), as SendWindowMessage left it.
std::uint32_t GetLastWindowError();
void SetLastWindowError(std::uint32_t error);

}  // namespace Qrbapp
