#include "Components/Controls/QRBCtrls/QRBCheckBox.h"

namespace Qrb_ctrls {

TQRBCheckBox::TQRBCheckBox(QWidget* owner) : TQRBConfigurable<QCheckBox>(owner) {
  // clicked comes after the box has toggled itself.
  QObject::connect(this, &QCheckBox::clicked, this, [this] { NotifyConfigObject(Qrbobjedit::kControlEventClick); });
}

}  // namespace Qrb_ctrls
