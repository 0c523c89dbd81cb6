#include "QRBUtilGui/QtDispatcherPump.h"

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <mutex>

#include "Platform/Dispatcher.h"

namespace Qrbutil_ns {

// The hook may run on any thread while the pump is being destroyed; the mutex keeps the
// context object alive for the duration of each wake, and the flag folds a burst of posts
// into one queued call.
struct QtDispatcherPump::Shared {
  std::mutex mutex;
  QObject* context = nullptr;
  std::atomic<bool> scheduled{false};

  void Wake() {
    if (scheduled.exchange(true)) return;
    std::lock_guard lock(mutex);
    if (!context) {
      scheduled.store(false);
      return;
    }
    QMetaObject::invokeMethod(
        context, [this] { Run(); }, Qt::QueuedConnection);
  }

  void Run() {
    // Cleared first: work queued while these items run schedules the next pass.
    scheduled.store(false);
    Platform::Dispatcher::Instance().ProcessPending();
  }
};

QtDispatcherPump::QtDispatcherPump()
    : shared_(std::make_shared<Shared>()), context_(std::make_unique<QObject>()) {
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  dispatcher.SetMainThread();
  shared_->context = context_.get();
  std::weak_ptr<Shared> weak = shared_;
  dispatcher.SetWakeHook([weak] {
    if (auto shared = weak.lock()) shared->Wake();
  });
  if (dispatcher.PendingCount() > 0) shared_->Wake();
}

QtDispatcherPump::~QtDispatcherPump() {
  Platform::Dispatcher::Instance().SetWakeHook(nullptr);
  {
    std::lock_guard lock(shared_->mutex);
    shared_->context = nullptr;
  }
  // Deleting the context drops the queued calls that have not run yet.
  context_.reset();
}

}  // namespace Qrbutil_ns
