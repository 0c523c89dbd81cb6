/*
 * Builds a modal-style picker around the units tree and keeps its single process-wide instance
 * behind three functions. The tree reports a node change through a callback, which decides whether
 * the select button is enabled, and the buttons close the dialog with distinct results.
 */
#include "Mixplan/UnitListFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"

namespace Mixplan {

namespace {
TUnitListFrm* unitListFrm = nullptr;
}

TUnitListFrm* GetUnitListFrm() { return unitListFrm; }

// A second call returns the existing dialog, so repeated creation neither leaks nor replaces it.
TUnitListFrm* CreateUnitListFrm() {
  if (!unitListFrm) unitListFrm = new TUnitListFrm(nullptr);
  return unitListFrm;
}

void DestroyUnitListFrm() {
  delete unitListFrm;
  unitListFrm = nullptr;
}

TUnitListFrm::TUnitListFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("UnitListFrm"));
  setWindowTitle(QStringLiteral("I/O Units in project"));
  auto* layout = new QVBoxLayout(this);
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Layout = new QVBoxLayout(panel1);
  panel1Layout->setContentsMargins(4, 4, 4, 4);
  unitsTree_ = new Unitslink_ns::TQRBUnitsTree(this);
  unitsTree_->setParent(panel1);
  panel1Layout->addWidget(unitsTree_);
  unitsTree_->FOnNodeChange = [this](Unitslink_ns::TQRBUnitsTree* tree,
                                     Unitslink_ns::TUnitTreeNodeData* data) {
    UnitsTreeChange(tree, data);
  };
  layout->addWidget(panel1, 1);
  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* buttons = new QHBoxLayout(panel2);
  buttons->setContentsMargins(4, 0, 4, 4);
  buttons->addStretch(1);
  btnSelect_ = new QPushButton(QStringLiteral("Select"), panel2);
  btnSelect_->setObjectName(QStringLiteral("btnSelect"));
  btnSelect_->setEnabled(false);
  // Select ends with 1, which equals QDialog::Accepted, and Cancel with 2, while Escape gives 0; a
  // caller should test for 1.
  connect(btnSelect_, &QPushButton::clicked, this, [this] { done(1); });
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel2);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  buttons->addWidget(btnSelect_);
  buttons->addWidget(cancel);
  layout->addWidget(panel2);
  resize(280, 510);
}

TUnitListFrm::~TUnitListFrm() {
  // The callback is cut first, so the tree's teardown cannot call into the dialog while it is
  // being destroyed.
  unitsTree_->FOnNodeChange = nullptr;
  delete unitsTree_;
  unitsTree_ = nullptr;
  if (unitListFrm == this) unitListFrm = nullptr;
}

void TUnitListFrm::UnitsTreeChange(Unitslink_ns::TQRBUnitsTree*,
                                   Unitslink_ns::TUnitTreeNodeData* data) {
  // A cleared selection arrives as null data and disables the button.
  btnSelect_->setEnabled(data && data->Kind == Unitslink_ns::utnk_Unit);
}

}  // namespace Mixplan
