#pragma once
// A check box bound to a property: its value is 1 when checked, else 0; a click is told to the
// configuration object.
#include <QCheckBox>

#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"

namespace Qrb_ctrls {

class TQRBCheckBox : public TQRBConfigurable<QCheckBox> {
 public:
  explicit TQRBCheckBox(QWidget* owner = nullptr);
  std::int32_t GetValue() override { return isChecked() ? 1 : 0; }
  // Checked for any value but 0.
  void SetValue(std::int32_t value) override { setChecked(value != 0); }
};

}  // namespace Qrb_ctrls
