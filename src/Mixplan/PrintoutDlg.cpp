/*
 * Lets the user tick devices of the active project and print-outs of the catalogue, and runs one
 * print job over that choice on the application's printer. The catalogue tree is built once with
 * the dialog, while the device tree, the copy count and the scale offset are set afresh by
 * FormShow on each show event. Tree nodes carry only a raw pointer in Data, from which captions
 * and the ticked choice are read back. PrintClick gathers both choices and hands them to a
 * TPrintout that lives only for the job. Printer name, copies and collation live in the shared
 * ApplicationPrinter, and the labels merely mirror them.
 */
#include "Mixplan/PrintoutDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MainFormDialogs.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/TreeObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MPConfig.h"

namespace Mixplan {

using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

namespace {

// Null when the process has no application object, so callers test the result before they read or
// save a setting.
Qrbapp::IMPConfig* PrintoutConfig() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? &app->GetConfig() : nullptr;
}

// Each step of the chain may yield null, and the first null ends it; the dialog then has no
// project and its device tree stays empty.
Mpd_ns::IMPProject* PrintoutActiveProject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IQRBMPAppBase* base = app ? app->GetMPAppBase() : nullptr;
  Mpd_ns::TMPProjectManager* manager = base ? base->GetProjManager() : nullptr;
  return manager ? manager->GetActiveProject() : nullptr;
}

// Every node below the root, in tree order.
template <class F>
void ForEachPrintNode(PVirtualNode node, F&& visit) {
  // The visitor gets a parent before its children and never the start node itself. It runs inside
  // the loop over Children, so it must leave the tree's structure unchanged.
  for (auto& child : node->Children) {
    visit(child.get());
    ForEachPrintNode(child.get(), visit);
  }
}

}  // namespace

TPrintoutDlg::TPrintoutDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PrintoutDlg"));
  setWindowTitle(QStringLiteral("Print"));
  if (owner) setFont(owner->font());
  auto* layout = new QVBoxLayout(this);

  GBDevices = new QGroupBox(QStringLiteral("Devices"), this);
  GBDevices->setObjectName(QStringLiteral("GBDevices"));
  Devices = new TVTFilterableStringTree(GBDevices);
  Devices->setObjectName(QStringLiteral("Devices"));
  Devices->setHeaderHidden(true);
  (new QVBoxLayout(GBDevices))->addWidget(Devices);
  layout->addWidget(GBDevices, 2);

  GBPrintouts = new QGroupBox(QStringLiteral("Printouts"), this);
  GBPrintouts->setObjectName(QStringLiteral("GBPrintouts"));
  Printouts = new TVTFilterableStringTree(GBPrintouts);
  Printouts->setObjectName(QStringLiteral("Printouts"));
  Printouts->setHeaderHidden(true);
  Printouts->setRootIsDecorated(false);
  Printouts->setItemsExpandable(false);
  Printouts->setIndentation(16);
  (new QVBoxLayout(GBPrintouts))->addWidget(Printouts);
  layout->addWidget(GBPrintouts, 4);

  GBPrinter = new QGroupBox(QStringLiteral("Printer Settings"), this);
  GBPrinter->setObjectName(QStringLiteral("GBPrinter"));
  auto* grid = new QGridLayout(GBPrinter);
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
  PrinterSetup = new QPushButton(QStringLiteral("&Settings ..."), GBPrinter);
  PrinterSetup->setObjectName(QStringLiteral("PrinterSetup"));
  SpedtPrinterScaleOfst = new QSpinBox(GBPrinter);
  SpedtPrinterScaleOfst->setObjectName(QStringLiteral("SpedtPrinterScaleOfst"));
  // QSpinBox clamps to this range, so a stored offset of 1500 would show, and print, as 1000.
  SpedtPrinterScaleOfst->setRange(-999, 1000);
  SpedtPrinterScaleOfst->setValue(0);
  SaveScaleOffset = new QPushButton(QStringLiteral("Save Offset"), GBPrinter);
  SaveScaleOffset->setObjectName(QStringLiteral("SaveScaleOffset"));
  PrintTestpage = new QPushButton(QStringLiteral("Print &Testpage"), GBPrinter);
  PrintTestpage->setObjectName(QStringLiteral("PrintTestpage"));
  Printer->setWordWrap(true);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Printer, 0, 1, 1, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(LblCopies, 1, 1);
  grid->addWidget(PrinterSetup, 1, 2);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Collate, 2, 1);
  grid->addWidget(LblScaleOfst, 3, 0);
  grid->addWidget(SpedtPrinterScaleOfst, 3, 1);
  grid->addWidget(SaveScaleOffset, 3, 2);
  grid->addWidget(PrintTestpage, 4, 2);
  grid->setColumnStretch(1, 1);
  layout->addWidget(GBPrinter);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Print = new QPushButton(QStringLiteral("&Print"), this);
  Print->setObjectName(QStringLiteral("Print"));
  Print->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  buttons->addWidget(Print);
  buttons->addWidget(Cancel);
  layout->addLayout(buttons);
  setFixedSize(407, 562);

  // These controls are only hidden outside developer mode. The spin box still receives the stored
  // offset in FormShow and PrintClick still passes it on, so a saved offset affects ordinary
  // users' jobs too.
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  const bool developer = app && app->GetQRBMode() > 0;
  SpedtPrinterScaleOfst->setVisible(developer);
  SaveScaleOffset->setVisible(developer);
  PrintTestpage->setVisible(developer);
  LblScaleOfst->setVisible(developer);
  LblScaleOfst->setText(QStringLiteral("Scaleoffset [\u2030]:"));

  // Captions are not stored in the nodes but fetched from the object when the tree asks for them.
  // A node whose object is missing or is no IMPObject gets an empty text.
  Devices->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int, VTControls::TVSTTextType,
                              std::wstring& text) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(NodeObject(node));
    text = object ? object->GetDescriptionText() : std::wstring();
  };
  Printouts->OnGetText = [](TVTFilterableStringTree*, PVirtualNode node, int, VTControls::TVSTTextType,
                            std::wstring& text) {
    const auto* entry = static_cast<const TPrintoutDef*>(node->Data);
    text = entry && entry->name ? entry->name : L"";
  };
  // Filled here and not in FormShow because the catalogue does not depend on the project; ticks
  // set in this tree therefore outlast a hide and show, unlike those in the device tree.
  Printouts->SetChildCount(Printouts->RootNode(), 0);
  BuildPrintoutNode(Printouts->AddChild(Printouts->RootNode()), &PrintoutCatalogue());
  Printouts->FullExpand();

  connect(Print, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(PrinterSetup, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });
  connect(PrintTestpage, &QPushButton::clicked, this, [this] { PrintTestpageClick(); });
  connect(SaveScaleOffset, &QPushButton::clicked, this, [this] { SaveScaleOffsetClick(); });
}

TPrintoutDlg::~TPrintoutDlg() = default;

// The trees and labels are filled before the base class handles the event.
void TPrintoutDlg::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Data is an untyped pointer, so the cast is right only because BuildDeviceNode stores exactly an
// IBlockObject pointer; storing a pointer to another interface of the object would break it.
// IsBlockObject then has to confirm the object, and otherwise the node counts as empty.
Bo_ns::IBlockObject* TPrintoutDlg::NodeObject(PVirtualNode node) const {
  auto* object = node ? static_cast<Bo_ns::IBlockObject*>(node->Data) : nullptr;
  return object && Bo_ns::IBlockObject::IsBlockObject(object, "TPrintoutDlg::NodeObject") ? object : nullptr;
}

// Builds the subtree of one object by recursion, adding a child node before descending into it. It
// relies on project_ being set already, which FormShow does first.
void TPrintoutDlg::BuildDeviceNode(PVirtualNode node, Bo_ns::IBlockObject* object) {
  node->Data = object;
  Mpd_ns::IGlobalData* global = project_ ? project_->GetGlobalData() : nullptr;
  // The cast brings both pointers to the same interface before comparing them. The global data
  // node is only made invisible: its children are still built, and ForEachPrintNode still passes
  // through it.
  if (global && dynamic_cast<Mpd_ns::IGlobalData*>(object) == global) Devices->SetVisibleNode(node, false);
  // A device ends the recursion even if it has tree children of its own, since whole devices are
  // what the user chooses.
  const bool device = dynamic_cast<Mpd_ns::IBaseDevice*>(object) != nullptr;
  auto* tree = device ? nullptr : dynamic_cast<Bo_ns::ITreeObject*>(object);
  const unsigned count = tree ? tree->GetTreeChildCount() : 0;
  node->TriState = count > 0;
  Devices->SetCheckType(node, 2);
  for (unsigned i = 0; i < count; ++i) BuildDeviceNode(Devices->AddChild(node), tree->GetTreeChild(i));
}

// An entry's kind has two meanings: with children it is their count and bounds the loop below,
// without children it is the kind of print-out. The node keeps the entry's address, so the entry
// must outlive the tree; the const cast only serves the untyped Data, which is read back as const.
void TPrintoutDlg::BuildPrintoutNode(PVirtualNode node, const TPrintoutDef* entry) {
  node->Data = const_cast<TPrintoutDef*>(entry);
  const bool group = entry->children != nullptr;
  node->TriState = group;
  Printouts->SetCheckType(node, 2);
  // Leaf kinds above 100 cannot be chosen here, so 100 stays selectable and 101 does not. The
  // group test matters because a group's kind is a count.
  if (!group && entry->kind > 100) node->Disabled = true;
  if (!entry->name || !*entry->name) Printouts->SetVisibleNode(node, false);
  for (std::int32_t i = 0; group && i < entry->kind; ++i)
    BuildPrintoutNode(Printouts->AddChild(node), &entry->children[i]);
}

// The order counts: the copies are reset before the labels read them back from the printer, and
// project_ is set before the device nodes are built from it.
void TPrintoutDlg::FormShow() {
  SetCopies(1);
  project_ = PrintoutActiveProject();
  RefreshPrinterLabels();
  // Drops the nodes of the previous show, whose Data may point to objects of another project, even
  // when no project is active now.
  Devices->SetChildCount(Devices->RootNode(), 0);
  if (project_ && project_->AsMPO()) {
    BuildDeviceNode(Devices->AddChild(Devices->RootNode()), project_->AsMPO()->AsBO());
    Devices->FullExpand();
  }
  if (Qrbapp::IMPConfig* config = PrintoutConfig())
    SpedtPrinterScaleOfst->setValue(config->GetPropertyManager()->GetPropertyInt32(L"PrintScaleOffset"));
}

// Touches the printer only when the number differs from its current one.
void TPrintoutDlg::SetCopies(int copies) {
  IPrintTarget& printer = ApplicationPrinter();
  if (printer.Copies() != copies) printer.SetCopies(copies);
}

int TPrintoutDlg::GetCopies() { return ApplicationPrinter().Copies(); }

void TPrintoutDlg::RefreshPrinterLabels() {
  IPrintTarget& printer = ApplicationPrinter();
  Printer->setText(QString::fromStdWString(printer.PrinterName()));
  LblCopies->setText(QString::number(GetCopies()));
  Collate->setText(printer.Collate() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Inner nodes are ticked along with their children but are no devices, so the cast keeps them out
// of the result. The order is that of the tree.
std::vector<Bo_ns::IBlockObject*> TPrintoutDlg::CheckedDevices() {
  std::vector<Bo_ns::IBlockObject*> devices;
  ForEachPrintNode(Devices->RootNode(), [&](PVirtualNode node) {
    Bo_ns::IBlockObject* object = NodeObject(node);
    if (object && node->CheckState == Qt::Checked && dynamic_cast<Mpd_ns::IBaseDevice*>(object))
      devices.push_back(object);
  });
  return devices;
}

// Leaves only: a ticked group counts through its children. Disabled leaves are left out whatever
// their check state. The entries are copied, but their names, column tables and keys still point
// into the catalogue.
std::vector<TPrintoutDef> TPrintoutDlg::CheckedPrintouts() {
  std::vector<TPrintoutDef> printouts;
  ForEachPrintNode(Printouts->RootNode(), [&](PVirtualNode node) {
    const auto* entry = static_cast<const TPrintoutDef*>(node->Data);
    if (entry && !entry->children && !node->Disabled && node->CheckState == Qt::Checked)
      printouts.push_back(*entry);
  });
  return printouts;
}

// With no device or no print-out chosen, a message appears and the dialog stays open for another
// try. Once a job has been started the dialog closes, also when the job ended in a reported
// exception.
void TPrintoutDlg::PrintClick() {
  Mpd_ns::TMPObjectVec devices(&Mpd_ns::CLSID_TBaseDevice, nullptr, 0, L"Vector", 0);
  for (Bo_ns::IBlockObject* device : CheckedDevices()) devices.InsertElem(static_cast<std::uint32_t>(-1), device, false);
  const std::vector<TPrintoutDef> printouts = CheckedPrintouts();
  if (devices.Size() == 0) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(0xA002001C, L"");
    devices.Clear();
    return;
  }
  if (printouts.empty()) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(0xA002001D, L"");
    devices.Clear();
    return;
  }
  {
    // The engine is given the address of the device vector, so this inner block destroys it before
    // the vector is cleared.
    TPrintout engine(ApplicationPrinter(), project_, &devices, printouts);
    engine.SetScaleOffset(SpedtPrinterScaleOfst->value());
    try {
      engine.Print();
    } catch (const std::exception& error) {
      // The exception text is taken as being in the local 8-bit encoding and widened for the
      // message.
      const std::wstring text = QString::fromLocal8Bit(error.what()).toStdWString();
      Qrbinfo_ns::InfoFormatter().ShowMessageID(0xA0020038, L"", text.c_str());
    }
  }
  devices.Clear();
  accept();
}

// Passes the shown copy count to the printer first, so that the system dialog starts from it; a
// label that is no number counts as 1. A target without a Qt printer gets no dialog, but the
// labels are refreshed all the same.
void TPrintoutDlg::PrinterSetupClick() {
  bool number = false;
  const int copies = LblCopies->text().toInt(&number);
  SetCopies(number ? copies : 1);
  if (QPrinter* printer = ApplicationPrinter().QtPrinter()) MainFormDialogs().ExecutePrint(this, *printer);
  RefreshPrinterLabels();
}

void TPrintoutDlg::PrintTestpageClick() {
  // The entry is made by hand, as a landscape leaf without columns or units key. Its kind of 200
  // lies above the limit of 100 for selectable catalogue leaves. The constructor without a device
  // vector is used, so no device needs to be ticked.
  const std::vector<TPrintoutDef> printouts = {{L"TestPage", 200, 0, nullptr, 1, nullptr, 0, L""}};
  TPrintout engine(ApplicationPrinter(), project_, printouts);
  engine.SetScaleOffset(SpedtPrinterScaleOfst->value());
  engine.Print();
  accept();
}

// Writes the property that FormShow reads. An offset that is not saved still applies to jobs
// started now, but the next show replaces it with the stored one.
void TPrintoutDlg::SaveScaleOffsetClick() {
  Qrbapp::IMPConfig* config = PrintoutConfig();
  if (!config) return;
  config->GetPropertyManager()->SetPropertyInt32(L"PrintScaleOffset", SpedtPrinterScaleOfst->value());
  config->Save();
}

}  // namespace Mixplan
