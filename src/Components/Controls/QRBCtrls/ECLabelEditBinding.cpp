/*
 * Sits as an event filter between a QLineEdit and a label-edit provider. Focus and key events
 * become provider calls first, and for keys the provider's answer decides whether the edit sees
 * them. The edit is held by QPointer, so once it is destroyed or unbound the control's methods do
 * nothing.
 */
#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>

namespace Qrb_ctrls {

namespace {

Qrbobjedit::ILabelEditControl* BindLineEdit(Qrbobjedit::TECLabelEditGUIProvider* provider,
                                            void* control) {
  // The pointer must have been a QWidget* before it became void*; a widget that is no line edit
  // gives null, and no binding is made.
  auto* edit = qobject_cast<QLineEdit*>(static_cast<QWidget*>(control));
  return edit ? new TLabelEditBinding(provider, edit) : nullptr;
}

}  // namespace

TLabelEditBinding::TLabelEditBinding(Qrbobjedit::TECLabelEditGUIProvider* provider, QLineEdit* edit)
    : provider_(provider), edit_(edit), palette_(edit->palette()) {
  edit->installEventFilter(this);
}

TLabelEditBinding::~TLabelEditBinding() { Unbind(); }

std::wstring TLabelEditBinding::GetText() {
  return edit_ ? edit_->text().toStdWString() : std::wstring();
}

void TLabelEditBinding::SetText(const std::wstring& text) {
  if (edit_) edit_->setText(QString::fromStdWString(text));
}

void TLabelEditBinding::ShowModified(bool modified) {
  if (!edit_) return;
  // Starts from the palette saved at construction, so false restores the original look and
  // repeated calls do not add up.
  QPalette palette = palette_;
  if (modified) palette.setColor(QPalette::Base, kLabelEditModifiedColor);
  edit_->setPalette(palette);
}

void TLabelEditBinding::Unbind() {
  if (!edit_) return;
  edit_->removeEventFilter(this);
  edit_->setPalette(palette_);
  edit_ = nullptr;
}

bool TLabelEditBinding::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || !provider_) return QObject::eventFilter(watched, event);
  // A provider's handler may let go of this binding (a frame unbinding its editors when the
  // focus leaves): nothing of it is touched after that.
  const QPointer<TLabelEditBinding> alive(this);
  switch (event->type()) {
    case QEvent::FocusIn:
      provider_->OnEnter();
      if (!alive) return false;
      break;
    case QEvent::FocusOut:
      provider_->OnExit();
      if (!alive) return false;
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      std::uint16_t code = 0;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) code = Qrbobjedit::kKeyReturn;
      else if (key->key() == Qt::Key_Escape) code = Qrbobjedit::kKeyEscape;
      else if (key->key() == Qt::Key_Delete) code = Qrbobjedit::kKeyDelete;
      if (code) {
        provider_->OnKeyDown(code);
        // Only a local is read after the call, so alive needs no check here. A code that the
        // provider set to 0 keeps the key from the edit.
        return code == 0;
      }
      wchar_t character = 0;
      bool control = (key->modifiers() & Qt::ControlModifier) != 0;
      // Matched by sequence, so another paste shortcut of the platform, such as Shift+Insert, also
      // counts as 22 with control set, even with Ctrl up.
      if (key->matches(QKeySequence::Paste)) character = 22, control = true;
      else if (key->matches(QKeySequence::Cut)) character = 24, control = true;
      else if (key->key() == Qt::Key_Backspace) character = Qrbobjedit::kKeyBack;
      else if (!key->text().isEmpty()) character = static_cast<wchar_t>(key->text().at(0).unicode());
      // Keys without text, such as the arrows, go on to the edit without asking the provider.
      if (!character) break;
      provider_->OnKeyPress(character, control);
      if (!alive) return true;
      // A dropped character never reaches the edit.
      if (character == 0) return true;
      break;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void RegisterLabelEditBinding() { Qrbobjedit::RegisterLabelEditBinder(&BindLineEdit); }

}  // namespace Qrb_ctrls
