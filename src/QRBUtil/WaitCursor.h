#pragma once
// Scoped cursors around long operations on the main thread: the hourglass (TWaitCursor) and
// the application-starting cursor (TBusyCursor). Nested cursors of one kind leave the cursor
// to the outermost one, and a cursor that some other code set is left alone.

namespace Qrbutil_ns {

class TWaitCursor {
 public:
  // processMessages: let the event loop run after the change, so the cursor shows at once.
  explicit TWaitCursor(bool processMessages = false);
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  bool processMessages_;
};

class TBusyCursor {
 public:
  explicit TBusyCursor(bool processMessages = false);
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool processMessages_;
};

}  // namespace Qrbutil_ns
