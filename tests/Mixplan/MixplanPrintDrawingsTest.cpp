// The hardware drawings and key labels in the running program: a saved project with a cabled
// network device whose fader module carries a labelled key is reopened; Project > Print ...
// with the "Console" print-outs and the pin description writes PDF files and pages; the
// console frame's "Print module layout..." and "Print key labels..." print the selected
// module through the single-module dialog, and its Cancel prints nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PrintoutDlg.h"
#include "Mixplan/PrintoutSingleDlg.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TConsoleNetFrm;
using Mixplan::TMPMainForm;
using Mixplan::TPrintoutDlg;
using Mixplan::TPrintoutSingleDlg;
using VTControls::PVirtualNode;

// Answers the system print dialog by accepting it. With a path set, the printer is redirected to
// that PDF file; with an empty path it is left as it came. The tests pass the object to nothing,
// so constructing it puts it in use, and it has to live through the program runs it serves.
class PdDialogs : public QrbTest::ScriptedDialogs {
 public:
  bool ExecutePrint(QWidget*, QPrinter& printer) override {
    if (!pdf.empty()) printer.setOutputFileName(QString::fromStdWString(pdf));
    return true;
  }
  std::wstring pdf;
};

// Installs a print target for the lifetime of the scope and puts the previous one back on
// destruction. The target is held by plain pointer, so declare it before the scope: locals are
// destroyed in reverse order and the target must still exist when it is taken out.
struct PdPrinterScope {
  explicit PdPrinterScope(Mixplan::IPrintTarget* printer) : previous(Mixplan::SetApplicationPrinter(printer)) {}
  ~PdPrinterScope() { Mixplan::SetApplicationPrinter(previous); }
  Mixplan::IPrintTarget* previous;
};

// Recognises the sample network device by its I/O unit 20, trying the numbers 0 to 255. Without an
// active project the loop does not start and the result is null.
Mpd_ns::IBaseDevice* PdDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// A null unit gives a null key, so callers can assert on the result; any other unit must be a key
// carrier.
Mpd_ns::IKey* PdFirstKey(Mpd_ns::IIOUnit* unit) { return unit ? unit->AsKeyCarrier()->GetKeyByID(1) : nullptr; }

// A null key reads as empty text, so a comparison with "ON AIR" fails as an expectation and does
// not crash.
std::wstring PdLabel(Mpd_ns::IKey* key) {
  return key ? key->AsMPO()->AsPM()->GetPropertyValueText(L"Label", 0, std::wstring()) : std::wstring();
}

// Searches depth first and returns the first node with exactly this text; the parent's own text is
// not compared. The tree keeps ownership of the node.
PVirtualNode PdNode(VTControls::TVTFilterableStringTree* tree, PVirtualNode parent, const std::wstring& text) {
  for (auto& child : parent->Children) {
    if (tree->Text(child.get(), -1) == text) return child.get();
    if (PVirtualNode found = PdNode(tree, child.get(), text)) return found;
  }
  return nullptr;
}

// Goes through the model, as a click on the box would, so that ticking a group also reaches its
// leaves. A failed assertion leaves this helper but not its caller.
void PdTick(VTControls::TVTFilterableStringTree* tree, PVirtualNode node) {
  ASSERT_NE(node, nullptr);
  tree->NodeModel()->setData(tree->IndexOf(node), Qt::Checked, Qt::CheckStateRole);
}

// Project > Print ... with the device, the "Console" group and the pin description ticked.
void PdPrintConsole(TMPMainForm& form, bool setup) {
  bool ran = false;
  // Queued before trigger() because the dialog keeps that call from returning: the timer fires in
  // the dialog's own event loop. The locals captured by reference are still alive then.
  QTimer::singleShot(0, &form, [&] {
    TPrintoutDlg* dialog = form.PrintoutDlg();
    if (!dialog || !dialog->isVisible()) return;
    ran = true;
    // Reaches PdDialogs::ExecutePrint, which picks the PDF file. With a recording target installed
    // this step is not needed.
    if (setup) QTest::mouseClick(dialog->PrinterSetup, Qt::LeftButton);
    // The group brings in its three leaves: layout overview, modules layout and key labels. With
    // the pin description ticked next, a run yields four jobs.
    PdTick(dialog->Printouts, PdNode(dialog->Printouts, dialog->Printouts->RootNode(), L"Console"));
    PdTick(dialog->Printouts, PdNode(dialog->Printouts, dialog->Printouts->RootNode(), L"I/O Module Pin Description"));
    PdTick(dialog->Devices, PdNode(dialog->Devices, dialog->Devices->RootNode(), PdDevice(form)->AsMPO()->GetDescriptionText()));
    QTest::mouseClick(dialog->Print, Qt::LeftButton);
    // A dialog still open after Print would hold trigger() forever, so it is cancelled.
    if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
  });
  form.Action("FilePrint")->trigger();
  EXPECT_TRUE(ran) << "the print dialog showed";
}

// Runs the frame's action; the shown single-module dialog is printed, or cancelled.
bool PdSingle(QAction* action, bool print) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    // The dialog is looked up when the timer fires, inside the event loop that action->trigger()
    // starts. If another widget or none is modal, shown stays false and the caller's expectation
    // fails.
    auto* dialog = qobject_cast<TPrintoutSingleDlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    QTest::mouseClick(print ? dialog->Print : dialog->Cancel, Qt::LeftButton);
  });
  action->trigger();
  return shown;
}

// Counts pixels darker than grey 128 within a key's outline. The margin of 3 keeps the outline
// itself out of the count: a key from x 10 to 50 is examined from 13 to 46. Coordinates are pixels
// of the page the key was drawn on, and those beyond the page are skipped.
int PdDarkInside(const QImage& page, const QrbTest::PrintOp& key) {
  int dark = 0;
  for (int y = key.y1 + 3; y < key.y2 - 3; ++y)
    for (int x = key.x1 + 3; x < key.x2 - 3; ++x)
      if (x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 128) ++dark;
  return dark;
}

// The share of a page's pixels that are not white.
double PdInked(const QImage& page) {
  std::size_t inked = 0;
  // Every second row and column is sampled, about a quarter of the pixels, and the divisor below
  // is scaled to match. The image must be at least two pixels wide and high.
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2)
      if (page.pixel(x, y) != 0xFFFFFFFFu) ++inked;
  return static_cast<double>(inked) / ((page.width() / 2) * (page.height() / 2));
}

}  // namespace

// Two program runs share one folder: the first builds and saves the project, the second gets the
// file as its argument and prints from what was loaded.
TEST(MixplanPrintDrawings, AReopenedConsolePrintsItsLayoutsPinsAndTheKeyLabelSetBeforeTheSave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  PdDialogs dialogs;
  const std::filesystem::path file = folders.File("drawings.qp9");
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              QrbTest::CableSampleNetDevice(device);
              // Done before saving, because the reopened project is later asked for the virtual
              // mixer of unit 20's console.
              for (std::uint32_t id : {20u, 21u, 22u, 23u})
                ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(id))->SetMixer(0));
              Mpd_ns::IIOUnit* fader = device->GetIOUnit(21);
              // Empties keys 1 to 16 so that a single key carries text, which the final count of
              // labelled keys relies on. This must come before "ON AIR" is set, as key 1 is among
              // them.
              for (std::uint32_t k = 1; k <= 16; ++k)
                if (Mpd_ns::IKey* other = fader->AsKeyCarrier()->GetOrInsertKey(k, true))
                  other->AsMPO()->AsPM()->SetPropertyText(L"Label", L"");
              Mpd_ns::IKey* key = PdFirstKey(fader);
              ASSERT_NE(key, nullptr);
              key->AsMPO()->AsPM()->SetPropertyText(L"Label", L"ON AIR");
              EXPECT_TRUE(manager->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1400, 850);
    form.show();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* device = PdDevice(form);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(PdLabel(PdFirstKey(device->GetIOUnit(21))), L"ON AIR") << "the label came back";

    // Project > Print ... to PDF files, a job each print-out.
    const std::filesystem::path pdf = folders.File("console.pdf");
    // Must be set before the printer setup click, which is when ExecutePrint reads it.
    dialogs.pdf = Platform::FromUtf8(pdf.string());
    PdPrintConsole(form, true);
    EXPECT_TRUE(boxes.codes.empty());
    int pdfs = 0;
    // Job numbers are inserted before the extension. Looking up to 8 also catches surplus jobs.
    for (int job = 1; job <= 8; ++job)
      if (std::filesystem::exists(folders.File("console-" + std::to_string(job) + ".pdf"))) ++pdfs;
    // Pins, overview, modules (portrait) and key labels.
    EXPECT_EQ(pdfs, 4);
    QFile first(QString::fromStdString(folders.File("console-1.pdf").string()));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The [^s] skips the "/Type /Pages" tree node, leaving single page objects. Latin-1 maps each
    // byte to one character, so binary content does no harm to the search.
    EXPECT_GE(QString::fromLatin1(first.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);

    // The same pages painted, for a look.
    QrbTest::RecordingPrintTarget pages(210, 297, 100, true, true);
    {
      // The inner block ends the scope, so the earlier printer is back before the next target is
      // installed further down.
      PdPrinterScope installed(&pages);
      PdPrintConsole(form, false);
    }
    ASSERT_EQ(pages.jobTitles.size(), 4u);
    ASSERT_FALSE(pages.pages.empty());
    for (const QrbTest::PrintOp& image : pages.Of('I')) {
      // x2 and y2 lie just outside the image, while a QRect built from two points includes both
      // corners, hence the minus one: 10 to 60 becomes 10 to 59, 50 pixels wide.
      const QImage part = pages.pages[image.page].copy(QRect(QPoint(image.x1, image.y1), QPoint(image.x2 - 1, image.y2 - 1)));
      EXPECT_GT(PdInked(part), 0.05) << "the drawing of page " << image.page;
    }
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
      EXPECT_GT(PdInked(pages.pages[i]), 0.001) << "page " << i;
      EXPECT_TRUE(pages.pages[i].save(
          QString::fromStdString(std::string(QRB_TEST_OUTPUT_DIR "/print-drawings-") + std::to_string(i) + ".png")));
    }
    EXPECT_FALSE(pages.Of('I').empty()) << "the layouts' images";

    // The console frame prints the selected module.
    Mpd_ns::IConsoleNet* console = device->GetIOUnit(20)->GetConsoleNet();
    Mpd_ns::IVirtualMixer* mixer = console ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    Mpd_ns::IMPRedirector* consoles = mixer ? mixer->GetConsoleNets() : nullptr;
    ASSERT_NE(consoles, nullptr);
    form.ShowFrame(consoles->AsBO());
    TConsoleNetFrm* frame = nullptr;
    // The frame is asked for again in each round because it may become active some time after
    // ShowFrame; 250 rounds bound the wait.
    for (int i = 0; i < 250 && !(frame = dynamic_cast<TConsoleNetFrm*>(form.GetActiveFrame())); ++i) QrbTest::Pump(20);
    ASSERT_NE(frame, nullptr);
    bool selected = false;
    // Selecting unit 21, the fader module with the labelled key, is retried until the frame
    // accepts it.
    for (int i = 0; i < 250 && !selected; ++i) {
      selected = frame->SelectItem(21, 0, 1);
      QrbTest::Pump(20);
    }
    ASSERT_TRUE(selected);
    // The actions' enabled state may follow the selection with a delay, and a disabled action
    // would open no dialog.
    for (int i = 0; i < 250 && !frame->PrintKeyLabels->isEnabled(); ++i) QrbTest::Pump(20);
    ASSERT_TRUE(frame->PrintKeyLabels->isEnabled());
    ASSERT_TRUE(frame->PrintSingleMod->isEnabled());
    QrbTest::RecordingPrintTarget sheet(210, 297, 100, true, true);
    PdPrinterScope installed(&sheet);
    // Cancel goes first, while the job list is still empty, so that anything printed by it would
    // show.
    EXPECT_TRUE(PdSingle(frame->PrintKeyLabels, false));
    EXPECT_TRUE(sheet.jobTitles.empty()) << "Cancel prints nothing";
    EXPECT_TRUE(PdSingle(frame->PrintKeyLabels, true));
    ASSERT_EQ(sheet.jobTitles.size(), 1u);
    EXPECT_NE(sheet.jobTitles[0].find(L"Hall fader A"), std::wstring::npos);
    // Only the labelled key shows text inside its outline.
    int labelled = 0;
    // The 'K' records hold the key outlines, whose coordinates belong to the page named in the
    // same record.
    for (const QrbTest::PrintOp& key : sheet.Of('K'))
      if (PdDarkInside(sheet.pages[key.page], key) > 0) ++labelled;
    EXPECT_EQ(labelled, 1);
    EXPECT_TRUE(sheet.pages[0].save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/print-key-labels-fader.png")));
    EXPECT_TRUE(PdSingle(frame->PrintSingleMod, true));
    ASSERT_EQ(sheet.jobTitles.size(), 2u);
    // The target gathers both jobs, so one image in total means the key label sheet drew none.
    // Jobs count from 0, which makes job 1 the module layout.
    ASSERT_EQ(sheet.Of('I').size(), 1u);
    EXPECT_EQ(sheet.Of('I')[0].job, 1);
    EXPECT_FALSE(sheet.TextsStarting(L"Modul ").empty());
    EXPECT_TRUE(sheet.pages.back().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/print-module-fader.png")));
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "printing changes nothing";
  });
  EXPECT_EQ(exitCode, 0);
}
