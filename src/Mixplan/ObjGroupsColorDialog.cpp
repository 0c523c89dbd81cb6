#include "Mixplan/ObjGroupsColorDialog.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>

#include "QRBMPLogic/Ctrlobjgroups.h"

namespace Mixplan {

namespace {

// Group colours are stored as 0x00BBGGRR.
class TObjGroupsColorDialog final : public Qrbobjedit::IQRBColorChooser {
 public:
  bool ChooseColor(std::int32_t& color) override {
    const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(), QStringLiteral("Color"));
    if (!chosen.isValid()) return false;
    color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
  }
};

}  // namespace

void InstallObjGroupsColorDialog() {
  static TObjGroupsColorDialog dialog;
  if (!Qrbobjedit::GetObjGroupsColorChooser()) Qrbobjedit::SetObjGroupsColorChooser(&dialog);
}

}  // namespace Mixplan
