#pragma once
// The one-line field of the text and number editors: a line edit whose editor sees each key
// before the field does, and hears when the focus enters or leaves it. Ctrl+Z and Ctrl+Y are
// left to the program's Undo and Redo: the field keeps no undo of its own.
#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace Qrbobjedit {

class TQRBEditField : public QLineEdit {
 public:
  explicit TQRBEditField(QWidget* parent) : QLineEdit(parent) {}

  // Answers true to swallow the key.
  std::function<bool(QKeyEvent*)> onKey;
  std::function<void()> onEnter;
  std::function<void()> onExit;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace Qrbobjedit
