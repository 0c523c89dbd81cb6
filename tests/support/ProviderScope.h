#pragma once
// Starts the object framework and the data-objects provider for one test, with this thread as
// the main thread that answers UID look-ups, and ends both again.
#include "Platform/Dispatcher.h"
#include "QRBData/DataObjectsProvider.h"
#include "support/TestObjects.h"

namespace QrbTest {

struct TProviderScope {
  TFrameworkScope framework;
  TProviderScope() {
    Platform::Dispatcher::Instance().SetMainThread();
    Bo_ns::InitQRBDataObjects();
  }
  ~TProviderScope() { Bo_ns::DeinitQRBDataObjects(); }
  TProviderScope(const TProviderScope&) = delete;
  TProviderScope& operator=(const TProviderScope&) = delete;
  Bo_ns::TQRBDataObjectsProvider& Provider() { return *Bo_ns::FindQRBDataObjectsProvider(); }
};

}  // namespace QrbTest
