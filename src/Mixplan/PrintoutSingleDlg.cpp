/*
 * Shows a small print dialog for one module: the printer's name, copies and collation, and in
 * developer mode a scale offset. Each show resets the copies to 1, looks up the active project and
 * fills the labels, so the constructor only builds and connects the widgets. The settings button
 * passes the copies label's number to the printer, runs the system's print dialog on it and reads
 * the labels back. Print builds an engine on the same printer, gives it the offset and has it
 * print Module, which must be set beforehand.
 */
#include "Mixplan/PrintoutSingleDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "Mixplan/MP5App.h"
#include "Mixplan/MainFormDialogs.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

// Used both for a missing module and for an exception during printing; the text passed along tells
// them apart.
constexpr std::uint32_t kSinglePrintErrorMsg = 0xA0020038;

::Mpd_ns::IMPProject* SinglePrintActiveProject() {
  ::Mpd_ns::IQrbMP5App* app = ::Mpd_ns::GetProcessMP5App();
  ::Mpd_ns::IQRBMPAppBase* base = app ? app->GetMPAppBase() : nullptr;
  ::Mpd_ns::TMPProjectManager* manager = base ? base->GetProjManager() : nullptr;
  // Null when the application, its base or the project manager is missing, as well as when no
  // project is active.
  return manager ? manager->GetActiveProject() : nullptr;
}

}  // namespace

TPrintoutSingleDlg::TPrintoutSingleDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PrintoutSingleDlg"));
  setWindowTitle(QStringLiteral("Print"));
  if (owner) setFont(owner->font());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);

  GBPrinter = new QGroupBox(QStringLiteral("Printer Settings"), this);
  GBPrinter->setObjectName(QStringLiteral("GBPrinter"));
  auto* grid = new QGridLayout(GBPrinter);
  grid->setContentsMargins(8, 4, 8, 4);
  grid->setVerticalSpacing(2);
  const auto label = [this](const char* name, const QString& text) {
    auto* made = new QLabel(text, GBPrinter);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  Label1 = label("Label1", QStringLiteral("Printer:"));
  Printer = label("Printer", QString());
  Label2 = label("Label2", QStringLiteral("Copies:"));
  LblCopies = label("LblCopies", QString());
  Label3 = label("Label3", QStringLiteral("Collate:"));
  Collate = label("Collate", QString());
  LblScaleOfst = label("LblScaleOfst", QString());
  PrinterSetup = new QPushButton(QStringLiteral("Settings ..."), GBPrinter);
  PrinterSetup->setObjectName(QStringLiteral("PrinterSetup"));
  SpedtPrinterScaleOfst = new QSpinBox(GBPrinter);
  SpedtPrinterScaleOfst->setObjectName(QStringLiteral("SpedtPrinterScaleOfst"));
  SpedtPrinterScaleOfst->setRange(-999, 1000);
  // In per mille, so 15 is 1.5 %. PrintClick passes the value on even while the box is hidden
  // outside developer mode.
  SpedtPrinterScaleOfst->setValue(15);
  Printer->setMinimumWidth(180);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Printer, 0, 1, 1, 3);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(LblCopies, 1, 1);
  grid->addWidget(LblScaleOfst, 1, 2);
  grid->addWidget(SpedtPrinterScaleOfst, 1, 3);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Collate, 2, 1);
  grid->addWidget(PrinterSetup, 2, 3);
  grid->setColumnStretch(1, 1);
  layout->addWidget(GBPrinter);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Print = new QPushButton(QStringLiteral("Print"), this);
  Print->setObjectName(QStringLiteral("Print"));
  Print->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  buttons->addWidget(Print);
  buttons->addWidget(Cancel);
  layout->addLayout(buttons);
  setFixedSize(401, 142);

  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  // Without an application object the offset controls stay hidden.
  const bool developer = app && app->GetQRBMode() > 0;
  SpedtPrinterScaleOfst->setVisible(developer);
  LblScaleOfst->setVisible(developer);
  LblScaleOfst->setText(QStringLiteral("Scaleoffset [\u2030]:"));

  connect(Print, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(PrinterSetup, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });
}

TPrintoutSingleDlg::~TPrintoutSingleDlg() = default;

void TPrintoutSingleDlg::showEvent(QShowEvent* event) {
  // Runs before the base handler so that the labels are filled when the dialog appears.
  FormShow();
  QDialog::showEvent(event);
}

// Also binds printer_ to the application's printer, which is why FormShow and PrinterSetupClick
// call it before they use the printer.
void TPrintoutSingleDlg::SetCopies(int copies) {
  printer_ = &ApplicationPrinter();
  // Every target of the program takes a number of copies.
  printer_->SetCopies(copies);
}

int TPrintoutSingleDlg::GetCopies() { return printer_ ? printer_->Copies() : ApplicationPrinter().Copies(); }

void TPrintoutSingleDlg::RefreshPrinterLabels() {
  IPrintTarget& printer = printer_ ? *printer_ : ApplicationPrinter();
  Printer->setText(QString::fromStdWString(printer.PrinterName()));
  LblCopies->setText(QString::number(GetCopies()));
  Collate->setText(printer.Collate() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void TPrintoutSingleDlg::FormShow() {
  // Has to come before RefreshPrinterLabels, which shows the number of copies set here.
  SetCopies(1);
  project_ = SinglePrintActiveProject();
  RefreshPrinterLabels();
}

void TPrintoutSingleDlg::PrinterSetupClick() {
  bool number = false;
  const int copies = LblCopies->text().toInt(&number);
  // Text that is not a number counts as one copy.
  SetCopies(number ? copies : 1);
  // A target without a QPrinter has no settings dialog to show; the labels are refreshed all the
  // same.
  if (QPrinter* printer = printer_->QtPrinter()) MainFormDialogs().ExecutePrint(this, *printer);
  RefreshPrinterLabels();
}

void TPrintoutSingleDlg::PrintClick() {
  ::Mpd_ns::TMPObjectVec devices(&::Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  try {
    // The engine receives the address of devices, which stays empty because the module is handed
    // over directly. The engine ends with the try block, before the vector is cleared.
    TPrintout engine(printer_ ? *printer_ : ApplicationPrinter(), project_, &devices, Printouts);
    // Must precede the print call for the offset to affect its pages.
    engine.SetScaleOffset(SpedtPrinterScaleOfst->value());
    if (Module) engine.PrintSingleModule(Module);
    else Qrbinfo_ns::InfoFormatter().ShowMessageID(kSinglePrintErrorMsg, L"", L"No module set to print!");
  } catch (const std::exception& error) {
    const std::wstring text = QString::fromLocal8Bit(error.what()).toStdWString();
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kSinglePrintErrorMsg, L"", text.c_str());
  }
  devices.Clear();
  // The dialog closes as accepted even when a message was shown instead of a print-out, so the
  // result code doesn't tell whether anything was printed.
  accept();
}

}  // namespace Mixplan
