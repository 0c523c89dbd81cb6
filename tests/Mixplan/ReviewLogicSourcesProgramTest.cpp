// The sources of a logic function and the global logics as a user reaches them in the running
// program: device, "Logic", "Logic Functions"; a function clicked, "Add/Edit..." opening the
// logic source window, a key signal assigned there and the source row shown; Ctrl+Z and the
// signal assigned again; "Global Control", page "Global Logics", a row labelled; saved, reopened
// and both still there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/Controls/VTControls/VTNodeModel.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

// Depth-first search for a row whose first column shows exactly the caption. A row is compared
// before its children, and its whole subtree is searched before its next sibling. Each parent it
// looks into is expanded and stays expanded, and an invalid index means nothing matched.
QModelIndex RlspFind(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // The start depth sets how far down the search goes. Starting at 0 it compares rows at depths
    // 0 to 3, so four levels below the parent. Starting at 3 it compares the direct children and
    // goes no deeper.
    if (depth < 3) {
      const QModelIndex found = RlspFind(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Selects a tree row with a real mouse click and returns the frame the form then shows. The result
// is null when that frame is not a list pages frame, so callers that use it check it first.
Mixplan::TListPagesFrm* RlspShow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // The click point comes from visualRect, which lies inside the viewport only once the row is
  // scrolled into view. The pump lets the scrolling settle before the point is taken.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // A click that missed is recorded as a non-fatal failure. The row is then made current by code,
  // so the steps after it still run and report their own results.
  if (view.currentIndex() != row) {
    ADD_FAILURE() << "the click did not take the row " << view.model()->data(row).toString().toStdString()
                  << "; current " << view.model()->data(view.currentIndex()).toString().toStdString();
    view.setCurrentIndex(row);
    QrbTest::Pump();
  }
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Clicks a top-level row of a page's list, counted from 0. The row must exist, because the index
// is not checked before its rectangle is used.
void RlspClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  const QModelIndex index = page.tree->NodeModel()->index(row, 0, QModelIndex());
  page.tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, {}, page.tree->visualRect(index).center());
  QrbTest::Pump();
}

// Finds a page's button by its caption and returns null when none matches. The binder, where the
// page has one, is updated first, so the caption and enabling are read after that update. The
// mnemonic mark is removed from a copy of the text, so a button spelt "&Add" matches "Add" and
// keeps its own text.
QPushButton* RlspButton(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  if (page.binder) page.binder->Update();
  for (QPushButton* button : page.widget->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  return nullptr;
}

// Reads the display text from the list's model, with row and column counted from 0, so the row
// need not be scrolled into view.
std::wstring RlspCell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  QAbstractItemModel* model = page.tree->NodeModel();
  return model->data(model->index(row, column, QModelIndex()), Qt::DisplayRole).toString().toStdWString();
}

// Looks the first network device up through the active project on each call. After a project is
// opened again it therefore gives the new project's device, where a pointer kept from before would
// belong to the old one. A project must be active, since that pointer is not checked.
Mpd_ns::IBaseDevice* RlspDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// Returns null for an index past the end as well as for an object of another type. The test relies
// on the first case to find out whether the device has a function yet.
Mpd_ns::ILogicFct* RlspFunction(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = device->GetLogic()->GetLogicFcts();
  return index < functions->Size() ? dynamic_cast<Mpd_ns::ILogicFct*>(functions->GetByIndex(index)) : nullptr;
}

// The signals the logic source window lists that a user assigns as a key or input signal: key
// signals first, then the device's GPIs (provider type 2).
std::vector<std::uint32_t> RlspKeySignals(QRBLogicFrame::TQRBLogicFrame& frame, std::wstring& seen) {
  // Two lists keep the order of preference. Inputs are collected apart and appended at the end, so
  // the caller, who tries the values from the front, reaches an input only after the key signals.
  std::vector<std::uint32_t> values, inputs;
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (VTControls::PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBLogicFrame::TLSNodeData* data = frame.NodeData(node);
    // Nodes without data, nodes of kind 32 and up and nodes whose logic ID is missing or
    // unassigned give no value that could be assigned. The order of the tests matters, as each
    // pointer is checked before it is used.
    if (!data || data->kind >= 32 || !data->logicID || !data->logicID->IsAssigned()) continue;
    // The text collected here serves the failure message alone. The length is tested before an
    // entry is added, so the last entry may run past 1500 characters. Names that begin with "GL "
    // are left out to keep room for the others; rfind from position 0 tests just the beginning.
    if (seen.size() < 1500 && data->text.rfind(L"GL ", 0) != 0)
      seen += data->text + L" (type " + std::to_wstring(data->logicID->GetProviderType()) + L", kind " +
              std::to_wstring(data->kind) + L"); ";
    Mpd_ns::IMPObject* provider = data->logicID->GetProviderObject();
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(provider);
    // A signal counts as a key signal when its provider is a key itself or a unit that carries
    // keys. A null provider fails both casts and is then judged by its provider type alone.
    if (dynamic_cast<Mpd_ns::IKey*>(provider) || (unit && unit->AsKeyCarrier()))
      values.push_back(data->logicID->GetValue());
    else if (data->logicID->GetProviderType() == 2)
      inputs.push_back(data->logicID->GetValue());
  }
  // The note goes to the test output so that a run that fell back to an input can be told from one
  // that used a key. It is printed even when there are no inputs either; the caller checks for the
  // empty list.
  if (values.empty()) std::printf("no key signal in the window; a GPI instead\n");
  values.insert(values.end(), inputs.begin(), inputs.end());
  return values;
}

// Works through the user's path in one program run and checks the data objects and the lists after
// the steps. A failed ASSERT inside the callback leaves just the callback, so the exit code is
// still compared afterwards.
TEST(ReviewLogicSourceListsProgram, SignalAssignedUndoneAgainAndAGlobalLabelSurviveSaveAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-logic-sources.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    // The sample project was built directly in the data, so the tree is told to refresh before its
    // rows are searched.
    tree->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    QrbTest::Pump();
    // The file name has to be queued before the action is triggered, because the dialog takes its
    // answer while the trigger is running.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review-logic-sources.qp9")));
    Mpd_ns::IBaseDevice* device = RlspDevice(form);
    ASSERT_NE(device, nullptr);
    // A fader unit with keys, whose key signals the window offers.
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 40, L"Faders"), nullptr);
    // The unit was inserted in the data and not through the form, so the tree needs another
    // refresh before its indexes are taken.
    tree->Refresh();
    QrbTest::Pump();

    // Device, "Logic", "Logic Functions".
    QTreeView& view = *tree->Tree();
    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(deviceRow.isValid());
    // Depth 3 limits the search to direct children. "Logic" must stand right under the device and
    // "Logic Functions" right under "Logic"; a row with the same caption deeper down would not be
    // accepted.
    const QModelIndex logicRow = RlspFind(view, deviceRow, QStringLiteral("Logic"), 3);
    ASSERT_TRUE(logicRow.isValid());
    const QModelIndex functionsRow = RlspFind(view, logicRow, QStringLiteral("Logic Functions"), 3);
    ASSERT_TRUE(functionsRow.isValid()) << "\"Logic Functions\" under \"Logic\"";
    Mixplan::TListPagesFrm* frame = RlspShow(form, functionsRow);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString();
    // The function list and the source list are two pages of one frame. The clicks below go to the
    // first, and the second has to follow.
    Mixplan::TListPagesFrm::TPage* functions = frame->PageOfKind(Qrbobjedit::kCtrlTypeLogicFct);
    Mixplan::TListPagesFrm::TPage* sources = frame->PageOfKind(Qrbobjedit::kCtrlTypeLogicFctSrc);
    ASSERT_NE(functions, nullptr);
    ASSERT_NE(sources, nullptr) << "the sources list beside the function list";
    auto* sourceList = dynamic_cast<Qrbobjedit::TEditControllerLogicFctSrc*>(sources->controller);
    ASSERT_NE(sourceList, nullptr);
    EXPECT_TRUE(sources->widget->isVisible()) << "the sources stand beside the functions";
    // The sample device may have no logic function yet. One is then made with the page's own
    // button, so that row 0 exists for the click that follows.
    if (!RlspFunction(device, 0)) {
      QPushButton* add = RlspButton(*functions, QStringLiteral("Add"));
      ASSERT_NE(add, nullptr);
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    Mpd_ns::ILogicFct* function = RlspFunction(device, 0);
    ASSERT_NE(function, nullptr);
    // The count before assigning is the base for the checks below. The new source gets this value
    // as its index and one more as its shown number: with no sources before, it is index 0 and its
    // first column reads "1".
    const std::uint32_t before = function->GetSourceIDs()->Size();
    RlspClickRow(*functions, 0);
    EXPECT_EQ(sourceList->GetLogicFunction(), function) << "the function clicked gives the sources";

    // "Add/Edit..." opens the logic source window for the new-source ID.
    auto openPicker = [&]() -> Mixplan::TQRBLogicSources* {
      // The lambda returns a pointer, and the fatal ASSERT macros need a function returning void.
      // Failures are therefore noted with EXPECT and answered with null, which the caller turns
      // into a fatal check.
      QPushButton* edit = RlspButton(*sources, QStringLiteral("Add/Edit..."));
      EXPECT_NE(edit, nullptr) << "an \"Add/Edit...\" button";
      if (!edit) return nullptr;
      EXPECT_TRUE(edit->isEnabled());
      QTest::mouseClick(edit, Qt::LeftButton);
      QrbTest::Pump();
      Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
      EXPECT_NE(window, nullptr);
      if (!window) return nullptr;
      EXPECT_TRUE(window->isVisible()) << "the logic source window opens";
      // The frame fills its tree over several turns of the event loop. Walking or focusing before
      // it has finished building could miss signals, so the window is handed out after the wait.
      EXPECT_TRUE(QrbTest::PumpUntil([&] {
        QrbTest::Pump();
        return !window->Frame()->IsBuilding();
      }));
      return window;
    };
    Mixplan::TQRBLogicSources* window = openPicker();
    ASSERT_NE(window, nullptr);
    // The destination is the ID that the assignment will write to. It must be the one for a new
    // source, or the click would not add a row.
    EXPECT_EQ(window->Frame()->GetDestination(), sourceList->GetNewSourceLogicID());

    // A key signal of the device chosen in the window and assigned: the source row appears.
    std::wstring seen;
    window->Frame()->Tree()->expandAll();
    QrbTest::Pump();
    std::vector<std::uint32_t> keys = RlspKeySignals(*window->Frame(), seen);
    ASSERT_FALSE(keys.empty()) << "a key or input signal in the window; seen " << Platform::ToUtf8(seen);
    std::uint32_t chosen = 0;
    // A collected value is not taken on trust: the first one the frame agrees to focus is used.
    // Zero stands for none found, which the check after the loop relies on.
    for (std::uint32_t value : keys)
      if (window->Frame()->FocusSource(value)) {
        chosen = value;
        break;
      }
    ASSERT_NE(chosen, 0u) << "a key signal listed in the window";
    window->Frame()->AssignClick();
    QrbTest::Pump();
    // This check is fatal because the next line reads the object at index "before", which exists
    // only if the list has grown.
    ASSERT_EQ(function->GetSourceIDs()->Size(), before + 1) << "the key signal is a source now";
    auto* added = dynamic_cast<Mpd_ns::ILogicID*>(function->GetSourceIDs()->GetValueObject(before));
    ASSERT_NE(added, nullptr);
    // Both values are compared by their address bits alone, so a difference in bits outside the
    // mask does not count.
    EXPECT_EQ(added->GetAddress(), chosen & Mpd_ns::LOGICID_ADDRESS_MASK);
    EXPECT_EQ(RlspCell(*sources, static_cast<int>(before), 0), std::to_wstring(before + 1));
    // The name is taken from the assigned object and compared with the list's cell. It must not be
    // empty, since two empty texts would also be equal and prove nothing.
    const std::wstring shownName = added->GetDisplayName(false, false);
    EXPECT_FALSE(shownName.empty());
    EXPECT_EQ(RlspCell(*sources, static_cast<int>(before), 2), shownName) << "the row shows the key signal";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-sources-added.png")));
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-sources-window.png")));
    // The picker is hidden before the main form is made active and the source list takes the
    // focus, so the key press is delivered in the main window.
    window->hide();
    QrbTest::Pump();

    // Ctrl+Z takes it back; assigned again.
    QApplication::setActiveWindow(&form);
    sources->tree->setFocus();
    QTest::keyClick(sources->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(function->GetSourceIDs()->Size(), before) << "Ctrl+Z takes the source back";
    // The row at this index should be gone, so whatever the cell gives now, it must not be the
    // name of the source just taken back.
    EXPECT_NE(RlspCell(*sources, static_cast<int>(before), 2), shownName) << "no source row after Ctrl+Z";
    window = openPicker();
    ASSERT_NE(window, nullptr);
    // The value chosen the first time is used again, so the second assignment is of the same
    // signal and the check after reopening can compare against it.
    ASSERT_TRUE(window->Frame()->FocusSource(chosen));
    window->Frame()->AssignClick();
    QrbTest::Pump();
    ASSERT_EQ(function->GetSourceIDs()->Size(), before + 1) << "assigned again";
    window->hide();
    QrbTest::Pump();

    // "Global Control", page "Global Logics": row 5 labelled.
    const QModelIndex globalRow = RlspFind(view, view.model()->index(0, 0), QStringLiteral("Global Control"));
    ASSERT_TRUE(globalRow.isValid()) << "the \"Global Control\" row";
    // The returned frame is not used here; the next line looks up the list frame that holds the
    // wanted page and the check is made on that.
    RlspShow(form, globalRow);
    Mixplan::TListPagesFrm* global = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Logics");
    ASSERT_NE(global, nullptr);
    Mixplan::TListPagesFrm::TPage* logics = global->PageOfKind(Qrbobjedit::kCtrlTypeGlobalLogic);
    ASSERT_NE(logics, nullptr) << "a \"Global Logics\" page";
    // The page may be the tab's widget itself or sit somewhere inside it. Both are tested because
    // a widget is not its own ancestor. Without a tab bar the loop does not run and the page is
    // taken as it stands.
    for (int i = 0; global->Tabs() && i < global->Tabs()->count(); ++i)
      if (global->Tabs()->widget(i) == logics->widget || global->Tabs()->widget(i)->isAncestorOf(logics->widget))
        global->Tabs()->setCurrentIndex(i);
    QrbTest::Pump();
    ASSERT_EQ(logics->tree->NodeModel()->rowCount(QModelIndex()), 200);
    // Rows count from 0 and IDs from 1: row 4 is the logic that is fetched by ID 5 after
    // reopening.
    RlspClickRow(*logics, 4);
    EXPECT_EQ(logics->controller->GetSelectedCount(), 1u);
    ASSERT_NE(logics->label, nullptr) << "the label edit";
    logics->label->setFocus();
    QTest::mouseClick(logics->label, Qt::LeftButton);
    QrbTest::Pump();
    // The text is selected after the click, because a click into the edit clears a selection. The
    // typed label then replaces what was there instead of being added to it.
    logics->label->selectAll();
    QTest::keyClicks(logics->label, QStringLiteral("Studio red light"));
    // Return finishes the entry, and the list's cell is read after that.
    QTest::keyClick(logics->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(RlspCell(*logics, 4, 1), L"Studio red light");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-sources-global.png")));

    // Saved and reopened: the source and the label are there.
    form.Action("FileSave")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // Opening the file makes a new project, so the device, function and source are looked up again
    // instead of reusing the earlier pointers.
    Mpd_ns::IBaseDevice* reopened = RlspDevice(form);
    ASSERT_NE(reopened, nullptr);
    Mpd_ns::ILogicFct* again = RlspFunction(reopened, 0);
    ASSERT_NE(again, nullptr);
    // The saved file should hold the state after the second assignment: the sources from before
    // plus one, with the added one still last.
    ASSERT_EQ(again->GetSourceIDs()->Size(), before + 1);
    auto* kept = dynamic_cast<Mpd_ns::ILogicID*>(again->GetSourceIDs()->GetValueObject(before));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetAddress(), chosen & Mpd_ns::LOGICID_ADDRESS_MASK);
    Mpd_ns::IGlobalData* data = form.App()->GetProjManager()->GetActiveProject()->GetGlobalData();
    ASSERT_NE(data, nullptr);
    auto* five = dynamic_cast<Bo_ns::IQRBEditObject*>(data->GetGlobalLogics()->GetByID(5));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetName(), L"Studio red light");
    // The tree row is searched again, as an index taken before the reopening need not hold for the
    // tree as it is now.
    const QModelIndex globalAgain = RlspFind(view, view.model()->index(0, 0), QStringLiteral("Global Control"));
    ASSERT_TRUE(globalAgain.isValid());
    RlspShow(form, globalAgain);
    Mixplan::TListPagesFrm* shown = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Global Logics");
    ASSERT_NE(shown, nullptr);
    Mixplan::TListPagesFrm::TPage* logicsAgain = shown->PageOfKind(Qrbobjedit::kCtrlTypeGlobalLogic);
    ASSERT_NE(logicsAgain, nullptr);
    EXPECT_EQ(RlspCell(*logicsAgain, 4, 1), L"Studio red light");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-sources-reopened.png")));
  });
  // The callback's own failures are reported where they happen; this checks that the program
  // itself ended normally.
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
