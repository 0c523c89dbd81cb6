/*
 * Binds a line edit to a 32-bit number: the text is parsed afresh at each read, and every change
 * of it or click is passed on to the configuration object.
 */
#include "Components/Controls/QRBCtrls/QRBEdit.h"

#include <QMouseEvent>
#include <limits>

#include "Platform/Format.h"

namespace Qrb_ctrls {

bool ParseDecimalInt32(const std::wstring& text, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size()) return false;
  std::int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    number = number * 10 + (text[i] - L'0');
    // The limit is one above the maximum so that -2147483648 gets through; testing after each
    // digit keeps number from overflowing on long texts.
    if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

TQRBEdit::TQRBEdit(QWidget* owner) : TQRBConfigurable<QLineEdit>(owner) {
  // textChanged also fires for setText, so SetValue reports a change too when the text differs.
  QObject::connect(this, &QLineEdit::textChanged, this,
                   [this] { NotifyConfigObject(Qrbobjedit::kControlEventChange); });
}

std::int32_t TQRBEdit::GetValue() {
  std::int32_t value = 0;
  return ParseDecimalInt32(text().toStdWString(), value) ? value : 0;
}

void TQRBEdit::SetValue(std::int32_t value) { setText(QString::fromStdWString(Platform::FormatW(L"%d", value))); }

void TQRBEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // Releasing outside the field after a drag is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    NotifyConfigObject(Qrbobjedit::kControlEventClick);
}

}  // namespace Qrb_ctrls
