#pragma once
// The application-wide mouse cursor, as GUI code sets it around long operations. The core
// keeps the current cursor in memory; the GUI installs an implementation that also shows it
// and lets the event loop run. Cursors are numbered as the system stores them.
#include <cstdint>

namespace Qrbutil_ns {

constexpr std::int32_t crDefault = 0;
constexpr std::int32_t crHourGlass = -11;
constexpr std::int32_t crAppStart = -19;

class IScreenCursor {
 public:
  virtual std::int32_t GetCursor() const = 0;
  virtual void SetCursor(std::int32_t cursor) = 0;
  // Runs the main thread's pending events, so that a changed cursor shows at once.
  virtual void ProcessMessages() = 0;
  virtual ~IScreenCursor() = default;
};

// The installed cursor, or the in-memory one when none is installed. Main thread only.
IScreenCursor& ScreenCursor();
// Installs the GUI's cursor (null goes back to the in-memory one); returns the previous one
// (null when it was the in-memory one). The caller keeps ownership.
IScreenCursor* SetScreenCursor(IScreenCursor* cursor);

}  // namespace Qrbutil_ns
