/*
 * Checks that scoped cursors reach Qt's override cursor through the installed screen cursor. A
 * QtScreenCursor becomes the object that ScreenCursor() returns while it lives, and its
 * destruction puts the former one back.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <optional>

#include "QRBUtil/WaitCursor.h"
#include "QRBUtilGui/QtScreenCursor.h"

using namespace Qrbutil_ns;

namespace {

// An empty result means no override at all, which differs from an override of any shape.
std::optional<Qt::CursorShape> Override() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  if (!cursor) return std::nullopt;
  return cursor->shape();
}

TEST(QtScreenCursorTest, ScopedCursorsShowAsTheOverrideCursor) {
  QtScreenCursor screen;
  ASSERT_EQ(&ScreenCursor(), &screen);
  {
    TBusyCursor busy(true);
    EXPECT_EQ(Override(), Qt::BusyCursor);
    {
      TWaitCursor wait(true);
      EXPECT_EQ(Override(), Qt::WaitCursor);
    }
    // Ending the inner scope clears the override although the busy cursor is still alive.
    EXPECT_EQ(Override(), std::nullopt);
  }
  EXPECT_EQ(Override(), std::nullopt);
  EXPECT_EQ(screen.GetCursor(), crDefault);
}

TEST(QtScreenCursorTest, OverridesOfOtherCodeStay) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  {
    QtScreenCursor screen;
    {
      TWaitCursor wait;
      EXPECT_EQ(Override(), Qt::WaitCursor);
    }
    EXPECT_EQ(Override(), Qt::CrossCursor);
    // Left set on purpose, so that the destructor has an override to take back.
    screen.SetCursor(crHourGlass);
  }
  // Going away takes back its own override only.
  EXPECT_EQ(Override(), Qt::CrossCursor);
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(Override(), std::nullopt);
}

TEST(QtScreenCursorTest, RemovingTheQtCursorGoesBackToTheInMemoryOne) {
  IScreenCursor* before = &ScreenCursor();
  {
    QtScreenCursor screen;
    EXPECT_NE(&ScreenCursor(), before);
  }
  EXPECT_EQ(&ScreenCursor(), before);
}

}  // namespace
