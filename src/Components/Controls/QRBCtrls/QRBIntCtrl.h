#pragma once
// A bare control that only holds a number for a configuration object; it reports nothing.
#include <QWidget>

#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"

namespace Qrb_ctrls {

class TQRBIntCtrl : public TQRBConfigurable<QWidget> {
 public:
  explicit TQRBIntCtrl(QWidget* owner = nullptr) : TQRBConfigurable<QWidget>(owner) {}
  std::int32_t GetValue() override { return value_; }
  void SetValue(std::int32_t value) override { value_ = value; }

 private:
  std::int32_t value_ = 0;
};

}  // namespace Qrb_ctrls
