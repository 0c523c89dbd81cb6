// Project > Print ... in the running program: the "Print" dialog's trees of devices and
// print-outs with their group ticks, its two messages and the error of a failed run, the stored
// scale offset outside developer mode, "Save Offset" kept over a restart, and a saved project
// with three talkback members printed to a PDF with one landscape "Talkback Matrix" page; the
// I/O configuration tables of a reopened device of forty units, one job per table.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PrintoutDlg.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "services/MPConfig.h"
#include "support/RecordingPrintTarget.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TPrintoutDlg;
using VTControls::PVirtualNode;

// The file dialogs of the run and a print dialog that chooses the PDF file.
class PrintDialogs : public QrbTest::ScriptedDialogs {
 public:
  bool ExecutePrint(QWidget*, QPrinter& printer) override {
    // Lets a test tell that the printer setup button really reached the system dialog.
    ++prints;
    if (!pdf.empty()) printer.setOutputFileName(QString::fromStdWString(pdf));
    return true;
  }
  std::wstring pdf;
  int prints = 0;
};

// A printer whose jobs fail to start.
class FailingPrinter : public QrbTest::RecordingPrintTarget {
 public:
  // An A4 sheet in millimetres at 600 dots per inch, like the recording printer it stands in for.
  FailingPrinter() : QrbTest::RecordingPrintTarget(210, 297, 600) {}
  // The exception's text should turn up in the error box, which is how the test knows the cause
  // was passed on.
  void BeginDoc() override { throw std::runtime_error("paper jam"); }
};

// Swaps in a print target and restores the one before it on leaving the block. Scopes may be
// nested: the inner one gives back the outer one's target. The target has to outlive its scope.
struct PrinterScope {
  explicit PrinterScope(Mixplan::IPrintTarget* printer) : previous(Mixplan::SetApplicationPrinter(printer)) {}
  ~PrinterScope() { Mixplan::SetApplicationPrinter(previous); }
  Mixplan::IPrintTarget* previous;
};

// Asked for afresh at each use, because FileNew and FileOpen replace the active project and
// pointers into the old one must not be kept. A project must be active, as callers use the result
// directly.
Mpd_ns::IMPProject* PrProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The index counts from 0 in the project's list of network devices; an entry of another type gives
// null.
Mpd_ns::IBaseDevice* PrDevice(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(PrProject(form)->GetNetDevices()->GetByIndex(index));
}

Mpd_ns::TTalkbackSystem* PrSystem(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::TTalkbackSystem*>(PrProject(form)->GetGlobalData()->GetTalkbackSystem());
}

// Three members, device 1 the matrix device, as one edit each.
void PrAddTalkback(TMPMainForm& form) {
  Bo_ns::IUndoManager* undo = PrProject(form)->GetUndoManager();
  undo->BeginEdit();
  // The matrix print-out is made for the device named here, so of two ticked devices just the
  // first gets a matrix page.
  PrSystem(form)->SetPropertyUInt32(L"MatrixDeviceID", PrDevice(form, 0)->AsMPO()->AsBO()->GetID());
  undo->EndEdit(L"Matrix device");
  // BeginEdit and EndEdit frame every insertion together with its label, so both belong to one
  // undo step.
  for (const wchar_t* name : {L"Director", L"Studio", L"Commentary"}) {
    undo->BeginEdit();
    auto* member = dynamic_cast<Mpd_ns::TTalkbackMember*>(PrSystem(form)->Matrix()->Members().InsertNewObject(-1));
    ASSERT_NE(member, nullptr);
    member->SetLabel(name);
    undo->EndEdit(L"Add member");
  }
}

// The node below the parent whose text is given, searched depth first; null when none.
PVirtualNode PrNode(VTControls::TVTFilterableStringTree* tree, PVirtualNode parent, const std::wstring& text) {
  for (auto& child : parent->Children) {
    // The whole text must match, so a search for "Core" does not stop at "DSP Core".
    if (tree->Text(child.get(), -1) == text) return child.get();
    if (PVirtualNode found = PrNode(tree, child.get(), text)) return found;
  }
  return nullptr;
}

// A click on a node's box.
void PrTick(VTControls::TVTFilterableStringTree* tree, PVirtualNode node, bool on) {
  ASSERT_NE(node, nullptr);
  // Set through the model and not on the node, so the tree updates the leaves of a group and the
  // half-ticked state of its parents.
  tree->NodeModel()->setData(tree->IndexOf(node), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Project > Print ...: the check runs on the shown dialog, which it must close.
void PrRunPrint(TMPMainForm& form, const std::function<void(TPrintoutDlg&)>& check) {
  bool ran = false;
  // The timer has to be queued before the action is triggered, since trigger() returns after the
  // dialog has closed. The check therefore runs inside the dialog's event loop, and its captures
  // by reference stay valid.
  QTimer::singleShot(0, &form, [&] {
    TPrintoutDlg* dialog = form.PrintoutDlg();
    if (!dialog || !dialog->isVisible()) return;
    ran = true;
    check(*dialog);
    // Catches a check that left the dialog open, either on purpose or after a failed assertion;
    // otherwise trigger() would not return and the test would hang.
    if (dialog->isVisible()) QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
  });
  // Triggering a disabled QAction does nothing, so this separates a disabled action from a dialog
  // that failed to show.
  ASSERT_TRUE(form.Action("FilePrint")->isEnabled());
  form.Action("FilePrint")->trigger();
  EXPECT_TRUE(ran) << "the dialog showed";
}

// Lists the node texts in display order, a parent before its children. A hidden node is left out,
// but its children are still visited. The walk is a std::function because the lambda calls itself.
std::vector<std::wstring> PrTexts(VTControls::TVTFilterableStringTree* tree) {
  std::vector<std::wstring> texts;
  std::function<void(PVirtualNode)> walk = [&](PVirtualNode node) {
    for (auto& child : node->Children) {
      if (child->Visible) texts.push_back(tree->Text(child.get(), -1));
      walk(child.get());
    }
  };
  walk(tree->RootNode());
  return texts;
}

void PrStart(TMPMainForm& form) {
  form.resize(1000, 700);
  form.show();
  form.activateWindow();
  // A failure here returns from this helper alone; the calling test carries on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

}  // namespace

// Shows the dialog three times in one program run: for the trees, messages and first print, then
// for the ticks that survive, then for a print that fails. The later steps build on the print-out
// ticks left by the first.
TEST(MixplanPrint, TheDialogsTreesTickByGroupKeepTheirOrderAndReportWhatIsMissing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  PrintDialogs dialogs;
  QrbTest::RecordingPrintTarget printer(210, 297, 600);
  PrinterScope installed(&printer);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Two devices are needed: one becomes the matrix device, the other shows that the matrix is
    // not printed for it.
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    PrAddTalkback(form);
    // The talkback data was changed directly in the project, so the tree frame is told to catch up
    // before the window is shown.
    form.TreeFrame()->Refresh();
    PrStart(form);
    // Outside developer mode the stored offset is used, its controls hidden.
    form.App()->GetConfig().GetPropertyManager()->SetPropertyInt32(L"PrintScaleOffset", 15);
    // These texts serve both to find the device nodes in the tree and to recognise the job titles.
    const std::wstring first = PrDevice(form, 0)->AsMPO()->GetDescriptionText();
    const std::wstring second = PrDevice(form, 1)->AsMPO()->GetDescriptionText();
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
      EXPECT_FALSE(dialog.SpedtPrinterScaleOfst->isVisible());
      EXPECT_FALSE(dialog.SaveScaleOffset->isVisible());
      EXPECT_FALSE(dialog.PrintTestpage->isVisible());
      // Although hidden, the box holds the stored value, and the printed font height further down
      // depends on it.
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15);
      EXPECT_EQ(dialog.LblScaleOfst->text(), QStringLiteral("Scaleoffset [\u2030]:"));
      EXPECT_EQ(dialog.Printer->text(), QStringLiteral("Pages"));
      EXPECT_EQ(dialog.LblCopies->text(), QStringLiteral("1"));
      EXPECT_EQ(dialog.Collate->text(), QStringLiteral("No"));
      const std::vector<std::wstring> printouts = PrTexts(dialog.Printouts);
      // A parent precedes its children here: the root, then "Core" with six leaves, then "Console"
      // with three. The nine leaves are the actual print-outs.
      const std::vector<std::wstring> catalogue = {
          L"All Device Printouts", L"Core", L"Talkback Matrix", L"DSP Core", L"Audio Configuration",
          L"MADI/Interlink Configuration", L"GPIO Configuration", L"I/O Module Pin Description", L"Console",
          L"Consoles Layout Overview", L"Modules Layout", L"Key Labels"};
      EXPECT_EQ(printouts, catalogue);
      // The devices tree: the project, its general data, the devices without children; never
      // the global data.
      const std::vector<std::wstring> devices = PrTexts(dialog.Devices);
      // Guards the access to the last two entries; at least the project line stands before the two
      // devices.
      ASSERT_GE(devices.size(), 3u);
      EXPECT_EQ(devices[devices.size() - 2], first);
      EXPECT_EQ(devices.back(), second);
      const std::wstring global =
          dynamic_cast<Mpd_ns::IMPObject*>(PrProject(form)->GetGlobalData()->AsBO())->GetDescriptionText();
      // The global data is a project object with a description of its own, so it is searched for
      // by that text.
      EXPECT_EQ(std::count(devices.begin(), devices.end(), global), 0);
      PVirtualNode firstNode = PrNode(dialog.Devices, dialog.Devices->RootNode(), first);
      ASSERT_NE(firstNode, nullptr);
      EXPECT_TRUE(firstNode->Children.empty());
      EXPECT_FALSE(firstNode->TriState) << "a plain box";
      EXPECT_TRUE(dialog.Devices->RootNode()->Children[0]->TriState) << "a tri-state box";

      // Nothing ticked, then devices without print-outs: the two messages, the dialog stays.
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
      // With devices ticked, the check for devices passes and the one for print-outs is reached.
      // Both messages can be tested in one showing because neither closes the dialog.
      PrTick(dialog.Devices, firstNode, true);
      PrTick(dialog.Devices, PrNode(dialog.Devices, dialog.Devices->RootNode(), second), true);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
      // The boxes are recorded in the order they appeared: first the click without devices, then
      // the click without print-outs.
      ASSERT_EQ(boxes.codes.size(), 2u);
      EXPECT_EQ(boxes.codes[0], 0xA002001Cu);
      EXPECT_NE(boxes.texts[0].find(L"No devices selected."), std::wstring::npos);
      EXPECT_EQ(boxes.codes[1], 0xA002001Du);
      EXPECT_NE(boxes.texts[1].find(L"No printouts selected."), std::wstring::npos);
      // Both devices are ticked but the general data is not, so the project stands at half.
      EXPECT_EQ(dialog.Devices->RootNode()->Children[0]->CheckState, Qt::PartiallyChecked) << "the project";
      // Counts the two devices; the half-ticked project above them is not among the results.
      EXPECT_EQ(dialog.CheckedDevices().size(), 2u) << "the ticks stay";

      // A group ticks its leaves; an unticked leaf makes it and the root half-ticked.
      PVirtualNode root = dialog.Printouts->RootNode()->Children[0].get();
      PVirtualNode core = PrNode(dialog.Printouts, root, L"Core");
      PrTick(dialog.Printouts, core, true);
      for (auto& leaf : core->Children) EXPECT_EQ(leaf->CheckState, Qt::Checked);
      // "Console" is still empty at this point, which keeps the root at half. Ticking it next
      // completes the root.
      EXPECT_EQ(root->CheckState, Qt::PartiallyChecked);
      PrTick(dialog.Printouts, PrNode(dialog.Printouts, root, L"Console"), true);
      EXPECT_EQ(root->CheckState, Qt::Checked);
      PrTick(dialog.Printouts, PrNode(dialog.Printouts, root, L"DSP Core"), false);
      // Five of the six leaves remain, so the group falls back to half and takes the root with it.
      EXPECT_EQ(core->CheckState, Qt::PartiallyChecked);
      EXPECT_EQ(root->CheckState, Qt::PartiallyChecked);
      // The result holds leaves in tree order, without the root or the groups: nine print-outs
      // less the unticked "DSP Core" make eight.
      std::vector<std::wstring> chosen;
      for (const Mixplan::TPrintoutDef& record : dialog.CheckedPrintouts()) chosen.push_back(record.name);
      EXPECT_EQ(chosen, (std::vector<std::wstring>{L"Talkback Matrix", L"Audio Configuration",
                                                  L"MADI/Interlink Configuration", L"GPIO Configuration",
                                                  L"I/O Module Pin Description", L"Consoles Layout Overview",
                                                  L"Modules Layout", L"Key Labels"}));
      EXPECT_TRUE(dialog.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-print-dialog.png")));
      // Unticked in reverse, ticked again: the order stays the tree's.
      PrTick(dialog.Devices, firstNode, false);
      PrTick(dialog.Devices, firstNode, true);
      ASSERT_EQ(dialog.CheckedDevices().size(), 2u);
      EXPECT_EQ(dialog.CheckedDevices()[0], PrDevice(form, 0)->AsMPO()->AsBO());
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible()) << "printing closes the dialog";
    });
    // The matrix of the first device only, at the stored offset; the devices' I/O tables print
    // jobs of their own.
    ASSERT_GE(printer.jobTitles.size(), 1u);
    EXPECT_NE(printer.jobTitles[0].find(first + L" - Talkback Matrix"), std::wstring::npos);
    // Two devices were ticked, yet one matrix job is expected, because MatrixDeviceID names the
    // first device.
    EXPECT_EQ(std::count_if(printer.jobTitles.begin(), printer.jobTitles.end(),
                            [](const std::wstring& title) { return title.find(L"Talkback Matrix") != std::wstring::npos; }),
              1);
    // Pixels per tenth of a millimetre: 4960 pixels across 2100 tenths, enlarged by 15 per mille,
    // give about 2.397. A height of 35 becomes 83.9, cut to 83. Without the offset it would be 82,
    // so the check does notice whether the stored value was applied.
    const double s = 4960.0 / 2100 * 1.015;
    ASSERT_EQ(printer.Texts(L"Talkback Matrix").size(), 1u);
    EXPECT_EQ(printer.Texts(L"Talkback Matrix")[0].fontHeight, static_cast<int>(35 * s));

    // Shown again: the print-out ticks stay, the device ticks are gone.
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      // Ticking devices is thus needed before every print, while the eight print-outs carry over
      // to the failing run below.
      EXPECT_TRUE(dialog.CheckedDevices().empty());
      EXPECT_EQ(dialog.CheckedPrintouts().size(), 8u);
    });
    // A run that fails reports its error and closes the dialog.
    FailingPrinter failing;
    // Lies on top of the recording printer until the end of this run, then hands back to it.
    PrinterScope failingScope(&failing);
    // Drops the two messages from before, so that the count of one below speaks for the failed
    // print alone.
    boxes.Clear();
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      PrTick(dialog.Devices, PrNode(dialog.Devices, dialog.Devices->RootNode(), first), true);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      // The error is reported and the dialog still closes, unlike the two messages about missing
      // ticks, which leave it open.
      EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.codes[0], 0xA0020038u);
    // One box carries both the exception's own text and the general line about the aborted job.
    EXPECT_NE(boxes.texts[0].find(L"paper jam"), std::wstring::npos);
    EXPECT_NE(boxes.texts[0].find(L"The print job has been aborted."), std::wstring::npos);
  });
  EXPECT_EQ(exitCode, 0);
}

// Starts without a print target of its own, so the first print goes through the printer that
// PrintDialogs directs to a PDF file. An image target is installed later to paint the same page.
TEST(MixplanPrint, ASavedProjectPrintsOneLandscapeTalkbackMatrixPageToPDFAndStaysUnmodified) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  PrintDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("printed.qp9").string());
  const std::filesystem::path pdf = folders.File("matrix.pdf");
  dialogs.pdf = Platform::FromUtf8(pdf.string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    PrAddTalkback(form);
    form.TreeFrame()->Refresh();
    PrStart(form);
    // The answer for a file dialog has to be queued before the action that opens it, once for
    // saving and once for opening.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // An empty project in between ensures that what is printed later was read from the file and
    // not left over in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // Three members prove that the talkback data survived saving and loading.
    ASSERT_EQ(PrSystem(form)->Matrix()->Members().Size(), 3u);
    // Sets the starting point for the same check after printing; without it a project already
    // modified on loading would be blamed on the print.
    ASSERT_FALSE(form.App()->GetProjManager()->IsModified());
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      // Directs the printer to the PDF file and must therefore come before the click on Print.
      QTest::mouseClick(dialog.PrinterSetup, Qt::LeftButton);
      EXPECT_EQ(dialogs.prints, 1) << "the system print dialog";
      EXPECT_NE(dialog.Printer->text().toStdWString().find(L"matrix.pdf"), std::wstring::npos);
      PVirtualNode root = dialog.Printouts->RootNode()->Children[0].get();
      // Ticking the root selects all nine print-outs at once.
      PrTick(dialog.Printouts, root, true);
      // The devices are looked up anew, since opening the file replaced the project they belonged
      // to.
      for (int device = 0; device < 2; ++device)
        PrTick(dialog.Devices,
               PrNode(dialog.Devices, dialog.Devices->RootNode(), PrDevice(form, device)->AsMPO()->GetDescriptionText()),
               true);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "printing changes nothing";
    // The matrix is the first job, one landscape page; the I/O tables follow in jobs of their own.
    const std::filesystem::path job = folders.File("matrix-1.pdf");
    // The chosen name "matrix.pdf" gets the job number before its extension, so the first job
    // lands in "matrix-1.pdf".
    ASSERT_TRUE(std::filesystem::exists(job));
    EXPECT_TRUE(std::filesystem::exists(folders.File("matrix-2.pdf")));
    QFile in(QString::fromStdString(job.string()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(in.readAll());
    // Counts page objects in the raw PDF; [^s] keeps the "/Type /Pages" node from being counted as
    // a page.
    EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    // Reads width and height from a MediaBox whose origin is 0 0. The values are in points, 72 to
    // the inch.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(bytes);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble()) << "landscape";
    // The long side of A4: 297 mm / 25.4 * 72 is 841.9 points. The tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(box.captured(1).toDouble(), 842, 2);
    // The same page painted for a look.
    Mixplan::TImagePrintTarget pages(210, 297, 150);
    // From here on jobs go to images and no longer to the PDF file.
    PrinterScope installed(&pages);
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      // Just the device needs a tick; the print-outs are still selected from the PDF run.
      PrTick(dialog.Devices, PrNode(dialog.Devices, dialog.Devices->RootNode(), PrDevice(form, 0)->AsMPO()->GetDescriptionText()), true);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
    });
    ASSERT_GE(pages.pages.size(), 1u);
    // The matrix is again the first job, so its page count is at index 0 and its page is the first
    // image.
    EXPECT_EQ(pages.jobPageCounts[0], 1);
    EXPECT_GT(pages.pages[0].width(), pages.pages[0].height()) << "the matrix page";
    EXPECT_TRUE(pages.pages[0].save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-print-matrix.png")));
    // Kept for viewing after the run. Overwriting is allowed because copy_file throws when the
    // target exists, which would fail a repeated run.
    std::filesystem::copy_file(job, std::filesystem::path(QRB_TEST_OUTPUT_DIR) / "mixplan-print-matrix.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(folders.File("printed.qp9"), std::filesystem::path(QRB_TEST_OUTPUT_DIR) / "mixplan-print.qp9",
                               std::filesystem::copy_options::overwrite_existing);
  });
  EXPECT_EQ(exitCode, 0);
}

// Both program runs use the same folders, which is what lets the saved offset reach the second
// one.
TEST(MixplanPrint, InDeveloperModeSaveOffsetKeepsFifteenOverARestart) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  PrintDialogs dialogs;
  QrbTest::RecordingPrintTarget printer(210, 297, 600);
  PrinterScope installed(&printer);
  int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    PrStart(form);
    // Mode 1 makes the offset controls and the test page button visible. It is set before the
    // dialog opens, as their visibility is examined on showing.
    ASSERT_TRUE(form.App()->SetQRBMode(1));
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      EXPECT_TRUE(dialog.SpedtPrinterScaleOfst->isVisible());
      EXPECT_TRUE(dialog.SaveScaleOffset->isVisible());
      EXPECT_TRUE(dialog.PrintTestpage->isVisible());
      // No offset has been stored in these new folders yet, so the box starts at 0 and the later
      // 15 can come from the saving alone.
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 0);
      dialog.SpedtPrinterScaleOfst->setValue(15);
      // Saving leaves the dialog open, which lets the test page be printed in the same showing.
      QTest::mouseClick(dialog.SaveScaleOffset, Qt::LeftButton);
      EXPECT_TRUE(dialog.isVisible());
      QTest::mouseClick(dialog.PrintTestpage, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible()) << "the test page closes the dialog";
    });
    ASSERT_EQ(printer.jobTitles.size(), 1u);
    EXPECT_NE(printer.jobTitles[0].find(L"TestPage"), std::wstring::npos);
    ASSERT_EQ(printer.Of('T').size(), 1u);
    // The page's single text uses the offset less 120 per mille: 1 + 0.001 * (15 - 120) is 0.895.
    // Then 35 * 4960 / 2100 is 82.67, times 0.895 is 73.99, cut to 73.
    EXPECT_EQ(printer.Of('T')[0].fontHeight, static_cast<int>(35 * 4960.0 / 2100 * (1 + 0.001 * (15 - 120))));
    ASSERT_TRUE(form.App()->SetQRBMode(0));
  });
  EXPECT_EQ(exitCode, 0);
  exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The second run builds a new project, so the offset found there must come from the settings
    // and not from project data.
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    PrStart(form);
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      // The controls are hidden again outside developer mode, yet the value behind them is loaded.
      EXPECT_FALSE(dialog.SpedtPrinterScaleOfst->isVisible());
      EXPECT_EQ(dialog.SpedtPrinterScaleOfst->value(), 15) << "read from the settings on showing";
    });
  });
  EXPECT_EQ(exitCode, 0);
}

// Builds a device large enough for a table to run over several pages, saves and reopens it, then
// checks job order, titles, page breaks and headings on the recorded output.
TEST(MixplanPrint, TheIOTablesOfAReopenedDeviceOfFortyUnitsPrintOneJobEachInOrderAndChangeNothing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  PrintDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("tables.qp9").string());
  QrbTest::RecordingPrintTarget printer(210, 297, 150, true, true);
  PrinterScope installed(&printer);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mpd_ns::IBaseDevice* device = PrDevice(form, 0);
    const std::uint32_t types[] = {1101, 1102, 1201, 1301};
    // Dividing by ten gives ten units of each type, with numbers 100 to 139. For i = 12 that is
    // type 1102, number 112, label "Unit 13".
    for (std::uint32_t i = 0; i < 40; ++i)
      ASSERT_NE(QrbTest::InsertSampleUnit(device, types[i / 10], 100 + i, L"Unit " + std::to_wstring(i + 1)), nullptr);
    // The core with two units on its network ports.
    Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
    ASSERT_NE(core, nullptr);
    int connected = 0;
    // The port follows the number of successes: the first connection takes port 2, the next one
    // port 3. If unit 120 cannot connect, unit 110 is tried on port 2.
    for (std::uint32_t i : {120u, 110u})
      if (device->GetIOUnit(i)->ConnectPart(1, core, 2 + static_cast<std::uint32_t>(connected), false)) ++connected;
    // One connection is enough for the test to go on; which of the two units it is does not
    // matter.
    EXPECT_GE(connected, 1);
    Mpd_ns::IMPChannel* channel = device->GetIOUnit(120)->GetChannelByFilter(0, {2, 3});
    ASSERT_NE(channel, nullptr);
    // This label is looked for in the printed audio table, to show that channel data comes back
    // from the file.
    ASSERT_TRUE(channel->SetLabel(L"Desk feed", false));
    form.TreeFrame()->Refresh();
    PrStart(form);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_FALSE(form.App()->GetProjManager()->IsModified());
    // Fetched after reopening: the device pointer from above belongs to the project that was
    // replaced.
    const std::wstring name = PrDevice(form, 0)->AsMPO()->GetDescriptionText();
    PrRunPrint(form, [&](TPrintoutDlg& dialog) {
      PVirtualNode root = dialog.Printouts->RootNode()->Children[0].get();
      // The group has six print-outs but five jobs are expected: this test names no matrix device,
      // so no talkback matrix is printed.
      PrTick(dialog.Printouts, PrNode(dialog.Printouts, root, L"Core"), true);
      PrTick(dialog.Devices, PrNode(dialog.Devices, dialog.Devices->RootNode(), name), true);
      QTest::mouseClick(dialog.Print, Qt::LeftButton);
      EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "printing changes nothing";
    const std::vector<std::wstring> tables = {L"DSP Core", L"Audio Configuration", L"MADI/Interlink Configuration",
                                              L"GPIO Configuration"};
    // The "Core" group's last print-out, the pin description, follows the tables in a job of its own.
    ASSERT_EQ(printer.jobTitles.size(), tables.size() + 1);
    // A title is made of the project label, the device description and the print-out name, joined
    // by " - ".
    EXPECT_EQ(printer.jobTitles.back(),
              PrProject(form)->AsMPO()->GetLabel()->GetText() + L" - " + name + L" - I/O Module Pin Description");
    for (std::size_t i = 0; i < tables.size(); ++i)
      EXPECT_EQ(printer.jobTitles[i], PrProject(form)->AsMPO()->GetLabel()->GetText() + L" - " + name + L" - " + tables[i]);
    // Index 1 is the audio configuration, the second of the tables.
    EXPECT_GT(printer.jobPageCounts[1], 1) << "thirty audio units run over pages";
    // A module cut by a page break is announced again on the following page with this heading.
    EXPECT_FALSE(printer.TextsStarting(L"Continued: Module \"").empty());
    ASSERT_EQ(printer.Texts(L"Desk feed").size(), 1u) << "the label set before the save";
    // The label must appear in the audio table and, by the count of one above, nowhere else in the
    // output.
    EXPECT_EQ(printer.Texts(L"Desk feed")[0].job, 1);
    // Every page has its frame with the table's name.
    int page = 0;
    // The page number runs on across the jobs, matching op.page, while p counts within one job.
    // With jobs of 2 and 3 pages, the second job covers pages 2 to 4. The pin description is not
    // in tables, so its pages are not examined.
    for (std::size_t job = 0; job < tables.size(); ++job)
      for (int p = 0; p < printer.jobPageCounts[job]; ++p, ++page) {
        int headings = 0;
        // The text has to equal the table's name, so longer texts that merely contain it do not
        // count as headings.
        for (const QrbTest::PrintOp& op : printer.ops)
          if (op.page == page && op.kind == 'T' && op.text == tables[job]) ++headings;
        EXPECT_EQ(headings, 1) << "page " << page;
      }
    // Page indices start at 0, so the page count of the first job is also the index of the first
    // audio page.
    const int audioFirst = printer.jobPageCounts[0];
    // Two audio pages are saved below, so both indices must exist.
    ASSERT_GT(static_cast<int>(printer.pages.size()), audioFirst + 1);
    EXPECT_TRUE(printer.pages[static_cast<std::size_t>(audioFirst)].save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-print-audio-1.png")));
    EXPECT_TRUE(printer.pages[static_cast<std::size_t>(audioFirst + 1)].save(
        QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-print-audio-2.png")));
  });
  EXPECT_EQ(exitCode, 0);
}
