#pragma once
// A combo box bound to a property: each item carries an object number, the value is the
// selected item's number (0 without selection). Filled from an objects list, it reads the
// property; a change by the user writes it back before the configuration object is told.
#include <QComboBox>
#include <functional>

#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Qrb_ctrls {

class TQRBComboBox : public TQRBConfigurable<QComboBox> {
 public:
  using TBeforeInitEvent = std::function<void(TQRBComboBox* sender, Bo_ns::TObjectsList* sourceList)>;

  explicit TQRBComboBox(QWidget* owner = nullptr);

  std::int32_t GetValue() override;
  // Selects the item with that object number; none has it: no selection.
  void SetValue(std::int32_t value) override;

  // The user's click and change of the selection.
  void Click();
  void Change();

  // Published for the frames that fill the list themselves; the combo box never fires it.
  TBeforeInitEvent OnBeforeInit;

 protected:
  // Fills the items from the objects list (the argument), then reads the bound property.
  void DoSetConfigValue(void* argument) override;
};

}  // namespace Qrb_ctrls
