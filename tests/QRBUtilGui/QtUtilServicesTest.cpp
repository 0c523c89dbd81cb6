/*
 * Checks that one services object installs the message box presenter, the screen cursor and a
 * working dispatcher pump, and that its destruction takes back the presenter and the cursor.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "Platform/Dispatcher.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/ScreenCursor.h"
#include "QRBUtilGui/QtUtilServices.h"

namespace {

TEST(QtUtilServicesTest, InstallsPresenterCursorAndPumpForItsLifetime) {
  Qrbutil_ns::IScreenCursor* headlessCursor = &Qrbutil_ns::ScreenCursor();
  ASSERT_EQ(Qrbinfo_ns::GetMessageBoxPresenter(), nullptr);
  {
    Qrbutil_ns::QtUtilServices services;
    EXPECT_NE(Qrbinfo_ns::GetMessageBoxPresenter(), nullptr);
    EXPECT_NE(&Qrbutil_ns::ScreenCursor(), headlessCursor);
    bool ran = false;
    std::thread worker([&] { Platform::Dispatcher::Instance().Post([&] { ran = true; }); });
    worker.join();
    // The closure runs on this thread within the wait, so a plain bool is enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
  }
  EXPECT_EQ(Qrbinfo_ns::GetMessageBoxPresenter(), nullptr);
  EXPECT_EQ(&Qrbutil_ns::ScreenCursor(), headlessCursor);
}

}  // namespace
