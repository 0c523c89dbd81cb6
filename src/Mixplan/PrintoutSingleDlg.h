#pragma once
// The "Print" dialog of one console module: the printer's settings and, in developer mode, the
// scale offset. Print hands the module and the print-out records to the engine's single-module
// run and closes the dialog.
#include <QDialog>
#include <vector>

#include "Mixplan/Printout.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Mpd_ns {
class IIOUnit;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan {

class TPrintoutSingleDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintoutSingleDlg(QWidget* owner);
  ~TPrintoutSingleDlg() override;

  QPushButton* Print;
  QPushButton* Cancel;
  QGroupBox* GBPrinter;
  QLabel* Label1;
  QLabel* Printer;
  QLabel* Label2;
  QLabel* LblCopies;
  QLabel* Label3;
  QLabel* Collate;
  QLabel* LblScaleOfst;
  QPushButton* PrinterSetup;
  QSpinBox* SpedtPrinterScaleOfst;

  void FormShow();
  void PrinterSetupClick();
  void PrintClick();

  // The printer's copies; setting them takes the application's printer into the dialog.
  void SetCopies(int copies);
  int GetCopies();

  // Written by the caller before it shows the dialog.
  Mpd_ns::IIOUnit* Module = nullptr;
  std::vector<TPrintoutDef> Printouts;

  IPrintTarget* PrinterTarget() const { return printer_; }
  Mpd_ns::IMPProject* Project() const { return project_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RefreshPrinterLabels();

  IPrintTarget* printer_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
};

}  // namespace Mixplan
