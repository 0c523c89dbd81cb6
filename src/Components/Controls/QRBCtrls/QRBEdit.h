#pragma once
// An edit field bound to a property: its value is the text as a decimal number, 0 when the
// text is not wholly one; a click and each change of the text are told to the configuration
// object.
#include <QLineEdit>
#include <string>

#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"

namespace Qrb_ctrls {

// The text as a signed 32-bit decimal number with an optional sign; false for anything else
// (blanks, letters, an empty text, a number out of range).
bool ParseDecimalInt32(const std::wstring& text, std::int32_t& value);

class TQRBEdit : public TQRBConfigurable<QLineEdit> {
 public:
  explicit TQRBEdit(QWidget* owner = nullptr);
  std::int32_t GetValue() override;
  void SetValue(std::int32_t value) override;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace Qrb_ctrls
