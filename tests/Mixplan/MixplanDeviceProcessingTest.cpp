// Device processing in the running program, on a saved sample project with an AIO-8: the
// "Fixed Processing" row adds a fixed processing; with it selected a double click on "EQ" among
// the available functions adds it to the chain, and Ctrl+Z takes it back whole; the "5.1 Downmix"
// row adds a downmix, whose first source takes an AIO-8 stereo input chosen in the "Audio
// Sources" window (its first two rows fill); "Audio" shows the "Switchable Inserts" tab; saved
// and opened again, the fixed processing and the downmix stay. The grabbed windows are saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// These helpers and two tests drive the whole program by real mouse and key events and then read
// the project data to see what the events did. DpOpenRow clicks a row of the project tree and
// hands back the list pages shown for it; DpClickListRow and DpClick then work on one of those
// pages. DpAudio, DpFixedProc and DpDownmix look their object up anew from the active project on
// each call, so they also serve after an undo or a reopened file. The first test chains its steps
// on one project, each needing the selection made before it. The second measures drawn pixels
// through DpLookOfRow.
Mpd_ns::IAudio* DpAudio(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetAudio() : nullptr;
}

// Gives the first fixed processing of the first device, or null when the project, the device or
// the list is missing or the list is empty. The Size() test comes before GetByIndex(0), so an
// empty list is not indexed.
Mpd_ns::IFixedProc* DpFixedProc(TMPMainForm& form) {
  Mpd_ns::IAudio* audio = DpAudio(form);
  Bo_ns::IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  return procs && procs->Size() ? dynamic_cast<Mpd_ns::IFixedProc*>(procs->GetByIndex(0)) : nullptr;
}

Mpd_ns::IDownmix* DpDownmix(TMPMainForm& form) {
  Mpd_ns::IAudio* audio = DpAudio(form);
  Bo_ns::IBOBaseVector* downmixes = audio ? audio->GetDownmixes() : nullptr;
  return downmixes && downmixes->Size() ? dynamic_cast<Mpd_ns::IDownmix*>(downmixes->GetByIndex(0)) : nullptr;
}

// Searches depth first: a row's children are tried before its next sibling, and the first exact
// caption wins. Each parent is expanded and the events pumped before its rows are counted, so rows
// that appear on expanding are seen. Searched branches stay expanded afterwards. An invalid index
// means no match.
QModelIndex DpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // A call at depth 3 still compares its own rows but goes no deeper, so with the default start
    // at 0 four levels below the given parent are searched.
    if (depth < 3) {
      const QModelIndex found = DpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Looks below the tree's first top-level row, not at that row itself. The frame returned belongs
// to the row just clicked, so callers fetch their pages again after opening another row. Null when
// the caption isn't found.
Mixplan::TListPagesFrm* DpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = DpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect gives viewport coordinates, so the row must be scrolled into view first; otherwise
  // the click would land outside the visible area.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// An ASSERT in here leaves only this helper, and the calling test goes on. A row of -1 from
// DpRowOf gives an invalid index and fails here, without a click.
void DpClickListRow(Mixplan::TListPagesFrm::TPage& page, int row, bool twice = false) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  const QPoint at = tree->visualRect(index).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  // The plain click has already selected the row; the double click follows at the same point, as a
  // user's would.
  if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// The page's button of the record: by its list-page name, or (a frame that names its buttons
// itself) the button the page made for the record.
QPushButton* DpButton(Mixplan::TListPagesFrm::TPage& page, const char* record) {
  // Null when neither way finds a button; DpClick turns that into false.
  if (auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(record)))
    return button;
  // def.buttons and page.buttons run in parallel: entry i of the first finds the action record,
  // entry i of the second is its widget. The loop stops at the shorter of the two, and a page
  // without a controller or action list skips it.
  Qrbobjedit::TQRBECActionList* records = page.controller ? page.controller->GetActionList() : nullptr;
  for (std::size_t i = 0; records && i < page.def.buttons.size() && i < page.buttons.size(); ++i)
    if (Qrbobjedit::TQRBECAction* at = records->Find(page.def.buttons[i]); at && at->Name == Platform::FromUtf8(record))
      return page.buttons[i];
  return nullptr;
}

// Returns false, without clicking, for a button that is missing, hidden or disabled. Callers
// assert the result, so the failure shows at this step and not later as an unchanged project.
bool DpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  QPushButton* button = DpButton(page, action);
  if (!button || !button->isVisible()) return false;
  // The binder refreshes the actions' state first; without it isEnabled() could still reflect the
  // selection before the last click.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Compares the first column of the top-level rows only and returns -1 when none matches, which
// callers must rule out before using the row.
int DpRowOf(QTreeView* tree, const QString& text) {
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (tree->model()->data(tree->model()->index(row, 0)).toString() == text) return row;
  return -1;
}

// The first input of the AIO-8 in the audio source window, shown.
PVirtualNode DpFirstAIO8Input(QRBSourceFrames::TQRBAudioFrm& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    // The unit is matched by a part of its text, so a caption with more around "AIO-8" still
    // counts. Nodes of other kinds are passed over even if their text contains it.
    if (data->kind != QRBSourceFrames::kASKindIOUnit || data->text.find(L"AIO-8") == std::wstring::npos) continue;
    // Both the parent and the unit are expanded, since a row under a collapsed node has no
    // rectangle to click. The caller takes that rectangle after this function has scrolled to the
    // input.
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    // The search ends at the first matching unit: if it has no inputs the result is null, even if
    // a later unit has some.
    if (node->Children.empty()) return nullptr;
    // The tree keeps ownership of the node; the pointer is good only as long as the tree keeps
    // that child.
    PVirtualNode input = node->Children[0].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The three weights add up
// to 1, with green counting most. Alpha is ignored.
double DpLuminance(QRgb rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    // Dark values take the linear branch: 10 / 255 is about 0.0392 and still falls in it, 11 / 255
    // is about 0.0431 and goes through the power.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The lighter colour is put on top, so the order of the arguments doesn't matter and the result is
// at least 1. Black against white gives 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above
// zero.
double DpContrast(QRgb a, QRgb b) {
  const double la = DpLuminance(a), lb = DpLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A row of a list as drawn: its bar (the most common colour right of the first cell's
// decoration) and its text (the pixel that stands out most from the bar).
struct DpRowLook {
  QRgb bar = 0;
  QRgb text = 0;
  // 1 is the contrast of a colour with itself, so it is the right start for the search for a
  // stronger one.
  double contrast = 1;
};

// Reads what is really painted, so selection, focus and scrolling must be settled and the events
// pumped before the call. If the row has no pixels in the image, the default look with contrast 1
// comes back.
DpRowLook DpLookOfRow(QTreeView* tree, int row) {
  DpRowLook look;
  const QImage image = tree->viewport()->grab().toImage();
  const QRect first = tree->visualRect(tree->model()->index(row, 0));
  // Skips 24 pixels for the decoration and one pixel at the top and bottom edges, then runs to the
  // viewport's right edge. With a cell starting at 0 in an image 300 wide, x goes from 24 to 299.
  const QRect rect(first.left() + 24, first.top() + 1, image.width() - first.left() - 24, first.height() - 2);
  std::map<QRgb, int> counts;
  // bottom() and right() are inclusive, hence <=. The image bounds are checked as well because a
  // row partly scrolled out would otherwise ask for pixels that don't exist. Alpha is forced to
  // opaque so that equal colours share one count and can be compared with a palette colour later.
  for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
    for (int x = std::max(0, rect.left()); x <= rect.right() && x < image.width(); ++x)
      ++counts[image.pixel(x, y) | 0xFF000000u];
  if (counts.empty()) return look;
  // Background pixels outnumber those of the text, so the highest count is the bar. On a tie the
  // lower colour value wins, as the map is ordered and max_element keeps the first.
  look.bar = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  look.text = look.bar;
  // Antialiased edges lie between text and bar, so the colour of greatest contrast is the core of
  // the letters. A row of one single colour leaves text equal to bar and contrast at 1.
  for (const auto& entry : counts)
    if (DpContrast(entry.first, look.bar) > look.contrast) {
      look.contrast = DpContrast(entry.first, look.bar);
      look.text = entry.first;
    }
  return look;
}

}  // namespace

// An ASSERT inside the lambda leaves only the lambda, so the results that must survive are kept
// outside it and compared after the program has ended.
TEST(MixplanDeviceProcessing, AFixedProcessingFunctionAddedAndUndoneADownmixSourceChosenSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("processing.qp9").string());
  // The saved and reopened values start out different, 0 against 1, so a run that stops early
  // can't pass the comparison at the end.
  std::uint32_t savedLeft = 0, savedRight = 0, reopenedLeft = 1, reopenedRight = 1;
  std::size_t reopenedProcs = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    {
      // The AIO-8's first input pair is stereo.
      Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
      auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
      Mpd_ns::IIOUnit* unit = nullptr;
      // Tries the unit numbers from 2 to 255 and stops at the first unit of the wanted type.
      // Without a device the loop doesn't run, and the assertion on the input reports it.
      for (std::uint32_t number = 2; device && !unit && number < 256; ++number)
        if (Mpd_ns::IIOUnit* at = device->GetIOUnit(number); at && at->GetTypeID() == 1101) unit = at;
      auto* input = unit ? dynamic_cast<Mpd_ns::IMPChannel*>(unit->GetChannels()->GetByIndex(0)) : nullptr;
      ASSERT_NE(input, nullptr) << "the AIO-8's first input";
      // The change runs inside an undo edit, which is closed before the result is asserted, so a
      // failure can't leave the edit open. The pair must be stereo here because one double click
      // on this input is later expected to fill two source rows.
      project->GetUndoManager()->BeginEdit();
      const bool stereo = DpAudio(form)->SetStereo(input, true);
      project->GetUndoManager()->EndEdit(L"Stereo");
      ASSERT_TRUE(stereo);
    }
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The name has to be queued before the action is triggered, since the scripted dialog answers
    // while the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("processing.qp9")));

    // The fitting display follows the edits of the fixed processings and of their functions.
    const std::set<std::uint32_t>& refresh = Mpd_ns::TMP5App::DSPUpdateFittingSet();
    // A set's count is 0 or 1, so 1 means the action is in the set. Action 100 below is the
    // counter-check that the set doesn't simply hold everything.
    for (std::uint32_t action : {1u, 4u, 5u, 7u})
      EXPECT_EQ(refresh.count(Qrbobjedit::MakeActionUID(Qrbobjedit::kCtrlTypeFixedProc, action)), 1u) << action;
    for (std::uint32_t action : {1u, 2u, 4u, 5u, 7u, 101u})
      EXPECT_EQ(refresh.count(Qrbobjedit::MakeActionUID(Qrbobjedit::kCtrlTypeFixedProcFct, action)), 1u) << action;
    EXPECT_EQ(refresh.count(Qrbobjedit::MakeActionUID(Qrbobjedit::kCtrlTypeFixedProc, 100)), 0u);

    // "Fixed Processing": Add, select it; "EQ" double-clicked joins its chain.
    Mixplan::TListPagesFrm* frame = DpOpenRow(form, QStringLiteral("Fixed Processing"));
    ASSERT_NE(frame, nullptr) << "the fixed processings' row shows its list pages";
    Mixplan::TListPagesFrm::TPage* procs = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
    Mixplan::TListPagesFrm::TPage* fcts = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    ASSERT_TRUE(procs && fcts && avail);
    ASSERT_TRUE(DpClick(*procs, "ECA_ADD"));
    ASSERT_NE(DpFixedProc(form), nullptr);
    ASSERT_EQ(procs->tree->model()->rowCount(), 1);
    // The selection decides whose chain the functions page edits; the identity check below proves
    // the page follows it before anything is added.
    DpClickListRow(*procs, 0);
    auto* functions = dynamic_cast<Qrbobjedit::TEditControllerFixedProcFct*>(fcts->controller);
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->GetFixedProc(), DpFixedProc(form)) << "the chain of the selected fixed processing";
    const int eq = DpRowOf(avail->tree, QStringLiteral("EQ"));
    ASSERT_GE(eq, 0) << "EQ among the available functions";
    DpClickListRow(*avail, eq, true);
    ASSERT_EQ(DpFixedProc(form)->GetFcts()->Size(), 1u) << "EQ joins the chain";
    EXPECT_EQ(fcts->tree->model()->rowCount(), 1);
    EXPECT_EQ(DpFixedProc(form)->CountFctsOfType(10), 1u);
    EXPECT_FALSE(fcts->tree->model()->data(fcts->tree->model()->index(0, 0)).toString().isEmpty());
    // The new function is selected: "Configure..." opens its parameters.
    QPushButton* configure = DpButton(*fcts, "ECA_CONFIGURE");
    ASSERT_NE(configure, nullptr);
    // Brings the button up to date with the selection that the double click left behind.
    fcts->binder->Update();
    EXPECT_TRUE(configure->isEnabled());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-fixed-processing.png")));
    // Ctrl+Z takes the function back, whole; the fixed processing stays.
    QApplication::setActiveWindow(&form);
    fcts->tree->setFocus();
    QTest::keyClick(fcts->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Only the last step may be undone. If the undo had reached back to the "Add" before it, the
    // processing itself would be gone.
    ASSERT_NE(DpFixedProc(form), nullptr);
    EXPECT_EQ(DpFixedProc(form)->GetFcts()->Size(), 0u) << "Ctrl+Z";
    EXPECT_EQ(fcts->tree->model()->rowCount(), 0);
    // A function of the chain dropped onto the available list leaves the chain.
    DpClickListRow(*avail, eq, true);
    ASSERT_EQ(DpFixedProc(form)->GetFcts()->Size(), 1u);
    DpClickListRow(*fcts, 0);
    auto* available = dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(avail->controller);
    ASSERT_NE(available, nullptr);
    // The drop is played by hand: a drag object with the chain's list as source and its first
    // element as load goes straight to the target's controller. CanAcceptDrop must both return
    // true and set the drag's Accept flag, and it is asked before HandleDrop.
    Qrbobjedit::TQRBEditCtrlDragObject drag(fcts->tree, nullptr);
    drag.AddSrcObject(fcts->controller->GetElementAt(nullptr, 0), false, nullptr);
    EXPECT_TRUE(available->CanAcceptDrop(&drag));
    EXPECT_TRUE(drag.Accept);
    EXPECT_TRUE(available->HandleDrop(&drag));
    QrbTest::Pump();
    EXPECT_EQ(DpFixedProc(form)->GetFcts()->Size(), 0u) << "dropped onto the available functions";

    // "5.1 Downmix": Add, its first source an AIO-8 stereo input from the window.
    frame = DpOpenRow(form, QStringLiteral("5.1 Downmix"));
    ASSERT_NE(frame, nullptr) << "the downmixes' row shows its list pages";
    Mixplan::TListPagesFrm::TPage* downmixes = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    Mixplan::TListPagesFrm::TPage* sources = frame->PageOfKind(Qrbobjedit::kCtrlTypeAudioSourceMC);
    ASSERT_TRUE(downmixes && sources);
    ASSERT_TRUE(DpClick(*downmixes, "ECA_ADD"));
    ASSERT_NE(DpDownmix(form), nullptr);
    DpClickListRow(*downmixes, 0);
    // The stereo input needs two rows: values 0 and 1 are read below.
    ASSERT_GE(sources->tree->model()->rowCount(), 2) << "the downmix's channels";
    // The source row is selected before the window opens, so that the chosen input goes to the
    // first row and its partner to the second.
    DpClickListRow(*sources, 0);
    ASSERT_TRUE(DpClick(*sources, "ECA_SOURCE_SELECT"));
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_NE(window, nullptr);
    PVirtualNode input = DpFirstAIO8Input(*window->Frame());
    ASSERT_NE(input, nullptr) << "an AIO-8 input in the window";
    VTControls::TVTFilterableStringTree* sourceTree = window->Frame()->Tree();
    const QRect rect = sourceTree->visualRect(sourceTree->IndexOf(input));
    QTest::mouseClick(sourceTree->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(sourceTree->viewport(), Qt::LeftButton, {}, rect.center());
    QrbTest::Pump();
    savedLeft = DpDownmix(form)->GetMCSources()->GetValueAt(0);
    savedRight = DpDownmix(form)->GetMCSources()->GetValueAt(1);
    EXPECT_NE(savedLeft, 0u) << "the first row";
    EXPECT_NE(savedRight, 0u) << "the second row";
    EXPECT_NE(savedLeft, savedRight);
    // Second row, second column: the list must show the partner channel too, not only the data
    // hold it.
    EXPECT_FALSE(sources->tree->model()->data(sources->tree->model()->index(1, 1)).toString().isEmpty());
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-downmix-sources-window.png")));
    window->hide();
    QrbTest::Pump();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-downmix.png")));

    // "Audio" keeps its pages and shows the switchable inserts.
    frame = DpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr);
    // Its "Switchable Inserts" tab shows the switchable insert frame.
    Mixplan::TListPagesFrm::TPage* inserts =
        QrbTest::ShowHostTabPage(form.GetActiveFrame(), QStringLiteral("Switchable Inserts"), Qrbobjedit::kCtrlTypeSwInserts);
    ASSERT_NE(inserts, nullptr);
    QrbTest::Pump();
    ASSERT_TRUE(DpClick(*inserts, "ECA_SRCADD"));
    EXPECT_EQ(DpAudio(form)->GetSwitchInserts()->Size(), 1u);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-switchable-inserts.png")));

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the saved one first, so the values read afterwards come
    // from the file and not from what was still loaded.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::IAudio* audio = DpAudio(form);
    reopenedProcs = audio ? audio->GetFixedProcs()->Size() : 0;
    // Without a downmix the reopened values both stay 1, which can't match two saved values that
    // differ.
    if (Mpd_ns::IDownmix* downmix = DpDownmix(form)) {
      reopenedLeft = downmix->GetMCSources()->GetValueAt(0);
      reopenedRight = downmix->GetMCSources()->GetValueAt(1);
    }
    // The search is case-sensitive and covers the two spellings given; a matching line is printed
    // with the failure.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedProcs, 1u);
  EXPECT_EQ(reopenedLeft, savedLeft);
  EXPECT_EQ(reopenedRight, savedRight);
}

// A selected available function that the chain refuses, once "Insert" has put one in the chain,
// is drawn unlike a selected one it takes: a pale bar and a grey that still reads on it, with
// and without the focus.
TEST(MixplanDeviceProcessing, ASelectedRefusedFunctionReadsAsRefused) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TListPagesFrm* frame = DpOpenRow(form, QStringLiteral("Fixed Processing"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* procs = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProc);
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    ASSERT_TRUE(procs && avail);
    ASSERT_TRUE(DpClick(*procs, "ECA_ADD"));
    DpClickListRow(*procs, 0);
    // Both rows are looked up once and used to the end, so the list must keep its order while the
    // chain changes.
    const int limiter = DpRowOf(avail->tree, QStringLiteral("Limiter"));
    const int eq = DpRowOf(avail->tree, QStringLiteral("EQ"));
    ASSERT_GE(limiter, 0);
    ASSERT_GE(eq, 0);
    // The limiter joins the chain through the "Insert" button of the functions' page.
    Mixplan::TListPagesFrm::TPage* fcts = frame->PageOfKind(Qrbobjedit::kCtrlTypeFixedProcFct);
    ASSERT_NE(fcts, nullptr);
    DpClickListRow(*avail, limiter);
    // The button sits on the chain's page but inserts what is selected in the available list, so
    // that row is clicked first.
    ASSERT_TRUE(DpClick(*fcts, "ECA_INSERT"));
    ASSERT_EQ(DpFixedProc(form)->GetFcts()->Size(), 1u) << "the limiter joined the chain";
    auto enabledAt = [&](int row) {
      return avail->controller->IsElementEnabled(avail->controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
    };
    // Without this precondition the colour checks below would compare two ordinary rows.
    ASSERT_FALSE(enabledAt(limiter)) << "a second limiter is refused";
    ASSERT_TRUE(enabledAt(eq));
    const QColor highlight = avail->tree->palette().color(QPalette::Active, QPalette::Highlight);
    for (bool focused : {true, false}) {
      SCOPED_TRACE(focused ? "focused" : "unfocused");
      if (focused)
        avail->tree->setFocus();
      else
        procs->tree->setFocus();
      QrbTest::Pump();
      DpClickListRow(*avail, eq);
      // The click has given the available list the focus, so the unfocused pass hands it to the
      // other list after each click and before the row is grabbed.
      if (!focused) procs->tree->setFocus();
      QrbTest::Pump();
      const DpRowLook taken = DpLookOfRow(avail->tree, eq);
      DpClickListRow(*avail, limiter);
      if (!focused) procs->tree->setFocus();
      QrbTest::Pump();
      ASSERT_TRUE(avail->tree->selectionModel()->isRowSelected(limiter, QModelIndex()));
      const DpRowLook refused = DpLookOfRow(avail->tree, limiter);
      // The click on the limiter has moved the selection away from "EQ", so this is now its look
      // as an unselected row.
      const DpRowLook plain = DpLookOfRow(avail->tree, eq);
      EXPECT_GE(refused.contrast, 4.0) << "the refused row reads";
      EXPECT_NE(refused.bar, plain.bar) << "the refused row shows it is selected";
      // Only the focused pass compares the bar with the highlight, because a selected row is drawn
      // on another colour once the list loses the focus.
      if (focused) {
        EXPECT_NE(refused.bar, highlight.rgb() | 0xFF000000u) << "not the bar of a selected row it takes";
      }
      // Its text is a grey: lighter than the plain rows' text and unlike a taken selected row's.
      EXPECT_GT(qGray(refused.text), qGray(plain.text) + 40);
      EXPECT_NE(refused.text, taken.text);
      // With the focus the bars must differ. Without it both rows may share a bar, so there the
      // text has to tell them apart by more than 40 grey levels.
      if (focused) {
        EXPECT_NE(refused.bar, taken.bar);
      } else {
        EXPECT_GT(qGray(refused.text), qGray(taken.text) + 40) << "a taken row's text on the button face is dark";
      }
      EXPECT_TRUE(avail->tree->viewport()->grab().save(
          QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-refused-selected-%1.png").arg(focused ? "focused" : "unfocused")));
    }
  });
  EXPECT_EQ(exitCode, 0);
}
