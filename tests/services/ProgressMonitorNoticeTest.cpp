// The application object hears of every new progress monitor.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtil/ProgressMonitor.h"
#include "services/QRBAppBase.h"
#include "support/RecordingMonitor.h"

using namespace Qrbinfo_ns;
using QrbTest::RecordingMonitor;

namespace {

using ProgressMonitorTest = QrbTest::MonitorFixture;

// No message loop runs in this test, so a notice is seen only if it is delivered inside the
// OPM_SetMonitor call itself.
TEST_F(ProgressMonitorTest, ApplicationIsToldOfEveryNewMonitorBeforeSetMonitorReturns) {
  struct Notice {
    Platform::WParam monitor;
    Platform::LParam previous;
  };
  std::vector<Notice> notices;
  auto& dispatcher = Platform::Dispatcher::Instance();
  // The handler writes to the local vector by reference and so has to be unregistered before the
  // vector goes.
  const auto id = dispatcher.RegisterReceiver(
      kOPMMonitorChangedMessage, [&](std::uint32_t, Platform::WParam w, Platform::LParam l) {
        notices.push_back({w, l});
        return Platform::LResult{1};
      });
  RecordingMonitor second;
  // Converts to the interface pointer first, because with several bases its address can differ
  // from the object's own.
  const auto addr = [](IOPMProgressMonitor* m) { return reinterpret_cast<Platform::WParam>(m); };

  // Without an application object nobody is told.
  OPM_SetMonitor(&monitor);
  EXPECT_TRUE(notices.empty());
  // Clears the monitor so that setting it again below counts as a change.
  OPM_SetMonitor(nullptr);

  {
    Qrbapp::TQRBAppBase app;
    OPM_SetMonitor(&monitor);
    OPM_SetMonitor(&monitor);  // the same one again: no notice
    OPM_SetMonitor(&second);
    OPM_SetMonitor(nullptr);
  }
  dispatcher.UnregisterReceiver(id);

  // Four calls give three notices: the first monitor after none, the second after the first, and
  // none after the second.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].monitor, addr(&monitor));
  EXPECT_EQ(notices[0].previous, 0);
  EXPECT_EQ(notices[1].monitor, addr(&second));
  EXPECT_EQ(static_cast<Platform::WParam>(notices[1].previous), addr(&monitor));
  EXPECT_EQ(notices[2].monitor, 0u);
  EXPECT_EQ(static_cast<Platform::WParam>(notices[2].previous), addr(&second));
}

}  // namespace
