/*
 * Supplies the two functions behind a choice cell's drop-down list: one builds a hidden combo box
 * from the choices and wraps it in an edit link, the other reads the chosen value back. They agree
 * on the marking property and on the item data, which carries each choice's value.
 */
#include "Components/Controls/QRBVisualizers/CellChoiceEditLink.h"

#include <QComboBox>
#include <QVariant>

#include "Components/Controls/QRBObjectEditor/CellChoiceEditor.h"
#include "Components/Controls/VTControls/VTEditors.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"

namespace Qrbobjedit {

namespace {

// Marks the drop-down lists made here, so that the reader takes no other combo box.
constexpr const char* kCellChoiceEditorProperty = "qrbCellChoiceEditor";

void MakeCellChoiceComboLink(VTControls::TVTFilterableStringTree* tree, const TCellChoiceList& choices,
                             std::shared_ptr<VTControls::IVTEditLink>& editLink) {
  auto* combo = new QComboBox(tree);
  combo->hide();
  combo->setEditable(false);
  combo->setProperty(kCellChoiceEditorProperty, true);
  for (const TCellChoice& choice : choices.items)
    combo->addItem(QString::fromStdWString(choice.text), QVariant::fromValue<qlonglong>(choice.value));
  // An index at or past the item count selects nothing: with 3 items, 3 becomes -1, and the reader
  // then reports no value.
  combo->setCurrentIndex(choices.itemIndex < combo->count() ? choices.itemIndex : -1);
  editLink = VTControls::TCustomEditLink::Create(combo);
}

bool ReadCellChoiceCombo(QWidget* editor, std::int64_t& value) {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo || !combo->property(kCellChoiceEditorProperty).toBool() || combo->currentIndex() < 0) return false;
  bool ok = false;
  const qlonglong chosen = combo->currentData().toLongLong(&ok);
  // On each failure the caller's value is left as it was.
  if (!ok) return false;
  value = chosen;
  return true;
}

}  // namespace

void InstallCellChoiceEditLink() { SetCellChoiceEditorFunctions(&MakeCellChoiceComboLink, &ReadCellChoiceCombo); }

}  // namespace Qrbobjedit
