/*
 * Moves an object number between a combo box and a bound property. A configuration value refills
 * the items and selects the property's current number; a user's choice goes through Click and
 * Change, which stores the number before its notification. Both directions need a property manager
 * and a non-empty property name, else the property is left alone.
 */
#include "Components/Controls/QRBCtrls/QRBComboBox.h"

#include "QRBData/ObjectsList.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrb_ctrls {

namespace {

// Holds the item list's painting for a refill, also when the refill throws.
class TComboUpdate {
 public:
  // Remembers the earlier state, so a refill while painting is already held does not switch it
  // back on.
  explicit TComboUpdate(QComboBox* combo) : combo_(combo), wasEnabled_(combo->updatesEnabled()) {
    combo_->setUpdatesEnabled(false);
  }
  ~TComboUpdate() { combo_->setUpdatesEnabled(wasEnabled_); }
  TComboUpdate(const TComboUpdate&) = delete;
  TComboUpdate& operator=(const TComboUpdate&) = delete;

 private:
  QComboBox* combo_;
  bool wasEnabled_;
};

}  // namespace

TQRBComboBox::TQRBComboBox(QWidget* owner) : TQRBConfigurable<QComboBox>(owner) {
  // activated comes only from the user, after the selection moved.
  QObject::connect(this, &QComboBox::activated, this, [this](int) {
    Click();
    Change();
  });
}

std::int32_t TQRBComboBox::GetValue() {
  const int index = currentIndex();
  return index < 0 ? 0 : itemData(index).toInt();
}

// An unknown number gives index -1 from findData, which clears the selection; GetValue then
// returns 0.
void TQRBComboBox::SetValue(std::int32_t value) { setCurrentIndex(findData(value)); }

void TQRBComboBox::Click() { NotifyConfigObject(Qrbobjedit::kControlEventClick); }

void TQRBComboBox::Change() {
  if (!GetConfigObject()) return;
  const std::wstring property = GetActionProperty();
  if (Bo_ns::IQRBPropertyManager* manager = DataPropertyManager(); manager && !property.empty())
    manager->SetPropertyInt32(property, GetValue());
  NotifyConfigObject(Qrbobjedit::kControlEventChange);
}

void TQRBComboBox::DoSetConfigValue(void* argument) {
  auto* list = static_cast<Bo_ns::TObjectsList*>(argument);
  // Null keeps the present items and only rereads the property. Neither clear nor SetValue emits
  // activated, so a refill writes nothing back.
  if (list) {
    TComboUpdate update(this);
    clear();
    for (std::uint32_t i = 0; i < list->Count(); ++i) {
      const Bo_ns::TListObject& item = list->GetItemConst(i);
      addItem(QString::fromWCharArray(item.GetCaption()), item.GetValue());
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x20005, L"Item %s = %d", item.GetCaption(), item.GetValue());
    }
  }
  const std::wstring property = GetActionProperty();
  if (Bo_ns::IQRBPropertyManager* manager = DataPropertyManager(); manager && !property.empty())
    SetValue(manager->GetPropertyInt32(property));
}

}  // namespace Qrb_ctrls
