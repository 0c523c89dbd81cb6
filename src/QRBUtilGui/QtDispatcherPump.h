#pragma once
// Pumps the main-thread dispatcher from the Qt event loop: work posted from any thread wakes
// the loop through a queued Qt call that runs everything pending, so posted messages run as
// Qt events and a send from another thread returns once the main thread ran it. Modal
// dialogs keep the pump running, since their nested loops deliver the same events.
#include <memory>

class QObject;

namespace Qrbutil_ns {

class QtDispatcherPump {
 public:
  // Construct on the Qt main thread after the QApplication: makes it the dispatcher's main
  // thread, installs the wake hook and schedules what was queued before.
  QtDispatcherPump();
  // Removes the hook; work queued afterwards waits for the next pump.
  ~QtDispatcherPump();
  QtDispatcherPump(const QtDispatcherPump&) = delete;
  QtDispatcherPump& operator=(const QtDispatcherPump&) = delete;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<QObject> context_;
};

}  // namespace Qrbutil_ns
