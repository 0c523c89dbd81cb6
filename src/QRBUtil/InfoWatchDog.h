#pragma once
// The log writer thread: wakes when the protocol signals pending lines, or at the latest
// after one second, and calls the flush callback; once more when it ends, so that no pending
// line is lost at shutdown.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Qrbinfo_ns {

class TQRBInfoWatchDog {
 public:
  using FlushCallback = std::function<void()>;
  // Starts the thread. The file lock is the protocol's; the thread itself does not take it
  // (the callback does).
  TQRBInfoWatchDog(std::recursive_mutex* fileLock, FlushCallback flush);
  // Terminates, wakes and joins the thread.
  ~TQRBInfoWatchDog();
  TQRBInfoWatchDog(const TQRBInfoWatchDog&) = delete;
  TQRBInfoWatchDog& operator=(const TQRBInfoWatchDog&) = delete;

  // Wakes the thread for a flush.
  void SetEvent();
  void Terminate();

 private:
  void Execute();
  void DoFlush();

  std::recursive_mutex* fileLock_;
  FlushCallback flush_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool signalled_ = true;  // manual-reset event, signalled at start
  bool terminated_ = false;
  std::thread thread_;
};

}  // namespace Qrbinfo_ns
