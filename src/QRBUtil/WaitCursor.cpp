#include "QRBUtil/WaitCursor.h"

#include <cstdint>
#include <thread>

#include "Platform/Dispatcher.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ScreenCursor.h"

namespace Qrbutil_ns {

namespace {

// Headless the cursor is only a number; pending work is the dispatcher's queue.
class MemoryScreenCursor : public IScreenCursor {
 public:
  std::int32_t GetCursor() const override { return cursor_; }
  void SetCursor(std::int32_t cursor) override { cursor_ = cursor; }
  void ProcessMessages() override { Platform::Dispatcher::Instance().ProcessPending(); }

 private:
  std::int32_t cursor_ = crDefault;
};

MemoryScreenCursor& MemoryCursor() {
  static MemoryScreenCursor cursor;
  return cursor;
}

IScreenCursor* installedCursor = nullptr;

std::int32_t waitNesting = 0;
std::int32_t busyNesting = 0;

// A failing event handler must not take the cursor change down with it.
void ProcessMessagesGuarded() {
  try {
    ScreenCursor().ProcessMessages();
    std::this_thread::yield();
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x4002, L"Exception caught while Application->ProcessMessages()!");
  }
}

}  // namespace

IScreenCursor& ScreenCursor() {
  return installedCursor ? *installedCursor : static_cast<IScreenCursor&>(MemoryCursor());
}

IScreenCursor* SetScreenCursor(IScreenCursor* cursor) {
  IScreenCursor* previous = installedCursor;
  installedCursor = cursor;
  return previous;
}

TWaitCursor::TWaitCursor(bool processMessages) : processMessages_(processMessages) {
  ++waitNesting;
  const std::int32_t current = ScreenCursor().GetCursor();
  if (current != crDefault && current != crAppStart) return;
  ScreenCursor().SetCursor(crHourGlass);
  if (processMessages_) ProcessMessagesGuarded();
}

TWaitCursor::~TWaitCursor() {
  const bool outermost = waitNesting-- == 1;
  if (outermost && ScreenCursor().GetCursor() == crHourGlass) {
    ScreenCursor().SetCursor(crDefault);
    if (processMessages_) ProcessMessagesGuarded();
  }
}

TBusyCursor::TBusyCursor(bool processMessages) : processMessages_(processMessages) {
  ++busyNesting;
  if (ScreenCursor().GetCursor() != crDefault) return;
  ScreenCursor().SetCursor(crAppStart);
  if (processMessages_) ProcessMessagesGuarded();
}

TBusyCursor::~TBusyCursor() {
  const bool outermost = busyNesting-- == 1;
  if (outermost && ScreenCursor().GetCursor() == crAppStart) {
    ScreenCursor().SetCursor(crDefault);
    if (processMessages_) ProcessMessagesGuarded();
  }
}

}  // namespace Qrbutil_ns
