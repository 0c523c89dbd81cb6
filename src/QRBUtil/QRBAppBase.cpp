#include "QRBUtil/QRBAppBase.h"

#include <atomic>

namespace {
// Read from any thread (the progress monitor, UID look-ups); only the constructor and the
// destructor of the application object write it.
std::atomic<IQRBApp*> g_processApp{nullptr};
}  // namespace

TQRBAppBase::TQRBAppBase(std::int32_t qrbMode) : qrbMode_(qrbMode) {
  IQRBApp* expected = nullptr;
  g_processApp.compare_exchange_strong(expected, this);
}

TQRBAppBase::~TQRBAppBase() {
  IQRBApp* expected = this;
  g_processApp.compare_exchange_strong(expected, nullptr);
}

Platform::Dispatcher& TQRBAppBase::GetDispatcher() { return Platform::Dispatcher::Instance(); }

Platform::LResult TQRBAppBase::SendMessage(std::uint32_t message, Platform::WParam wParam,
                                           Platform::LParam lParam) {
  return GetDispatcher().SendMessage(message, wParam, lParam);
}

void TQRBAppBase::PostMessage(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  GetDispatcher().PostMessage(message, wParam, lParam);
}

IQRBApp* GetProcessQRBApp() { return g_processApp.load(std::memory_order_acquire); }
