#include "Mixplan/QRBEditField.h"

#include <QKeyEvent>

namespace Qrbobjedit {

bool TQRBEditField::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      event->ignore();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TQRBEditField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    event->ignore();
    return;
  }
  if (onKey && onKey(event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TQRBEditField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (onEnter) onEnter();
}

void TQRBEditField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (onExit) onExit();
}

}  // namespace Qrbobjedit
