/*
 * Runs the flush callback on a thread of its own; callers and the loop share only two flags,
 * guarded by mutex_.
 */
#include "QRBUtil/InfoWatchDog.h"

#include <chrono>

#include "Platform/ThreadName.h"

namespace Qrbinfo_ns {

TQRBInfoWatchDog::TQRBInfoWatchDog(std::recursive_mutex* fileLock, FlushCallback flush)
    : fileLock_(fileLock), flush_(std::move(flush)) {
  thread_ = std::thread([this] { Execute(); });
}

TQRBInfoWatchDog::~TQRBInfoWatchDog() {
  // Terminate only sets the flag; without the notify in SetEvent the join could wait out the
  // one-second time-out.
  Terminate();
  SetEvent();
  if (thread_.joinable()) thread_.join();
}

void TQRBInfoWatchDog::SetEvent() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  wake_.notify_one();
}

void TQRBInfoWatchDog::Terminate() {
  std::lock_guard lock(mutex_);
  terminated_ = true;
}

void TQRBInfoWatchDog::Execute() {
  Platform::SetCurrentThreadName("QRBInfoWatchDog");
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Any wake, by signal or time-out, flushes.
      wake_.wait_for(lock, std::chrono::milliseconds(1000),
                     [this] { return signalled_ || terminated_; });
      // Leaving the block releases mutex_, which is not recursive and which the last DoFlush locks
      // again.
      if (terminated_) break;
    }
    DoFlush();
  }
  DoFlush();
}

void TQRBInfoWatchDog::DoFlush() {
  // Called without mutex_, so a slow write does not block SetEvent.
  if (flush_) flush_();
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

}  // namespace Qrbinfo_ns
