#pragma once
// TUnitListFrm: the selection window "I/O Units in project" that lists the project's I/O units
// in the units tree; "Select" is offered only while a unit is selected. The main window makes
// it once at start-up and it is freed with the remaining windows at the end.
#include <QDialog>

class QPushButton;

namespace Unitslink_ns {
class TQRBUnitsTree;
struct TUnitTreeNodeData;
}

namespace Mixplan {

class TUnitListFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TUnitListFrm(QWidget* owner = nullptr);
  ~TUnitListFrm() override;

  Unitslink_ns::TQRBUnitsTree* UnitsTree() const { return unitsTree_; }
  QPushButton* SelectButton() const { return btnSelect_; }
  // The tree's selection callback.
  void UnitsTreeChange(Unitslink_ns::TQRBUnitsTree* tree, Unitslink_ns::TUnitTreeNodeData* data);

 private:
  Unitslink_ns::TQRBUnitsTree* unitsTree_ = nullptr;
  QPushButton* btnSelect_ = nullptr;
};

// The unit list window of the process, null before it is made and after it has gone.
TUnitListFrm* GetUnitListFrm();
TUnitListFrm* CreateUnitListFrm();
void DestroyUnitListFrm();

}  // namespace Mixplan
