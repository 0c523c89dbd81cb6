/*
 * Lets the object groups' controller ask for a colour through the program's dialog, swapping red
 * and blue both ways.
 */
#include "Mixplan/ObjGroupsColorDialog.h"

#include <QApplication>

#include "Mixplan/MainFormDialogs.h"
#include "QRBMPLogic/Ctrlobjgroups.h"

namespace Mixplan {

namespace {

// Group colours are stored as 0x00BBGGRR; the program's colour dialog takes 0x00RRGGBB.
class TObjGroupsColorDialog final : public Qrbobjedit::IQRBColorChooser {
 public:
  bool ChooseColor(std::int32_t& color) override {
    const auto bgr = static_cast<std::uint32_t>(color);
    // Stored 0x00112233 goes in as 0x00332211; the top byte is dropped.
    std::uint32_t rgb = ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
    // When this returns false, the caller's color is left untouched.
    if (!MainFormDialogs().ExecuteColor(QApplication::activeWindow(), rgb)) return false;
    color = static_cast<std::int32_t>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
    return true;
  }
};

}  // namespace

void InstallObjGroupsColorDialog() {
  // Static, because the pointer registered below must outlive this call.
  static TObjGroupsColorDialog dialog;
  // A chooser set earlier stays, so repeated calls change nothing.
  if (!Qrbobjedit::GetObjGroupsColorChooser()) Qrbobjedit::SetObjGroupsColorChooser(&dialog);
}

}  // namespace Mixplan
