#pragma once
// The "Print" dialog: the devices of the active project and the catalogue of print-outs, each
// a tree of check boxes, the printer's settings and, in developer mode, the printer's scale
// offset with its test page. Print hands the ticked devices and print-outs to the engine.
#include <QDialog>
#include <vector>

#include "Mixplan/Printout.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace VTControls {
class TVTFilterableStringTree;
struct TVirtualNode;
}  // namespace VTControls
namespace Bo_ns {
class IBlockObject;
}

namespace Mixplan {

class TPrintoutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintoutDlg(QWidget* owner);
  ~TPrintoutDlg() override;

  QPushButton* Print;
  QPushButton* Cancel;
  QGroupBox* GBDevices;
  VTControls::TVTFilterableStringTree* Devices;
  QGroupBox* GBPrintouts;
  VTControls::TVTFilterableStringTree* Printouts;
  QGroupBox* GBPrinter;
  QLabel* Label1;
  QLabel* Printer;
  QLabel* Label2;
  QLabel* LblCopies;
  QLabel* Label3;
  QLabel* Collate;
  QPushButton* PrinterSetup;
  QLabel* LblScaleOfst;
  QSpinBox* SpedtPrinterScaleOfst;
  QPushButton* SaveScaleOffset;
  QPushButton* PrintTestpage;

  void FormShow();
  void PrintClick();
  void PrinterSetupClick();
  void PrintTestpageClick();
  void SaveScaleOffsetClick();

  // The ticked devices in tree order and the ticked print-outs in catalogue order.
  std::vector<Bo_ns::IBlockObject*> CheckedDevices();
  std::vector<TPrintoutDef> CheckedPrintouts();
  // The block object of a devices-tree node, null when it is gone.
  Bo_ns::IBlockObject* NodeObject(VTControls::TVirtualNode* node) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetCopies(int copies);
  int GetCopies();
  void RefreshPrinterLabels();
  void BuildDeviceNode(VTControls::TVirtualNode* node, Bo_ns::IBlockObject* object);
  void BuildPrintoutNode(VTControls::TVirtualNode* node, const TPrintoutDef* entry);

  Mpd_ns::IMPProject* project_ = nullptr;
};

}  // namespace Mixplan
