/*
 * Supplies the display-line controllers with two callbacks: one builds a hidden combo box for a
 * cell and wraps it in an edit link, the other reads the chosen value back out of it.
 */
#include "Mixplan/DisplayLineEditors.h"

#include <QComboBox>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/VTControls/VTEditors.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlDisplay.h"

namespace Mixplan {

void InstallDisplayLineEditors() {
  Qrbobjedit::TEditControllerDisplayLine::TEditorFactory factory;
  factory.create = [](VTControls::TVTFilterableStringTree* tree, const Bo_ns::TObjectsList& items,
                      std::int32_t value, std::shared_ptr<VTControls::IVTEditLink>& link) {
    auto* combo = new Qrb_ctrls::TQRBComboBox(tree);
    combo->setObjectName(QStringLiteral("DisplayLineEditor"));
    combo->hide();
    Bo_ns::TObjectsList copy(nullptr, L"DLE_Items");
    // SetConfigValue takes a non-const pointer and items is const, so it gets a copy.
    copy.Assign(items);
    combo->SetConfigValue(&copy);
    combo->SetValue(value);
    link = VTControls::TCustomEditLink::Create(combo);
  };
  factory.read = [](QWidget* editor, std::int32_t& value) {
    auto* combo = dynamic_cast<Qrb_ctrls::TQRBComboBox*>(editor);
    // value stays untouched when no entry is selected.
    if (!combo || combo->currentIndex() < 0) return false;
    value = combo->GetValue();
    return true;
  };
  Qrbobjedit::TEditControllerDisplayLine::SetEditorFactory(std::move(factory));
}

}  // namespace Mixplan
