/*
 * Maps cursor codes to Qt's override cursor and, while an object lives, stands in for the screen
 * cursor installed before it, which the destructor puts back.
 */
#include "QRBUtilGui/QtScreenCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace Qrbutil_ns {

namespace {

Qt::CursorShape ShapeOf(std::int32_t cursor) {
  switch (cursor) {
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

QtScreenCursor::QtScreenCursor() { previous_ = SetScreenCursor(this); }

QtScreenCursor::~QtScreenCursor() {
  // Pops the pushed override while overriding_ still tells whether there is one; after destruction
  // nothing would take it off Qt's stack.
  SetCursor(crDefault);
  SetScreenCursor(previous_);
}

void QtScreenCursor::SetCursor(std::int32_t cursor) {
  cursor_ = cursor;
  // This object pushes at most one override cursor and takes back only that one.
  if (cursor == crDefault) {
    if (overriding_) QGuiApplication::restoreOverrideCursor();
    overriding_ = false;
    return;
  }
  if (overriding_) {
    // Swaps the top of Qt's stack instead of pushing, so one restore later is enough.
    QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
    overriding_ = true;
  }
}

void QtScreenCursor::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace Qrbutil_ns
