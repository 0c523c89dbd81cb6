/*
 * Adapts a Qt combo box to the interface the console unit controller works with. Filling, clearing
 * and selecting block the box's signals, while a choice by the user arrives through activated and
 * reaches OnChange unless an update is open. BeginUpdate and EndUpdate nest through one counter,
 * which also holds back repainting.
 */
#include "Mixplan/ConsUnitComboBox.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include "Mixplan/GuiUpdateControls.h"

namespace Mixplan {

TConsUnitComboBox::TConsUnitComboBox(QComboBox* box) : QObject(box), box_(box) {
  // Only a choice of the user runs the handler: the fill changes the index silently.
  connect(box_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (updating_ == 0 && OnChange) OnChange(index);
  });
}

TConsUnitComboBox::~TConsUnitComboBox() { OnChange = nullptr; }

void TConsUnitComboBox::BeginUpdate() {
  ++updating_;
  box_->setUpdatesEnabled(false);
}

void TConsUnitComboBox::EndUpdate() {
  // A surplus EndUpdate leaves the counter at zero instead of taking it below, where the test for
  // zero would fail and the box would stay frozen. With two BeginUpdate calls, painting returns at
  // the second EndUpdate.
  if (updating_ > 0) --updating_;
  if (updating_ == 0) box_->setUpdatesEnabled(true);
}

void TConsUnitComboBox::Clear() {
  const QSignalBlocker blocker(box_);
  box_->clear();
  box_->setPlaceholderText(QString());
}

void TConsUnitComboBox::AddItem(const std::wstring& text, std::intptr_t object) {
  const QSignalBlocker blocker(box_);
  box_->addItem(QString::fromStdWString(text), QVariant::fromValue<qlonglong>(static_cast<qlonglong>(object)));
}

std::int32_t TConsUnitComboBox::GetCount() { return box_->count(); }

std::intptr_t TConsUnitComboBox::GetItemObject(std::int32_t index) {
  // An index outside the list, such as -1 for no selection, gives an invalid variant and so 0.
  return static_cast<std::intptr_t>(box_->itemData(index).toLongLong());
}

std::wstring TConsUnitComboBox::GetItemText(std::int32_t index) { return box_->itemText(index).toStdWString(); }

void TConsUnitComboBox::SetItemIndex(std::int32_t index) {
  const QSignalBlocker blocker(box_);
  box_->setCurrentIndex(index);
}

std::int32_t TConsUnitComboBox::GetItemIndex() { return box_->currentIndex(); }

void TConsUnitComboBox::SetText(const std::wstring& text) {
  // Shown while no item is selected.
  box_->setPlaceholderText(QString::fromStdWString(text));
}

void TConsUnitComboBox::SetEnabled(bool enabled) { box_->setEnabled(enabled); }

bool TConsUnitComboBox::IsEnabled() { return box_->isEnabled(); }

void TConsUnitComboBox::AdjustDropDownWidth() { Qrbobjedit::AdjustComboDropDownWidth(box_); }

}  // namespace Mixplan
