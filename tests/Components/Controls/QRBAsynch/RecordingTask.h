#pragma once
// A task that records what its hooks were asked, on which thread, and can hold a run until
// the test lets it go.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Platform/Dispatcher.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MainThreadPump.h"

namespace QrbAsynchTest {

using namespace std::chrono_literals;

using QrbTest::PumpFor;
using QrbTest::PumpUntil;

inline std::int64_t NowMs() { return Qrbinfo_ns::InfoFormatter().GetTimeMs(); }

class RecordingTask : public TQRBAsyncTaskBase {
 public:
  RecordingTask(IQRBAsyncService* service, std::wstring name = L"REC", std::int32_t kind = 1)
      : TQRBAsyncTaskBase(kind, service, std::move(name)) {}
  ~RecordingTask() override { Detach(); }

  void Prepare() override {
    ++prepares;
    Note(L"prepare");
  }
  void Execute() override {
    executeStart.store(NowMs());
    executeThread.store(std::this_thread::get_id() == mainThread ? 1 : 2);
    threadName = Platform::CurrentThreadName();
    stoppedDuringExecute = stoppedDuringExecute || IsStopped();
    ++executes;
    Note(L"execute");
    while (hold.load()) std::this_thread::sleep_for(1ms);
    if (body) body(*this);
    Note(L"execute end");
    ++executesDone;
  }
  void ProcessResult() override {
    ++results;
    resultOnMain = std::this_thread::get_id() == mainThread;
    Note(L"result");
  }
  void OnCancel() override {
    ++cancels;
    Note(L"cancel");
  }

  std::vector<std::wstring> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> prepares{0}, executes{0}, executesDone{0}, results{0}, cancels{0};
  std::atomic<std::int64_t> executeStart{0};
  std::atomic<int> executeThread{0};  // 1 main, 2 another
  std::atomic<bool> hold{false};      // a run waits while it is set
  std::function<void(RecordingTask&)> body;  // runs inside Execute (set before the start)
  std::string threadName;                    // read after the run
  bool stoppedDuringExecute = false;
  bool resultOnMain = false;

 private:
  void Note(const wchar_t* what) {
    std::lock_guard lock(mutex_);
    events_.emplace_back(what);
  }
  std::mutex mutex_;
  std::vector<std::wstring> events_;
};

}  // namespace QrbAsynchTest
