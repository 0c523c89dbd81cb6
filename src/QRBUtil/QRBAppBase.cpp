#include <atomic>

#include "QRBUtil/IQRBApp.h"

// The process-wide pointer sits with the utilities, the lowest library that reads it.
namespace {
// Read from any thread (the progress monitor, UID look-ups); only the constructor and the
// destructor of the application object write it.
std::atomic<Qrbapp::IQRBApp*> g_processApp{nullptr};
}  // namespace

extern "C" Qrbapp::IQRBApp* GetProcessQRBApp() {
  return g_processApp.load(std::memory_order_acquire);
}

namespace Qrbapp {
bool ExchangeProcessQRBApp(IQRBApp* expected, IQRBApp* app) {
  return g_processApp.compare_exchange_strong(expected, app, std::memory_order_acq_rel);
}
}  // namespace Qrbapp
