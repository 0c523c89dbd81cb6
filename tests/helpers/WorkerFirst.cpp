// A program whose worker thread logs and asks for the main thread before the main thread
// has touched the dispatcher; prints what each thread was told.
#include <cstdio>
#include <thread>

#include "Platform/Dispatcher.h"
#include "QRBUtil/InfoFormatter.h"

int main() {
  bool workerIsMain = true;
  std::thread worker([&] {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x10104, L"worker - first line");
    workerIsMain = Platform::Dispatcher::Instance().IsMainThread();
  });
  worker.join();
  const bool mainIsMain = Platform::Dispatcher::Instance().IsMainThread();
  std::printf("worker=%d main=%d\n", workerIsMain ? 1 : 0, mainIsMain ? 1 : 0);
  return 0;
}
